/*
 * Turns stored formula text into display text inside its own handle. RegenerateFormulaText looks
 * for zero bytes, EscapeDisplay works out the string and the extent of the escape found there, and
 * ReplaceTextRange puts the one in place of the other. The scan goes on behind the inserted text,
 * so a displayed name is not itself searched for escapes.
 */
#include "formula_text.h"

#include <cstring>

#include "formula_names.h"
#include "intl_formats.h"
#include "structure_catalog.h"
#include "tb_memory.h"

Boolean ReplaceTextRange(Handle text, ConstStr255Param replacement, int32_t start, int32_t* end,
                         int32_t* length) {
  if (text == nullptr || *text == nullptr) return false;
  int32_t size = GetHandleSize(text);
  if (start < 0 || *end < start || *end > size) return false;
  int32_t tail = size - *end;
  // Replacing bytes 4 to 7 of a 10-byte text by 5 bytes leaves a tail of 3 and a new size of 12.
  int32_t newSize = size - (*end - start) + replacement[0];
  // Growing comes before the move, to make room for the tail; shrinking comes after it, or the
  // tail would be cut off.
  if (newSize > size) {
    SignedByte state = HGetState(text);
    HUnlock(text);
    OSErr err = SetHandleSize(text, newSize);
    HSetState(text, state);
    if (err != noErr) return false;
  }
  // Read only now, because resizing may have moved the block.
  char* bytes = *text;
  // Old and new place of the tail can overlap, which memcpy does not allow.
  std::memmove(bytes + start + replacement[0], bytes + *end, size_t(tail));
  std::memcpy(bytes + start, replacement + 1, replacement[0]);
  if (newSize < size) {
    SignedByte state = HGetState(text);
    HUnlock(text);
    SetHandleSize(text, newSize);  // shrinking a block does not fail
    HSetState(text, state);
  }
  *end = start + replacement[0];
  *length = newSize;
  return true;
}

// The display string of the escape at start; *end is set behind it. An escape cut short by
// the end of the text reaches to the end and shows as nothing.
static void EscapeDisplay(FileRecord* file, const uint8_t* t, int32_t size, int32_t start,
                          int32_t* end, StringPtr shown) {
  const uint8_t* formats = FileFormatBlockOf(file);
  shown[0] = 0;
  *end = size;
  if (start + 1 >= size) return;
  uint8_t kind = t[start + 1];
  if (kind == esc::kDecimal) {
    *end = start + 2;
    shown[0] = 1;
    shown[1] = formats[kFormatDecimalSeparator];
    return;
  }
  if (kind != esc::kWord && kind != esc::kField && kind != esc::kFunction &&
      kind != esc::kFunction0 && kind != esc::kStatusFlag) {
    *end = start + 2;  // an unknown escape is removed
    return;
  }
  if (start + 2 >= size) return;
  uint8_t n = t[start + 2];
  switch (kind) {
    case esc::kWord:
      *end = start + 3;
      if (n == 0) {
        shown[0] = 1;
        shown[1] = formats[kFormatListSeparator];
      } else if (n <= 4) {
        OperatorWordName(n, shown);
      }
      break;
    case esc::kField: {
      // With n = 5 the escape takes 8 bytes; if fewer remain, *end is still the end of the text.
      if (start + 3 + n > size) return;
      *end = start + 3 + n;
      Str255 key, relationship, field;
      // The length byte n comes along, which makes key a Pascal string.
      std::memcpy(key, t + start + 2, size_t(n) + 1);
      int16_t repetition = 1;
      SplitFieldRefKey(key, relationship, field, &repetition);
      FieldDisplayName(file, relationship, field, shown);
      break;
    }
    case esc::kFunction:
    case esc::kFunction0:
      *end = start + 3;
      FunctionNameOfOpcode(n, shown);
      break;
    default:  // esc::kStatusFlag
      *end = start + 3;
      StatusFlagName(n, shown);
      break;
  }
}

int32_t RegenerateFormulaText(FileRecord* file, Handle text, int32_t limit) {
  if (text == nullptr || *text == nullptr) return 0;
  int32_t size = GetHandleSize(text);
  // size follows each replacement but limit does not, so limit is measured in text already
  // converted.
  for (int32_t p = 0; p < size && p < limit;) {
    if ((*text)[p] != 0) {
      ++p;
      continue;
    }
    Str255 shown;
    int32_t end = 0;
    EscapeDisplay(file, reinterpret_cast<const uint8_t*>(*text), size, p, &end, shown);
    // On failure the rest stays in stored form and size is still right, since it is changed only
    // by a successful replacement.
    if (!ReplaceTextRange(text, shown, p, &end, &size)) break;
    p = end;
  }
  return size;
}
