// The locale of the Windows build: the user's or the system's default locale.
#include <windows.h>

#include "eng_intl.h"
#include "eng_intl_locale.h"

// Item numbers go to GetLocaleInfoA unchanged, so a mismatch has to stop the build rather than
// fetch some other setting.
static_assert(intl::kLocaleSList == LOCALE_SLIST && intl::kLocaleIDayLZero == LOCALE_IDAYLZERO &&
                  intl::kLocaleIMonLZero == LOCALE_IMONLZERO &&
                  intl::kLocaleSLongDate == LOCALE_SLONGDATE &&
                  intl::kLocaleSDayName1 == LOCALE_SDAYNAME1 &&
                  intl::kLocaleSAbbrevDayName1 == LOCALE_SABBREVDAYNAME1 &&
                  intl::kLocaleSMonthName1 == LOCALE_SMONTHNAME1 &&
                  intl::kLocaleS2359 == LOCALE_S2359 && intl::kLocaleIMeasure == LOCALE_IMEASURE,
              "locale item numbers are the Windows ones");

extern "C" int32_t Intl_GetLocaleText(uint32_t item, int16_t systemDefault, char* buffer,
                                      int32_t size) {
  // With a size of 0 GetLocaleInfoA would return the length it needs instead of copying; here that
  // case gives 0.
  if (buffer == nullptr || size <= 0) return 0;
  LCID locale = systemDefault ? LOCALE_SYSTEM_DEFAULT : LOCALE_USER_DEFAULT;
  return GetLocaleInfoA(locale, LCTYPE(item), buffer, size);
}

// The null time makes Windows use the current local time, so at 1:45 in the afternoon the text is
// the hour alone, 13.
extern "C" int32_t Intl_GetHourText(char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  return GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOMINUTESORSECONDS | TIME_FORCE24HOURFORMAT,
                        nullptr, nullptr, buffer, size);
}
