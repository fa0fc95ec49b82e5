// The display text of numbers, dates and times: the cases the formats are known by, a long
// number that outgrows the Str255, and the weekday pinned to a known date.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display_formats.h"
#include "eng_intl.h"
#include "fakes.h"
#include "file_record.h"
#include "intl_formats.h"
#include "test_library.h"

namespace {

// Checks the text that the number, date and time formatters make of a typed value. Most cases
// write the value into a counted string, let the formatter rewrite that same buffer in place, and
// compare what it then holds with the expected text. The fixture gives each test a display record
// with its own copy of the system's format block, so a test can change separators there and leave
// the system's alone. Values that cannot be read as their kind, such as "soon" for a date, are
// expected back as entered.
class DisplayFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    LoadSystemFormats();
    fakes::Reset();
    std::memcpy(display.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
    // The pointer aims into this same record, so a plain copy of display goes on using the
    // original's block until its own pointer is set again.
    display.formatsInUse = display.formatBlock;
  }
  FileRecord display{};
};

// Writes the length byte and then the characters, with no terminator. Nothing here checks the
// room, so the text must fit the destination and stay within the 255 that one length byte can
// count.
void Set(StringPtr s, const std::string& text) {
  s[0] = uint8_t(text.size());
  std::memcpy(s + 1, text.data(), text.size());
}
std::string Get(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Gives each format the same separators and Yes/No texts and lets the flags decide which of them
// show. A negative digits value rounds to the left of the point: with -2, 1550 becomes 1600.
NumberFormat Number(uint16_t flags, int16_t digits, uint8_t negative = 0, const char* currency = "") {
  NumberFormat f{};
  f.flags = flags;
  f.digits = digits;
  f.negativeStyle = negative;
  Set(f.currency, currency);
  f.thousands = ',';
  f.decimal = '.';
  Set(f.trueText, "Yes");
  Set(f.falseText, "No");
  return f;
}

// The digits count applies only with kFixed: -12.5 with 0 digits and no flag keeps its fraction,
// while 999.5 with the flag and 0 digits becomes 1000.
constexpr uint16_t kFixed = kNumberFixedDecimals, kGroup = kNumberThousands;
// Leaving out kNumberCurrencyFirst puts the currency text behind the number, as in "3.00 DM".
constexpr uint16_t kCurrency = kNumberNotation | kNumberCurrencyFirst;

// Rounding works on the size of the number and comes before the sign is judged. So -0.004 at two
// digits is plain 0.00, with neither brackets nor colour, and a carry may add a digit, as 9.996 to
// 10.00. Leading tabs survive, but the space after them does not.
TEST_F(DisplayFormats, NumbersShowTheirDigitsRoundedHalfUpAndMarked) {
  struct {
    const char* in;
    NumberFormat format;
    const char* out;
    bool colour;
  } cases[] = {
      {"1234.5", Number(kFixed | kGroup, 2), "1,234.50", false},
      {"0.125", Number(kFixed, 2), "0.13", false},
      {"9.996", Number(kFixed, 2), "10.00", false},
      {"999.5", Number(kFixed, 0), "1000", false},
      {"1550", Number(kFixed, -2), "1600", false},
      {"50", Number(kFixed, -2), "100", false},
      {"49", Number(kFixed, -2), "0", false},
      {"1234567", Number(kGroup, 0), "1,234,567", false},
      {"0", Number(kNumberBoolean, 0), "No", false},
      {"-3", Number(kNumberBoolean, 0), "Yes", false},
      {"0", Number(kNumberBlankWhenZero, 0), "", false},
      {"-12.5", Number(kFixed, 2, 2), "(12.50)", false},
      {"-12.5", Number(kFixed, 2, 3), "<12.50>", false},
      {"-12.5", Number(kFixed, 2, 4), "12.50 CR", false},
      {"-12.5", Number(0, 0, 1), "12.5-", false},
      {"-12.5", Number(kNumberNegativeColour, 0, 5), "-12.5", true},
      {"-0", Number(kNumberNegativeColour, 0, 2), "0", false},
      {"-0.004", Number(kFixed | kNumberNegativeColour, 2, 2), "0.00", false},
      {"-49", Number(kFixed, -2), "0", false},
      {"-3", Number(kCurrency | kFixed, 2, 0, "$"), "-$3.00", false},
      {"-3", Number(kCurrency | kFixed | kNumberNegativeFirst, 2, 0, "$"), "$-3.00", false},
      {"3", Number(kNumberNotation | kFixed, 2, 0, " DM"), "3.00 DM", false},
      {"0.125", Number(kNumberNotation | kNumberPercent, 0), "12.5%", false},
      {"0.5", Number(kNumberNotation | kNumberPercent, 0), "50%", false},
      {"7", Number(kNumberNotation | kNumberPercent, 0), "700%", false},
      {"\t\t 42", Number(kFixed, 1), "\t\t42.0", false},
      {"?", Number(kFixed, 2), "?", false},
      {"abc", Number(kFixed, 2), "abc", false},
  };
  for (const auto& c : cases) {
    Str255 text;
    Set(text, c.in);
    EXPECT_EQ(bool(FormatNumberText(nullptr, &display, text, &c.format, false)), c.colour) << c.in;
    EXPECT_EQ(Get(text), c.out) << c.in;
  }
}

TEST_F(DisplayFormats, AnEmptyIntegerPartGetsItsZeroOnlyWhenTheSystemAsksForIt) {
  // The host's system formats ask for the leading zero; the digits alone are checked here.
  NumberFormat format = Number(kFixed, 2);
  Str255 text;
  Set(text, ".125");
  FormatNumberText(nullptr, &display, text, &format, false);
  // Both outcomes round .125 half up to .13; the flag bit decides only whether a zero stands
  // before the point.
  EXPECT_EQ(Get(text), (CurrencyFlags() & 0x80) ? "0.13" : ".13");
}

TEST_F(DisplayFormats, ALongNumberIsCutAt255AndNothingIsWrittenPastTheString) {
  // The guard lies directly behind the string's 256 bytes, so the first byte written too far
  // changes it.
  struct Guarded {
    Str255 text;
    uint8_t guard[16];
  } g;
  std::memset(g.guard, 0xA5, sizeof g.guard);
  std::string digits(250, '7');
  // Uncut, the result would take 343 characters: 250 digits, 83 commas, the point with four zeros,
  // EUR and two brackets. The front is kept and the tail is lost.
  Set(g.text, "-" + digits);
  NumberFormat format = Number(kCurrency | kFixed | kGroup, 4, 2, "EUR");
  FormatNumberText(nullptr, &display, g.text, &format, false);
  EXPECT_EQ(g.text[0], 255);
  EXPECT_EQ(Get(g.text).substr(0, 8), "(EUR7,77");
  for (uint8_t b : g.guard) EXPECT_EQ(b, 0xA5);
}

TEST_F(DisplayFormats, WithoutTheUseFlagEveryFormatShowsTheValueAsEntered) {
  uint8_t style[kFieldStyleSize] = {};
  NumberFormat number = Number(kFixed, 2);
  std::memcpy(style + kStyleNumberFormat, &number, sizeof number);
  Str255 text;
  Set(text, "1.5");
  FormatValueText(nullptr, &display, text, style, kNumberValue, false, true);
  EXPECT_EQ(Get(text), "1.5");
  // As entered, but in the display file's own way of writing numbers.
  FileRecord comma = display;
  comma.formatBlock[kFormatDecimalSeparator] = ',';
  comma.formatBlock[kFormatThousandsSeparator] = '.';
  comma.formatsLoaded = 1;
  // The copied pointer still leads to display's block, where the decimal separator is the
  // system's; without this line the comma would not be used.
  comma.formatsInUse = comma.formatBlock;
  FormatValueText(nullptr, &comma, text, style, kNumberValue, false, false);
  EXPECT_EQ(Get(text), "1,5");
  // The call before left "1,5" in the buffer, so the value is entered afresh.
  Set(text, "1.5");
  FormatValueText(nullptr, &display, text, style, kNumberValue, true, false);
  EXPECT_EQ(Get(text), "1.50");
  Set(text, "x");
  // Value kind 1 keeps its text even with the use flag set.
  FormatValueText(nullptr, &display, text, style, 1, true, false);
  EXPECT_EQ(Get(text), "x");
}

// Five texts surround four components: the first stands before them all, and each later one
// follows its component. Codes 6, 1, 8 with " " and ", " after the first two give "February 9,
// 2000"; a code of 0 shows nothing.
DateFormat Custom(const uint8_t codes[4], const char* const texts[5]) {
  DateFormat f{};
  f.kind = kDateCustom;
  std::memcpy(f.components, codes, 4);
  for (int i = 0; i < 5; i++) Set(f.separators[i], texts[i]);
  return f;
}

TEST_F(DisplayFormats, TheWeekdayIsTheDayCountModuloSevenPlusOne) {
  // 1 January 2001 was a Monday (the second weekday, Sunday first).
  IntlDateRec monday{1, 1, 2001, 1, 0};
  // The count leaves remainder 1 for a Monday, hence 2; a Sunday leaves 0 and becomes weekday 1.
  EXPECT_EQ(Intl_DRecToDays(&monday) % 7 + 1, 2);
  const uint8_t codes[4] = {3, 0, 0, 0};
  const char* const texts[5] = {"", "", "", "", ""};
  DateFormat format = Custom(codes, texts);
  Str255 text;
  Set(text, "1/1/2001");
  FormatDateText(nullptr, &display, text, &format, false);
  EXPECT_EQ(Get(text), "Monday");
}

// Padding is chosen separately for month and day, which gives "02- 9-2000". February 30 has the
// shape of a date but does not exist, so it stays as typed.
TEST_F(DisplayFormats, DatesShowTheirKindsComponentsAndTexts) {
  const uint8_t monthDayYear[4] = {6, 1, 8, 0};
  const char* const texts[5] = {"", " ", ", ", "", ""};
  DateFormat custom = Custom(monthDayYear, texts);
  const uint8_t quarters[4] = {9, 10, 7, 5};
  const char* const bars[5] = {"<", "|", "|", "|", ">"};
  DateFormat quarter = Custom(quarters, bars);
  DateFormat numeric{};
  numeric.kind = kDateNumeric;
  numeric.separator = '-';
  numeric.monthLead = kPadZero;
  numeric.dayLead = kPadBlank;
  DateFormat longer{};
  struct {
    const char* in;
    DateFormat* format;
    uint8_t kind;
    const char* out;
  } cases[] = {
      {"2/9/2000", &custom, kDateCustom, "February 9, 2000"},
      {"11/9/2005", &quarter, kDateCustom, "<" "Q4|4th Quarter|05|Nov>"},
      {"2/9/2000", &numeric, kDateNumeric, "02- 9-2000"},
      {"2/9/2000", &longer, kDateLongAbbreviated, "Feb 9, 2000"},
      {"2/9/2000", &longer, kDateLong, "February 9, 2000"},
      {"2/9/2000", &longer, kDateLongWeekday, "Wed, Feb 9, 2000"},
      {"2/30/2000", &custom, kDateCustom, "2/30/2000"},
      {"soon", &custom, kDateCustom, "soon"},
  };
  for (const auto& c : cases) {
    // Several cases share one format object, so the kind must be set again before each call;
    // longer serves three kinds in turn.
    c.format->kind = c.kind;
    Str255 text;
    Set(text, c.in);
    FormatDateText(nullptr, &display, text, c.format, false);
    EXPECT_EQ(Get(text), c.out) << c.in << " kind " << int(c.kind);
  }
}

TimeFormat Time(uint16_t flags, uint8_t hourLead = 0, uint8_t minuteLead = kPadZero) {
  TimeFormat f{};
  f.flags = flags;
  f.hourLead = hourLead;
  f.minuteLead = minuteLead;
  f.separator = ':';
  Set(f.morningText, " AM");
  Set(f.eveningText, " PM");
  Set(f.twentyFourText, " h");
  return f;
}

// A larger unit that is not shown is carried into the next smaller one that is. For 13:05:09,
// minutes alone are 13 * 60 + 5 = 785, and seconds after hours are 5 * 60 + 9 = 309. Smaller units
// that are not shown are dropped. Hours beyond a day stay in the 24-hour form, but 30:15 wraps to
// 6:15 AM in the other.
TEST_F(DisplayFormats, TimesAbsorbTheComponentsTheyDoNotShow) {
  const uint16_t h = kTimeHours, m = kTimeMinutes, s = kTimeSeconds, t = kTimeTwentyFourHour;
  struct {
    const char* in;
    TimeFormat format;
    const char* out;
  } cases[] = {
      {"13:05:09", Time(h | m), "1:05 PM"},
      {"13:05:09", Time(m), "785 PM"},
      {"13:05:09", Time(s | t), "47109 h"},
      {"13:05:09", Time(h | s | t), "13:309 h"},
      {"13:05:09", Time(h | m | s | t, kPadZero), "13:05:09 h"},
      {"13:05:09", Time(h | m | s | t | kTimeSuffixFirst), " h13:05:09"},
      {"0:07", Time(h | m | kTimeAmPmFirst), " AM12:07"},
      {"9:07", Time(h | m, kPadBlank), " 9:07 AM"},
      {"12:00", Time(h | m), "12:00 PM"},
      {"30:15", Time(h | m | t), "30:15 h"},
      {"30:15", Time(h | m), "6:15 AM"},
      {"noon", Time(h | m), "noon"},
  };
  for (const auto& c : cases) {
    Str255 text;
    Set(text, c.in);
    FormatTimeText(nullptr, &display, text, &c.format, false);
    EXPECT_EQ(Get(text), c.out) << c.in;
  }
}

// The name alone picks the sample, so a field shows the same one each time; the last argument
// switches to another text for the same name.
TEST_F(DisplayFormats, SamplesComeFromTheListsByTheSumOfTheName) {
  Str255 text, name;
  Set(name, "A");  // 65 mod 4 + 1 = 2
  SampleValueForFormat(kNumberValue, name, text, nullptr, false);
  EXPECT_EQ(Get(text), "-7012.56");
  SampleValueForFormat(1, name, text, nullptr, false);
  EXPECT_EQ(Get(text), "Customizable buttons");
  SampleValueForFormat(1, name, text, nullptr, true);
  EXPECT_EQ(Get(text), "Create reports with graphics power.");
  SampleValueForFormat(kTimeValue, name, text, nullptr, false);
  // 65049 is 18 * 3600 + 4 * 60 + 9, which is 18:04:09.
  EXPECT_EQ(Get(text), "6:04:09 PM");  // 65049 seconds
}

}  // namespace
