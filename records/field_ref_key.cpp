// Field reference keys: a field key, optionally behind a relationship part, with a
// repetition suffix.
#include <cstring>

#include "serial_key.h"
#include "structure_catalog.h"

namespace {

// The suffix bytes of a repetition; 0, 1 or 2 of them.
int RepetitionBytes(int16_t repetition, unsigned char* bytes) {
  if (repetition >= 2 && repetition <= 127) {
    bytes[0] = uint8_t(repetition);
    return 1;
  }
  if (repetition >= 128) {
    int over = repetition - 128;
    bytes[0] = uint8_t((over >> 8) + 128);
    bytes[1] = uint8_t(over & 0xFF);
    return 2;
  }
  return 0;
}

int16_t RepetitionOf(const unsigned char* bytes, int count) {
  if (count == 1) return bytes[0];
  if (count == 2) return int16_t((bytes[0] - 128) * 256 + bytes[1] + 128);
  return 1;
}

// Length of the field key at the front of a plain key (bytes after its length byte); the
// rest is the repetition suffix. A key of at most two bytes whose second byte is not its
// length - 1 is a suffix alone (an empty field key with a repetition).
int FieldKeyLength(const unsigned char* key) {
  int length = key[0];
  if (length < 2) return 0;
  if (length == 2) return key[1] == 1 ? 2 : 0;
  unsigned char trimmed[256];
  std::memcpy(trimmed, key, size_t(length) + 1);
  TrimSerialKey(trimmed);
  return trimmed[0];
}

}  // namespace

Boolean HasRelationshipPart(ConstStr255Param key) { return key[0] > 2 && key[2] == 0; }

void AppendRepetition(StringPtr key, int16_t repetition) {
  unsigned char bytes[2];
  int count = RepetitionBytes(repetition, bytes);
  if (count == 0 || key[0] + count > 255) return;
  std::memcpy(key + key[0] + 1, bytes, size_t(count));
  key[0] = uint8_t(key[0] + count);
  if (key[0] > count) key[1] = uint8_t(key[0] - 1);
}

void SplitRepetition(StringPtr key, int16_t* repetition) {
  int keep = FieldKeyLength(key);
  int rest = key[0] - keep;
  *repetition = rest <= 2 ? RepetitionOf(key + keep + 1, rest) : 1;
  key[0] = uint8_t(keep);
  if (keep >= 2) key[1] = uint8_t(keep - 1);
}

void MakeFieldRefKey(ConstStr255Param relationshipId, ConstStr255Param fieldKey, int16_t repetition,
                     StringPtr key) {
  if (relationshipId == nullptr || relationshipId[0] < 1) {
    std::memcpy(key, fieldKey, size_t(fieldKey[0]) + 1);
    AppendRepetition(key, repetition);
    return;
  }
  // length, length - 1, marker 0, then each part's component without its length byte.
  int relationship = relationshipId[0];
  int field = fieldKey[0] > 0 ? fieldKey[0] : 0;
  unsigned char bytes[2];
  int count = RepetitionBytes(repetition, bytes);
  int total = 2 + relationship + field + count;
  if (total > 255) {
    key[0] = 0;
    return;
  }
  key[1] = uint8_t(total - 1);
  key[2] = 0;
  std::memcpy(key + 3, relationshipId + 1, size_t(relationship));
  if (field > 0) std::memcpy(key + 3 + relationship, fieldKey + 1, size_t(field));
  std::memcpy(key + 3 + relationship + field, bytes, size_t(count));
  key[0] = uint8_t(total);
}

void SplitFieldRefKey(ConstStr255Param key, StringPtr relationshipId, StringPtr fieldKey,
                      int16_t* repetition) {
  relationshipId[0] = 0;
  unsigned char plain[256];
  if (HasRelationshipPart(key)) {
    // The relationship component's inner length, then its bytes; clipped to the key.
    int length = key[0];
    int inner = key[3];
    if (3 + inner > length) inner = length - 3;
    relationshipId[0] = uint8_t(inner + 1);
    relationshipId[1] = uint8_t(inner);
    std::memcpy(relationshipId + 2, key + 4, size_t(inner));
    int next = 4 + inner;  // the field key's inner length byte
    int rest = length - next + 1;
    plain[0] = uint8_t(rest < 0 ? 0 : rest);
    if (rest > 0) std::memcpy(plain + 1, key + next, size_t(rest));
  } else {
    std::memcpy(plain, key, size_t(key[0]) + 1);
  }
  SplitRepetition(plain, repetition);
  std::memcpy(fieldKey, plain, size_t(plain[0]) + 1);
}
