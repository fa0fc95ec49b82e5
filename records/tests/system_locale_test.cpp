// The system formats under Wine's own locale (the test runs once per LC_ALL): every byte of
// the format block as the rules compute it from the locale's strings, read here directly
// from the Windows API, and the long date's element codes and separators giving back the
// locale's long-date picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "intl_formats.h"
#include "tb_text.h"
#include "test_resources.h"

namespace {

// The count from GetLocaleInfoA includes the ending null, so "1" returns 2 and gives one
// character. A failed call returns 0 and gives an empty string. The text is then mapped in place
// to Mac characters, so callers compare Mac bytes.
std::string Locale(LCTYPE item, LCID locale = LOCALE_USER_DEFAULT) {
  char buffer[256] = {};
  int count = GetLocaleInfoA(locale, item, buffer, sizeof buffer);
  std::string text(buffer, count > 0 ? size_t(count - 1) : 0);
  MapText(text.data(), int32_t(text.size()), kMapWindowsToMac);
  return text;
}
uint8_t First(LCTYPE item) {
  std::string text = Locale(item);
  return text.empty() ? 0 : uint8_t(text[0]);
}
std::string S(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The expected suffix is at most five bytes, counting the space put in front: "AM" becomes " AM".
// An empty designator stays empty, with no lone space.
std::string Suffix(LCTYPE item) {
  std::string text = Locale(item);
  if (!text.empty() && text[0] != ' ') text = " " + text;
  return text.substr(0, 5);
}

// The picture with quotes removed and each element run replaced by one letter.
std::string Shape(const std::string& picture) {
  // For example "dddd, d MMMM yyyy" becomes "D, d N y": names give the capital D or the N, one- or
  // two-letter runs the plain d or M, and other characters are copied as they stand.
  std::string out;
  for (size_t i = 0; i < picture.size();) {
    char c = picture[i];
    // Quoted text is copied literally, so a d inside it is not taken for a day. Without a closing
    // quote it runs to the end of the picture, and i then passes the size and ends the loop.
    if (c == '\'') {
      size_t end = picture.find('\'', i + 1);
      if (end == std::string::npos) end = picture.size();
      out += picture.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    if (c == 'd')
      out += run <= 2 ? "d" : "D";
    else if (c == 'M')
      out += run <= 2 ? "M" : "N";
    else if (c == 'y')
      out += "y";
    else
      out += std::string(run, c);
    i += run;
  }
  return out;
}

}  // namespace

TEST(SystemLocale, TheFormatBlockFollowsTheLocaleStrings) {
  ASSERT_TRUE(UseTestStringLists());
  LoadSystemFormats();
  const uint8_t* b = SystemFormatBlock();
  std::printf("locale %s: list %c decimal %c thousands 0x%02x order %d date %c time %c\n",
              getenv("LC_ALL") ? getenv("LC_ALL") : "?", b[2], b[4], b[3], b[5], b[6], b[7]);
  EXPECT_EQ(b[0], 49);
  int16_t language = b[kFormatIndexLanguage];
  // Language 14 is expected to have a comma whatever the locale's list separator is.
  EXPECT_EQ(b[kFormatListSeparator], language == 14 ? ',' : First(LOCALE_SLIST));
  uint8_t thousands = First(LOCALE_STHOUSAND);
  // First has already mapped the text, so a Windows no-break space (0xA0) arrives as Mac 0xCA. The
  // block must hold a plain space for it.
  EXPECT_EQ(b[kFormatThousandsSeparator], thousands == 0xCA ? ' ' : thousands);
  EXPECT_EQ(b[kFormatDecimalSeparator], First(LOCALE_SDECIMAL));
  std::string order = Locale(LOCALE_IDATE);
  // Anything but "1" or "2", an empty answer included, counts as order 0.
  EXPECT_EQ(b[kFormatDateOrder], order == "1" ? 1 : order == "2" ? 2 : 0);
  EXPECT_EQ(b[kFormatDateSeparator], First(LOCALE_SDATE));
  EXPECT_EQ(b[kFormatTimeSeparator], First(LOCALE_STIME));
  EXPECT_EQ(b[kFormatMonthLeadingZero], Locale(LOCALE_IMONLZERO) == "1");
  EXPECT_EQ(b[kFormatDayLeadingZero], Locale(LOCALE_IDAYLZERO) == "1");
  EXPECT_EQ(b[kFormatFourDigitYears], Locale(LOCALE_ICENTURY) == "1");
  EXPECT_EQ(b[kFormatHourLeadingZero], Locale(LOCALE_ITLZERO) == "1");
  // LOCALE_ITIME is "0" for a twelve-hour clock, so this flag is set by "0" where the ones above
  // are set by "1".
  EXPECT_EQ(b[kFormatTwelveHourClock], Locale(LOCALE_ITIME) == "0");
  EXPECT_EQ(b[kFormatCodeSet], HIUIndexLang2CodeSet(language));
  // Suffixes: the designators with a space in front, unless equal ones became the 24-hour
  // suffix.
  std::string morning = Suffix(LOCALE_S1159), afternoon = Suffix(LOCALE_S2359);
  // Two empty designators take the else branch, where both suffixes must be empty.
  if (!morning.empty() && morning == afternoon) {
    EXPECT_EQ(S(b + kFormatTwentyFourSuffix), morning);
    EXPECT_EQ(S(b + kFormatMorningSuffix), "");
  } else {
    EXPECT_EQ(S(b + kFormatMorningSuffix), morning);
    EXPECT_EQ(S(b + kFormatAfternoonSuffix), afternoon);
  }

  const IntlFormatRecord* r = SystemFormatRecord();
  // Names and the long date come from the system default locale, not the user's as above. Windows
  // numbers Monday as day 1, so LOCALE_SDAYNAME7 shows that dayNames starts with Sunday.
  EXPECT_EQ(S(r->monthNames[0]), Locale(LOCALE_SMONTHNAME1, LOCALE_SYSTEM_DEFAULT).substr(0, 15));
  EXPECT_EQ(S(r->dayNames[0]), Locale(LOCALE_SDAYNAME7, LOCALE_SYSTEM_DEFAULT).substr(0, 15));
  EXPECT_EQ(r->abbreviationLength, Locale(LOCALE_SABBREVDAYNAME1, LOCALE_SYSTEM_DEFAULT).size());
  std::string picture = Locale(LOCALE_SLONGDATE, LOCALE_SYSTEM_DEFAULT);
  // Separator 0 stands before the first element and separator n after element n. An element code
  // of 0 ends the picture early.
  std::string rebuilt = S(r->longDateSeparators[0]);
  for (int slot = 1; slot <= 4 && r->longDateElements[slot] != 0; ++slot) {
    // The letters match those Shape writes. A code outside these cases adds no letter, so the
    // final comparison shows it as a missing element.
    switch (r->longDateElements[slot]) {
      case 1:
        rebuilt += "d";
        break;
      case 3:
        rebuilt += "D";
        break;
      case 4:
        rebuilt += "M";
        break;
      case 6:
        rebuilt += "N";
        break;
      case 8:
        rebuilt += "y";
        break;
    }
    rebuilt += S(r->longDateSeparators[slot]);
  }
  std::printf("long date \"%s\"\n", picture.c_str());
  EXPECT_EQ(rebuilt, Shape(picture));
}
