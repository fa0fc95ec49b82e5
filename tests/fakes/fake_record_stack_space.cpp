// The shell's stack measure for the record layer's and the evaluator's tests, which do not
// link the shell: plenty of stack unless a test sets less.
#include "fakes.h"
#include "record_layer_services.h"

namespace {
uint16_t stackLeft = 0x7FFF;
}

void fakes::SetStackSpace(uint16_t bytes) { stackLeft = bytes; }
uint16_t StackSpace() { return stackLeft; }
