// Native build: desktop answers come from what tests set; pointer changes are recorded.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "tb_desktop.h"
#include "tb_port_log.h"
#include "tb_resources.h"

namespace {
// Escape presses still to be reported; each successful ML_TakeEscapeKey uses up one.
int32_t gEscapes = 0;
int16_t gDpi = 96;
// Negative means more colours than a palette can hold, so that is the answer until a test sets
// another.
int32_t gDisplayColors = -1;
Boolean gMouse = 1;
int32_t gShowCount = 0;
int16_t gMaxName = 255;
// The key is section, newline, key name; the newline keeps section "ab" with key "c" apart from
// section "a" with key "bc".
std::map<std::string, std::string> gWinIni;

// Library cursors are tokens at 0x10000 + id; system cursors are their ids.
constexpr uintptr_t kLibraryToken = 0x10000;
}  // namespace

extern "C" {

// The resource is looked up only to learn whether it exists; its bytes are not used. The id is
// taken as unsigned, so -1 gives the token 0x1FFFF.
CursorHandle ML_LoadLibraryCursor(int16_t id) {
  const uint8_t* data;
  uint32_t size;
  if (!ML_FindResourceBytes(nullptr, nullptr, 12, uint16_t(id), &data, &size)) return nullptr;
  return reinterpret_cast<CursorHandle>(kLibraryToken + uint16_t(id));
}

// A 16-bit id is always below kLibraryToken, which is how M_SetCursor tells the two kinds apart.
CursorHandle ML_LoadSystemCursor(uint16_t id) {
  return reinterpret_cast<CursorHandle>(uintptr_t(id));
}

void M_SetCursor(CursorHandle cursor) {
  uintptr_t v = reinterpret_cast<uintptr_t>(cursor);
  // Taking the base off gives the id back: 0x10080 is recorded as "SetCursor library 128". A nil
  // cursor is recorded as "SetCursor system 0".
  if (v >= kLibraryToken)
    tb::PortRecord().push_back("SetCursor library " + std::to_string(v - kLibraryToken));
  else
    tb::PortRecord().push_back("SetCursor system " + std::to_string(v));
}

Boolean ML_MousePresent(void) { return gMouse; }
int32_t ML_ShowCursor(Boolean show) {
  // The count starts at 0, so a first hide gives -1 and the matching show returns it to 0.
  gShowCount += show ? 1 : -1;
  tb::PortRecord().push_back("ShowCursor " + std::to_string(gShowCount));
  return gShowCount;
}

Boolean ML_TakeEscapeKey(void) {
  if (gEscapes <= 0) return 0;
  --gEscapes;
  return 1;
}

// This build has no message queue; the outputs are left untouched.
Boolean ML_TakeQueuedMessage(uint32_t, uint32_t, uint32_t*, uint32_t*, int32_t*) { return 0; }
Boolean ML_KeyMessageWaiting(void) { return 0; }

int16_t ML_ScreenDpi(void) { return gDpi; }
int32_t ML_DisplayColorCount(void) { return gDisplayColors; }
// The standard scheme: window and menu backgrounds white, texts black.
uint32_t ML_GetSysColor(int16_t index) {
  return index == 4 || index == 5 ? 0xFFFFFFu : 0;
}

Boolean ML_NewTempFile(const char* prefix, char* path) {
  const char* dir = std::getenv("TMPDIR");
  std::string t = std::string(dir && *dir ? dir : "/tmp") + "/" + (prefix ? prefix : "") + "XXXXXX";
  // At most 259 characters pass, which leaves room for the closing zero in the caller's 260 bytes.
  if (t.size() >= 260) return 0;
  std::strcpy(path, t.c_str());
  // mkstemp replaces the X's in path itself and creates the file, so the template has to be copied
  // there first. Closing the descriptor leaves the empty file in place.
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

Boolean ML_WriteWholeFile(const char* path, const void* data, uint32_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first so that the file is closed even after a short write. Its result counts as
  // well, since buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

Boolean ML_DeleteFile(const char* path) { return std::remove(path) == 0; }

Boolean ML_FileExists(const char* path) {
  struct stat st;
  // A folder counts as existing too.
  return stat(path, &st) == 0;
}

int16_t ML_MaxFileNameLength(const char*) { return gMaxName; }
void SetMaxFileNameLengthForHost(int16_t length) { gMaxName = length; }

int32_t ML_GetWinIniString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  auto it = gWinIni.find(std::string(section ? section : "") + "\n" + (key ? key : ""));
  std::string v = it != gWinIni.end() ? it->second : (defaultValue ? defaultValue : "");
  // One byte is kept for the closing zero: "Arial" with size 4 is copied as "Ari" and 3 is
  // returned.
  int32_t n = int32_t(v.size()) < size - 1 ? int32_t(v.size()) : size - 1;
  std::memcpy(buffer, v.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

void* ML_LoadImageList(int16_t bitmapId, int16_t, int16_t) {
  const uint8_t* data;
  uint32_t size;
  if (!ML_FindResourceBytes(nullptr, nullptr, 2, uint16_t(bitmapId), &data, &size)) return nullptr;
  // The block only serves as a distinct non-nil handle, which ML_DisposeImageList can free.
  return std::malloc(1);
}

void ML_DisposeImageList(void* list) { std::free(list); }

void SetEscapeKeyForHost(int32_t pressesQueued) { gEscapes = pressesQueued; }
void SetScreenDpiForHost(int16_t dpi) { gDpi = dpi; }
void SetDisplayColorCountForHost(int32_t colors) { gDisplayColors = colors; }
void SetMousePresentForHost(Boolean present) { gMouse = present; }
void SetWinIniStringForHost(const char* section, const char* key, const char* value) {
  // A nil value is stored as an empty text, which then hides the caller's default. Section and key
  // must not be nil.
  gWinIni[std::string(section) + "\n" + key] = value ? value : "";
}

}  // extern "C"

extern "C" Boolean ML_MessagePending(void) { return 0; }
