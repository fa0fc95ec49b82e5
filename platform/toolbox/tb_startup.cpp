// Start-up state of the toolbox layer.
#include "tb_startup.h"

#include <string>

#include "tb_sound_seam.h"

namespace {
// Holds the start-up state of the layer in file-level variables that the calls below set and
// query; several start-up steps need no work and return at once. ML_InitWindows has to supply the
// class list before ML_IsDocumentWindowClass can match a name.
bool gZoneStarted = false;
bool gDrawCacheOpen = false;
std::string gDocumentClasses;  // "\tNAME\tNAME..."
void* gFrameWindow = nullptr;
}  // namespace

extern "C" {

OSErr MemInitZone(void) {
  gZoneStarted = true;
  return noErr;
}

void MemFreeZone(void) { gZoneStarted = false; }

Boolean MemZoneStarted(void) { return gZoneStarted ? 1 : 0; }

void MoreMasters(void) {}

void QDrawCacheInit(void) { gDrawCacheOpen = true; }

void QDrawCacheClose(void) { gDrawCacheOpen = false; }

void InitCharset(void) {}

void InitToolUtil(void) {}

OSErr ML_InitWindows(const char* documentClasses) {
  if (documentClasses == nullptr) return paramErr;
  gDocumentClasses = documentClasses;
  return noErr;
}

Boolean ML_IsDocumentWindowClass(const char* className) {
  if (className == nullptr || *className == 0) return 0;
  std::string needle = std::string("\t") + className;
  size_t at = gDocumentClasses.find(needle);
  while (at != std::string::npos) {
    size_t end = at + needle.size();
    // Accepts whole names only: in "\tDOCX\tDOC", the search for DOC first hits at 0, sees X after
    // it, goes on and matches at 5, where the list ends.
    if (end == gDocumentClasses.size() || gDocumentClasses[end] == '\t') return 1;
    at = gDocumentClasses.find(needle, at + 1);
  }
  return 0;
}

void ML_SetFrameWindow(void* frame) { gFrameWindow = frame; }

void* ML_GetFrameWindow(void) { return gFrameWindow; }

OSErr ML_InitMenus(void) { return noErr; }

void InitFonts(void) {}

int16_t WinSoundInit(void) { return tb::SoundDeviceBits(); }

}  // extern "C"
