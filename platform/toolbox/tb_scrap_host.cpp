// Native build: the clipboard is one buffer of this process.
#include <string>

#include "tb_scrap_seam.h"

namespace {
std::string gScrap;
bool gHasText = false;
}  // namespace

namespace tb {
bool ScrapEmpty() {
  gScrap.clear();
  gHasText = false;
  return true;
}
bool ScrapPutText(const char* text, int32_t size) {
  gScrap.assign(text, size > 0 ? size_t(size - 1) : 0);
  gHasText = true;
  return true;
}
bool HostScrapText(std::string* text) {
  if (text != nullptr) *text = gScrap;
  return gHasText;
}
}  // namespace tb
