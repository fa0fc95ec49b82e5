// Whether a field name can be written in a formula as it is. The formula tokenizer decides;
// this file alone calls it, so the layer links the formula language only where it is used.
#include "formula_compiler.h"
#include "pstring.h"
#include "structure_catalog.h"

Boolean IsFormulaSafeFieldName(FileRecord* file, StringPtr name) {
  PStrTrimTrailingSpaces(name);
  if (name[0] == 0) return false;
  for (int i = 1; i < name[0]; i++)
    if (name[i] == ':' && name[i + 1] == ':') return false;
  return IsValidFormulaName(name, file);
}
