// hvthes.dll's one export.
#include <cstdint>

#include "th_commands.h"

// Under 32-bit x86 stdcall the callee pops the argument.
extern "C" __attribute__((stdcall)) int32_t wordfinder(uint8_t* block) { return RunWordFinderCommand(block); }
