// Windows LOCALE_ item numbers read by the system formats (the Windows build checks them
// against the system headers).
#pragma once

#include <cstdint>

namespace intl {
constexpr uint32_t kLocaleILanguage = 0x01;
constexpr uint32_t kLocaleSList = 0x0C;
constexpr uint32_t kLocaleIMeasure = 0x0D;
constexpr uint32_t kLocaleSDecimal = 0x0E;
constexpr uint32_t kLocaleSThousand = 0x0F;
constexpr uint32_t kLocaleILZero = 0x12;
constexpr uint32_t kLocaleSCurrency = 0x14;
constexpr uint32_t kLocaleINegCurr = 0x1C;
constexpr uint32_t kLocaleSDate = 0x1D;
constexpr uint32_t kLocaleSTime = 0x1E;
constexpr uint32_t kLocaleSLongDate = 0x20;
constexpr uint32_t kLocaleIDate = 0x21;
constexpr uint32_t kLocaleITime = 0x23;
constexpr uint32_t kLocaleICentury = 0x24;
constexpr uint32_t kLocaleITLZero = 0x25;
constexpr uint32_t kLocaleIDayLZero = 0x26;
constexpr uint32_t kLocaleIMonLZero = 0x27;
constexpr uint32_t kLocaleS1159 = 0x28;
constexpr uint32_t kLocaleS2359 = 0x29;
constexpr uint32_t kLocaleSDayName1 = 0x2A;        // Monday; 7 is Sunday
constexpr uint32_t kLocaleSAbbrevDayName1 = 0x31;  // Monday
constexpr uint32_t kLocaleSMonthName1 = 0x38;
}  // namespace intl
