// Services the toolkit calls that are not built yet, recorded: the rest of the dialog
// manager, the shell's globals (for tests that do not link the shell), the script engine's state,
// the engine flush and the network transport's message entry.
#include "toolkit_fakes.h"

#include "engine_record_layer.h"
#include "dialogs.h"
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
uint16_t PreferenceFlags = 4;
int32_t FlushIntervalTicks = 0;
Boolean StartupFinished = 0;
Boolean ScriptRunning = 0;
Boolean ScriptAllowsUserAbort = 1;

namespace fakes {
namespace {
bool gActive = true;
std::map<int16_t, int16_t> gKinds;
std::deque<int16_t> gStepHits;
}  // namespace

void SetApplicationActive(bool active) { gActive = active; }
std::map<int16_t, int16_t>& DialogItemKinds() { return gKinds; }
std::deque<int16_t>& StepHits() { return gStepHits; }

void ResetToolkitServices() {
  Reset();
  gActive = true;
  gKinds.clear();
  gStepHits.clear();
  CurrentFile = nullptr;
  CurrentWindow = nullptr;
  CurrentDocumentPort = nullptr;
  CurrentPort = nullptr;
  PreferenceFlags = 4;
  FlushIntervalTicks = 0;
  StartupFinished = 0;
  ScriptRunning = 0;
  ScriptAllowsUserAbort = 1;
}
}  // namespace fakes

using fakes::Log;

bool ModalDialogStep(DialogPtr, void*, int16_t* itemHit) {
  if (fakes::gStepHits.empty()) {
    Log().push_back("ModalDialogStep none");
    return false;
  }
  *itemHit = fakes::gStepHits.front();
  fakes::gStepHits.pop_front();
  Log().push_back("ModalDialogStep " + std::to_string(*itemHit));
  return true;
}

void SetDialogDefaultItems(int16_t defaultItem, int16_t cancelItem) {
  Log().push_back("SetDialogDefaultItems " + std::to_string(defaultItem) + " " +
                  std::to_string(cancelItem));
}

void ParamTextRedraw(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                     ConstStr255Param p3) {
  Log().push_back("ParamTextRedraw " + fakes::Text(p0) + "|" + fakes::Text(p1) + "|" +
                  fakes::Text(p2) + "|" + fakes::Text(p3));
}

void GetParamTexts(Str255 p0, Str255 p1, Str255 p2, Str255 p3) {
  const std::string& s = fakes::ParamText0();
  p0[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  for (int i = 0; i < p0[0]; ++i) p0[i + 1] = uint8_t(s[size_t(i)]);
  p1[0] = p2[0] = p3[0] = 0;
}

bool ApplicationActive() { return fakes::gActive; }

int16_t GetDialogItemKind(DialogPtr, int16_t item) {
  auto it = fakes::gKinds.find(item);
  return it == fakes::gKinds.end() ? kNoSuchItem : it->second;
}

void GetDialogItemText(DialogPtr, int16_t item, Str255 text) {
  auto it = fakes::ItemTexts().find(item);
  std::string s = it == fakes::ItemTexts().end() ? "" : it->second;
  text[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  for (int i = 0; i < text[0]; ++i) text[i + 1] = uint8_t(s[size_t(i)]);
}

void SetDialogItemText(DialogPtr, int16_t item, ConstStr255Param text) {
  fakes::ItemTexts()[item] = fakes::Text(text);
  Log().push_back("SetDialogItemText " + std::to_string(item) + " " + fakes::Text(text));
}

void HideDialogItemAway(DialogPtr, int16_t item) {
  Log().push_back("HideDialogItemAway " + std::to_string(item));
}

void LimitDialogItemText(DialogPtr, int16_t item, int16_t maximum) {
  Log().push_back("LimitDialogItemText " + std::to_string(item) + " " + std::to_string(maximum));
}

void DisableDialogClose(DialogPtr) { Log().push_back("DisableDialogClose"); }

void UpdateDialogNow(DialogPtr) { Log().push_back("UpdateDialogNow"); }

void InstallProgressItem(DialogPtr, int16_t item, int32_t first, int32_t last) {
  Log().push_back("InstallProgressItem " + std::to_string(item) + " " + std::to_string(first) +
                  " " + std::to_string(last));
}

void SetProgressItemRange(DialogPtr, int16_t item, int32_t first, int32_t last) {
  Log().push_back("SetProgressItemRange " + std::to_string(item) + " " + std::to_string(first) +
                  " " + std::to_string(last));
}

void SetProgressItemValue(DialogPtr, int16_t item, int32_t value) {
  Log().push_back("SetProgressItemValue " + std::to_string(item) + " " + std::to_string(value));
}

void DbFlushBuffers() { Log().push_back("DbFlushBuffers"); }

int32_t NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t) {
  Log().push_back("NS_NetworkMsg " + std::to_string(message) + " " + std::to_string(wParam));
  return 0;
}
