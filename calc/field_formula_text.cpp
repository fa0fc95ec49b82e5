// A field's formula as the user sees it: the stored text read from the catalog and shown with
// the file's current field names and separators.
#include <cstdint>

#include "engine_keys.h"
#include "formula_text.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {
constexpr uint8_t kFormulaTextRecord = 5;
}  // namespace

int32_t GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param textKind,
                            Handle* text, Boolean, Boolean, int32_t maximum) {
  if (*text != nullptr && GetHandleSize(*text) > 0) return GetHandleSize(*text);
  if (GetFieldFormula(file, fieldKey, textKind, text) <= 0) return 0;
  if (maximum < 0) maximum = 0;
  int32_t size = RegenerateFormulaText(file, *text, maximum);
  // Escapes past the maximum stay unshown: the text is cut there.
  if (size > maximum) {
    SetHandleSize(*text, maximum);
    size = maximum;
  }
  return size;
}

Boolean GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, Handle* text) {
  *text = nullptr;
  unsigned char kind[4];
  MakeKindKey(kind, kFormulaTextRecord);
  if (GetFieldFormulaText(file, fieldKey, kind, text, false, false, INT32_MAX) > 0) return true;
  if (*text != nullptr) DisposeHandle(*text);
  *text = nullptr;
  return false;
}
