// The front-end's two property lists: 32-bit values under 32-bit keys, attached to a
// window (or, in list 2, to the current-thread pseudo handle, so one value per process).
// Left to us how they are stored: a chain of window nodes, each with its properties.
#pragma once

#include <cstdint>

enum class PropertyList { Windows = 0, Process = 1 };

// 1, or 0 (and nothing changed) when memory is short.
int SetListProperty(PropertyList list, uintptr_t window, uint32_t key, uint32_t value);
// The value, 0 when absent (indistinguishable from a stored 0).
uint32_t GetListProperty(PropertyList list, uintptr_t window, uint32_t key);
// The removed value, 0 when absent; the window's node goes with its last property.
uint32_t RemoveListProperty(PropertyList list, uintptr_t window, uint32_t key);
// Windows with properties in the list (for tests).
int ListWindowCount(PropertyList list);
