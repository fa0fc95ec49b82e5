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
  // Windows destroys a window when the thread that made it ends, so the remembered handle is
  // tested and the window made again if it is gone.
  if (owner == nullptr || !IsWindow(owner))
    owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  return owner;
}
// The clipboard may be held a moment by another program: a few tries before giving up.
bool OpenTheClipboard() {
  HWND owner = ScrapOwner();
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Ten tries with a 10 ms sleep after each failure give up after roughly a tenth of a second;
    // the calling thread is blocked meanwhile.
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
  // The block is filled before the clipboard is opened, so other programs are shut out only
  // briefly. If it cannot be opened, the block still belongs to this function.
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
  // Availability can be asked without opening the clipboard, so an absent format returns at once
  // instead of going through the retries.
  if (format == 0 || !IsClipboardFormatAvailable(UINT(format))) return -102;
  if (!OpenTheClipboard()) return -1;
  // The format may vanish between the check above and the opening, so the answer stays -102 until
  // data has been obtained and locked.
  int16_t result = -102;
  if (HANDLE data = GetClipboardData(UINT(format))) {
    // Only the block's own size is trusted: the data comes from any program.
    SIZE_T size = GlobalSize(data);
    // A zero-sized block is not locked but still succeeds with an empty handle. With a size above
    // zero, a null pointer means the lock failed and the result remains -102.
    const void* p = size > 0 ? GlobalLock(data) : nullptr;
    if (size == 0 || p != nullptr) {
      *copy = size <= SIZE_T(0x7FFFFFFF) ? NewHandle(Size(size)) : nullptr;
      // Blocks above 0x7FFFFFFF bytes also end here, since handle sizes are signed 32-bit numbers.
      if (*copy == nullptr) {
        result = memFullErr;
      } else {
        if (size > 0) std::memcpy(**copy, p, size);
        result = 0;
      }
    }
    // The block belongs to the clipboard: it is unlocked before closing and must not be freed.
    if (p != nullptr) GlobalUnlock(data);
  }
  CloseClipboard();
  return result;
}
uint32_t ScrapRegisteredFormat(const char* name) {
  if (name == nullptr || *name == 0) return 0;
  return RegisterClipboardFormatA(name);
}
uint32_t MetafileFromBits(const void* bits, int32_t size) {
  if (bits == nullptr || size <= 0) return 0;
  // Windows handles carry 32 significant bits even in 64-bit processes, so the handle survives the
  // trip through uint32_t. A null handle becomes 0, the failure value.
  return uint32_t(uintptr_t(SetMetaFileBitsEx(UINT(size), static_cast<const BYTE*>(bits))));
}
bool MetafileBits(uint32_t metafile, Handle* bits) {
  *bits = nullptr;
  HMETAFILE mf = HMETAFILE(uintptr_t(metafile));
  // With a null buffer the call only reports the size needed; 0 covers both a missing and an
  // unreadable metafile.
  UINT size = mf ? GetMetaFileBitsEx(mf, 0, nullptr) : 0;
  if (size == 0 || size > 0x7FFFFFFF) return false;
  *bits = NewHandle(Size(size));
  if (*bits == nullptr) return false;
  if (GetMetaFileBitsEx(mf, size, **bits) != size) {
    DisposeHandle(*bits);
    *bits = nullptr;
    return false;
  }
  return true;
}
uint32_t CopyMetafile(uint32_t metafile) {
  if (metafile == 0) return 0;
  // A null file name makes the copy in memory rather than on disk.
  return uint32_t(uintptr_t(CopyMetaFileA(HMETAFILE(uintptr_t(metafile)), nullptr)));
}
void DeleteMetafile(uint32_t metafile) {
  if (metafile != 0) DeleteMetaFile(HMETAFILE(uintptr_t(metafile)));
}
bool MetafileToDib(int32_t mappingMode, int32_t xExtent, int32_t yExtent, uint32_t metafile,
                   int16_t width, int16_t height, Handle* dib) {
  *dib = nullptr;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  void* pixels = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  // The pixel memory belongs to the bitmap, so it has to be copied out before DeleteObject. The
  // positive height in the header makes the rows run bottom-up.
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &pixels, nullptr, 0);
  bool ok = false;
  if (dc != nullptr && bitmap != nullptr) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, mappingMode > 0 ? mappingMode : MM_ANISOTROPIC);
    // Only these two modes take their scale from the extents; the others have fixed units. With an
    // x extent of 2000 and a width of 100, logical x 2000 falls on pixel 100. An extent of zero or
    // less gives one unit per pixel. The window extent is set first because MM_ISOTROPIC adjusts
    // the viewport against it.
    if (mappingMode == MM_ANISOTROPIC || mappingMode == MM_ISOTROPIC || mappingMode <= 0) {
      SetWindowExtEx(dc, xExtent > 0 ? xExtent : width, yExtent > 0 ? yExtent : height, nullptr);
      SetViewportExtEx(dc, width, height, nullptr);
    }
    if (metafile != 0) PlayMetaFile(dc, HMETAFILE(uintptr_t(metafile)));
    // GDI may batch drawing calls, so they are flushed before the pixels are read directly from
    // memory.
    GdiFlush();
    // A bitmap cannot be deleted while selected into a device context, so the old one is put back
    // first.
    SelectObject(dc, old);
    // Rows of 32-bit pixels need no padding: 100 by 50 takes 40 + 100 * 50 * 4 = 20040 bytes.
    const int32_t bytes = int32_t(sizeof header) + int32_t(width) * height * 4;
    *dib = NewHandle(bytes);
    if (*dib != nullptr) {
      std::memcpy(**dib, &header, sizeof header);
      std::memcpy(**dib + sizeof header, pixels, size_t(bytes) - sizeof header);
      ok = true;
    }
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
  return ok;
}
bool ScrapPutMetafilePicture(int32_t mappingMode, int32_t xExtent, int32_t yExtent,
                             uint32_t metafile) {
  // The clipboard takes ownership of the metafile it is given, so it gets a copy and the caller's
  // remains usable.
  HMETAFILE copy = metafile ? CopyMetaFileA(HMETAFILE(uintptr_t(metafile)), nullptr) : nullptr;
  if (copy == nullptr) return false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  if (block == nullptr) {
    DeleteMetaFile(copy);
    return false;
  }
  auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
  *picture = METAFILEPICT{LONG(mappingMode), LONG(xExtent), LONG(yExtent), copy};
  GlobalUnlock(block);
  bool ok = OpenTheClipboard();
  if (ok) {
    ok = SetClipboardData(CF_METAFILEPICT, block) != nullptr;
    CloseClipboard();
  }
  if (!ok) {
    // Freeing the block does not free the metafile named inside it, so a refusal has to release
    // both.
    DeleteMetaFile(copy);
    GlobalFree(block);
  }
  return ok;
}
int16_t ScrapGetMetafilePicture(int32_t* mappingMode, int32_t* xExtent, int32_t* yExtent,
                                uint32_t* metafile) {
  *metafile = 0;
  if (!IsClipboardFormatAvailable(CF_METAFILEPICT)) return -102;
  if (!OpenTheClipboard()) return -1;
  int16_t result = -102;
  if (HANDLE data = GetClipboardData(CF_METAFILEPICT)) {
    if (GlobalSize(data) >= sizeof(METAFILEPICT)) {
      if (auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data))) {
        *mappingMode = picture->mm;
        *xExtent = picture->xExt;
        *yExtent = picture->yExt;
        // The clipboard's own metafile dies when the clipboard is next emptied, so the copy is
        // made while the block is locked and the clipboard open.
        HMETAFILE copy = picture->hMF ? CopyMetaFileA(picture->hMF, nullptr) : nullptr;
        *metafile = uint32_t(uintptr_t(copy));
        result = copy != nullptr ? 0 : memFullErr;
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  return result;
}
bool HostScrapText(std::string* text) {
  if (text != nullptr) text->clear();
  return false;
}
}  // namespace tb
