// The locale of the native build: a fixed English (United States) table, so that results do
// not depend on the machine. The texts are those the Windows locale gives for that language.
#include <cstring>

#include "eng_intl.h"
#include "eng_intl_locale.h"

namespace {

struct Item {
  uint32_t item;
  const char* text;
};
// Searched from the top, and the first match wins, so a second row for the same item would have no
// effect. Day and month rows add a zero-based offset to the first number: kLocaleSDayName1 + 6 is
// 0x30, Sunday, which ends just below kLocaleSAbbrevDayName1 at 0x31.
const Item kItems[] = {
    {intl::kLocaleILanguage, "0409"},
    {intl::kLocaleSList, ","},
    {intl::kLocaleIMeasure, "1"},
    {intl::kLocaleSDecimal, "."},
    {intl::kLocaleSThousand, ","},
    {intl::kLocaleILZero, "1"},
    {intl::kLocaleSCurrency, "$"},
    {intl::kLocaleINegCurr, "0"},
    {intl::kLocaleSDate, "/"},
    {intl::kLocaleSTime, ":"},
    {intl::kLocaleSLongDate, "dddd, MMMM dd, yyyy"},
    {intl::kLocaleIDate, "0"},
    {intl::kLocaleITime, "0"},
    {intl::kLocaleICentury, "1"},
    {intl::kLocaleITLZero, "0"},
    {intl::kLocaleIDayLZero, "0"},
    {intl::kLocaleIMonLZero, "0"},
    {intl::kLocaleS1159, "AM"},
    {intl::kLocaleS2359, "PM"},
    {intl::kLocaleSDayName1 + 0, "Monday"},
    {intl::kLocaleSDayName1 + 1, "Tuesday"},
    {intl::kLocaleSDayName1 + 2, "Wednesday"},
    {intl::kLocaleSDayName1 + 3, "Thursday"},
    {intl::kLocaleSDayName1 + 4, "Friday"},
    {intl::kLocaleSDayName1 + 5, "Saturday"},
    {intl::kLocaleSDayName1 + 6, "Sunday"},
    {intl::kLocaleSAbbrevDayName1, "Mon"},
    {intl::kLocaleSMonthName1 + 0, "January"},
    {intl::kLocaleSMonthName1 + 1, "February"},
    {intl::kLocaleSMonthName1 + 2, "March"},
    {intl::kLocaleSMonthName1 + 3, "April"},
    {intl::kLocaleSMonthName1 + 4, "May"},
    {intl::kLocaleSMonthName1 + 5, "June"},
    {intl::kLocaleSMonthName1 + 6, "July"},
    {intl::kLocaleSMonthName1 + 7, "August"},
    {intl::kLocaleSMonthName1 + 8, "September"},
    {intl::kLocaleSMonthName1 + 9, "October"},
    {intl::kLocaleSMonthName1 + 10, "November"},
    {intl::kLocaleSMonthName1 + 11, "December"},
};

// Returns the bytes written with the closing zero counted, so "AM" needs a size of 3 and gives 3.
// A null or too small buffer gives 0 and is left untouched; a text is not cut to fit.
int32_t Copy(const char* text, char* buffer, int32_t size) {
  int32_t n = int32_t(std::strlen(text)) + 1;
  if (buffer == nullptr || size < n) return 0;
  std::memcpy(buffer, text, size_t(n));
  return n;
}

}  // namespace

// The unnamed argument is the choice between system and user locale, which has no bearing on a
// single fixed table. An item without a row gives 0, the same answer as a buffer that is too
// small.
extern "C" int32_t Intl_GetLocaleText(uint32_t item, int16_t, char* buffer, int32_t size) {
  for (const Item& entry : kItems)
    if (entry.item == item) return Copy(entry.text, buffer, size);
  return 0;
}

// A constant hour instead of the clock's, so the result is 3 whenever the buffer has room.
extern "C" int32_t Intl_GetHourText(char* buffer, int32_t size) { return Copy("13", buffer, size); }
