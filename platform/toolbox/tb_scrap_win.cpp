// Windows: the clipboard, opened for each call and closed again at once.
#include <windows.h>

#include <cstring>

#include "tb_memory.h"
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
bool ScrapPut(uint32_t format, const void* bytes, int32_t size) {
  if (format == 0 || size < 0) return false;
  // A block of no bytes is still a block: Windows refuses a zero-sized allocation's data.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size > 0 ? size : 1));
  if (block == nullptr) return false;
  void* data = GlobalLock(block);
  if (size > 0) std::memcpy(data, bytes, size_t(size));
  GlobalUnlock(block);
  if (!OpenTheClipboard()) {
    GlobalFree(block);
    return false;
  }
  // The clipboard owns the block once it is taken.
  bool ok = SetClipboardData(UINT(format), block) != nullptr;
  CloseClipboard();
  if (!ok) GlobalFree(block);
  return ok;
}
bool ScrapPutText(const char* text, int32_t size) { return ScrapPut(CF_TEXT, text, size); }
bool ScrapHas(uint32_t format) { return format != 0 && IsClipboardFormatAvailable(UINT(format)); }
int16_t ScrapGet(uint32_t format, Handle* copy) {
  *copy = nullptr;
  if (format == 0 || !IsClipboardFormatAvailable(UINT(format))) return -102;
  if (!OpenTheClipboard()) return -1;
  int16_t result = -102;
  if (HANDLE data = GetClipboardData(UINT(format))) {
    // Only the block's own size is trusted: the data comes from any program.
    SIZE_T size = GlobalSize(data);
    const void* p = size > 0 ? GlobalLock(data) : nullptr;
    if (size == 0 || p != nullptr) {
      *copy = size <= SIZE_T(0x7FFFFFFF) ? NewHandle(Size(size)) : nullptr;
      if (*copy == nullptr) {
        result = memFullErr;
      } else {
        if (size > 0) std::memcpy(**copy, p, size);
        result = 0;
      }
    }
    if (p != nullptr) GlobalUnlock(data);
  }
  CloseClipboard();
  return result;
}
uint32_t ScrapRegisteredFormat(const char* name) {
  if (name == nullptr || *name == 0) return 0;
  return RegisterClipboardFormatA(name);
}
bool HostScrapText(std::string* text) {
  if (text != nullptr) text->clear();
  return false;
}
}  // namespace tb
