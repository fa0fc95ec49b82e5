// The Pause/Resume block outside its dialog: the swap of its three numbers, and the
// duration as a step line shows it (the field's name, or the fixed time in the file's format).
#include <cstring>

#include "eng_intl.h"
#include "intl_formats.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr Size kKindAt = 0, kFieldAt = 2, kHoursAt = 18, kClockAt = 24;
constexpr uint8_t kFromField = 1, kFixed = 2;

int16_t WordAt(const uint8_t* at) {
  int16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

void SwapWord(uint8_t* at) {
  const uint8_t b = at[0];
  at[0] = at[1];
  at[1] = b;
}

}  // namespace

void SwapPauseOptions(Handle block) {
  if (block == nullptr || GetHandleSize(block) < kClockAt) return;
  uint8_t* b = reinterpret_cast<uint8_t*>(*block);
  for (Size at = kHoursAt; at < kClockAt; at += 2) SwapWord(b + at);
}

Boolean PauseDurationText(Str255 text, Handle block, FileRecord* file) {
  text[0] = 0;
  if (block == nullptr || GetHandleSize(block) < kPauseBlockSize) return false;
  SwapPauseOptions(block);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*block);
  Boolean fromField = false;
  if (b[kKindAt] == kFromField) {
    unsigned char key[16];
    CopyKey(key, b + kFieldAt, kFirstAreaMax);
    FieldDisplayNameWithRepetition(file, key, text);
    fromField = true;
  } else if (b[kKindAt] == kFixed) {
    IntlTimeRec time{WordAt(b + kHoursAt), WordAt(b + kHoursAt + 2), WordAt(b + kHoursAt + 4),
                     b[kClockAt], b[kClockAt + 1]};
    Intl_TRecToTimeStr(&time, FileFormatBlockOf(file), text);
  }
  SwapPauseOptions(block);
  return fromField;
}
