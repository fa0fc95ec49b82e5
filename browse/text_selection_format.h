// The attributes of a record's selection read back into a text format, and the line
// height a format gives.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;

// Alignment read from a selection: kJustLeft, kJustCenter, kJustRight, kJustFull, or mixed.
constexpr int16_t kAlignmentMixed = -2;

struct SelectionFormat {
  int16_t mixed;      // character attributes not the same over the selection (1/2/4/8)
  int16_t alignment;  // of the selection's paragraphs, kAlignmentMixed when they differ
  int16_t spacing;    // LineSpacingFromText: 0 single, 1 double, -1 custom, -2 mixed
};

// With continuous, only attributes the same over the whole selection are taken (the others
// are answered as mixed, a mixed face as plain); without, those at its start. The font as
// the file's font index, the size unzoomed; flags get the alignment and spacing, and bit 6
// when the size is none of the Size menu's.
SelectionFormat FormatFromTextSelection(FileRecord* owner, QTEHandle record, TextFormat* format,
                                        Boolean continuous);

// Single spacing: the format's line height; double: twice that; custom: the paragraph's
// spacing (in lines or points) applied to it. At least 1.
int16_t FormatLineHeight(const TextFormat* format, const ParaStyle* paragraph);
