/*
 * Clamps the remaining stack bytes so they fit sixteen bits without wrapping.
 */
#include "stack_space.h"

#include "tb_system.h"

uint16_t StackSpace() {
  uint32_t left = ML_StackBytesLeft();
  return left > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(left);
}
