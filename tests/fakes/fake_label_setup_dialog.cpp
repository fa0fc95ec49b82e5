// The label measurements dialog, for native tests: it answers OK with custom labels, three
// across, 198 points wide and 72 high, and is logged.
#include "fakes.h"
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
