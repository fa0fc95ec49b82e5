// The stack space the frame's tests choose (command_fakes.h), in a file of its own so that
// a test linking the real measure ahead of the fakes gets that one.
#include "command_fakes.h"
#include "stack_space.h"

uint16_t StackSpace() {
  int32_t left = shellfakes::StackLeft;
  return left < 0 ? 0 : left > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(left);
}
