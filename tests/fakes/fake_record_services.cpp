// Services the engine record layer calls in other subsystems, recorded: the transport
// module, relationships and alert names; and the script state the tests set.
#include "fakes.h"
#include "record_clock.h"
#include "record_layer_services.h"
#include "script_engine.h"

using fakes::Log;

Boolean NetworkRunning = false;

namespace fakes {

namespace {
uint32_t gTicks = 0;
Boolean (*gModuleLoader)(unsigned char* block) = nullptr;
uint32_t gTickStep = 0;
std::string gFileTitle;
bool gTextEdit = false;
bool gSystemFormatsChosen = false;

uint32_t FakeClock() {
  uint32_t now = gTicks;
  gTicks += gTickStep;
  return now;
}

void CopyName(const std::string& text, unsigned char* name) {
  name[0] = uint8_t(text.size());
  text.copy(reinterpret_cast<char*>(name + 1), text.size());
}
}  // namespace

uint32_t& Ticks() { return gTicks; }
void SetTicksPerReading(uint32_t step) { gTickStep = step; }
void SetScriptState(bool running, int16_t step, uint32_t options) {
  ScriptEngine.running = running;
  ScriptEngine.currentStep.code = uint8_t(step);
  ScriptEngine.currentStep.options = options;
}
void SetCurrentFileTitle(const char* fileTitle) {
  gFileTitle = fileTitle;
}
void SetTextEditActive(bool active) { gTextEdit = active; }
void ChooseSystemFormats(bool chosen) { gSystemFormatsChosen = chosen; }
bool SystemFormatsChosen() { return gSystemFormatsChosen; }

void ResetRecordServices() {
  gTicks = 0;
  gTickStep = 0;
  SetScriptState(false, 0, 0);
  gFileTitle.clear();
  gTextEdit = false;
  gSystemFormatsChosen = false;
  NetworkRunning = false;
  gModuleLoader = nullptr;
  SetRecordLayerClock(FakeClock);
}

}  // namespace fakes

void fakes::SetNetworkModuleLoader(uint8_t (*loader)(unsigned char* block)) {
  fakes::gModuleLoader = loader;
}

// Without a loader no transport is chosen, as with an empty protocol preference.
Boolean LoadNetworkModule(unsigned char* block) {
  Log().push_back("LoadNetworkModule");
  return fakes::gModuleLoader != nullptr ? fakes::gModuleLoader(block) : Boolean(false);
}
void UnloadNetworkModule() { Log().push_back("UnloadNetworkModule"); }

Boolean TextEditActive() { return fakes::gTextEdit; }

void GetCurrentFileTitle(unsigned char* title) { fakes::CopyName(fakes::gFileTitle, title); }
