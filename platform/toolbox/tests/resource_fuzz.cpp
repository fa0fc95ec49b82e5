// Damaged resource files and blobs: the readers never read past the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as a string-list blob (copied so ASan sees its exact end).
  std::vector<uint8_t> blob(data, data + size);
  Str255 text;
  for (int32_t item = -1; item < 6; ++item)
    tb::StringListItem(blob.data(), uint32_t(blob.size()), item, text);
  char buf[64];
  int32_t len;
  for (uint32_t i = 0; i < 16; ++i)
    tb::StringTableItem(blob.data(), uint32_t(blob.size()), i, buf, sizeof buf, &len);
  // The bytes as a .res file.
  void* res = LoadResourceBytesForHost(blob.data(), uint32_t(blob.size()));
  if (res) {
    void* previous = GetZTToolsResourceInstance();
    SetZTToolsResourceInstance(res);
    for (int16_t id : {1, 128, 129, 300}) {
      ML_GetIndString(res, text, id, 1, "STR_");
      ML_GetIndString(res, text, id, 3, "STR_");
      if (Handle h = ML_GetResource(MakeResType('C', 'N', 'F', 'G'), id)) ML_ReleaseResource(h);
      if (MenuHandle m = ML_GetMenu(id)) M_DisposeMenu(m);
    }
    ML_LoadString(res, 2021, buf, sizeof buf);
    ML_LoadString(res, 2022, buf, sizeof buf);
    SetZTToolsResourceInstance(previous);
    ReleaseResourceFileForHost(res);
  }
  return 0;
}
