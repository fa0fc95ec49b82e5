// A calculation kept outside a field (If, Exit Loop If, Set Field, ...): its result type,
// formula text and byte code. The stored form is one big-endian block: an 18-byte header
// (result type, reserved byte, text length and offset, byte-code length and offset, the
// offsets counted from byte 18), then the data.
#pragma once

#include <cstdint>

#include "tb_types.h"

#pragma pack(push, 2)
struct CalcSpec {
  uint8_t resultType;  // 1 Text, 2 Number, 3 Date, 4 Time, 5 Container
  uint32_t textLength;
  Handle text;
  uint32_t byteCodeLength;
  Handle byteCode;
};
#pragma pack(pop)

constexpr int32_t kCalcSpecHeader = 18;

// A new spec handle from a stored block, the block left as it is; nil when the block is
// too short for its header or the lengths and offsets it holds reach past its end.
Handle UnpackCalcSpec(Handle stored);
// A new stored block of 18 + text length + byte-code length bytes: the text first, the byte
// code right behind it (offsets 0 and the text length); the CalcSpec is left as it is. The
// lengths are the CalcSpec's, cut to the sizes of its handles. Nil for nil or without memory.
Handle PackCalcSpec(Handle spec);
// Frees the text and byte code, then the CalcSpec itself; nothing for nil.
void DisposeCalcSpec(Handle spec);
