// The label measurements and contents dialogs, for native tests: measurements answer OK with
// custom labels, three across, 198 points wide and 72 high; contents answer OK leaving no
// text. Both are logged.
#include <string>

#include "fakes.h"
#include "label_contents.h"
#include "label_setup_dialog.h"

Boolean LabelSetupDialog(LabelLayoutSpec* spec, int16_t* across, int16_t* width) {
  fakes::Log().push_back("LabelSetupDialog");
  *spec = LabelLayoutSpec{};
  spec->length = 13;
  spec->pitch = 72;
  spec->width = 198;
  spec->printableHeight = spec->top = spec->left = -1;
  *across = 3;
  *width = 198;
  return 1;
}
int16_t LabelLineCount(const LabelLayoutSpec& spec) { return LabelLinesOnLabel(spec, 11); }

Boolean LabelContentsDialog(FileRecord*, int16_t lines) {
  fakes::Log().push_back("LabelContentsDialog " + std::to_string(lines));
  return 1;
}
