// The documents the program is started with or handed: each opened (or printed), or,
// without any, the start-up choice.
#include "app_globals.h"
#include "document_showing.h"
#include "open_document.h"
#include "open_file_dialog.h"
#include "pending_services.h"
#include "preferences.h"
#include "tb_app_files.h"

namespace {
constexpr uint16_t kStartupOpenOptions = 0x57;  // database files, New allowed

void OpenStartupDocument() {
  if (!(PreferenceFlags & kHideTemplateDialogBit) && RunStartupAction(1)) return;
  FileSpec spec{};
  OSType type = 0;
  Boolean isNew = 0;
  if (!OpenFileDialog(kStartupOpenOptions, &type, &spec, &isNew)) return;
  if (isNew) {  // a name that does not exist: a new file of that name
    CreateNewFile(&spec, 1, 0);
    return;
  }
  ErrorNumber error = 0;
  OpenChosenFile(&spec, kOpenNormal, nullptr, &error);
}
}  // namespace

void OpenCommandLineDocuments(Boolean atStartup) {
  int16_t message = kAppFilesOpen, count = 0;
  ML_CountAppFiles(CommandLine, &message, &count);
  const Boolean print = message == kAppFilesPrint;
  if (count > 0) {
    for (int16_t i = 1; i <= count; ++i) {
      AppFile entry;
      ML_GetAppFiles(i, &entry);
      if (entry.path[0]) OpenCommandLineDocument(entry.path, print);
      ClrAppFiles(i);
    }
  } else if (!FrameIsIconic()) {
    OpenStartupDocument();
  }
  // Printing from the shell ends the program once the print commands posted above have run.
  // A close queued behind them would be taken (and dropped) by the Print dialog's loop, so
  // the last print command posts it; with nothing to print it is posted now.
  if (atStartup && print) {
    if (PrintOpensPending > 0)
      QuitAfterPrintOpens = 1;
    else
      PostFrameClose();
  }
}
