// What the step dispatcher calls of the shell and the toolkit, recorded: menu commands
// (enabled unless a test disabled them), the frame's commands, Select All and alerts.
#include <set>
#include <string>
#include <utility>

#include "command_dispatch.h"
#include "dialogs.h"
#include "fakes.h"
#include "menu_state.h"
#include "pending_services.h"
#include "script_setups.h"
#include "step_command_fakes.h"

namespace {

std::set<std::pair<int16_t, int16_t>> gDisabled;
bool gReplaceAll = false;

void Record(const std::string& line) { fakes::Log().push_back(line); }

}  // namespace

void stepfakes::DisableCommand(int16_t menuId, int16_t item) { gDisabled.insert({menuId, item}); }
void stepfakes::ReplaceInSettingsDialog(bool replace) { gReplaceAll = replace; }
void stepfakes::Reset() {
  gDisabled.clear();
  gReplaceAll = false;
}

Boolean IsCommandEnabled(FileRecord*, int16_t menuId, int16_t item) {
  Record("IsCommandEnabled " + std::to_string(menuId) + " " + std::to_string(item));
  return gDisabled.count({menuId, item}) == 0;
}
void DoMenuCommand(FileRecord*, int16_t menuId, int16_t item) {
  Record("DoMenuCommand " + std::to_string(menuId) + " " + std::to_string(item));
}
Boolean HandleCommandId(uint16_t commandId) {
  Record("HandleCommandId " + std::to_string(commandId));
  return 1;
}
void SelectAllContents(FileRecord*, Boolean) { Record("SelectAllContents"); }
// The next queued item, Continue (1) when none is queued.
int16_t RunAlert(int16_t alertId, int16_t) {
  Record("RunAlert " + std::to_string(alertId) + " " + fakes::ParamText0());
  if (fakes::ModalItems().empty()) return 1;
  const int16_t item = fakes::ModalItems().front();
  fakes::ModalItems().pop_front();
  return item;
}
// DLG 513: the enabled pairs recorded; item 1 (OK, the default) or the queued item.
Boolean RunScriptSettingsDialog(const Boolean ask[kScriptSetupCount],
                                Boolean replace[kScriptSetupCount]) {
  std::string pairs;
  for (int s = 0; s < kScriptSetupCount; ++s) pairs += ask[s] ? '1' : '0';
  Record("RunScriptSettingsDialog " + pairs);
  int16_t item = 1;
  if (!fakes::ModalItems().empty()) {
    item = fakes::ModalItems().front();
    fakes::ModalItems().pop_front();
  }
  for (int s = 0; s < kScriptSetupCount; ++s) replace[s] = ask[s] && gReplaceAll;
  return item == 1;
}
