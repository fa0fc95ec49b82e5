/*
 * Walks compiled formulas one instruction at a time to answer two questions: whether a given field
 * is referenced, and whether the result must be computed rather than stored.
 * FormulaInstructionLength supplies each step, so operand bytes are skipped and not mistaken for
 * opcodes. Both walks take their limit from UsableLength and end early, with false, at an
 * instruction that does not fit. The second walk also reads field definitions from the file, since
 * the kind of a field is not part of the code.
 */
#include "formula_byte_code.h"

#include <cstring>

#include "structure_catalog.h"
#include "tb_memory.h"

int32_t FormulaInstructionLength(const uint8_t* code, int32_t length, int32_t position) {
  if (code == nullptr || position < 0 || position >= length) return 0;
  int32_t size = 1;
  switch (code[position]) {
    case op::kNumber:
      size = 9;
      break;
    case op::kStatusFlag:
      size = 2;
      break;
    case op::kText:
    case op::kField:
    case op::kFieldAlone:
      if (position + 1 >= length) return 0;
      size = 2 + code[position + 1];
      break;
    default:
      break;
  }
  // Compared with the bytes left instead of adding to position: a text of 3 bytes has size 5, so
  // at position 10 it needs a length of 15 or more; with 14 the answer is 0.
  return size <= length - position ? size : 0;
}

// Size actually usable: the smaller of the handle's size and the length given.
static int32_t UsableLength(Handle byteCode, int32_t byteCodeLength) {
  if (byteCode == nullptr || *byteCode == nullptr || byteCodeLength <= 0) return 0;
  int32_t size = GetHandleSize(byteCode);
  return byteCodeLength < size ? byteCodeLength : size;
}

Boolean FormulaUsesField(ConstStr255Param fieldKey, Handle byteCode, int32_t byteCodeLength) {
  int32_t length = UsableLength(byteCode, byteCodeLength);
  const uint8_t* code = reinterpret_cast<const uint8_t*>(*byteCode);
  for (int32_t p = 0; p < length;) {
    int32_t size = FormulaInstructionLength(code, length, p);
    if (size == 0) break;
    if ((code[p] == op::kField || code[p] == op::kFieldAlone) && code[p + 1] == fieldKey[0] &&
        std::memcmp(code + p + 2, fieldKey + 1, fieldKey[0]) == 0)
      return true;
    p += size;
  }
  return false;
}

Boolean FormulaNeedsUnstoredResult(FileRecord* file, Handle byteCode, int32_t byteCodeLength) {
  int32_t length = UsableLength(byteCode, byteCodeLength);
  const uint8_t* code = reinterpret_cast<const uint8_t*>(*byteCode);
  for (int32_t p = 0; p < length;) {
    int32_t size = FormulaInstructionLength(code, length, p);
    if (size == 0) break;
    if (code[p] == op::kGetSummary) return true;
    if (code[p] == op::kField || code[p] == op::kFieldAlone) {
      const uint8_t* key = code + p + 1;
      if (key[0] > 2 && key[2] == 0) return true;  // a key with a relationship part
      Str255 fieldKey;
      std::memcpy(fieldKey, key, size_t(key[0]) + 1);
      FieldDefinition definition{};
      ReadFieldDefinition(file, fieldKey, &definition);
      if (definition.kind == kFieldKindGlobal || definition.kind == kFieldKindSummary ||
          definition.kind == kFieldKindUnstoredCalculation)
        return true;
    }
    p += size;
  }
  return false;
}
