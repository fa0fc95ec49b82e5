// The lines the About box asks the program for.
#pragma once

#include <cstdint>

constexpr int32_t kAboutBoxLineSize = 256;

// Line 2 says the network is not installed and line 3 that movies cannot be played when
// those components are missing; every other line, and a present component, is empty.
// buffer takes kAboutBoxLineSize bytes, NUL-terminated.
void AboutBoxLine(int16_t line, char* buffer);
