// Layout mode's stored texts of text objects, for the renderer's tests: set by data key.
#include <cstring>
#include <map>
#include <string>

#include "browse_fakes.h"
#include "layout_mode_services.h"
#include "object_records.h"
#include "tb_memory.h"

namespace {
std::map<std::string, std::string>& Texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}
// The count byte is copied along with the bytes it counts, so {2, 'A', 'B'} gives a three-byte
// string and a zero byte inside a key does not cut it short.
std::string KeyOf(const uint8_t* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}
}  // namespace

void fakes::SetObjectText(const uint8_t* dataKey, const std::string& text) {
  Texts()[KeyOf(dataKey)] = text;
}
void fakes::ClearObjectTexts() { Texts().clear(); }

Boolean ReadObjectText(FileRecord*, int16_t, const LayoutObject* object, FieldValue* text) {
  text->length = 0;
  auto it = Texts().find(KeyOf(object->dataKey));
  // The length is already zero here, so a missing text and a nil data handle both leave an empty
  // value.
  if (it == Texts().end() || !text->data) return false;
  if (MemSetHandleSize(text->data, Size(it->second.size())) != noErr) return false;
  if (!it->second.empty()) std::memcpy(*text->data, it->second.data(), it->second.size());
  text->length = int32_t(it->second.size());
  return true;
}

Boolean WriteObjectText(FileRecord*, int16_t slot, LayoutObject* object, const FieldValue* text) {
  // An empty key must be replaced first, or the objects without one would all share a single map
  // entry.
  if (object->dataKey[0] == 0 && !TakeObjectDataKey(object, slot)) return false;
  Texts()[KeyOf(object->dataKey)] =
      text->data ? std::string(*text->data, size_t(text->length)) : std::string();
  return true;
}
