// Where a value's style entries are stored, and the bytes of a value wherever it is held.
#include <cstring>

#include "field_values.h"
#include "field_values_internal.h"
#include "kind_keys.h"
#include "pstring.h"
#include "tb_memory.h"

// The suffix follows the whole storage key: a 2-byte storage key gives a 4-byte runs key.
void StyleRunsKey(const unsigned char* storageKey, unsigned char* key) {
  PStrConcat2(key, storageKey, DependencyRootKey);
}

void ParagraphStyleKey(const unsigned char* storageKey, unsigned char* key) {
  PStrConcat2(key, storageKey, ParagraphStyleStoreKey);
}

void StyleMaskKey(const unsigned char* storageKey, unsigned char* key) {
  PStrConcat3(key, storageKey, DependencyRootKey, SerialCounterKey);
}

// Text wins when both are set. A pointer from data goes into a relocatable block, so use it before
// memory can move.
const unsigned char* ValueBytes(const FieldValue* value) {
  if (value->text != nullptr) return value->text + 1;
  if (value->data != nullptr) return reinterpret_cast<const unsigned char*>(*value->data);
  return nullptr;
}

bool StoreValueBytes(FieldValue* value, const unsigned char* bytes, int32_t length) {
  if (value->data == nullptr) {
    // 300 bytes are cut to 255 and still give true; with no text either, the length becomes 0.
    if (length > 255) length = 255;
    value->length = value->text != nullptr ? length : 0;
    if (value->text != nullptr) {
      value->text[0] = uint8_t(length);
      if (length > 0) std::memcpy(value->text + 1, bytes, size_t(length));
    }
    return true;
  }
  // ValueBytes looks at text first and would otherwise return the old string.
  value->text = nullptr;
  // An oversized handle is kept, so length, not the handle's size, tells where the value ends.
  if (value->exactSize || GetHandleSize(value->data) < length) {
    if (SetHandleSize(value->data, length) != noErr) {
      value->length = 0;
      return false;
    }
  }
  if (length > 0) std::memcpy(*value->data, bytes, size_t(length));
  value->length = length;
  return true;
}

void FreeValueStyles(FieldValue* value) {
  if (value->styleRuns != nullptr) DisposeHandle(value->styleRuns);
  if (value->paraStyle != nullptr) DisposeHandle(value->paraStyle);
  // Nulled so that a second call frees nothing twice.
  value->styleRuns = nullptr;
  value->paraStyle = nullptr;
  value->styleMask = 0;
}
