// A second copy of the program hands its command line to the first through the
// "File Dropped" value of HALVARD.INI, appended under the toolbox layer's shared lock
// so that copies started together never overwrite one another.
#include <windows.h>

#include "app_globals.h"
#include "module_binding.h"
#include "startup.h"
#include "tb_profile_shared.h"
#include "tb_resources.h"
#include "tb_startup.h"

Boolean HandOverCommandLine() {
  const char* line = CommandLine ? CommandLine : "";
  while (*line == ' ' || *line == '\t') ++line;
  if (*line == 0) return 0;
  DWORD version = GetVersion();
  if ((version & 0x80000000u) && LOBYTE(LOWORD(version)) < 4) return 1;  // sent with the message
  if (!LoadResourceLibrary() || !BindSpellingLibrary()) return 0;
  char section[64], key[64];
  if (ML_LoadString(ResourceInstance, kPreferencesSectionString, section, sizeof section) == 0 ||
      ML_LoadString(ResourceInstance, kFileDroppedKeyString, key, sizeof key) == 0)
    return 0;
  MemInitZone();
  return ML_AppendHalvardProfileString(section, key, line, nullptr);
}
