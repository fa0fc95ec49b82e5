// Between the native mouse queue and the native key state.
#pragma once

#include <cstdint>

namespace tb {
// GetKeys elements 0 to 3 of the scripted sample taken last (all zero before any).
void ScriptedKeys(uint8_t keys[4]);
}  // namespace tb
