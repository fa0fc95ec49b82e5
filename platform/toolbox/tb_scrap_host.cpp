// Native build: the clipboard is a few blocks of this process, keyed by format.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tb_memory.h"
#include "tb_scrap_seam.h"

namespace {
// Keeps clipboard contents and metafiles as byte copies in process-wide maps, where they last
// until replaced, deleted or emptied. Plain formats go in through ScrapPut and come out through
// ScrapGet as new handles. A metafile picture is split: gHeldPicture holds its fields and the
// number of a private copy in gMetafiles, while an entry in gBlocks tells whether those fields
// count. Code that adds or drops that entry has to create or delete the held metafile with it.
constexpr uint32_t kTextFormat = 1;
constexpr uint32_t kFirstRegistered = 0xC000;
std::map<uint32_t, std::vector<uint8_t>> gBlocks;
std::map<std::string, uint32_t> gRegistered;
// Metafiles of this process by number, and the clipboard's metafile picture.
std::map<uint32_t, std::vector<uint8_t>> gMetafiles;
// Numbering starts at 1 because MetafileFromBits and CopyMetafile return 0 for failure.
uint32_t gNextMetafile = 1;
constexpr uint32_t kMetafilePictureFormat = 3;
struct HeldPicture {
  int32_t mappingMode, xExtent, yExtent;
  uint32_t metafile;
};
HeldPicture gHeldPicture;
}  // namespace

namespace tb {
bool ScrapEmpty() {
  // This must come before the clear, since the block is the sign that gHeldPicture names a live
  // metafile. The old fields stay behind but are ignored while the block is absent.
  if (gBlocks.count(kMetafilePictureFormat)) DeleteMetafile(gHeldPicture.metafile);
  gBlocks.clear();
  return true;
}
bool ScrapPut(uint32_t format, const void* bytes, int32_t size) {
  if (format == 0 || size < 0) return false;
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  gBlocks[format].assign(b, b + size);
  return true;
}
bool ScrapPutText(const char* text, int32_t size) { return ScrapPut(kTextFormat, text, size); }
bool ScrapHas(uint32_t format) { return gBlocks.count(format) != 0; }
int16_t ScrapGet(uint32_t format, Handle* copy) {
  *copy = nullptr;
  auto it = gBlocks.find(format);
  if (it == gBlocks.end()) return -102;
  *copy = NewHandle(Size(it->second.size()));
  if (*copy == nullptr) return memFullErr;
  // An empty block still gives a valid handle of size 0; the copy is skipped because an empty
  // vector's data may be null.
  if (!it->second.empty()) std::memcpy(**copy, it->second.data(), it->second.size());
  return 0;
}
uint32_t ScrapRegisteredFormat(const char* name) {
  if (name == nullptr || *name == 0) return 0;
  // A known name keeps its number, as emplace then changes nothing. The first new name gets
  // 0xC000, the second 0xC001. Case matters in the comparison.
  auto [it, added] = gRegistered.emplace(name, kFirstRegistered + uint32_t(gRegistered.size()));
  return it->second;
}
uint32_t MetafileFromBits(const void* bits, int32_t size) {
  if (bits == nullptr || size <= 0) return 0;
  const uint8_t* b = static_cast<const uint8_t*>(bits);
  gMetafiles[gNextMetafile].assign(b, b + size);
  return gNextMetafile++;
}
bool MetafileBits(uint32_t metafile, Handle* bits) {
  *bits = nullptr;
  auto it = gMetafiles.find(metafile);
  if (it == gMetafiles.end()) return false;
  return PtrToHand(it->second.data(), bits, Size(it->second.size())) == noErr;
}
uint32_t CopyMetafile(uint32_t metafile) {
  auto it = gMetafiles.find(metafile);
  if (it == gMetafiles.end()) return 0;
  // Going through MetafileFromBits gives the copy its own number, so deleting one leaves the other
  // intact.
  std::vector<uint8_t> copy = it->second;
  return MetafileFromBits(copy.data(), int32_t(copy.size()));
}
void DeleteMetafile(uint32_t metafile) { gMetafiles.erase(metafile); }
bool MetafileToDib(int32_t, int32_t, int32_t, uint32_t metafile, int16_t width, int16_t height,
                   Handle* dib) {
  *dib = nullptr;
  if (width <= 0 || height <= 0 || gMetafiles.count(metafile) == 0) return false;
  // Nothing plays here: the bitmap stays white.
  const int32_t headerBytes = 40, bytes = headerBytes + int32_t(width) * height * 4;
  *dib = NewHandle(bytes);
  if (*dib == nullptr) return false;
  uint8_t* p = reinterpret_cast<uint8_t*>(**dib);
  std::memset(p, 0xFF, size_t(bytes));
  // Clearing the header after the white fill leaves fields not set below at zero, among them the
  // compression field, where zero means uncompressed.
  std::memset(p, 0, size_t(headerBytes));
  const int32_t fields[] = {headerBytes, width, height};
  std::memcpy(p, fields, sizeof fields);
  p[12] = 1;   // planes
  p[14] = 32;  // bits a pixel
  return true;
}
bool ScrapPutMetafilePicture(int32_t mappingMode, int32_t xExtent, int32_t yExtent,
                             uint32_t metafile) {
  // Copying before the old picture is deleted leaves the clipboard unchanged on failure.
  uint32_t copy = CopyMetafile(metafile);
  if (copy == 0) return false;
  if (gBlocks.count(kMetafilePictureFormat)) DeleteMetafile(gHeldPicture.metafile);
  gHeldPicture = HeldPicture{mappingMode, xExtent, yExtent, copy};
  // The sixteen zero bytes only mark the format as present; the real fields are read from
  // gHeldPicture.
  gBlocks[kMetafilePictureFormat].assign(16, 0);
  return true;
}
int16_t ScrapGetMetafilePicture(int32_t* mappingMode, int32_t* xExtent, int32_t* yExtent,
                                uint32_t* metafile) {
  *metafile = 0;
  if (!gBlocks.count(kMetafilePictureFormat)) return -102;
  *mappingMode = gHeldPicture.mappingMode;
  *xExtent = gHeldPicture.xExtent;
  *yExtent = gHeldPicture.yExtent;
  *metafile = CopyMetafile(gHeldPicture.metafile);
  return *metafile != 0 ? 0 : memFullErr;
}
bool HostScrapText(std::string* text) {
  auto it = gBlocks.find(kTextFormat);
  if (text != nullptr) text->clear();
  if (it == gBlocks.end()) return false;
  // The block holds the NUL; the text is what comes before it.
  if (text != nullptr && !it->second.empty())
    text->assign(it->second.begin(), it->second.end() - 1);
  return true;
}
}  // namespace tb
