// Stored formula text (StoredFormulaText): the formula as typed, with names, operator words
// and separators replaced by escapes that begin with a zero byte, and its display form.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Escape kinds (the byte after the zero).
namespace esc {
constexpr uint8_t kWord = 0;        // 0, 0, 0 list separator; 0, 0, n operator word n
constexpr uint8_t kDecimal = 1;     // decimal separator of a number constant
constexpr uint8_t kField = 2;       // 0, 2, L, L bytes of FieldRefKey
constexpr uint8_t kFunction = 4;    // 0, 4, opcode: function followed by "("
constexpr uint8_t kFunction0 = 5;   // 0, 5, opcode: function without arguments
constexpr uint8_t kStatusFlag = 7;  // 0, 7, flag number
}  // namespace esc

// Replaces the bytes [start, end) of text by replacement, resizing the handle (unlocked for
// the resize, its lock state restored after) and moving the tail. end becomes the end of the
// inserted bytes and length the new size. False (text unchanged) when the range is not inside
// the text or the handle cannot grow.
Boolean ReplaceTextRange(Handle text, ConstStr255Param replacement, int32_t start, int32_t* end,
                         int32_t* length);

// Turns stored text into display text in place, escape by escape from the start while the
// position is below both the handle's size and limit, with the file's current field names and
// separators. An escape cut short by the end of the text is dropped. Returns the new size.
int32_t RegenerateFormulaText(FileRecord* file, Handle text, int32_t limit);
