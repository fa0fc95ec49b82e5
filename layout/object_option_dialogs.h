// The arrange and object settings dialogs of Layout mode: the alignment settings (5012), the
// object options (5018) and the ruler settings (5016). Their templates are the program's own
// (dialogs/layout_dialog_table.py), as is the units menu (40).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kSetAlignmentDialog = 5012, kObjectOptionsDialog = 5018, kRulerSettingsDialog = 5016;
constexpr int16_t kUnitsMenu = 40;
// Dialog 5012: the vertical radios 3 to 7, the horizontal ones 8 to 12 (none, edges, centres,
// edges, distribute), the preview.
constexpr int16_t kFirstVerticalAlignment = 3, kFirstHorizontalAlignment = 8, kAlignmentPreview = 15;
// Dialog 5018: slide up, slide left, not printed, also shrink the part; the two radios of
// bit 15 (clear, set); three pictures.
constexpr int16_t kSlideUpItem = 3, kSlideLeftItem = 4, kNotPrintedItem = 5, kShrinkPartItem = 7,
                  kAllAboveItem = 8, kDirectlyAboveItem = 9;
// Dialog 5016: the ruler unit pop-up, the grid spacing, the grid spacing's unit pop-up.
constexpr int16_t kRulerUnitItem = 3, kGridSpacingItem = 6, kGridUnitItem = 7;

// Ends any field edit and asks for the edit lock first; on OK keeps the two choices in the
// window and aligns the selection (attribute 35).
void DoSetAlignment(FileRecord* file);
// On the OR of the selected objects' option flags; on OK the dialog's bits go to every
// unlocked selected object (attribute 37).
void DoObjectOptions(FileRecord* file);
// The window's ruler unit, grid spacing (1 to 216 pixels) and the grid spacing's unit.
void RulerSettingsDialog(FileRecord* file);
