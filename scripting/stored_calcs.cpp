// Packing and unpacking the stored form of a step's calculation.
#include "stored_calcs.h"

#include <cstring>

#include "tb_memory.h"

namespace {

// Converts between two forms of a calculation: a CalcSpec handle that owns separate text and
// byte-code handles, and one flat block with big-endian numbers. Unpacking checks both parts
// against the block's size before it allocates anything, then copies them out. Packing trims the
// lengths to the real handle sizes and lays the parts end to end behind the header. The caller
// owns what either direction returns, and a CalcSpec goes back through DisposeCalcSpec.
uint32_t Big32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The block is outside input: a part must lie within it.
bool Fits(uint32_t offset, uint32_t length, uint32_t room) {
  // Once offset is known to lie within room, the subtraction cannot wrap, whereas offset + length
  // could: 4 + 0xFFFFFFFF wraps to 3 and would pass.
  return offset <= room && length <= room - offset;
}

void PutBig32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// A length never reaches past the handle it describes.
uint32_t PartLength(Handle part, uint32_t length) {
  const Size size = part != nullptr ? GetHandleSize(part) : 0;
  return length < uint32_t(size) ? length : uint32_t(size);
}

Handle CopyOut(const uint8_t* from, uint32_t length) {
  Handle h = NewHandle(Size(length));
  if (h != nullptr && length > 0) std::memcpy(*h, from, length);
  return h;
}

}  // namespace

Handle UnpackCalcSpec(Handle stored) {
  if (stored == nullptr) return nullptr;
  const Size size = GetHandleSize(stored);
  if (size < kCalcSpecHeader) return nullptr;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*stored);
  const uint32_t room = uint32_t(size - kCalcSpecHeader);
  const uint32_t textLength = Big32(b + 2), textOffset = Big32(b + 6);
  const uint32_t codeLength = Big32(b + 10), codeOffset = Big32(b + 14);
  if (!Fits(textOffset, textLength, room) || !Fits(codeOffset, codeLength, room)) return nullptr;
  Handle h = NewHandleClear(sizeof(CalcSpec));
  if (h == nullptr) return nullptr;
  CalcSpec* spec = reinterpret_cast<CalcSpec*>(*h);
  spec->resultType = b[0];
  spec->textLength = textLength;
  spec->byteCodeLength = codeLength;
  // The block may move while the parts are allocated; read it again for each.
  Handle text = CopyOut(reinterpret_cast<const uint8_t*>(*stored) + kCalcSpecHeader + textOffset,
                        textLength);
  Handle code = CopyOut(reinterpret_cast<const uint8_t*>(*stored) + kCalcSpecHeader + codeOffset,
                        codeLength);
  // The two allocations may have moved the CalcSpec as well, so its address is taken again.
  spec = reinterpret_cast<CalcSpec*>(*h);
  spec->text = text;
  spec->byteCode = code;
  // Both handles are already stored in the CalcSpec, so the disposal also frees the one that was
  // allocated when the other failed.
  if (text == nullptr || code == nullptr) {
    DisposeCalcSpec(h);
    return nullptr;
  }
  return h;
}

Handle PackCalcSpec(Handle spec) {
  if (spec == nullptr) return nullptr;
  const CalcSpec* s = reinterpret_cast<const CalcSpec*>(*spec);
  const uint32_t textLength = PartLength(s->text, s->textLength);
  const uint32_t codeLength = PartLength(s->byteCode, s->byteCodeLength);
  const uint8_t resultType = s->resultType;
  Handle block = NewHandleClear(Size(kCalcSpecHeader + textLength + codeLength));
  if (block == nullptr) return nullptr;
  // Allocating the block may have moved the CalcSpec, so s is read again before its handles are
  // used.
  s = reinterpret_cast<const CalcSpec*>(*spec);
  uint8_t* b = reinterpret_cast<uint8_t*>(*block);
  b[0] = resultType;
  PutBig32(b + 2, textLength);
  PutBig32(b + 6, 0);
  PutBig32(b + 10, codeLength);
  // The code starts where the text ends: 5 bytes of text and 20 of code give offsets 0 and 5 in a
  // block of 43 bytes.
  PutBig32(b + 14, textLength);
  if (textLength > 0) std::memcpy(b + kCalcSpecHeader, *s->text, textLength);
  if (codeLength > 0) std::memcpy(b + kCalcSpecHeader + textLength, *s->byteCode, codeLength);
  return block;
}

void DisposeCalcSpec(Handle spec) {
  if (spec == nullptr) return;
  CalcSpec* s = reinterpret_cast<CalcSpec*>(*spec);
  if (s->text) DisposeHandle(s->text);
  if (s->byteCode) DisposeHandle(s->byteCode);
  DisposeHandle(spec);
}
