#include "script_step.h"

#include <cstring>

#include "stored_byte_order.h"
#include "tb_memory.h"

unsigned char* StepParams(ScriptStep* step) {
  return (step->options & (kStepTargetField | kStepJumpKey)) ? step->secondArea
                                                              : step->firstArea;
}

const unsigned char* StepParams(const ScriptStep* step) {
  return StepParams(const_cast<ScriptStep*>(step));
}

void StepRecordSize(ScriptStep* step) {
  if (step->options & kLongFormBits) {
    step->length = uint8_t(kSecondAreaOffset - 1 + 1 + step->secondArea[0]);
  } else if (step->options & kShortFormBits) {
    step->length = uint8_t(kFirstAreaOffset - 1 + 1 + step->firstArea[0]);
  } else {
    step->length = kBareStepLength;
  }
}

Boolean ClampStepRecord(ScriptStep* step) {
  bool whole = true;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(step);
  if (step->length > kMaxStepLength) {
    step->length = kMaxStepLength;
    whole = false;
  }
  // Everything past what the length byte counts reads as zero.
  std::memset(bytes + 1 + step->length, 0, size_t(kStoredStepSize - 1 - step->length));
  // An area keeps at most what it holds and what was stored of it.
  auto clampArea = [&](uint8_t* area, int offset, uint8_t most) {
    int stored = 1 + step->length - offset - 1;  // text bytes stored after the area's length
    uint8_t limit = stored < 0 ? 0 : uint8_t(stored < most ? stored : most);
    if (area[0] > limit) {
      area[0] = limit;
      whole = false;
    }
  };
  clampArea(step->firstArea, kFirstAreaOffset, kFirstAreaMax);
  clampArea(step->secondArea, kSecondAreaOffset, kSecondAreaMax);
  return whole;
}

void SwapAppleScriptOptions(Handle block) {
  constexpr Size kHead = 14;  // text length at 4, the two 32-bit values at 6 and 10
  if (block == nullptr || GetHandleSize(block) < kHead) return;
  SignedByte state = HGetState(block);
  HLock(block);
  unsigned char* p = reinterpret_cast<unsigned char*>(*block);
  SwapWordInPlace(p + 4);
  SwapLongInPlace(p + 6);
  SwapLongInPlace(p + 10);
  HSetState(block, state);
}
