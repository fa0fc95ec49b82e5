/*
 * Asks getcwd for the current folder and answers the other queries with false or zero, leaving an
 * empty string where a volume label would go.
 */
#include <unistd.h>

#include "sys_file_names.h"

bool SysCurrentFolder(char* buffer, int32_t size) { return getcwd(buffer, size_t(size)) != nullptr; }
bool SysFileTitle(const char*, char*, int32_t) { return false; }
bool SysVolumeLabel(const char*, char* label, int32_t, bool*) {
  label[0] = 0;
  return false;
}
bool SysShortPath(const char*, char*, int32_t) { return false; }
uint32_t SysLogicalDrives() { return 0; }
int16_t SysDriveType(const char*) { return 0; }
bool SysUniversalName(const char*, char*, int32_t) { return false; }
