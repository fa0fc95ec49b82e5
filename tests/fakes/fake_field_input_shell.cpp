// The shell's help contexts and its scrolling of a rectangle into view, for browse tests that
// link no shell fakes (an object of its own, so it is taken only when nothing else has them).
#include <string>

#include "field_input_fakes.h"
#include "pending_services.h"
#include "window_scroll_bars.h"

void ScrollRectIntoView(const Rect*, Boolean) {}
void RaiseScrollLock(const FileRecord*) { fakes::FieldInputLog().push_back("RaiseScrollLock"); }
void LowerScrollLock(const FileRecord*) { fakes::FieldInputLog().push_back("LowerScrollLock"); }
void PushHelpContext(uint16_t context) {
  fakes::FieldInputLog().push_back("PushHelpContext " + std::to_string(context));
}
void PopHelpContext() {}
