// The choice of the field an object shows, recorded in fakes::Log() for the tests that do not
// drive its dialog (layout_interaction's): a field double-clicked, or duplicated alone, asks.
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"

void SpecifyFieldForObject(FileRecord*, int16_t index) {
  fakes::Log().push_back("SpecifyFieldForObject " + std::to_string(index));
}
