/*
 * Holds the one process-wide hook that lets a test make file operations fail.
 */
#include "eng_io.h"

namespace eng {
namespace {
IoFaultHook g_hook = nullptr;
}
void SetIoFaultHook(IoFaultHook hook) { g_hook = hook; }
int IoFault(IoOp op, int64_t offset, int32_t count) {
  return g_hook ? g_hook(op, offset, count) : 0;
}
}  // namespace eng
