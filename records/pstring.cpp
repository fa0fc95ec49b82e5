/*
 * Builds, edits, searches and compares strings that hold their length in byte 0 and their text
 * from byte 1. Appending, joining and inserting go through AppendBytes, which cuts the text at 255
 * so that the length still fits its byte. Joins and inserts assemble the result in a local buffer
 * and write it back last, so an input may share storage with the destination. Callers must provide
 * room for the result, since only routines that take a limit can respect a smaller destination.
 */
#include "pstring.h"

#include <cstring>

#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int32_t kMaxText = 255;

// Appends count bytes to s, cut at 255 bytes of text.
void AppendBytes(StringPtr s, const unsigned char* bytes, int32_t count) {
  // With 250 bytes in s and 10 to add, room is 5 and only the first five go in; a full string
  // stays as it is.
  int32_t room = kMaxText - s[0];
  if (count > room) count = room;
  if (count <= 0) return;
  std::memmove(s + 1 + s[0], bytes, size_t(count));
  s[0] = uint8_t(s[0] + count);
}

// Joins the parts through a scratch string, so dest may be one of them.
void Concat(StringPtr dest, ConstStr255Param const* parts, int count) {
  Str255 joined;
  joined[0] = 0;
  for (int i = 0; i < count; ++i) AppendBytes(joined, parts[i] + 1, parts[i][0]);
  std::memcpy(dest, joined, size_t(joined[0]) + 1);
}

void InsertBytes(StringPtr dest, const unsigned char* bytes, int32_t count, int32_t position) {
  int32_t length = dest[0];
  // Positions outside the text are pulled to its ends: 0 inserts in front, and anything past
  // length + 1 appends.
  if (position < 1) position = 1;
  if (position > length + 1) position = length + 1;
  Str255 result;
  result[0] = 0;
  AppendBytes(result, dest + 1, position - 1);
  AppendBytes(result, bytes, count);
  // Inserting XY at 3 into abcd joins ab, XY and cd. The tail goes last, so an overlong result
  // loses it first.
  AppendBytes(result, dest + position, length - position + 1);
  std::memcpy(dest, result, size_t(result[0]) + 1);
}

}  // namespace

void PStrCopy(ConstStr255Param source, StringPtr dest) {
  // An empty string copies two bytes: callers rely on the byte behind the length.
  size_t count = source[0] == 0 ? 2 : size_t(source[0]) + 1;
  std::memmove(dest, source, count);
}

void PStrCopyMax(ConstStr255Param source, StringPtr dest, int32_t maximum) {
  // maximum counts the length byte. Raising the count to 2 takes along the byte behind an empty
  // source's length, as PStrCopy does, if maximum allows it.
  int32_t count = source[0] + 1;
  if (count < 2) count = 2;
  if (count > maximum) count = maximum;
  if (count > 0) std::memmove(dest, source, size_t(count));
}

void PStrCopyCut(ConstStr255Param source, StringPtr dest, int32_t maximum) {
  const int32_t n = source[0] < maximum ? source[0] : (maximum > 0 ? maximum : 0);
  std::memmove(dest + 1, source + 1, size_t(n));
  dest[0] = uint8_t(n);
}

void PStrCopyIfFits(ConstStr255Param source, StringPtr dest, int32_t fieldSize) {
  // fieldSize includes the length byte, so 31 characters need a field of 32. A longer string is
  // replaced, not cut; a field of 1 or 2 bytes then gets the empty string.
  if (source[0] + 1 <= fieldSize) {
    std::memmove(dest, source, size_t(source[0]) + 1);
  } else if (fieldSize >= 3) {
    // The kind-0 key stands in for a name or key too long for its field.
    dest[0] = 2;
    dest[1] = 1;
    dest[2] = 0;
  } else if (fieldSize >= 1) {
    dest[0] = 0;
  }
}

void PStrCopyPlusZero(StringPtr dest, ConstStr255Param source) {
  if (dest != source) std::memmove(dest, source, size_t(source[0]) + 1);
  // The zero is counted as text, so length 3 becomes 4; at 255 there is no room and it is dropped.
  PStrAppendZero(dest);
}

void PStrAppend(StringPtr dest, ConstStr255Param source) {
  AppendBytes(dest, source + 1, source[0]);
}

void PStrAppendChar(StringPtr s, unsigned char ch) { AppendBytes(s, &ch, 1); }

// Only the low byte is kept: 0x0141 appends 0x41.
void PStrAppendCharW(StringPtr s, uint16_t ch) { PStrAppendChar(s, uint8_t(ch & 0xFF)); }

void PStrAppendZero(StringPtr s) { PStrAppendChar(s, 0); }

void PStrConcat2(StringPtr dest, ConstStr255Param first, ConstStr255Param second) {
  ConstStr255Param parts[] = {first, second};
  Concat(dest, parts, 2);
}

