// The order of the import types and the translators' extension table.
#include "import_types.h"

#include <cstring>

#include "translator_host.h"

namespace {
// The position in this table is the index both lookups use, and kImportAll has to stay at 0
// because that is what they fall back to.
constexpr OSType kBuiltIn[kBuiltInImportTypes] = {
    kImportAll, kImportDatabase, kImportTabs, kImportCommas, kImportSylk,
    kImportDif, kImportWks,      kImportBasic, kImportMerge};
constexpr int32_t kExtensionEntry = 7;
}  // namespace

OSType FileTypeForIndex(int16_t index) {
  if (index >= 0 && index < kBuiltInImportTypes) return kBuiltIn[index];
  if (index >= kBuiltInImportTypes && index - kBuiltInImportTypes < TranslatorCount())
    return TranslatorType(int16_t(index - kBuiltInImportTypes));
  return kImportAll;
}

int16_t IndexForFileType(OSType code) {
  // Built-in codes are searched first, so a translator that shares one is not found by its code.
  for (int16_t i = 0; i < kBuiltInImportTypes; ++i)
    if (kBuiltIn[i] == code) return i;
  for (int16_t k = 0; k < TranslatorCount(); ++k)
    if (TranslatorType(k) == code) return int16_t(kBuiltInImportTypes + k);
  return 0;
}

Boolean TranslatorTypeForExtension(ConstStr255Param extension, OSType* type) {
  for (int16_t k = 0; k < TranslatorCount(); ++k) {
    int32_t size = 0;
    const uint8_t* record = TranslatorExtensions(k, &size);
    if (record == nullptr || size < 4) continue;
    // The first 4 bytes are the type, and an entry is read only when all 7 bytes fit: with size 18
    // the entries at 4 and 11 are tried, and 18 ends the loop.
    for (int32_t at = 4; at + kExtensionEntry <= size; at += kExtensionEntry) {
      const uint8_t* entry = record + at;
      // An entry holds at most 5 characters; a longer length byte is damage, not a match.
      if (entry[0] > 5 || entry[0] != extension[0]) continue;
      if (std::memcmp(entry + 1, extension + 1, entry[0]) == 0) {
        *type = OSType(record[0]) << 24 | OSType(record[1]) << 16 | OSType(record[2]) << 8 |
                OSType(record[3]);
        return true;
      }
    }
  }
  return false;
}

Boolean PStrStartsWith(ConstStr255Param pattern, ConstStr255Param text) {
  // The length test comes first and keeps the comparison inside text; an empty pattern matches
  // everything.
  return text[0] >= pattern[0] && std::memcmp(text + 1, pattern + 1, pattern[0]) == 0;
}
