// The shell's stack measure for tests that do not link the shell: plenty of stack unless a
// test sets less.
#include "fakes.h"
#include "record_layer_services.h"

namespace {
int16_t stackLeft = 0x7FFF;
}

void fakes::SetStackSpace(int16_t bytes) { stackLeft = bytes; }
int16_t StackSpace() { return stackLeft; }
