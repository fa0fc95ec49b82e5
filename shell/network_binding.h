// The bound network transport. (Only what is used so far is declared here.)
#pragma once

#include <cstdint>

// The transport's message entry: one of its notifications (WM_USER + 25 to + 50).
int32_t NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t lParam);
