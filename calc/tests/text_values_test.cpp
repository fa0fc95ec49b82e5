// Field texts read as numbers, dates and times, and values written back by result type.
// Dates and times are judged by Python's datetime (calc_date_time_cases.txt, written at build
// time): day numbers are date.toordinal().
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "intl_formats.h"
#include "text_values.h"

namespace {

void P(const std::string& s, StringPtr out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}
std::string S(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The United States form (month day year, "/", 12-hour clock, no leading zeros) or the German
// one (day month year, ".", decimal comma, 24-hour clock, leading zeros); years in four digits.
struct Formats {
  uint8_t bytes[kFileFormatBlockSize] = {};
  explicit Formats(bool german) {
    bytes[0] = kFileFormatBlockSize - 1;
    bytes[kFormatListSeparator] = ';';
    bytes[kFormatThousandsSeparator] = german ? '.' : ',';
    bytes[kFormatDecimalSeparator] = german ? ',' : '.';
    bytes[kFormatDateOrder] = german ? 1 : 0;
    bytes[kFormatDateSeparator] = german ? '.' : '/';
    bytes[kFormatTimeSeparator] = ':';
    if (!german) {
      P(" AM", bytes + kFormatMorningSuffix);
      P(" PM", bytes + kFormatAfternoonSuffix);
      bytes[kFormatTwelveHourClock] = 1;
    }
    bytes[kFormatMonthLeadingZero] = bytes[kFormatDayLeadingZero] = german;
    bytes[kFormatHourLeadingZero] = german;
    bytes[kFormatFourDigitYears] = 1;
  }
};
const Formats kUs(false), kGerman(true);
const Formats& ByOrder(int order) { return order == 0 ? kUs : kGerman; }

TEST(TextValues, DatesAgreeWithPythonsCalendar) {
  std::ifstream in("calc_date_time_cases.txt");
  ASSERT_TRUE(in) << "calc_date_time_cases.txt beside the test";
  int dates = 0, shown = 0, times = 0, wrong = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string what;
    fields >> what;
    if (what == "date") {
      int order;
      std::string text, expected;
      fields >> order >> text >> expected;
      Str255 t;
      P(text, t);
      int32_t days = -7;
      bool read = DateTextToDays(t, &days, ByOrder(order).bytes);
      bool good = expected == "no" ? !read && days == -7 : read && days == std::stoi(expected);
      if (!good && ++wrong <= 20) ADD_FAILURE() << line << ": " << read << " " << days;
      ++dates;
    } else if (what == "shown") {
      int order;
      int32_t days;
      std::string expected;
      fields >> order >> days >> expected;
      Str255 t;
      NumberToTextByType(days + 0.75, 3, t, ByOrder(order).bytes);  // the integer part
      if (S(t) != expected && ++wrong <= 20) ADD_FAILURE() << line << ": " << S(t);
      ++shown;
    } else if (what == "time") {
      std::string text, expected;
      fields >> text >> expected;
      for (const Formats* f : {&kUs, &kGerman}) {
        Str255 t;
        P(text, t);
        int32_t seconds = -7;
        bool read = TimeTextToSeconds(t, &seconds, f->bytes);
        bool good =
            expected == "no" ? !read && seconds == -7 : read && seconds == std::stoi(expected);
        if (!good && ++wrong <= 20) ADD_FAILURE() << line << ": " << read << " " << seconds;
      }
      ++times;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(dates, 2000);
  EXPECT_GE(shown, 1000);
  EXPECT_GE(times, 1000);
}

TEST(TextValues, DatesReadBelowResultTwoOnly) {
  const struct {
    const char* text;
    bool read;
    int32_t days;
  } cases[] = {
      {"7/20/1969", true, 718998},   // the file's own form (result 0)
      {"07-20-69", true, 718998},    // another valid form (result 1)
      {"July 20, 1969", false, 0},   // no date in the file's reading
      {"2/29/1900", false, 0},       // impossible (2)
      {"1/1/2000 x", false, 0},      // a date followed by other characters (3)
      {"", false, 0},                // no date (4)
      {"12/31/3001", false, 0},      // past the last year
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 t;
    P(c.text, t);
    int32_t days = 0;
    EXPECT_EQ(bool(DateTextToDays(t, &days, kUs.bytes)), c.read);
    EXPECT_EQ(days, c.days);
  }
}

TEST(TextValues, TimesReadBelowResultThreeOnly) {
  const struct {
    const Formats* formats;
    const char* text;
    bool read;
    int32_t seconds;
  } cases[] = {
      {&kUs, "1:05 PM", true, 13 * 3600 + 300},    // the file's form (0)
      {&kUs, "13:05", true, 13 * 3600 + 300},      // another form (1)
      {&kGerman, "30:00", true, 30 * 3600},        // a duration (2)
      {&kGerman, "10:75", false, 0},               // minutes of 60 and more (3)
      {&kUs, "noon", false, 0},                    // no time (4)
      {&kUs, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 t;
    P(c.text, t);
    int32_t seconds = 0;
    EXPECT_EQ(bool(TimeTextToSeconds(t, &seconds, c.formats->bytes)), c.read);
    EXPECT_EQ(seconds, c.seconds);
  }
}

TEST(TextValues, NumbersAsTheFilesNumberFormatExtractsThem) {
  const struct {
    const Formats* formats;
    const char* text;
    bool read;
    double value;
  } cases[] = {
      {&kUs, "1234.5", true, 1234.5},
      {&kUs, "1,234.5", true, 1234.5},
      {&kGerman, "1.234,5", true, 1234.5},
      {&kGerman, "-0,25", true, -0.25},
      {&kUs, "$12.00 each", true, 12.0},
      {&kUs, "12-", true, -12.0},
      {&kUs, ".5", true, 0.5},
      // The wrong decimal separator for the file: the German reading takes "." as thousands.
      {&kGerman, "3.25", true, 325.0},
      {&kUs, "3,25", true, 325.0},
      {&kUs, "abc", false, 0.0},
      {&kUs, "", false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 t;
    P(c.text, t);
    double value = 99;
    EXPECT_EQ(bool(TextToNumberConst(t, &value, c.formats->bytes)), c.read);
    EXPECT_EQ(value, c.value);
  }
}

TEST(TextValues, TextByResultType) {
  const struct {
    double value;
    int16_t type;
    const char* text;
  } cases[] = {
      {123.45, 1, "123,45"},   {-0.25, 2, "-,25"},     {718998.9, 3, "20.07.1969"},
      {-0.0, 2, "0"},          {45296.99, 4, "12:34:56"}, {3600 * 30, 4, "30:00"},
      {2.0 / 3.0, 2, ",66666666666666"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 t;
    NumberToTextByType(c.value, c.type, t, kGerman.bytes);
    EXPECT_EQ(S(t), c.text);
  }
  // Other types (container, global and the like) leave the text as it was.
  for (int16_t type : {0, 5, 6, 7}) {
    Str255 t;
    P("kept", t);
    NumberToTextByType(1.5, type, t, kGerman.bytes);
    EXPECT_EQ(S(t), "kept") << type;
  }
}

}  // namespace
