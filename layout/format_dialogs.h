// The format dialogs of one kind of object: Graphic Format (5008), Field Format (5009),
// Field Borders (5011) and Portal Setup (8100). Each command works on a copy of the current
// format (gDefaultFormat, merged from the selection) and on OK copies it back and applies
// its one attribute to the selection: 28, 10, 11 and 29.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kGraphicFormatDialog = 5008, kFieldFormatDialog = 5009;
constexpr int16_t kFieldBordersDialog = 5011, kPortalSetupDialog = 8100;

// The pop-up menus the dialogs build for themselves (the resource library lacks them).
constexpr int16_t kDisplayStyleMenu = 28, kOrientationMenu = 29, kBordersKindMenu = 38;
constexpr int16_t kHorizontalPlaceMenu = 47, kVerticalPlaceMenu = 48, kFittingMenu = 49;

// Graphic Format's items.
constexpr int16_t kGraphicPreview = 3, kGraphicFitting = 5, kGraphicProportions = 7;
constexpr int16_t kGraphicHorizontal = 9, kGraphicVertical = 10;
// Field Format's items.
constexpr int16_t kFieldStandard = 3, kFieldWithList = 4, kFieldStyle = 5, kFieldListLabel = 6;
constexpr int16_t kFieldList = 7, kFieldScrollBar = 8, kFieldOther = 9, kFieldEdit = 10;
constexpr int16_t kFieldRepeatLabel = 11, kFieldRepeatUnit = 12, kFieldOrientationLabel = 13;
constexpr int16_t kFieldOrientationUnit = 14, kFieldRepetitions = 15, kFieldOrientation = 16;
constexpr int16_t kFieldAllowEntry = 17, kFieldSelectAll = 18;
// Field Borders' items.
constexpr int16_t kBorderTop = 3, kBorderLeft = 4, kBorderBottom = 5, kBorderRight = 6;
constexpr int16_t kBorderBaselines = 7, kBorderBetween = 8, kBorderKind = 9;
constexpr int16_t kBorderColour = 11, kBorderPattern = 12, kBorderWidth = 13;
constexpr int16_t kBorderSample = 14, kBorderPreview = 16;
// Portal Setup's items.
constexpr int16_t kPortalShowFrom = 3, kPortalRelationship = 4, kPortalScrollBar = 5;
constexpr int16_t kPortalAlternate = 6, kPortalColour = 7, kPortalPattern = 8;
constexpr int16_t kPortalSample = 9, kPortalShowLabel = 12, kPortalRows = 13;
constexpr int16_t kPortalRowsUnit = 14, kPortalDeletion = 17;

// Graphic word bits; entry-flag and border-flag bits; portal flags.
constexpr uint16_t kGraphicReduce = 0x0001, kGraphicEnlarge = 0x0002, kGraphicKeepProportions = 0x0004;
constexpr uint16_t kGraphicLeft = 0x0008, kGraphicTop = 0x0010, kGraphicRight = 0x0020;
constexpr uint16_t kGraphicBottom = 0x0080;
constexpr uint16_t kEntryOtherItem = 0x0001, kEntrySelectAll = 0x0002, kEntryNoEntry = 0x0004;
constexpr uint16_t kEntryEditItem = 0x0008;
constexpr uint8_t kBordersTop = 0x01, kBordersLeft = 0x02, kBordersBottom = 0x04, kBordersRight = 0x08;
constexpr uint8_t kBordersBetween = 0x10, kBordersBaselines = 0x40;
constexpr uint16_t kPortalScrollBarFlag = 0x0001, kPortalAlternateFlag = 0x0002;
constexpr uint16_t kPortalDeletionFlag = 0x0004;
constexpr uint8_t kScrollBarStyle = 5;

// The smallest and largest repetition counts defined for the selected fields (a field of a
// related file that cannot be reached counts 1); both 1000 with no field selected.
void SelectedFieldRepetitions(FileRecord* file, int16_t* smallest, int16_t* largest);

void DoGraphicFormat(FileRecord* file);
void DoFieldFormat(FileRecord* file);
void DoFieldBorders(FileRecord* file);
// True on OK.
Boolean DoPortalSetup(FileRecord* file);

// The dialogs over the caller's copy; true on OK, the copy then changed. Cancel leaves it.
Boolean GraphicFormatDialog(GraphicFormat* word);
Boolean FieldFormatDialog(FileRecord* file, DefaultFormat* format, int16_t smallest, int16_t largest);
Boolean FieldBordersDialog(DefaultFormat* format);
Boolean PortalSetupDialog(FileRecord* file, DefaultFormat* format);

// The swatches' colours are COLORREFs; a stored colour is red, green, blue, 0.
inline uint32_t ColorRefOf(ColorValue c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}
inline ColorValue ColorValueOf(uint32_t c) {
  return ColorValue{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
}

// Field Borders' preview: the sample field's repetitions inside the user item (inset by 8
// and 6), 70 by 25 pixels each, stacked down or, for a negative count, side by side,
// centred; at most 3, a count of 0 draws 1. With "Expand" (expandDotsPerInch above 0) at
// most 2, each enlarged by dots per inch / 72. Answers how many rectangles out received.
int16_t FieldBordersSampleRects(Rect item, int16_t repetitions, int16_t expandDotsPerInch, Rect* out);
