// Number, date and time texts carried from one file's formats into another's: tables of cases,
// and every 37th day from 1900 to 2100 against the calendar of <chrono>; values of a field
// taking their target file's conventions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "field_values.h"
#include "file_record.h"
#include "formatted_file.h"
#include "intl_formats.h"
#include "tb_memory.h"

namespace {

// Runs texts and field values through the translation between files and compares the results with
// expected texts. Three files built in memory, differing in date order, separators and clock,
// serve as source and target. Xlat wraps one call of XlatTextBetweenFiles between conversions to
// and from length-prefixed text; the last two tests go through XlatFieldValueForFile, which also
// moves a value's holder to the target file. The system formats are loaded before each test,
// because a missing or unloaded file falls back on them.
std::string S(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The text may have at most 255 bytes: the count goes into one byte, while the copy takes the
// whole text.
void P(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}


std::string Xlat(FileRecord* from, FileRecord* to, int16_t kind, const std::string& text,
                 bool findMode = false) {
  // Translated in place, so the buffer needs room for a longer result: 13:30 comes back as 1:30
  // PM, two bytes more.
  Str255 t;
  P(text, t);
  XlatTextBetweenFiles(from, to, t, kind, findMode);
  return S(t);
}

class FormatTranslation : public ::testing::Test {
 protected:
  // The first argument is the date order: 0 writes month, day, year, 1 writes day, month, year and
  // 2 writes year, month, day. The last one turns on the twelve-hour clock.
  FormattedFile us{0, '/', '.', ',', true};
  FormattedFile german{1, '.', ',', '.', false};
  FormattedFile iso{2, '-', '.', ' ', false};
  void SetUp() override { LoadSystemFormats(); }
};

TEST_F(FormatTranslation, NumbersTakeTheTargetsSeparators) {
  // The literals with \x0d are split because a hex escape takes in the hex digits after it, so the
  // 2 of 2.5 would become part of the character.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"1.5", "1,5"},           {"1,234.5", "1.234,5"},   {"-0.25", "-0,25"},
      {".5", ",5"},             {"12", "12"},             {"approx. 1.5", "approx. 1,5"},
      {"1.5\x0d" "2.5", "1,5\x0d" "2,5"},                 {"abc", "abc"},
      {"1,2,3", "1.2.3"},       {"3.", "3."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Xlat(&us.file, &german.file, 2, c.in), c.out) << c.in;
    // And back again.
    EXPECT_EQ(Xlat(&german.file, &us.file, 2, c.out), c.in) << c.out;
  }
  EXPECT_EQ(Xlat(&us.file, &iso.file, 2, "1,234.5"), "1 234.5");
}

TEST_F(FormatTranslation, DatesAreTheSameDayInTheTargetsOrder) {
  using namespace std::chrono;
  int checked = 0;
  // Steps of 37 days are longer than a month, so the day number shifts from sample to sample: 1
  // January, 7 February, 16 March 1900.
  for (sys_days day = sys_days{year{1900} / 1 / 1}; day < sys_days{year{2100} / 1 / 1};
       day += days{37}) {
    year_month_day ymd{day};
    int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    std::string dayFirst = std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
    std::string monthFirst = std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
    ASSERT_EQ(Xlat(&german.file, &us.file, 3, dayFirst), monthFirst);
    ASSERT_EQ(Xlat(&us.file, &german.file, 3, monthFirst), dayFirst);
    checked++;
  }
  // The 200 years have 73049 days, which makes 1975 samples; the bound catches a loop that ran
  // short.
  EXPECT_GT(checked, 1900);
  EXPECT_EQ(Xlat(&german.file, &iso.file, 3, "28.12.2026"), "2026-12-28");
}

// A text that cannot be read must come back unchanged: 31.02.2026 has the right shape but no such
// day exists, and a date followed by words is not translated in part.
TEST_F(FormatTranslation, TextThatIsNoDateOrTimeIsLeftAsItIs) {
  for (const char* text : {"31.02.2026", "soon", "28.12.2026 or later", "", "//"})
    EXPECT_EQ(Xlat(&german.file, &us.file, 3, text), text) << text;
  for (const char* text : {"13:75", "noon"})
    EXPECT_EQ(Xlat(&german.file, &us.file, 4, text), text) << text;
  // Text fields and containers are never translated.
  EXPECT_EQ(Xlat(&us.file, &german.file, 1, "1.5"), "1.5");
  EXPECT_EQ(Xlat(&us.file, &german.file, 5, "1.5"), "1.5");
}

// Hour 12 is the special case: 12:05 AM is 0:05, while 12:00 PM stays 12:00.
TEST_F(FormatTranslation, TimesTakeTheTargetsClock) {
  struct Case {
    const char* twelve;
    const char* twentyFour;
  } cases[] = {{"1:30 PM", "13:30"}, {"12:05 AM", "0:05"}, {"11:59:30 PM", "23:59:30"},
               {"12:00 PM", "12:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Xlat(&us.file, &german.file, 4, c.twelve), c.twentyFour) << c.twelve;
    EXPECT_EQ(Xlat(&german.file, &us.file, 4, c.twentyFour), c.twelve) << c.twentyFour;
  }
  // A duration passes 24 hours in either clock.
  EXPECT_EQ(Xlat(&german.file, &us.file, 4, "30:15"), "30:15");
}

TEST_F(FormatTranslation, NothingChangesBetweenFilesThatWriteTheKindAlike) {
  FormattedFile usAgain{0, '/', '.', ',', true};
  EXPECT_EQ(Xlat(&us.file, &usAgain.file, 3, "2/1/2026"), "2/1/2026");
  EXPECT_EQ(Xlat(&us.file, &us.file, 2, "1.5"), "1.5");
  // iso and us write numbers alike but for the thousands separator, which 1.5 lacks.
  EXPECT_EQ(Xlat(&us.file, &iso.file, 2, "1.5"), "1.5");
  // A file whose block is not loaded writes the system's: month, day, year.
  FileRecord plain{};
  EXPECT_EQ(Xlat(&plain, &us.file, 3, "2/1/2026"), "2/1/2026");
  EXPECT_EQ(Xlat(nullptr, &german.file, 3, "2/1/2026"), "1.2.2026");
}

TEST_F(FormatTranslation, FindRequestsHaveTheirDateTermsRewritten) {
  // Here the dots serve both as date separator and, three together, as the range sign, which has
  // to come through unchanged.
  EXPECT_EQ(Xlat(&german.file, &us.file, 3, "28.12.2026...31.12.2026", true),
            "12/28/2026...12/31/2026");
  EXPECT_EQ(Xlat(&german.file, &us.file, 3, ">1.2.2026", true), ">2/1/2026");
  EXPECT_EQ(Xlat(&german.file, &us.file, 3, "//", true), "//");
}

// A value read in one file and written into another.
struct Value {
  Str255 text{};
  FieldValue value{};
  Value(FileRecord* holder, const std::string& s) {
    P(s, text);
    InitFieldValue(text, nullptr, int32_t(s.size()), &value);
    value.holder = holder;
  }
  ~Value() { DisposeFieldValue(&value); }
};

TEST_F(FormatTranslation, AFieldValueTakesItsTargetsConventionsAndHolder) {
  struct Case {
    uint8_t type;
    const char* in;
    const char* out;
  } cases[] = {{2, "1.5", "1,5"}, {3, "12/28/2026", "28.12.2026"}, {4, "1:30 PM", "13:30"},
               {1, "12/28/2026", "12/28/2026"}, {5, "1.5", "1.5"}};
  for (const Case& c : cases) {
    Value v(&us.file, c.in);
    XlatFieldValueForFile(&v.value, false, c.type, &german.file);
    EXPECT_EQ(S(v.text), c.out) << int(c.type);
    EXPECT_EQ(v.value.length, int32_t(std::strlen(c.out)));
    EXPECT_EQ(v.value.holder, &german.file);
  }
  // A value of no known file is taken as the target's already.
  Value unknown(nullptr, "1.5");
  XlatFieldValueForFile(&unknown.value, false, 2, &german.file);
  EXPECT_EQ(S(unknown.text), "1.5");
  EXPECT_EQ(unknown.value.holder, &german.file);
}

TEST_F(FormatTranslation, AValueInAHandleIsConvertedThereAndALongOneKeptWhole) {
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand("1,234.5", &h, 7), noErr);
  FieldValue v;
  InitFieldValue(nullptr, h, 7, &v);
  v.holder = &us.file;
  XlatFieldValueForFile(&v, false, 2, &german.file);
  EXPECT_EQ(std::string(*h, size_t(v.length)), "1.234,5");
  DisposeFieldValue(&v);
  DisposeHandle(h);
  // 300 characters do not fit a Str255. The point at index 10 would turn into a comma if the text
  // were translated; the holder moves on all the same.
  std::string longText(300, '1');
  longText[10] = '.';
  ASSERT_EQ(PtrToHand(longText.data(), &h, Size(longText.size())), noErr);
  InitFieldValue(nullptr, h, int32_t(longText.size()), &v);
  v.holder = &us.file;
  XlatFieldValueForFile(&v, false, 2, &german.file);
  EXPECT_EQ(std::string(*h, size_t(v.length)), longText);
  EXPECT_EQ(v.holder, &german.file);
  DisposeFieldValue(&v);
  DisposeHandle(h);
}

}  // namespace
