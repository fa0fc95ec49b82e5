// Services the toolkit calls that are not built yet, recorded: the shell's globals (for tests that
// do not link the shell), the script engine's state and the network transport's message entry
// (the engine flush is the record layer's own).
#include "toolkit_fakes.h"

#include "app_globals.h"
#include "engine_record_layer.h"
#include "pending_services.h"
#include "fakes.h"
#include "document_tables.h"
#include "network_binding.h"
#include "preferences.h"
#include "script_engine.h"
#include "startup.h"

FileRecord* CurrentFile = nullptr;
WindowRecord* CurrentWindow = nullptr;
WindowRecord* CurrentDocumentPort = nullptr;
GrafPtr CurrentPort = nullptr;
void* ResourceInstance = nullptr;
Boolean IsWindows95 = 0;
Boolean ColorDisplay = 1;
void* ModelessDialog = nullptr;
uint16_t PreferenceFlags = 4;
int32_t FlushIntervalTicks = 0;
Boolean StartupFinished = 0;

namespace fakes {
void ResetToolkitServices() {
  Reset();
  CurrentFile = nullptr;
  CurrentWindow = nullptr;
  CurrentDocumentPort = nullptr;
  CurrentPort = nullptr;
  PreferenceFlags = 4;
  ColorDisplay = 1;
  FlushIntervalTicks = 0;
  StartupFinished = 0;
  ScriptEngine.running = 0;
  ScriptEngine.userAbortOff = 0;
}
}  // namespace fakes

using fakes::Log;

int32_t NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t) {
  Log().push_back("NS_NetworkMsg " + std::to_string(message) + " " + std::to_string(wParam));
  return 0;
}
