// Recording fakes of what Layout mode's clicks hand on (layout_click_partners.h) but the text
// and creation tools (fake_layout_text_tools.cpp) and the context menus
// (fake_layout_context_click.cpp): every call is appended to fakes::Log();
// none of them takes the click.
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"
#include "layout_fakes.h"

namespace {
void Record(const std::string& call) { fakes::Log().push_back(call); }
std::string N(int v) { return std::to_string(v); }
}  // namespace

Boolean EndOleInPlaceOnClick(FileRecord*) { return 0; }
void DefineButton(FileRecord*, int16_t index) { Record("DefineButton " + N(index)); }
Boolean DoPortalSetup(FileRecord*) {
  Record("DoPortalSetup");
  return 0;
}
void DoubleClickPictureObject(FileRecord*, int16_t index) { Record("DoubleClickPictureObject " + N(index)); }
void FormatCommandForResult(FileRecord*, uint8_t resultType) { Record("FormatCommandForResult " + N(resultType)); }
