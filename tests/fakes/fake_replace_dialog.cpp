// ReplaceDialog for the native tests: the dialog itself is driven under Wine.
#include <cstring>

#include "replace_dialog_fakes.h"
#include "replace_options.h"
#include "tb_memory.h"

namespace {
// Stands in for the dialog with a block of bytes the test sets beforehand. With no block set, the
// call returns 0 and leaves options alone, but it is still logged.
std::vector<unsigned char> gAnswer;
std::vector<std::string> gCalls;
}  // namespace

void replacefakes::AnswerWith(const std::vector<unsigned char>& block) { gAnswer = block; }
void replacefakes::Reset() {
  gAnswer.clear();
  gCalls.clear();
}
std::vector<std::string>& replacefakes::Calls() { return gCalls; }

Boolean ReplaceDialog(FileRecord*, Handle* options, const unsigned char*,
                      const unsigned char* contents, Boolean scriptMode) {
  gCalls.push_back(std::string(reinterpret_cast<const char*>(contents + 1), contents[0]) + "|" +
                   std::to_string(int(scriptMode)));
  if (gAnswer.empty()) return 0;
  // The handle is made or resized to the block's exact length before the copy, so an old size
  // never matters.
  if (*options == nullptr) *options = NewHandle(Size(gAnswer.size()));
  else SetHandleSize(*options, Size(gAnswer.size()));
  std::memcpy(**options, gAnswer.data(), gAnswer.size());
  return 1;
}
