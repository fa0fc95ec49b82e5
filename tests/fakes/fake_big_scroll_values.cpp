// The shell's 32-bit scroll values, kept in a table by control (the controls show none).
#include <map>

#include "big_ctl.h"

namespace {
struct BigValues {
  int32_t value = 0, maximum = 0;
};
std::map<void*, BigValues>& Table() {
  static std::map<void*, BigValues> table;
  return table;
}
}  // namespace

// Attaching a control again sets both its values back to 0.
Boolean AttachBigCtl(void* control) {
  Table()[control] = BigValues{};
  return 1;
}
void DetachBigCtl(void* control) { Table().erase(control); }
// Only the upper end is limited, against the maximum of the moment, so the maximum has to be set
// first: right after attaching, 5 is stored as 0. A control that is not attached is ignored.
void SetBigCtlValue(void* control, int32_t value) {
  auto it = Table().find(control);
  if (it != Table().end()) it->second.value = value > it->second.maximum ? it->second.maximum : value;
}
int32_t GetBigCtlValue(void* control) {
  auto it = Table().find(control);
  return it == Table().end() ? 0 : it->second.value;
}
// Lowering the maximum leaves a larger value as it is.
void SetBigCtlMax(void* control, int32_t maximum) {
  auto it = Table().find(control);
  if (it != Table().end()) it->second.maximum = maximum;
}
int32_t GetBigCtlMax(void* control) {
  auto it = Table().find(control);
  return it == Table().end() ? 0 : it->second.maximum;
}
// With a maximum of 10, position 15 gives 10 and -3 gives 0.
void BigCtlValueFromPos(void* control, int16_t position, int32_t* value) {
  int32_t maximum = GetBigCtlMax(control);
  *value = position >= maximum ? maximum : (position > 0 ? position : 0);
}
