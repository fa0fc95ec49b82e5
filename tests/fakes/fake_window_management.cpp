// Recording fakes of the document windows' modes, painting and closing, for the command
// dispatcher's tests. A file of its own, so that a test linking the real routines ahead of
// the fakes gets those.
#include <string>

#include "command_fakes.h"
#include "document_windows.h"
#include "shell_fakes.h"

namespace {
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
std::string FileText(const void* file) { return file ? "file" : "none"; }
}  // namespace

void CloseWindowCommand(FileRecord* file) { Record("CloseWindowCommand " + FileText(file)); }
void CloseAllWindowsAndQuit() { Record("CloseAllWindowsAndQuit"); }
Boolean SetWindowMode(FileRecord* file, uint8_t mode) {
  Record("SetWindowMode " + FileText(file) + " " + std::to_string(int(mode)));
  return shellfakes::Answer("SetWindowMode");
}
void UpdateDocumentWindow(WindowRecord* window, Boolean force) {
  Record("UpdateDocumentWindow " + FileText(window) + " " + std::to_string(int(force)));
}
