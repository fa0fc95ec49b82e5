// The toolbox layer's Open dialog for a file of any type, as the Send Message, Send Mail and
// DDE options choose their file.
#include "file_paths.h"
#include "help_ids.h"
#include "step_field_dialog.h"
#include "tb_system.h"

namespace {

constexpr uint16_t kFileDialogHelp = 0xF200;

}  // namespace

Boolean ChooseAnyFile(DialogPtr dialog, FileSpec* spec) {
  StdFileReply reply{};
  const unsigned char noPrompt[1] = {0};
  PushHelpContext(kFileDialogHelp);
  ML_StdFile(kStdFileOpen, noPrompt, nullptr, nullptr, nullptr, &reply);
  PopHelpContext();
  SetCurrentDialog(dialog);
  if (!reply.good) return false;
  FileSpec chosen{};
  PathToFileSpec(reply.path, chosen);
  if (chosen.kind == 0) return false;
  *spec = chosen;
  return true;
}
