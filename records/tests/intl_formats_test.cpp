// The system formats of the fixed host locale, the long-date picture, and the engine's date,
// time and number conversions in several formats. Day numbers are checked against Python's
// date.toordinal (day 1 = 1 January of year 1).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "eng_intl.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "local_store.h"
#include "intl_formats.h"
#include "test_resources.h"

namespace {

// Byte 0 of a length-prefixed string is its length and the text starts at byte 1, so embedded zero
// bytes survive the conversion.
std::string S(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The reverse of S. It writes no terminator and checks no size: out needs room for the text plus
// one byte, and text may have at most 255 bytes or the length byte wraps.
void P(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

// A block of the given date order, separators and flags.
struct Block {
  // Zeroed first, so that what the constructor leaves alone reads as an empty string or as off.
  // With a 24-hour clock both suffixes keep length 0.
  uint8_t bytes[kFileFormatBlockSize] = {};
  Block(uint8_t order, char dateSeparator, char decimal, char thousands, bool twelveHour,
        bool leadingZeros) {
    bytes[0] = kFileFormatBlockSize - 1;
    bytes[kFormatListSeparator] = ';';
    bytes[kFormatThousandsSeparator] = uint8_t(thousands);
    bytes[kFormatDecimalSeparator] = uint8_t(decimal);
    bytes[kFormatDateOrder] = order;
    bytes[kFormatDateSeparator] = uint8_t(dateSeparator);
    bytes[kFormatTimeSeparator] = ':';
    // The suffixes carry their own leading space, which is why a time shows as "1:05 PM" without a
    // separate rule for the gap.
    if (twelveHour) {
      P(" AM", bytes + kFormatMorningSuffix);
      P(" PM", bytes + kFormatAfternoonSuffix);
      bytes[kFormatTwelveHourClock] = 1;
    }
    bytes[kFormatMonthLeadingZero] = bytes[kFormatDayLeadingZero] = leadingZeros;
    bytes[kFormatHourLeadingZero] = leadingZeros;
    bytes[kFormatFourDigitYears] = 1;
  }
};
// The first argument is the date order: 0 puts the month first, 1 the day and 2 the year. The same
// day thus shows as 7/20/1969, 20.07.1969 and 1969-07-20 in these three blocks.
const Block kUs(0, '/', '.', ',', true, false);
const Block kGerman(1, '.', ',', '.', false, true);
const Block kIso(2, '-', '.', ' ', false, true);

}  // namespace

TEST(SystemFormats, TheLongDateExampleGivesItsElementCodesAndSeparators) {
  uint8_t elements[5];
  uint8_t separators[5][8];
  Str255 picture;
  P("dddd, MMMM dd, yyyy", picture);
  ParseLongDate(picture, elements, separators);
  // Element 0 stays 0 and the picture's tokens fill the others in order: 3 for dddd, 6 for MMMM, 1
  // for the day and 8 for yyyy. Separator i is the text after element i, so separator 0 is
  // whatever stands before the first token.
  const uint8_t codes[5] = {0, 3, 6, 1, 8};
  EXPECT_EQ(std::memcmp(elements, codes, 5), 0);
  const char* texts[5] = {"", ", ", " ", ", ", ""};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(S(separators[i]), texts[i]) << i;
}

// Quoted text is copied without its quotes, and M gives code 4 where MMM and MMMM give 6. Unused
// elements are 0. Only four tokens fit: in the last picture the fifth, a second d, is dropped, but
// the space before it stays as separator 4.
TEST(SystemFormats, LongDatePicturesWithLiteralsAndShortTokens) {
  struct Case {
    const char* picture;
    uint8_t codes[5];
    const char* separators[5];
  } cases[] = {
      {"d MMM yyyy", {0, 1, 6, 8, 0}, {"", " ", " ", "", ""}},
      {"yyyy'年'M'月'd'日'", {0, 8, 4, 1, 0}, {"", "年", "月", "日", ""}},
      {"'Le 'dddd d MMMM yyyy", {0, 3, 1, 6, 8}, {"Le ", " ", " ", " ", ""}},
      {"dddd, d. MMMM yyyy d", {0, 3, 1, 6, 8}, {"", ", ", ". ", " ", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    uint8_t elements[5];
    uint8_t separators[5][8];
    Str255 picture;
    P(c.picture, picture);
    ParseLongDate(picture, elements, separators);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(elements[i], c.codes[i]) << i;
      // A separator field has eight bytes, one of them the length, so at most seven bytes of text
      // fit. The limit counts bytes, not characters: 年 takes three in UTF-8.
      EXPECT_EQ(S(separators[i]), std::string(c.separators[i]).substr(0, 7)) << i;
    }
  }
}

// The function edits the block in place. When the two designators are equal, the text after the
// digits of the sample hour becomes the 24-hour suffix and the morning suffix is emptied, so "13
// h" gives " h". When they differ, as with AM and PM, the morning suffix stays and the 24-hour
// suffix is empty, even for "13 PM".
TEST(SystemFormats, EqualMorningAndAfternoonDesignatorsBecomeTheTwentyFourHourSuffix) {
  struct Case {
    const char* hour;
    const char* morning;
    const char* afternoon;
    const char* suffix;
    const char* morningAfter;
  } cases[] = {
      {"13", " AM", " PM", "", " AM"},
      {"13 h", "", "", " h", ""},
      {"13 Uhr", " Uhr", " Uhr", " Uhr", ""},
      {"13 PM", " AM", " PM", "", " AM"},
      {"1", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    uint8_t block[kFileFormatBlockSize] = {};
    Str255 hour;
    P(c.hour, hour);
    P(c.morning, block + kFormatMorningSuffix);
    P(c.afternoon, block + kFormatAfternoonSuffix);
    ApplyTwentyFourSuffix(hour, block);
    EXPECT_EQ(S(block + kFormatTwentyFourSuffix), c.suffix);
    EXPECT_EQ(S(block + kFormatMorningSuffix), c.morningAfter);
  }
}

TEST(SystemFormats, TheHostLocaleGivesTheDocumentedEnglishBlock) {
  ASSERT_TRUE(UseTestStringLists());
  // The block, the record and the currency values read below are filled by this call, which comes
  // after the string lists are in place.
  LoadSystemFormats();
  const uint8_t* b = SystemFormatBlock();
  EXPECT_EQ(b[0], 49);
  EXPECT_EQ(b[kFormatIndexLanguage], 0);
  EXPECT_EQ(b[kFormatListSeparator], ',');
  EXPECT_EQ(b[kFormatThousandsSeparator], ',');
  EXPECT_EQ(b[kFormatDecimalSeparator], '.');
  EXPECT_EQ(b[kFormatDateOrder], 0);
  EXPECT_EQ(b[kFormatDateSeparator], '/');
  EXPECT_EQ(b[kFormatTimeSeparator], ':');
  EXPECT_EQ(S(b + kFormatMorningSuffix), " AM");
  EXPECT_EQ(S(b + kFormatAfternoonSuffix), " PM");
  EXPECT_EQ(S(b + kFormatTwentyFourSuffix), "");
  EXPECT_EQ(b[kFormatMonthLeadingZero], 0);
  EXPECT_EQ(b[kFormatDayLeadingZero], 0);
  EXPECT_EQ(b[kFormatFourDigitYears], 1);
  EXPECT_EQ(b[kFormatHourLeadingZero], 0);
  EXPECT_EQ(b[kFormatTwelveHourClock], 1);
  EXPECT_EQ(S(b + kFormatTrueLetters), "YyTt");
  EXPECT_EQ(S(b + kFormatFalseLetters), "NnFf");
  const IntlFormatRecord* r = SystemFormatRecord();
  EXPECT_EQ(r->abbreviationLength, 3);
  // Names are counted from zero with Sunday first, so month 8 is September.
  EXPECT_EQ(S(r->dayNames[0]), "Sunday");
  EXPECT_EQ(S(r->dayNames[6]), "Saturday");
  EXPECT_EQ(S(r->monthNames[8]), "September");
  EXPECT_EQ(S(r->quarterNames), "Q1");
  const uint8_t codes[5] = {0, 3, 6, 1, 8};
  EXPECT_EQ(std::memcmp(r->longDateElements, codes, 5), 0);
  EXPECT_EQ(S(CurrencySymbol()), "$");
  EXPECT_EQ(CurrencyFlags(), 0x80 | 0x10);
  EXPECT_FALSE(MetricMeasures());
}

// Negative and too large language numbers become 0. Menu items do not follow the order of the
// languages, for example language 5 is item 3 while language 0 is item 4, so a menu choice has to
// go through LanguageOfMenuItem.
TEST(LanguageList, CountriesWithoutAnIndexLanguageFallBackToEnglish) {
  ASSERT_TRUE(UseTestStringLists());
  EXPECT_EQ(NormaliseLanguage(1), 1);
  EXPECT_EQ(NormaliseLanguage(-3), 0);
  EXPECT_EQ(NormaliseLanguage(250), 0);
  EXPECT_EQ(LanguageMenuItem(0), 4);
  EXPECT_EQ(LanguageMenuItem(1), 6);
  EXPECT_EQ(LanguageMenuItem(3), 7);
  EXPECT_EQ(LanguageMenuItem(4), 10);
  EXPECT_EQ(LanguageMenuItem(5), 3);
  EXPECT_EQ(LanguageOfMenuItem(7), 3);
  EXPECT_EQ(NormaliseLanguageThroughMenu(250), 0);
}

// The cases sit on the calendar's edges. 28 February and 1 March 1900 are neighbours, 693654 and
// 693655, as 1900 has no leap day, while 2000 has one. Gregorian rules also hold for dates before
// that calendar was adopted.
TEST(IntlDates, DayNumbersAgreeWithPythonsOrdinals) {
  struct Case {
    int16_t month, day, year;
    int32_t days;
  } cases[] = {{1, 1, 1, 1},
               {2, 28, 1900, 693654},
               {3, 1, 1900, 693655},
               {2, 29, 2000, 730179},
               {12, 31, 2024, 739251},
               {7, 20, 1969, 718998},
               {12, 31, 3000, 1095727},
               {9, 14, 1752, 639797}};
  for (const Case& c : cases) {
    IntlDateRec date{c.month, c.day, c.year, 1, 0};
    EXPECT_EQ(Intl_DRecToDays(&date), c.days);
    IntlDateRec back{};
    Intl_DaysToDRec(c.days, &back);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(back.year, c.year);
  }
  // Day 1095727 is 31 December 3000, the last one allowed, so 0 and 1095728 lie just outside the
  // range at either end and give result 2.
  IntlDateRec out{};
  Intl_DaysToDRec(0, &out);
  EXPECT_EQ(out.result, 2);
  Intl_DaysToDRec(1095728, &out);
  EXPECT_EQ(out.result, 2);
}

// Result 0 means the text has the file's own form, and 1 that it was understood in spite of
// another separator or a two-digit year. Both give a day number, and showing that number yields
// the file's form: "07-20-69" comes back as 7/20/1969. Year 1 is written 0001, so that it is not
// read as a two-digit year.
TEST(IntlDates, TextsReadInTheirFileOrderAndRoundTrip) {
  struct Case {
    const Block* block;
    const char* text;
    uint8_t result;
    int32_t days;
    const char* shown;
  } cases[] = {
      {&kUs, "7/20/1969", 0, 718998, "7/20/1969"},
      {&kUs, "07-20-69", 1, 718998, "7/20/1969"},
      {&kGerman, "20.07.1969", 0, 718998, "20.07.1969"},
      {&kGerman, "20/7/1969", 1, 718998, "20.07.1969"},
      {&kIso, "1969-07-20", 0, 718998, "1969-07-20"},
      {&kUs, "2/29/2000", 0, 730179, "2/29/2000"},
      {&kUs, " 12/31/3000 ", 0, 1095727, "12/31/3000"},
      {&kUs, "1/1/0001", 0, 1, "1/1/0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text, shown;
    P(c.text, text);
    IntlDateRec date{};
    EXPECT_EQ(Intl_DateStrToDRec(text, &date, c.block->bytes, 1), c.result);
    EXPECT_EQ(date.result, c.result);
    EXPECT_EQ(Intl_DRecToDays(&date), c.days);
    // Kind 3 is a date in both conversions. The text just shown must read back as the same day.
    Intl_IntToStr(3, c.days, c.block->bytes, shown);
    EXPECT_EQ(S(shown), c.shown);
    int32_t again = 0;
    EXPECT_TRUE(Intl_StrToInt(3, shown, c.block->bytes, &again));
    EXPECT_EQ(again, c.days);
  }
}

TEST(IntlDates, AMonthDayYearTextReadInADayMonthYearFileIsTheSameDay) {
  // 997 days is no whole number of weeks, months or years, so the 41 samples from 1917 to 2026
  // fall on varied days and months.
  for (int32_t days = 700000; days < 740000; days += 997) {
    Str255 us, german;
    Intl_IntToStr(3, days, kUs.bytes, us);
    int32_t read = 0;
    ASSERT_TRUE(Intl_StrToInt(3, us, kUs.bytes, &read));
    Intl_IntToStr(3, read, kGerman.bytes, german);
    int32_t back = 0;
    ASSERT_TRUE(Intl_StrToInt(3, german, kGerman.bytes, &back));
    EXPECT_EQ(back, days) << S(us) << " " << S(german);
  }
}

// Result 2 is a text shaped like a date whose values are out of range, 3 a good date followed by
// something else, and 4 a text with no date in it. Years run from 1 to 3000. A number too long for
// an integer must give 2 as well, not wrap round to a valid month.
TEST(IntlDates, YearLimitsAndMalformedTextsGiveTheirResults) {
  struct Case {
    const char* text;
    uint8_t result;
  } cases[] = {
      {"1/1/0000", 2},  {"12/31/3001", 2}, {"2/29/1900", 2},
      {"13/1/2000", 2}, {"0/10/2000", 2},  {"4/31/2000", 2},
      {"1/1/12345", 2}, {"1/1/2000 x", 3}, {"", 4},
      {"abc", 4},       {"1/2", 4},        {"//", 4},
      {"1//2000", 4},   {"-1/1/2000", 4},  {"99999999999999/1/1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text;
    P(c.text, text);
    IntlDateRec date{};
    EXPECT_EQ(Intl_DateStrToDRec(text, &date, kUs.bytes, 1), c.result);
    int32_t days = 0;
    // Only results 0 and 1 count as a date here, so each of these texts is refused.
    EXPECT_EQ(bool(Intl_StrToInt(3, text, kUs.bytes, &days)), c.result < 2);
  }
  Str255 text;
  P("1/1/50", text);
  IntlDateRec date{};
  // The last argument decides about two-digit years: with 1 the year 50 becomes 1950, with 0 it
  // stays the year 50.
  Intl_DateStrToDRec(text, &date, kUs.bytes, 1);
  EXPECT_EQ(date.year, 1950);
  Intl_DateStrToDRec(text, &date, kUs.bytes, 0);
  EXPECT_EQ(date.year, 50);
}

// Result 1 marks a time in another form than the file's, such as 13:05 with a 12-hour clock or a
// bare hour. Unlike with dates, result 2 still carries a value: 30:00 is past a day's end, yet
// gives 108000 seconds and reads back. Seconds are shown only when they are not zero.
TEST(IntlTimes, TextsReadInTheirClockAndRoundTrip) {
  struct Case {
    const Block* block;
    const char* text;
    uint8_t result;
    int32_t seconds;
    const char* shown;
  } cases[] = {
      {&kUs, "1:05 PM", 0, 13 * 3600 + 300, "1:05 PM"},
      {&kUs, "12:00 am", 0, 0, "12:00 AM"},
      {&kUs, "13:05", 1, 13 * 3600 + 300, "1:05 PM"},
      {&kUs, "9:15:30 AM", 0, 9 * 3600 + 930, "9:15:30 AM"},
      {&kGerman, "08:15", 0, 8 * 3600 + 900, "08:15"},
      {&kGerman, "8", 1, 8 * 3600, "08:00"},
      {&kGerman, "30:00", 2, 30 * 3600, "30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text, shown;
    P(c.text, text);
    IntlTimeRec time{};
    EXPECT_EQ(Intl_TimeStrToTRec(text, &time, c.block->bytes), c.result);
    EXPECT_EQ(Intl_TRecToSeconds(&time), c.seconds);
    Intl_IntToStr(4, c.seconds, c.block->bytes, shown);
    EXPECT_EQ(S(shown), c.shown);
    int32_t again = 0;
    EXPECT_TRUE(Intl_StrToInt(4, shown, c.block->bytes, &again));
    EXPECT_EQ(again, c.seconds);
  }
  // From 3 upwards no time was read. A 24-hour value with a PM suffix, minutes above 59 and a
  // fourth part all end here.
  for (const char* bad : {"", "x", "10:75", "13:00 PM", "1:00 XM", "1:2:3:4"}) {
    Str255 text;
    P(bad, text);
    IntlTimeRec time{};
    EXPECT_GE(Intl_TimeStrToTRec(text, &time, kUs.bytes), 3) << bad;
  }
}

// The extracted number always uses a point, whatever the file's separator, and gains a zero before
// a leading point. Result 1 means thousands separators were dropped or a trailing minus moved to
// the front, 2 that foreign characters such as $ were skipped, and 3 that there was no number,
// with empty output.
TEST(IntlNumbers, NumbersAreExtractedWithTheFilesSeparators) {
  struct Case {
    const Block* block;
    const char* text;
    uint8_t result;
    const char* numeric;
  } cases[] = {
      {&kUs, "1234.5", 0, "1234.5"},
      {&kUs, "1,234.5", 1, "1234.5"},
      {&kGerman, "1.234,5", 1, "1234.5"},
      {&kGerman, "-0,25", 0, "-0.25"},
      {&kUs, ".5", 0, "0.5"},
      {&kUs, "12-", 1, "-12"},
      {&kUs, "$12.00", 2, "12.00"},
      {&kUs, "abc", 3, ""},
      {&kUs, "", 3, ""},
      {&kIso, "1 000", 1, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text, numeric;
    P(c.text, text);
    EXPECT_EQ(Intl_NumStrToNRec(text, numeric, c.block->bytes), c.result);
    EXPECT_EQ(S(numeric), c.numeric);
  }
}

// Kinds 2, 3 and 4 are number, date and time, and fail with 502, 500 and 501. The text is both
// input and output: an accepted date is replaced by the file's form, while a refused text stays as
// typed.
TEST(CheckDateTimeText, TypedTextsGiveTheirErrorsAndDatesAreRewritten) {
  struct Case {
    int16_t kind;
    const char* text;
    int16_t error;
    const char* after;
  } cases[] = {
      {2, "12", 0, "12"},
      {2, "none", 502, "none"},
      {3, "7/20/1969", 0, "7/20/1969"},
      {3, "07-20-1969", 0, "7/20/1969"},
      {3, "2/30/1969", 500, "2/30/1969"},
      {3, "soon", 500, "soon"},
      {4, "10:15", 0, "10:15"},
      {4, "noon", 501, "noon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text;
    P(c.text, text);
    EXPECT_EQ(CheckDateTimeText(c.kind, text, kUs.bytes), c.error);
    EXPECT_EQ(S(text), c.after);
  }
}

namespace {
// A file whose stores are one local store.
class FileFormats : public ::testing::Test {
 protected:
  // The order of these members matters: they are destroyed in reverse, so the store is closed and
  // deleted while the engine still runs.
  EngineSession engine;
  LocalStore store{"file_formats.db"};
  FileRecord file{};
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    ASSERT_TRUE(store.created());
    // One store plays all four roles, so formats written as settings are found again when the
    // file's settings are read.
    file.mainFile = file.settingsStore = file.temporaryStore = file.settingsWriteStore =
        store.number();
    LoadSystemFormats();
  }
  void TearDown() override { ReleaseFileFormats(&file); }
};
}  // namespace

TEST_F(FileFormats, AFileKeepsTheFormatsStoredWithItWhenTheSystemsDiffer) {
  EXPECT_EQ(FileFormatBlockOf(&file), SystemFormatBlock());  // not set up yet
  ASSERT_EQ(SetUpFileFormats(&file, kLayoutMode), 0);
  // Once set up, the file has a block of its own at another address, at first with the same bytes
  // as the system's.
  const uint8_t* own = FileFormatBlockOf(&file);
  EXPECT_NE(own, SystemFormatBlock());
  EXPECT_EQ(std::memcmp(own, SystemFormatBlock(), kFileFormatBlockSize), 0);
  IntlFormatRecord record;
  ReadFileFormats(&file, &record);
  EXPECT_EQ(record.abbreviationLength, 3);
  EXPECT_EQ(S(record.monthNames[0]), "January");

  // The stored copy is what a later opening reads, whatever the system's formats are then.
  ReleaseFileFormats(&file);
  uint8_t german[kFileFormatBlockSize];
  std::memcpy(german, kGerman.bytes, sizeof german);
  FileNumber settings = kNoFileNumber;
  NewFileNumber(&settings);
  // A length byte, then one component made of its own length and a kind. Kind 2 leads to the level
  // below, and changing the last byte to 13 names the formats record on that level.
  unsigned char key[4] = {2, 1, 2};
  DbGetOrPutPtr(store.number(), key, settings);
  key[2] = 13;
  ASSERT_TRUE(DbPutData(settings, key, german, kFileFormatBlockSize));
  FreeFileNumber(settings);
  ASSERT_EQ(SetUpFileFormats(&file, kLayoutMode), 0);
  EXPECT_EQ(std::memcmp(FileFormatBlockOf(&file), german, kFileFormatBlockSize), 0);
  EXPECT_EQ(SystemFormatBlock()[kFormatDecimalSeparator], '.');
}

// The store is new and holds no formats, and a read-only file cannot be given any, so set-up fails
// and the file goes on using the system's block.
TEST_F(FileFormats, AReadOnlyFileWithoutFormatsGives804) {
  file.readOnly = 1;
  EXPECT_EQ(SetUpFileFormats(&file, kLayoutMode), 804);
  EXPECT_EQ(FileFormatBlockOf(&file), SystemFormatBlock());
}
