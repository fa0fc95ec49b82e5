// Format records of layout objects and the file's default format. In memory each record has
// the field order and widths of its stored form; only the 16-bit (and the paragraph style's)
// numbers are in machine order. Colours, patterns and bytes are never swapped. The stored
// conversions are records/stored_byte_order.h's (SwapTextFormat, SwapObjectStyle,
// SwapDefaultFormat).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tb_types.h"

#pragma pack(push, 1)

// Red, green, blue, then a zero byte: the value the colour palettes give.
struct ColorValue {
  uint8_t red, green, blue, zero;
};

// Pattern 1 is transparent (no line), 2 solid, higher numbers pattern palette entries.
// Width: 0 none, 255 hairline, else points (1 to 8, 12); hit tests read it signed.
struct LineFormat {
  uint8_t pattern;
  uint8_t width;
  ColorValue colour;
};
constexpr uint8_t kHairlineWidth = 255;

struct FillFormat {
  uint8_t pattern;
  uint8_t reserved;
  ColorValue colour;
};

constexpr uint8_t kTransparentPattern = 1;
constexpr uint8_t kSolidPattern = 2;

// font is the index in the file's font list, not a system font number.
struct TextFormat {
  int16_t font;
  int16_t size;
  uint16_t style;
  uint8_t reserved[2];
  uint16_t flags;
  ColorValue colour;
  int16_t ascent;
  int16_t lineHeight;  // ascent + descent + leading
};

// TextFormat flags.
constexpr uint16_t kAlignLeft = 0x0001, kAlignCentre = 0x0002, kAlignRight = 0x0004;
constexpr uint16_t kSingleSpacing = 0x0008, kDoubleSpacing = 0x0010;
constexpr uint16_t kOwnParagraphStyle = 0x0020;
constexpr uint16_t kSizeNotInMenu = 0x0040;
constexpr uint16_t kVerticallyCentred = 0x0080, kBottomAligned = 0x0100;

struct NumberFormat {
  uint16_t flags;
  uint8_t reserved;
  uint8_t negativeStyle;  // 0 "-" before, 1 after, 2 "()", 3 "<>", 4 " CR"
  uint8_t currency[6];    // Str5
  int16_t thousands;      // character in the low byte
  int16_t decimal;
  ColorValue negativeColour;
  int16_t digits;  // -99 .. 99
  uint8_t trueText[8];   // Str7
  uint8_t falseText[8];  // Str7
};
constexpr uint16_t kNumberAsEntered = 0x0001;
constexpr uint16_t kNumberCurrencyFirst = 0x0800;

struct DateFormat {
  uint8_t kind;  // 0 as entered, 1 custom, 2 .. 6 styles of the file's date format
  uint8_t reserved;
  uint8_t monthLead;  // 0 none, 1 zero, 2 space
  uint8_t dayLead;
  int16_t separator;
  uint8_t components[4];     // codes 0 .. 10
  uint8_t separators[5][8];  // Str7 each
};

struct TimeFormat {
  uint16_t flags;
  uint8_t reserved;
  uint8_t hourLead;
  uint8_t minuteLead;
  uint8_t reserved2;
  int16_t separator;
  uint8_t morningText[8];     // Str7
  uint8_t eveningText[8];     // Str7
  uint8_t twentyFourText[10];  // Str9
};
constexpr uint16_t kTimeHoursMinutesSeconds = 0x0007;
constexpr uint16_t kTimeAsEntered = 0x0008;
constexpr uint16_t kTimeTwentyFourHour = 0x0010;

// Bit 0 reduce, bit 1 enlarge, bit 2 keep proportions; placement bits 3, 5 (left, right),
// 4, 7 (top, bottom). Bit 6 belongs to a picture object's colour, not to the format.
typedef uint16_t GraphicFormat;
constexpr GraphicFormat kPictureColourBit = 0x0040;

// The paragraph style is kept as its 272 bytes (tb_styles.h's ParaStyle) so that the
// record stays packed; copy it out to use it.
struct DefaultFormat {
  TextFormat text;                // 0
  uint8_t paraStyle[272];         // 18
  NumberFormat number;            // 290
  DateFormat date;                // 326
  TimeFormat time;                // 376
  GraphicFormat graphic;          // 410
  LineFormat pen;                 // 412
  FillFormat fill;                // 418
  LineFormat baseline;            // 424
  FillFormat alternateFill;       // 430
  uint16_t portalFlags;           // 436
  int16_t portalRows;             // 438
  uint8_t portalRelationship[6];  // 440
  uint16_t entryFlags;            // 446
  uint8_t displayStyle;           // 448
  uint8_t reserved;               // 449
  int16_t repetitions;            // 450
  uint8_t borderFlags;            // 452
  uint8_t reserved2;              // 453
  uint8_t valueListKey[6];        // 454
};

