// A field's entry options and formula text, set by tests (fake_catalog.h): the stored
// options whose owners have not landed.
#include <cstring>
#include <map>
#include <string>

#include "fake_catalog.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {
std::map<std::pair<FileRecord*, std::string>, std::pair<uint8_t, uint8_t>>& EntryKinds() {
  static std::map<std::pair<FileRecord*, std::string>, std::pair<uint8_t, uint8_t>> table;
  return table;
}
std::map<std::pair<FileRecord*, std::string>, std::string>& Formulas() {
  static std::map<std::pair<FileRecord*, std::string>, std::string> table;
  return table;
}
std::string KeyOf(ConstStr255Param key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }
}  // namespace

void fakes::SetFieldEntryKinds(FileRecord* file, const std::string& key, uint8_t autoEnterKind,
                               uint8_t validationType) {
  EntryKinds()[{file, key}] = {autoEnterKind, validationType};
}
void fakes::SetFieldFormula(FileRecord* file, const std::string& key, const std::string& formula) {
  Formulas()[{file, key}] = formula;
}

Boolean GetFieldEntryOptions(FileRecord* file, ConstStr255Param fieldKey, unsigned char* options) {
  std::memset(options, 0, 18);
  auto it = EntryKinds().find({file, KeyOf(fieldKey)});
  if (it == EntryKinds().end()) return 0;
  options[0] = it->second.first;
  options[1] = it->second.second;
  return 1;
}

Boolean GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, Handle* text) {
  *text = nullptr;
  auto it = Formulas().find({file, KeyOf(fieldKey)});
  if (it == Formulas().end()) return 0;
  return PtrToHand(it->second.data(), text, Size(it->second.size())) == noErr;
}
