// The program's errors for file-system errors during an import or export.
#include "file_errors.h"

#include "dialogs.h"
#include "error_alerts.h"

FileSpec ExchangeFileSpec = {};
Boolean ExchangeDiskFull = false;

namespace {
// ExchangeFileSpec must already hold the file concerned, since the alerts for -42, -35, -37, -43
// and -120 take their title from it.
void TitleAsParam() {
  Str255 title;
  GetFileSpecTitle(&ExchangeFileSpec, title);
  ParamText(title, nullptr, nullptr, nullptr);
}
}  // namespace

void ReportFileError(OSErr error) {
  switch (error) {
    case -39:
      return;
    case -34:
      // The flag goes up before the alert, so a run in which write after write ends in -34 shows
      // 809 once.
      if (ExchangeDiskFull) return;
      ExchangeDiskFull = true;
      ShowErrorAlert(809);
      return;
    case -44:
    case -46:
      ShowErrorAlert(810);
      return;
    case -42:
      TitleAsParam();
      ShowErrorAlert(814);
      return;
    case 10:
      ShowErrorAlert(700);
      return;
    case -108:
      ShowErrorAlert(kOutOfMemory);
      return;
    case -35:
    case -37:
    case -43:
    case -120:
      TitleAsParam();
      ShowErrorAlert(100);
      return;
    default:
      ShowErrorAlert(300);
      return;
  }
}

void ClearFileErrorReports(void) { ExchangeDiskFull = false; }
