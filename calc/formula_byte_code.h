// Compiled formulas (FormulaByteCode): a postfix program of one-byte opcodes with inline
// operands, no header, no end marker; its length is the size of the handle holding it. Only
// the number constant has a multi-byte value, and it is big-endian in memory too.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

namespace op {
constexpr uint8_t kAdd = 0;
constexpr uint8_t kSubtract = 1;
constexpr uint8_t kMultiply = 2;
constexpr uint8_t kDivide = 3;
constexpr uint8_t kNegate = 4;
constexpr uint8_t kText = 5;        // length byte n (0..253), n bytes
constexpr uint8_t kNumber = 6;      // 8 bytes: IEEE double, big-endian
constexpr uint8_t kField = 7;       // FieldRefKey: length byte L, L bytes
constexpr uint8_t kFieldAlone = 8;  // same layout as kField
constexpr uint8_t kStatusFlag = 9;  // flag number 1..32
constexpr uint8_t kArgumentList = 10;
// Parser-only codes, never written.
constexpr uint8_t kSeparatorSlot = 11;
constexpr uint8_t kSeparator = 12;
constexpr uint8_t kOpenParen = 13;
constexpr uint8_t kCloseParen = 14;
constexpr uint8_t kBottom = 15;
constexpr uint8_t kEnd = 16;
constexpr uint8_t kEqual = 17;
constexpr uint8_t kNotEqual = 18;
constexpr uint8_t kGreater = 19;
constexpr uint8_t kGreaterOrEqual = 20;
constexpr uint8_t kLess = 21;
constexpr uint8_t kLessOrEqual = 22;
constexpr uint8_t kAnd = 23;
constexpr uint8_t kOr = 24;
constexpr uint8_t kNot = 25;
constexpr uint8_t kXor = 26;
constexpr uint8_t kPower = 27;
constexpr uint8_t kConcatenate = 28;
constexpr uint8_t kFirstFunction = 29;  // opcode = 29 + function number
constexpr uint8_t kGetRepetition = 47;
constexpr uint8_t kGetSummary = 48;  // the one prefix opcode: two kField instructions follow
constexpr uint8_t kNPV = 69;
constexpr uint8_t kStatus = 87;
constexpr uint8_t kLastFunction = 105;
}  // namespace op

// Length of the instruction at position: 9 for a number, 2 for a status flag, 2 + n for text
// and fields, 1 otherwise (GetSummary included). 0 when the instruction does not fit in the
// length bytes of code (a truncated operand): walkers stop there.
int32_t FormulaInstructionLength(const uint8_t* code, int32_t length, int32_t position);

// True when an opcode 7 or 8 operand equals fieldKey byte for byte (length included).
Boolean FormulaUsesField(ConstStr255Param fieldKey, Handle byteCode, int32_t byteCodeLength);

// True when the formula cannot have stored results: it holds GetSummary, a related field, or a
// global, summary or unstored calculation field.
Boolean FormulaNeedsUnstoredResult(FileRecord* file, Handle byteCode, int32_t byteCodeLength);
// The same test by the name the definition dialogs ask it under.
inline Boolean FormulaNeedsUnstored(FileRecord* file, Handle byteCode, int32_t byteCodeLength) {
  return FormulaNeedsUnstoredResult(file, byteCode, byteCodeLength);
}
