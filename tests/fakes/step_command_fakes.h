// The shell's menu commands as the step dispatcher sees them, recorded in fakes::Log().
#pragma once

#include <cstdint>

namespace stepfakes {

// IsCommandEnabled answers false for this item from now on.
void DisableCommand(int16_t menuId, int16_t item);
// Every command enabled again.
void Reset();

}  // namespace stepfakes
