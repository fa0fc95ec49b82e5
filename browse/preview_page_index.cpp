/*
 * Turns a PartOccurrence into its 40 stored bytes and back, field by field at fixed offsets, so
 * the stored form does not depend on how the struct lies in memory. PackPartOccurrence and
 * UnpackPartOccurrence share these offsets and must change together. Unpacking checks the length
 * byte, the part index and the record id before it takes over the rest.
 */
#include "preview_page_index.h"

#include <cstring>

#include "print_engine_state.h"

namespace {

void PutShort(uint8_t* p, int16_t v) {
  p[0] = uint8_t(uint16_t(v) & 0xFF);
  p[1] = uint8_t(uint16_t(v) >> 8);
}
void PutLong(uint8_t* p, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
int16_t GetShort(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
int32_t GetLong(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

}  // namespace

void PackPartOccurrence(const PartOccurrence& o, uint8_t* b) {
  std::memset(b, 0, kPartOccurrenceSize);
  b[0] = kPartOccurrenceSize - 1;
  PutShort(b + 1, o.part.partIndex);
  unsigned char id[8];
  CopyJobRecordId(id, o.part.recordId);
  // Only the length byte and the characters it counts are copied: an id of 3 characters fills
  // bytes 3 to 6, and 7 to 10 stay zero from the memset.
  std::memcpy(b + 3, id, size_t(id[0]) + 1);
  PutShort(b + 11, o.part.pageY);
  PutShort(b + 13, o.part.heightPrinted);
  PutShort(b + 15, o.part.extraClip);
  PutLong(b + 17, o.pageNumber);
  PutLong(b + 21, o.recordCounter);
  PutShort(b + 25, o.deepestLevel);
  PutShort(b + 27, o.part.area.left);
  PutShort(b + 29, o.part.area.top);
  PutShort(b + 31, o.part.area.right);
  PutShort(b + 33, o.part.area.bottom);
  b[35] = o.part.sliding ? 1 : 0;
  PutShort(b + 36, o.part.bodyHeight);
  PutShort(b + 38, o.part.bodyTop);
}

Boolean UnpackPartOccurrence(const uint8_t* b, int16_t partCount, PartOccurrence* o) {
  *o = PartOccurrence{};
  if (b[0] != kPartOccurrenceSize - 1) return false;
  o->part.partIndex = GetShort(b + 1);
  // An index of -1 passes although it names no part; DrawPageParts skips such an occurrence
  // itself.
  if (o->part.partIndex < -1 || o->part.partIndex >= partCount) return false;
  if (!CopyJobRecordId(o->part.recordId, b + 3)) return false;
  o->part.pageY = GetShort(b + 11);
  o->part.heightPrinted = GetShort(b + 13);
  o->part.extraClip = GetShort(b + 15);
  o->pageNumber = GetLong(b + 17);
  o->recordCounter = GetLong(b + 21);
  o->deepestLevel = GetShort(b + 25);
  o->part.area = {GetShort(b + 27), GetShort(b + 29), GetShort(b + 31), GetShort(b + 33)};
  o->part.sliding = b[35] != 0;
  o->part.bodyHeight = GetShort(b + 36);
  o->part.bodyTop = GetShort(b + 38);
  return true;
}
