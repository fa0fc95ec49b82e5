// A recording fake of the Part Definition dialog a double-click on a part label opens (the
// real one runs on the dialog manager, in the Windows build): the call goes to fakes::Log().
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"

void EditPartDefinition(FileRecord*, int16_t index) {
  fakes::Log().push_back("EditPartDefinition " + std::to_string(index));
}
