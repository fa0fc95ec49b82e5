// The label sheets of a labels layout: the resource library's table of label products (the
// names of the pop-up, the entry each name uses, the measurements of each entry), the
// measurements turned into the label record the build reads, the checks of custom labels,
// and the lines of text one label holds.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

#pragma pack(push, 1)
// The label record (numbers in points, machine order).
struct LabelLayoutSpec {
  uint8_t length;           // 13
  uint8_t reserved;
  int16_t flag;             // the table entry's; 0 for custom labels
  int16_t printableHeight;  // 0 or less: the pitch
  int16_t pitch;            // one label row's height
  int16_t width;            // one label's width
  int16_t top;              // first row's top on the printable page; -1: none
  int16_t left;             // first label's left; -1: none
};
#pragma pack(pop)
static_assert(sizeof(LabelLayoutSpec) == 14, "the stored label record");

// One measurement entry of the table, its lengths as the decimal texts it stores.
struct LabelSheetEntry {
  Str255 width, pitch, top, left, height;
  int16_t across;
  int16_t flag;
  Boolean metric;  // centimetres, else inches
};

constexpr int16_t kLabelNameCount = 124;

// Name item (1 to 124) of the pop-up as shown: a "^" stands for the nearest earlier name
// without one, up to and including its first space. False past the table.
Boolean LabelSheetName(int16_t item, Str255 name);
// The measurement entry name item uses; false when the table lacks it.
Boolean LabelSheetForName(int16_t item, LabelSheetEntry* entry);

// A stored or typed length in points: the value times the resolution (per inch), rounded to
// the nearest point, centimetres divided by 2.54 first. decimal: the separator the text
// uses. The text "-1" is the table's "none" and gives -1 inch whatever the unit.
int16_t LabelLengthPoints(ConstStr255Param text, Boolean metric, int16_t resolution, char decimal);

// The label record of a table entry on paper (the paper rectangle relative to the printable
// page: its top-left corner is minus the printer's borders), with its labels across and
// their width; the entry is taken as it is.
void LabelSpecFromSheet(const LabelSheetEntry& entry, const Rect& paper, int16_t hResolution,
                        int16_t vResolution, LabelLayoutSpec* spec, int16_t* across,
                        int16_t* width);

// Custom labels: across labels of width and height (points are worked out from the texts
// as above). 0 when they are accepted; 3403 (too small), 3404 (too wide for the paper) or
// 3405 (too tall) when the dialog must stay; 3413 when the paper's height is not a whole
// number of labels, which the user is asked about. spec, across and width are set in every
// case.
int16_t CustomLabelSpec(int16_t across, ConstStr255Param width, ConstStr255Param height,
                        Boolean metric, char decimal, const Rect& paper, int16_t hResolution,
                        int16_t vResolution, LabelLayoutSpec* spec, int16_t* labelWidth);

// The lines of text of lineHeight (ascent + descent + leading) that fit on one label.
int16_t LabelLinesOnLabel(const LabelLayoutSpec& spec, int16_t lineHeight);

// The label record and the merge text left for the build below kind 254 of the
// write-settings store (kinds 0 and 5).
void StoreLabelHandOver(FileRecord* file, const LabelLayoutSpec& spec);
void StoreMergeTextHandOver(FileRecord* file, const unsigned char* text, int32_t length);