#pragma pack(pop)

static_assert(sizeof(ColorValue) == 4 && sizeof(LineFormat) == 6 && sizeof(FillFormat) == 6);
static_assert(sizeof(TextFormat) == 18 && offsetof(TextFormat, flags) == 8 &&
              offsetof(TextFormat, lineHeight) == 16);
static_assert(sizeof(NumberFormat) == 36 && offsetof(NumberFormat, digits) == 18 &&
              offsetof(NumberFormat, falseText) == 28);
static_assert(sizeof(DateFormat) == 50 && offsetof(DateFormat, separators) == 10);
static_assert(sizeof(TimeFormat) == 34 && offsetof(TimeFormat, separator) == 6 &&
              offsetof(TimeFormat, twentyFourText) == 24);
static_assert(sizeof(DefaultFormat) == 460);
static_assert(offsetof(DefaultFormat, number) == 290 && offsetof(DefaultFormat, date) == 326 &&
              offsetof(DefaultFormat, time) == 376 && offsetof(DefaultFormat, graphic) == 410);
static_assert(offsetof(DefaultFormat, pen) == 412 && offsetof(DefaultFormat, alternateFill) == 430 &&
              offsetof(DefaultFormat, portalRelationship) == 440 &&
              offsetof(DefaultFormat, entryFlags) == 446 &&
              offsetof(DefaultFormat, repetitions) == 450 &&
              offsetof(DefaultFormat, borderFlags) == 452 &&
              offsetof(DefaultFormat, valueListKey) == 454);

// Style records of text, field and portal objects: slices of the DefaultFormat layout.
constexpr int kTextStyleShortSize = 18;
constexpr int kTextStyleLongSize = 138;  // text, number, date and time formats
constexpr int kFieldStyleSize = 166;
constexpr int kPortalStyleSize = 18;  // pen, fill, alternate fill; bytes only
// Offsets inside the field style record.
constexpr int kStyleNumberFormat = 18, kStyleDateFormat = 54, kStyleTimeFormat = 104;
constexpr int kStyleGraphicFormat = 138, kStylePen = 140, kStyleFill = 146;
constexpr int kStyleBaseline = 152, kStyleBorderFlags = 158, kStyleValueList = 160;
// Offsets inside the portal style record.
constexpr int kPortalStylePen = 0, kPortalStyleFill = 6, kPortalStyleAlternate = 12;

// FormatAttribute numbers (0 .. 39) and the 5-byte set of them.
typedef int16_t FormatAttribute;
constexpr FormatAttribute kPenWidthAttribute = 5, kPenPatternAttribute = 6;
constexpr FormatAttribute kPenColourAttribute = 7, kFillPatternAttribute = 8;
constexpr FormatAttribute kFillColourAttribute = 9, kFieldFormatAttribute = 10;
constexpr FormatAttribute kLinesAndFillsAttribute = 11, kFontAttribute = 12;
constexpr FormatAttribute kSizeAttribute = 13, kSizeChangeAttribute = 14;
constexpr FormatAttribute kStyleAttribute = 15, kStyleToggleAttribute = 16;
constexpr FormatAttribute kAlignmentAttribute = 17, kVerticalAlignmentAttribute = 18;
constexpr FormatAttribute kLineSpacingAttribute = 19, kTextColourAttribute = 20;
constexpr FormatAttribute kTabStopsAttribute = 21, kIndentsAttribute = 22;
constexpr FormatAttribute kParagraphAttribute = 23, kTextFormatAttribute = 24;
constexpr FormatAttribute kNumberFormatAttribute = 25, kDateFormatAttribute = 26;
constexpr FormatAttribute kTimeFormatAttribute = 27, kGraphicFormatAttribute = 28;
constexpr FormatAttribute kPortalSetupAttribute = 29;
constexpr int kFormatAttributeCount = 40;

struct FormatAttributeSet {
  uint8_t bits[5];  // number n is bit (n mod 8) of byte (n div 8)
};
static_assert(sizeof(FormatAttributeSet) == 5);

void ClearAttributeSet(FormatAttributeSet* set);
// Numbers outside 0 .. 39 are ignored (never in the set).
void AddAttribute(FormatAttributeSet* set, FormatAttribute attribute);
void AddAttributeRange(FormatAttributeSet* set, FormatAttribute first, FormatAttribute last);
Boolean AttributeInSet(const FormatAttributeSet* set, FormatAttribute attribute);
