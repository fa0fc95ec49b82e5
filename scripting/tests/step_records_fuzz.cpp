// Arbitrary stored steps and data blocks: the step reader cuts every step to what its form
// holds, and the readers of step data never read outside a block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "script_step.h"
#include "step_table.h"
#include "stored_record_access.h"
#include "tb_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader; the rest is the stored step or the block.
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  if (data[0] & 1) {
    Handle block = nullptr;
    if (PtrToHand(body, &block, Size(length)) != 0) return 0;
    SwapAppleScriptOptions(block);
    SwapAppleScriptOptions(block);
    if (std::memcmp(*block, body, length) != 0) __builtin_trap();
    DisposeHandle(block);
    return 0;
  }
  ScriptStep step;
  std::memset(&step, 0, sizeof step);
  std::memcpy(&step, body, length < size_t(kStoredStepSize) ? length : size_t(kStoredStepSize));
  ClampStepRecord(&step);
  if (step.length > kMaxStepLength || step.firstArea[0] > kFirstAreaMax ||
      step.secondArea[0] > kSecondAreaMax)
    __builtin_trap();
  const unsigned char* params = StepParams(&step);
  volatile uint8_t sink = 0;
  for (int i = 0; i <= params[0]; ++i) sink = sink + params[i];
  StepRecordSize(&step);
  if (step.length > kMaxStepLength) __builtin_trap();
  (void)sink;
  return 0;
}
