// Windows: the clipboard, opened for each call and closed again at once.
#include <windows.h>

#include <cstring>

#include "tb_scrap_seam.h"

namespace {
// The clipboard's owner: a message-only window of this process. An owner is needed, since
// data set after EmptyClipboard with no owner may be refused.
HWND ScrapOwner() {
  static HWND owner = nullptr;
  if (owner == nullptr || !IsWindow(owner))
    owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  return owner;
}
// The clipboard may be held a moment by another program: a few tries before giving up.
bool OpenTheClipboard() {
  HWND owner = ScrapOwner();
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}
}  // namespace

namespace tb {
bool ScrapEmpty() {
  if (!OpenTheClipboard()) return false;
  BOOL ok = EmptyClipboard();
  CloseClipboard();
  return ok != FALSE;
}
bool ScrapPutText(const char* text, int32_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size));
  if (block == nullptr) return false;
  void* bytes = GlobalLock(block);
  std::memcpy(bytes, text, size_t(size));
  GlobalUnlock(block);
  if (!OpenTheClipboard()) {
    GlobalFree(block);
    return false;
  }
  // The clipboard owns the block once it is taken.
  bool ok = SetClipboardData(CF_TEXT, block) != nullptr;
  CloseClipboard();
  if (!ok) GlobalFree(block);
  return ok;
}
bool HostScrapText(std::string* text) {
  if (text != nullptr) text->clear();
  return false;
}
}  // namespace tb
