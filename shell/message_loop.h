// The message loop: runs until WM_QUIT and returns its wParam.
#pragma once

#include <cstdint>

int32_t RunMessageLoop();
