// A field's change counts (record 252 of its level): a zero byte, then the structural change
// count, the change count and 0, each 16-bit big-endian.
#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "structure_catalog.h"

namespace {
// Keeps a field's two change counters in one small record of the field's own catalog level. A
// reader gets both numbers or a fixed default pair; a bump reads the pair, raises it and writes
// the whole record back.
constexpr uint8_t kChangeCountsKind = 252;
constexpr uint8_t kChangeCountsLength = 7;
}  // namespace

void ReadChangeCounts(FileRecord* file, ConstStr255Param fieldKey, int16_t* structuralCount,
                      int16_t* count) {
  *structuralCount = 0;
  *count = -1;
  catalog::ScopedNumber level;
  unsigned char key[4];
  Str255 value;
  MakeKindKey(key, kChangeCountsKind);
  // With no file, level or record, or one shorter than 7 bytes, the defaults 0 and -1 stand; a
  // first bump then stores a change count of 0.
  if (file == nullptr || !catalog::FindFieldLevel(file->settingsWriteStore, fieldKey, level.n) ||
      !DbGet(level.n, key, value) || value[0] < kChangeCountsLength)
    return;
  *structuralCount = int16_t(value[2] << 8 | value[3]);
  *count = int16_t(value[4] << 8 | value[5]);
}

Boolean BumpChangeCounts(FileRecord* file, ConstStr255Param fieldKey, Boolean structural) {
  int16_t structuralCount, count;
  ReadChangeCounts(file, fieldKey, &structuralCount, &count);
  count = int16_t(count + 1);
  if (structural) structuralCount = int16_t(structuralCount + 1);
  catalog::ScopedNumber level;
  unsigned char key[4];
  MakeKindKey(key, kChangeCountsKind);
  if (file == nullptr || !catalog::FindFieldLevel(file->settingsStore, fieldKey, level.n))
    return false;
  // Structural count 1 and change count 258 become the bytes 7, 0, 0, 1, 1, 2, 0, 0.
  const unsigned char value[kChangeCountsLength + 1] = {
      kChangeCountsLength,         0, uint8_t(uint16_t(structuralCount) >> 8),
      uint8_t(structuralCount),    uint8_t(uint16_t(count) >> 8),
      uint8_t(count),              0, 0};
  return DbPut(level.n, key, value);
}
