// Native build: the clipboard is a few blocks of this process, keyed by format.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tb_memory.h"
#include "tb_scrap_seam.h"

namespace {
constexpr uint32_t kTextFormat = 1;
constexpr uint32_t kFirstRegistered = 0xC000;
std::map<uint32_t, std::vector<uint8_t>> gBlocks;
std::map<std::string, uint32_t> gRegistered;
}  // namespace

namespace tb {
bool ScrapEmpty() {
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
  if (!it->second.empty()) std::memcpy(**copy, it->second.data(), it->second.size());
  return 0;
}
uint32_t ScrapRegisteredFormat(const char* name) {
  if (name == nullptr || *name == 0) return 0;
  auto [it, added] = gRegistered.emplace(name, kFirstRegistered + uint32_t(gRegistered.size()));
  return it->second;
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
