// Services the engine record layer calls in other subsystems, recorded: the transport
// module, relationships, the script state and alert names.
#include "fakes.h"
#include "record_clock.h"
#include "record_layer_services.h"

using fakes::Log;

Boolean NetworkRunning = false;

namespace fakes {

namespace {
uint32_t gTicks = 0;
uint32_t gTickStep = 0;
bool gScriptRunning = false;
int16_t gStep = 0;
uint32_t gOptions = 0;
std::string gFieldName, gRelationshipName, gFileTitle;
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
  gScriptRunning = running;
  gStep = step;
  gOptions = options;
}
void SetAlertNames(const char* fieldName, const char* relationshipName, const char* fileTitle) {
  gFieldName = fieldName;
  gRelationshipName = relationshipName;
  gFileTitle = fileTitle;
}
void SetTextEditActive(bool active) { gTextEdit = active; }
void ChooseSystemFormats(bool chosen) { gSystemFormatsChosen = chosen; }
bool SystemFormatsChosen() { return gSystemFormatsChosen; }

void ResetRecordServices() {
  gTicks = 0;
  gTickStep = 0;
  gScriptRunning = false;
  gStep = 0;
  gOptions = 0;
  gFieldName.clear();
  gRelationshipName.clear();
  gFileTitle.clear();
  gTextEdit = false;
  gSystemFormatsChosen = false;
  NetworkRunning = false;
  SetRecordLayerClock(FakeClock);
}

}  // namespace fakes

void UnloadNetworkModule() { Log().push_back("UnloadNetworkModule"); }

void ReloadRelationships(Boolean reload, FileRecord*) {
  Log().push_back("ReloadRelationships " + std::to_string(reload));
}
Boolean TextEditActive() { return fakes::gTextEdit; }

Boolean ScriptIsRunning() { return fakes::gScriptRunning; }
int16_t CurrentScriptStepCode() { return fakes::gStep; }
uint32_t CurrentScriptStepOptions() { return fakes::gOptions; }
void ClearCurrentScriptStepOptions(uint32_t bits) { fakes::gOptions &= ~bits; }
void GetFailingFieldName(unsigned char* name) { fakes::CopyName(fakes::gFieldName, name); }
void GetFailingRelationshipName(unsigned char* name) {
  fakes::CopyName(fakes::gRelationshipName, name);
}
void GetCurrentFileTitle(unsigned char* title) { fakes::CopyName(fakes::gFileTitle, title); }
