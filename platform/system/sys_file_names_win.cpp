#include <windows.h>
#include <commdlg.h>
#include <winnetwk.h>

#include <cstring>

#include "sys_file_names.h"

bool SysCurrentFolder(char* buffer, int32_t size) {
  DWORD n = GetCurrentDirectoryA(DWORD(size), buffer);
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
    default:
      return 0;
  }
}

bool SysUniversalName(const char* path, char* universal, int32_t size) {
  char buffer[524];
  DWORD length = sizeof buffer;
  if (WNetGetUniversalNameA(path, UNIVERSAL_NAME_INFO_LEVEL, buffer, &length) != NO_ERROR)
    return false;
  const char* name = reinterpret_cast<UNIVERSAL_NAME_INFOA*>(buffer)->lpUniversalName;
  if (name == nullptr || std::strlen(name) >= size_t(size)) return false;
  std::strcpy(universal, name);
  return true;
}
