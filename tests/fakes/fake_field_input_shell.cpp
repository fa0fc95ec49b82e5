// The shell's help contexts and the editor's scroll into view, for browse tests that link
// no shell fakes (an object of its own, so it is taken only when nothing else has them).
#include <string>

#include "field_input_fakes.h"
#include "pending_services.h"

void ScrollActiveEditIntoView(Boolean) {}
void PushHelpContext(uint16_t context) {
  fakes::FieldInputLog().push_back("PushHelpContext " + std::to_string(context));
}
void PopHelpContext() {}
