// One attribute of a text format applied to the selection of a styled-text record.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_qte.h"

struct FileRecord;

// Attribute codes of the text attribute menus.
constexpr int16_t kApplyFont = 12, kApplySize = 13, kApplySizeStep = 14, kApplyAddFace = 15,
                  kApplyReplaceFace = 16, kApplyAlignment = 17, kApplyLineSpacing = 19,
                  kApplyColour = 20, kApplyEverything = 24;

// Applies code's attribute of format to the record's selection (sizes zoomed; a size step
// adds the format's size, negative to shrink), then marks owner's rulers. Codes the
// record has no attribute for do nothing.
void ApplyTextFormatAttribute(FileRecord* owner, QTEHandle record, const TextFormat* format,
                              int16_t code);
// The same with the current default format.
void ApplyFormatAttributeToText(FileRecord* owner, QTEHandle record, int16_t code);
