// The index-language list: resource list 10046 item 1 is a byte string whose byte 1 is the
// default country code and whose byte 2 + c is the language menu item + 1 of country c (0 when
// the country has no index language).
#include "intl_formats.h"
#include "pstring.h"

namespace {

constexpr int16_t kLanguageList = 10046;

struct Table {
  Str255 bytes;
  Table() { GetStrListItem(bytes, kLanguageList, 1); }
  int16_t Default() const { return bytes[0] >= 1 ? bytes[1] : 0; }
  // Table byte of country c; 0 when missing.
  uint8_t Entry(int16_t c) const { return c >= 0 && c + 2 <= bytes[0] ? bytes[c + 2] : 0; }
};

}  // namespace

int16_t NormaliseLanguage(int16_t code) {
  Table table;
  return table.Entry(code) != 0 ? code : table.Default();
}

int16_t LanguageMenuItem(int16_t code) {
  Table table;
  uint8_t entry = table.Entry(code);
  if (entry == 0) entry = table.Entry(table.Default());
  return int16_t(entry) - 1;
}

int16_t LanguageOfMenuItem(int16_t item) {
  Table table;
  for (int16_t c = 0; c + 2 <= table.bytes[0]; ++c)
    if (table.bytes[c + 2] == item + 1) return c;
  return table.Default();
}

Boolean IsLanguageItem(int16_t item) {
  Table table;
  for (int16_t c = 0; c + 2 <= table.bytes[0]; ++c)
    if (table.bytes[c + 2] != 0 && table.bytes[c + 2] == item + 1) return true;
  return false;
}

int16_t NormaliseLanguageThroughMenu(int16_t code) {
  return LanguageOfMenuItem(LanguageMenuItem(code));
}

int16_t CountryOfWindowsLanguage(uint16_t languageId) {
  // Primary language ids and the country codes of their index languages.
  struct Pair {
    uint16_t primary;
    int16_t country;
  };
  static const Pair kPairs[] = {{0x09, 0},  {0x0C, 1},  {0x07, 3},  {0x10, 4},  {0x13, 5},
                                {0x1D, 7},  {0x0A, 8},  {0x06, 9},  {0x16, 10}, {0x14, 12},
                                {0x11, 14}, {0x0B, 17}, {0x0F, 21}, {0x08, 20}, {0x1F, 24}};
  uint16_t primary = languageId & 0x3FF;
  if (languageId == 0x0809) return 2;  // English (United Kingdom)
  for (const Pair& p : kPairs)
    if (p.primary == primary) return p.country;
  return 0;
}
