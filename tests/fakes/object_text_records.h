// Texts of text objects for the tests that draw or index layouts: remembered by data key
// before the layout exists, then written as the layout's real text records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine_keys.h"
#include "field_values.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "object_records.h"
#include "tb_memory.h"

namespace objecttext {

inline std::vector<std::pair<std::string, std::string>>& Remembered() {
  static std::vector<std::pair<std::string, std::string>> texts;
  return texts;
}

// dataKey has its length byte first.
inline void SetObjectText(const uint8_t* dataKey, const std::string& text) {
  Remembered().emplace_back(std::string(reinterpret_cast<const char*>(dataKey), size_t(dataKey[0]) + 1),
                            text);
}
inline void ClearObjectTexts() { Remembered().clear(); }

// Writes text as the stored text of the text object with the object's data key in slot.
inline bool WriteText(LayoutObject* object, int16_t slot, const std::string& text,
                      FileRecord* file = nullptr) {
  FieldValue value{};
  value.data = NewHandle(Size(text.size()));
  if (value.data == nullptr) return false;
  if (!text.empty()) std::memcpy(*value.data, text.data(), text.size());
  value.length = int32_t(text.size());
  bool written = WriteObjectText(&value, object, slot, file);
  DisposeHandle(value.data);
  return written;
}

// Writes (and forgets) the remembered texts into the layout of slot.
inline bool WriteObjectTexts(int16_t slot) {
  bool all = true;
  for (const auto& [key, text] : Remembered()) {
    LayoutObject o{};
    o.objectType = kTextObject;
    std::memcpy(o.dataKey, key.data(), key.size());
    all = WriteText(&o, slot, text) && all;
  }
  Remembered().clear();
  return all;
}

// The same into the layout at levelKey below layouts, through a slot of its own.
inline bool WriteObjectTexts(FileNumber layouts, const unsigned char* levelKey) {
  if (Remembered().empty()) return true;
  KindKey objectsKey;
  MakeKindKey(objectsKey, 4);
  int16_t slot = LoadLayoutObjects(layouts, levelKey, objectsKey, false);
  if (slot < 0) return false;
  bool all = WriteObjectTexts(slot);
  FreeCachedLayout(slot);
  return all;
}

}  // namespace objecttext