void PStrConcat3(StringPtr dest, ConstStr255Param first, ConstStr255Param second,
                 ConstStr255Param third) {
  ConstStr255Param parts[] = {first, second, third};
  Concat(dest, parts, 3);
}

void PStrConcat4(StringPtr dest, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3,
                 ConstStr255Param p4) {
  ConstStr255Param parts[] = {p1, p2, p3, p4};
  Concat(dest, parts, 4);
}

void PStrConcat5(StringPtr dest, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3,
                 ConstStr255Param p4, ConstStr255Param p5) {
  ConstStr255Param parts[] = {p1, p2, p3, p4, p5};
  Concat(dest, parts, 5);
}

void PStrInsert(ConstStr255Param source, StringPtr dest, int32_t position) {
  Str255 copy;  // source may be dest
  std::memcpy(copy, source, size_t(source[0]) + 1);
  InsertBytes(dest, copy + 1, copy[0], position);
}

void PStrInsertChar(unsigned char ch, StringPtr s, int32_t position) {
  InsertBytes(s, &ch, 1, position);
}

void PStrInsertCharW(uint16_t ch, StringPtr s, int32_t position) {
  PStrInsertChar(uint8_t(ch & 0xFF), s, position);
}

void PStrDelete(StringPtr s, int32_t position, int32_t count) {
  int32_t length = s[0];
  if (position < 1 || position > length || count <= 0) return;
  if (count > length - position + 1) count = length - position + 1;
  // Deleting 2 at position 2 of abcde moves the two bytes de down, giving ade.
  std::memmove(s + position, s + position + count, size_t(length - position - count + 1));
  s[0] = uint8_t(length - count);
}

void PStrTrimTrailingSpaces(StringPtr s) {
  while (s[0] > 0 && s[s[0]] == ' ') --s[0];
}

void FoldNameForCompare(StringPtr s) {
  HIUChangeCase(s + 1, s[0], 0, 0, kCaseUpper);
  // Remove the first space of every pair of adjacent spaces until no pair is left.
  int32_t out = 0;
  // Compacting in place works because out never passes i. Each run of spaces shrinks to one, so a
  // single check at the end is enough to remove a trailing space.
  for (int32_t i = 1; i <= s[0]; ++i) {
    if (s[i] == ' ' && i < s[0] && s[i + 1] == ' ') continue;
    s[++out] = s[i];
  }
  s[0] = uint8_t(out);
  if (s[0] > 0 && s[s[0]] == ' ') --s[0];
}

void CStrToPStrMax(const char* source, int32_t maximum, StringPtr dest) {
  if (maximum > kMaxText) maximum = kMaxText;
  int32_t count = 0;
  while (count < maximum && source[count] != 0) {
    dest[count + 1] = uint8_t(source[count]);
    ++count;
  }
  dest[0] = uint8_t(count);
}

void GetStrListItem(StringPtr dest, int16_t listId, int16_t index) {
  GetIndString(dest, listId, index);
}

int32_t PStrPosChar(ConstStr255Param s, unsigned char ch) { return BytePos(s + 1, s[0], ch); }

int32_t PStrPosDoubleChar(ConstStr255Param s, unsigned char ch) {
  // Stops one short of the end so that s[i + 1] stays inside the text.
  for (int32_t i = 1; i < s[0]; ++i)
    if (s[i] == ch && s[i + 1] == ch) return i;
  return 0;
}

int32_t BytePos(const void* buffer, int32_t count, unsigned char ch) {
  const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
  for (int32_t i = 0; i < count; ++i)
    if (bytes[i] == ch) return i + 1;
  return 0;
}

// Orders by unsigned bytes, then by length, so a key beats its own prefix and equal keys give
// false. For {3,2,5,1} against {3,1,5,0} the inner bytes 2 and 1 are passed over, 5 ties, and 1 >
// 0 decides.
Boolean KeyIsGreater(ConstStr255Param a, ConstStr255Param b) {
  int32_t aLength = a[0], bLength = b[0];
  int32_t common = aLength < bLength ? aLength : bLength;
  for (int32_t i = 1; i <= common; ++i) {
    // b's inner length byte counts as equal to a's.
    unsigned char bByte = i == 1 ? a[1] : b[i];
    if (a[i] != bByte) return a[i] > bByte;
  }
  return aLength > bLength;
}

Boolean EqualBytes(const void* a, const void* b, int32_t count) {
  // A negative count must not reach memcmp, where it would turn into a huge size_t.
  if (count <= 0) return true;
  return std::memcmp(a, b, size_t(count)) == 0;
}

uint32_t SumBytes(const void* buffer, int32_t count) {
  const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
  uint32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

Boolean HasHighBitChars(Handle handle, int32_t count) {
  if (handle == nullptr || *handle == nullptr) return false;
  Size size = GetHandleSize(handle);
  if (count > size) count = size;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*handle);
  for (int32_t i = 0; i < count; ++i)
    if (bytes[i] & 0x80) return true;
  return false;
}
