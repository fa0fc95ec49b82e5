// The ^-parameters of the file error alerts: which file, and the system's code.
#include "dialogs.h"
#include "error_alerts.h"
#include "file_paths.h"

void SetFileErrorParams(int16_t code, const FileSpec* spec) {
  if (code == 0) return;
  static const unsigned char kEmpty[1] = {0};
  Str255 title, number;
  GetFileSpecTitle(spec, title);
  ErrorNumberText(code, number);
  ParamText(title, number, kEmpty, kEmpty);
}
