// Fonts, the display, sound and the storage engine.
#include <windows.h>

#include "app_globals.h"
#include "engine_record_layer.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_resources.h"
#include "tb_startup.h"

namespace {
constexpr UINT kDocumentExtensionString = 2081;
constexpr uint16_t kTrueTypeSectionString = 2071;
constexpr uint16_t kFontSubstitutesSectionString = 2072;
}  // namespace

// The result depends on the storage engine alone: missing sound just leaves its flags at 0.
Boolean InitManagers() {
  // Master pointer blocks are set aside first, before the later steps can ask for handles.
  for (int i = 0; i < 20; ++i) MoreMasters();
  ML_LoadString(ResourceInstance, kDocumentExtensionString, DocumentExtension,
                sizeof DocumentExtension);
  SeedProfileSectionById(kTrueTypeSectionString);
  SeedProfileSectionById(kFontSubstitutesSectionString);
  InitFonts();
  NetworkUp = 0;
  HDC dc = GetDC(static_cast<HWND>(FrameWindow));
  // Monochrome means one plane of one bit; one plane of 8 bits, or four planes of one, counts as
  // colour.
  ColorDisplay = !(GetDeviceCaps(dc, PLANES) == 1 && GetDeviceCaps(dc, BITSPIXEL) == 1);
  ReleaseDC(static_cast<HWND>(FrameWindow), dc);
  DragStarted = OleStarted = 0;
  int16_t sound = WinSoundInit();
  SoundWaveOut = (sound & kSoundWaveOut) != 0;
  SoundWaveIn = (sound & kSoundWaveIn) != 0;
  SoundMidiOut = (sound & kSoundMidiOut) != 0;
  DbStartEngine();
  // Read straight after the engine's start, so the error is the one that start left.
  return LastEngineError() == 0;
}
