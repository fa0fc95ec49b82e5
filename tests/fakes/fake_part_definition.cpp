// A recording fake of the Part Definition dialog a double-click on a part label opens (the
// real one runs on the dialog manager, in the Windows build): the call goes to fakes::Log().
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"
#include "part_definition_dialog.h"

void EditPartDefinition(FileRecord*, int16_t index) {
  fakes::Log().push_back("EditPartDefinition " + std::to_string(index));
}

// A new part's dialog: OK gives it the type a test chose (a sub-summary by default); false
// is Cancel.
Boolean FakePartDefinitionAnswer = 1;
uint8_t FakePartDefinitionType = 3;
Boolean PartDefinitionDialog(FileRecord*, int16_t mode, LayoutPart* part, int16_t index) {
  fakes::Log().push_back("PartDefinitionDialog " + std::to_string(mode) + " " + std::to_string(index));
  if (FakePartDefinitionAnswer) part->partType = FakePartDefinitionType;
  return FakePartDefinitionAnswer;
}
