// The choice of the field an object shows, recorded in fakes::Log() until its dialog lands:
// a field double-clicked, or a field duplicated alone, asks for it.
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"

void SpecifyFieldForObject(FileRecord*, int16_t index) {
  fakes::Log().push_back("SpecifyFieldForObject " + std::to_string(index));
}
