// The New File dialog: a name for a new database file, never one of a file that is open.
#include <cstring>

#include "error_numbers.h"
#include "help_ids.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "script_engine.h"
#include "tb_file_dialog.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_winui.h"

namespace {

constexpr int16_t kNewFileTemplate = 3999;
constexpr int16_t kPromptList = 17;
constexpr int16_t kCreateNewFilePrompt = 1;
constexpr int16_t kRuntimeFilters = 4;
constexpr uint8_t kNewFileStep = 82;

// The New File dialog's hook hands its messages on and does nothing else.
uintptr_t NewFileHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  TrackFileDialogMessage(message, wParam, dialog);
  return 0;
}

}  // namespace

Boolean NewFileDialog(FileSpec* spec) {
  Str255 prompt;
  GetIndString(prompt, kPromptList, kCreateNewFilePrompt);
  char filters[512];
  const bool haveList = LoadFilterText(kRuntimeFilters, filters, sizeof filters);
  StdFileOptions options{NewFileHook, kNewFileTemplate, 1, nullptr};
  options.nameFilter = IsOpenInCurrentFolder;
  PlaceFileDialog(&options);
  StdFileReply reply{};
  PushHelpContext(uint16_t(kNewFileTemplate));
  ML_StdFileCustom(kStdFileSave, prompt, nullptr, haveList ? filters : nullptr, nullptr, &options,
                   &reply);
  PopHelpContext();
  FileSpec chosen{};
  if (reply.good) PathToFileSpec(reply.path, chosen);
  if (!reply.good || chosen.kind != kLocalFileSpec) {
    if (ScriptEngine.running && ScriptEngine.currentStep.code == kNewFileStep)
      ScriptLastError = kCancelled;
    return false;
  }
  *spec = chosen;
  return true;
}
