/*
 * Answers questions about file names through the ANSI Windows calls, turning their differing
 * results into false or zero when there is no usable answer. Most functions make one call and
 * check its result. SysUniversalName asks the network layer first and, only when that reports a
 * bad device on the 95 line, searches the connected resources for the path's drive letter.
 */
#include <windows.h>
#include <commdlg.h>
#include <winnetwk.h>

#include <cstring>

#include "sys_file_names.h"

bool SysCurrentFolder(char* buffer, int32_t size) {
  DWORD n = GetCurrentDirectoryA(DWORD(size), buffer);
  // On success the length excludes the NUL; when the buffer is too small it is the size needed, so
  // a result equal to size is also a failure.
  return n > 0 && n < DWORD(size);
}

bool SysFileTitle(const char* path, char* title, int32_t size) {
  return GetFileTitleA(path, title, WORD(size)) == 0;
}

bool SysVolumeLabel(const char* root, char* label, int32_t size, bool* caseSensitive) {
  DWORD flags = 0;
  label[0] = 0;
  if (!GetVolumeInformationA(root, label, DWORD(size), nullptr, nullptr, &flags, nullptr, 0))
    return false;
  *caseSensitive = (flags & FILE_CASE_SENSITIVE_SEARCH) != 0;
  // A volume without a label gives false, yet caseSensitive has been set by then.
  return label[0] != 0;
}

bool SysShortPath(const char* path, char* shortPath, int32_t size) {
  DWORD n = GetShortPathNameA(path, shortPath, DWORD(size));
  return n > 0 && n < DWORD(size);
}

uint32_t SysLogicalDrives() { return GetLogicalDrives(); }

int16_t SysDriveType(const char* root) {
  switch (GetDriveTypeA(root)) {
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
      return 1;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK:
      return 2;
    case DRIVE_REMOTE:
      return 3;
    case DRIVE_NO_ROOT_DIR:
      return 4;
    // Includes DRIVE_UNKNOWN.
    default:
      return 0;
  }
}

namespace {

// A character in upper case as the system's character set has it.
char UpperChar(char c) {
  // CharUpperA takes a value with a zero high word as a single character, not a string. The cast
  // to uint8_t keeps characters above 127 from being sign-extended into a pointer.
  return char(uintptr_t(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t(uint8_t(c))))));
}

// The 95 line's network layer knows no universal names for mapped drives; the remote name
// of the connected disk resource on the path's drive letter stands in, with the rest of
// the path after the drive's colon.
bool UniversalNameFromConnections(const char* path, char* universal, int32_t size) {
  if (path[0] == 0 || path[1] != ':') return false;
  const char drive = UpperChar(path[0]);
  HANDLE enumeration = nullptr;
  if (WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &enumeration) != NO_ERROR)
    return false;
  DWORD room = 1600;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, room);
  bool found = false;
  while (block != nullptr && !found) {
    // A count of -1 asks for as many entries as fit. The call overwrites both values, so they are
    // set again each round.
    DWORD count = DWORD(-1), bytes = room;
    void* data = GlobalLock(block);
    DWORD result = WNetEnumResourceA(enumeration, &count, data, &bytes);
    // Not even one entry fitted, and bytes now tells the room needed. The block is unlocked before
    // it is resized because it may move, and the next round locks it at its new address.
    if (result == ERROR_MORE_DATA) {
      GlobalUnlock(block);
      HGLOBAL larger = GlobalReAlloc(block, bytes > room ? bytes : room * 2, GMEM_MOVEABLE);
      if (larger == nullptr || room > (1u << 20)) break;
      block = larger;
      room = bytes > room ? bytes : room * 2;
      continue;
    }
    if (result != NO_ERROR) {
      GlobalUnlock(block);
      break;
    }
    const NETRESOURCEA* resources = static_cast<const NETRESOURCEA*>(data);
    for (DWORD i = 0; i < count && !found; ++i) {
      const char* local = resources[i].lpLocalName;
      const char* remote = resources[i].lpRemoteName;
      if (local == nullptr || remote == nullptr || local[0] == 0 || local[1] != ':') continue;
      if (UpperChar(local[0]) != drive) continue;
      const size_t head = std::strlen(remote), tail = std::strlen(path + 2);
      // The joined name and its NUL must fit: \\srv\pub for X: turns X:\a.txt into
      // \\srv\pub\a.txt, 9 + 6 characters, which needs a size of 16.
      if (head + tail >= size_t(size)) break;
      std::memcpy(universal, remote, head);
      // The extra byte copies the path's NUL, which ends the joined name.
      std::memcpy(universal + head, path + 2, tail + 1);
      found = true;
    }
    GlobalUnlock(block);
  }
  if (block != nullptr) GlobalFree(block);
  WNetCloseEnum(enumeration);
  return found;
}

bool OnThe95Line() {
  OSVERSIONINFOA info{};
  // GetVersionExA fails unless the structure's size is filled in first.
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

}  // namespace

bool SysUniversalName(const char* path, char* universal, int32_t size) {
  char buffer[524];
  DWORD length = sizeof buffer;
  DWORD result = WNetGetUniversalNameA(path, UNIVERSAL_NAME_INFO_LEVEL, buffer, &length);
  if (result == ERROR_BAD_DEVICE && OnThe95Line())
    return UniversalNameFromConnections(path, universal, size);
  if (result != NO_ERROR) return false;
  // The name lies inside buffer, so it has to be copied out before returning.
  const char* name = reinterpret_cast<UNIVERSAL_NAME_INFOA*>(buffer)->lpUniversalName;
  if (name == nullptr || std::strlen(name) >= size_t(size)) return false;
  std::strcpy(universal, name);
  return true;
}
