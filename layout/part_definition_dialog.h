// The Part Definition dialog (5030): one part's type, a sub-summary's break field and its
// paging options, for an existing part or for a new one its caller adds.
#pragma once

#include <cstdint>

#include "layout_parts.h"
#include "part_changes.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kPartDefinitionDialog = 5030;
// Modes: the part at index changed in place; a new part from Part Setup; a new part that
// will go above the part at index (below the last part for -1).
constexpr int16_t kChangePartMode = 0, kCreatePartMode = 1, kPlacePartMode = 2;
constexpr int16_t kGrandSummaryOnceError = 3753;  // 3751 is the part changes' (part_changes.h)
constexpr int16_t kPartPlacementQuestion = 3502;

// Runs the dialog over part (its stored 32 bytes); true after OK. In mode 0 the changed
// record is also written into the window's part list at index.
Boolean PartDefinitionDialog(FileRecord* file, int16_t mode, LayoutPart* part, int16_t index);
// Part Definition for the part at index (a double-click on its label); the change cannot be
// undone.
void EditPartDefinition(FileRecord* file, int16_t index);
