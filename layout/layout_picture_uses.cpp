// The picture objects of the current layout and the uses of their stored pictures.
#include "layout_picture_uses.h"

#include <cstring>
#include <string>
#include <vector>

#include "container_values.h"
#include "layout_objects.h"

namespace {

// The stored-picture keys of the current layout's picture objects, in object order.
std::vector<std::string> PictureKeys(FileRecord* file) {
  std::vector<std::string> keys;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return keys;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType != kPictureObject || (o->stateFlags & kObjectDeleted)) continue;
    if (o->dataKey[0] == 0 || o->dataKey[0] > kObjectKeyMax) continue;
    keys.emplace_back(reinterpret_cast<const char*>(o->dataKey), size_t(o->dataKey[0]) + 1);
  }
  ReleaseLayoutObjects(file, &objects);
  return keys;
}

}  // namespace

void RetainLayoutPictures(FileRecord* file, Boolean retain) {
  // Read first: a release may reach the store while the cache is held by nobody.
  for (const std::string& key : PictureKeys(file)) {
    const unsigned char* itemKey = reinterpret_cast<const unsigned char*>(key.data());
    if (retain)
      RetainMultiPart(file, kLayoutPictureClass, itemKey);
    else
      ReleaseMultiPart(file, kLayoutPictureClass, itemKey);
  }
}

Boolean NextLayoutPictureKey(FileRecord* file, int32_t* position, unsigned char* itemKey,
                             Boolean restart) {
  if (restart) *position = 0;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  Boolean found = false;
  for (int32_t i = *position < 0 ? 0 : *position; i < count && !found; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType != kPictureObject || o->dataKey[0] == 0 || o->dataKey[0] > kObjectKeyMax)
      continue;
    std::memcpy(itemKey, o->dataKey, size_t(o->dataKey[0]) + 1);
    *position = i + 1;
    found = true;
  }
  ReleaseLayoutObjects(file, &objects);
  return found;
}
