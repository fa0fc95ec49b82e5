// The toolkit's clock: the toolbox layer's ticks (1/60 s), or a test's own.
#pragma once

#include <cstdint>

uint32_t ToolkitTicks();
// Tests drive time themselves; nil goes back to the toolbox layer's ticks.
void SetToolkitTickSource(uint32_t (*source)());
