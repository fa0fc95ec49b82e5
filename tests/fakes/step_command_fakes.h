// The shell's menu commands as the step dispatcher sees them, recorded in fakes::Log().
#pragma once

#include <cstdint>

namespace stepfakes {

// IsCommandEnabled answers false for this item from now on.
void DisableCommand(int16_t menuId, int16_t item);
// DLG 513 answers Replace for every pair it asks about (else Keep).
void ReplaceInSettingsDialog(bool replace);
// Every command enabled again, Keep in DLG 513.
void Reset();

}  // namespace stepfakes
