// The menu state that owners not built yet would report, set by the tests.
#pragma once

#include "menu_rules.h"

namespace shellfakes {
// ReadPendingMenuState copies this, except the members read from what is built.
extern MenuRuleState PendingMenuState;
extern int RebuiltScriptsMenus;
void ResetPendingMenuState();
}  // namespace shellfakes
