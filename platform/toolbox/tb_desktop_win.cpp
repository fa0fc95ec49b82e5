// Windows: the pointer, the keyboard queue, the screen, files, WIN.INI and image lists.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "tb_desktop.h"
#include "tb_resources.h"

namespace {
HINSTANCE Library() { return static_cast<HINSTANCE>(GetZTToolsResourceInstance()); }
}  // namespace

extern "C" {

CursorHandle ML_LoadLibraryCursor(int16_t id) {
  HINSTANCE library = Library();
  // The test for nil matters: LoadCursorA with a nil module would look among the system's own
  // cursors instead.
  return library ? LoadCursorA(library, MAKEINTRESOURCEA(uint16_t(id))) : nullptr;
}

CursorHandle ML_LoadSystemCursor(uint16_t id) { return LoadCursorA(nullptr, MAKEINTRESOURCEA(id)); }

void M_SetCursor(CursorHandle cursor) {
  // SetCursor with nil would take the pointer off the screen, so a cursor that failed to load
  // leaves the present one showing.
  if (cursor) SetCursor(static_cast<HCURSOR>(cursor));
}

Boolean ML_MousePresent(void) { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }
int32_t ML_ShowCursor(Boolean show) { return ShowCursor(show ? TRUE : FALSE); }

Boolean ML_TakeEscapeKey(void) {
  MSG msg;
  // The high bit tells that the key is down at this moment, whatever the queue holds.
  bool pressed = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
  // The message is only looked at, so when it is another key nothing typed is lost.
  if (!pressed && PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE))
    pressed = msg.wParam == VK_ESCAPE;
  if (!pressed) return 0;
  // Keys typed ahead of the Escape are dropped with it. If Escape is held but has no message in
  // the queue, the loop runs until no keyboard message is left.
  while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    if (msg.wParam == VK_ESCAPE) break;
  return 1;
}

// The nil window lets messages for any window of the calling thread match. Each output may be nil;
// wParam and lParam are cut to 32 bits.
Boolean ML_TakeQueuedMessage(uint32_t first, uint32_t last, uint32_t* message, uint32_t* wParam,
                             int32_t* lParam) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, first, last, PM_REMOVE)) return 0;
  if (message) *message = msg.message;
  if (wParam) *wParam = uint32_t(msg.wParam);
  if (lParam) *lParam = int32_t(msg.lParam);
  return 1;
}

Boolean ML_KeyMessageWaiting(void) {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ? 1 : 0;
}

int32_t ML_DisplayColorCount(void) {
  HDC dc = GetDC(nullptr);
  if (!dc) return -1;
  // On a palette device NUMCOLORS does not give the palette size, so SIZEPALETTE is asked there.
  // Without a screen context the answer is -1, the same as for a screen with more colours than a
  // palette.
  const int colors = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? GetDeviceCaps(dc, SIZEPALETTE)
                                                                  : GetDeviceCaps(dc, NUMCOLORS);
  ReleaseDC(nullptr, dc);
  return colors;
}

uint32_t ML_GetSysColor(int16_t index) { return GetSysColor(index); }

int16_t ML_ScreenDpi(void) {
  HDC dc = GetDC(nullptr);
  // 96 is the fallback when no screen context can be had; one that was obtained must be released
  // again.
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return int16_t(dpi);
}

Boolean ML_NewTempFile(const char* prefix, char* path) {
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, dir);
  // A result of MAX_PATH or more is the size that would have been needed, and dir then holds no
  // usable path.
  if (n == 0 || n >= MAX_PATH) return 0;
  // The number 0 makes Windows choose a free name and create the file at once, which reserves the
  // name. path must have room for MAX_PATH bytes.
  return GetTempFileNameA(dir, prefix, 0, path) != 0;
}

Boolean ML_WriteWholeFile(const char* path, const void* data, uint32_t size) {
  // An existing file is emptied first, and the share mode 0 keeps others from opening it until the
  // handle is closed.
  HANDLE f =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  BOOL ok = WriteFile(f, data, size, &written, nullptr) && written == size;
  // CloseHandle stands first so that the handle is closed even when the write failed.
  return CloseHandle(f) && ok;
}

Boolean ML_DeleteFile(const char* path) { return DeleteFileA(path) != 0; }
Boolean ML_FileExists(const char* path) {
  // Folders have attributes too, so they count as existing.
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int16_t ML_MaxFileNameLength(const char* folder) {
  char root[MAX_PATH] = "";
  // Only a path with a drive letter names a volume: "C:\docs" asks about "C:\", with the closing
  // backslash the call requires. Otherwise root stays empty and nil is passed, which means the
  // volume of the current directory.
  if (folder && folder[0] && folder[1] == ':') {
    root[0] = folder[0];
    std::strcpy(root + 1, ":\\");
  }
  DWORD longest = 0;
  if (!GetVolumeInformationA(root[0] ? root : nullptr, nullptr, 0, nullptr, &longest, nullptr,
                             nullptr, 0) ||
      longest == 0)
    return 12;
  return int16_t(longest > 255 ? 255 : longest);
}

int32_t ML_GetWinIniString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  return int32_t(GetProfileStringA(section, key, defaultValue ? defaultValue : "", buffer, size));
}

void* ML_LoadImageList(int16_t bitmapId, int16_t cellWidth, int16_t) {
  HINSTANCE library = Library();
  if (!library) return nullptr;
  // The bitmap's own height is the cell height, so that parameter is not used, and its width
  // divided by cellWidth gives the number of cells. The 1 is how many images the list grows by.
  return ImageList_LoadImageA(library, MAKEINTRESOURCEA(uint16_t(bitmapId)), cellWidth, 1,
                              RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

void ML_DisposeImageList(void* list) {
  if (list) ImageList_Destroy(static_cast<HIMAGELIST>(list));
}

// On Windows the answers come from the system, so these setters do nothing.
void SetEscapeKeyForHost(int32_t) {}
void SetScreenDpiForHost(int16_t) {}
void SetDisplayColorCountForHost(int32_t) {}
void SetMousePresentForHost(Boolean) {}
void SetWinIniStringForHost(const char*, const char*, const char*) {}
void SetMaxFileNameLengthForHost(int16_t) {}

}  // extern "C"

extern "C" Boolean ML_MessagePending(void) {
  MSG msg;
  // The range 0 to 0 means no filter: a message of any kind counts.
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

extern "C" int32_t ML_GetIniFileString(const char* path, const char* section, const char* key,
                                       const char* defaultValue, char* buffer, int32_t size) {
  // Without a buffer there is nowhere to put even the closing zero, so the answer is 0 before
  // Windows is asked.
  if (!buffer || size <= 0) return 0;
  return int32_t(GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer,
                                          DWORD(size), path));
}
