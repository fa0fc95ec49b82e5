// A field's formula text, set by tests (fake_catalog.h), for tests that do not link the
// formula compiler that shows the stored text.
#include <cstring>
#include <map>
#include <string>

#include "fake_catalog.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {
std::map<std::pair<FileRecord*, std::string>, std::string>& Formulas() {
  static std::map<std::pair<FileRecord*, std::string>, std::string> table;
  return table;
}
std::string KeyOf(ConstStr255Param key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }
}  // namespace

void fakes::SetFieldFormula(FileRecord* file, const std::string& key, const std::string& formula) {
  Formulas()[{file, key}] = formula;
}

Boolean GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, Handle* text) {
  *text = nullptr;
  auto it = Formulas().find({file, KeyOf(fieldKey)});
  if (it == Formulas().end()) return 0;
  return PtrToHand(it->second.data(), text, Size(it->second.size())) == noErr;
}
