// Show Message and Pause/Resume Script.
#include "message_steps.h"

#include <cstring>
#include <vector>

#include "eng_intl.h"
#include "intl_formats.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "tb_memory.h"
#include "ticks.h"

namespace {

// Carries out the Show Message and Pause/Resume steps on the script state shared through
// ScriptEngine. Both load the current step's data, copy it to a vector and dispose of the handle
// before using the bytes. ShowMessageStep keeps the pressed button in messageChoice.
// PauseResumeStep pauses a running script, with TimedPause setting a deadline if one is stored, or
// resumes a paused one.
ScriptState& S = ScriptEngine;


// Pause data: kind, the duration field's key and the time record, stored big-endian.
constexpr Size kPauseKindOffset = 0, kPauseFieldOffset = 2, kPauseTimeOffset = 18,
               kPauseDataSize = 27;
constexpr uint8_t kPauseKeyMax = 15;
constexpr uint8_t kPauseFromField = 1, kPauseFixed = 2;
constexpr int16_t kTimeKind = 4;
constexpr uint32_t kTicksPerSecond = 60;

Boolean LoadCurrentStepData(FileRecord* file, Handle* data) {
  *data = nullptr;
  if (file == nullptr) return 0;
  return LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), data);
}

uint16_t StoredWord(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }

// The resume deadline from the stored pause; 0, or the field's error.
ErrorNumber TimedPause(FileRecord* file, const uint8_t* bytes, Size size) {
  // Data too short for a time record is no error: the script stays paused without a deadline.
  if (size < kPauseDataSize) return kNoError;
  int32_t seconds = 0;
  if (bytes[kPauseKindOffset] == kPauseFromField) {
    unsigned char key[1 + kPauseKeyMax];
    const uint8_t length = bytes[kPauseFieldOffset] > kPauseKeyMax ? kPauseKeyMax : bytes[kPauseFieldOffset];
    key[0] = length;
    std::memcpy(key + 1, bytes + kPauseFieldOffset + 1, length);
    Str255 text{};
    const ErrorNumber error = GetStepFieldText(key, file, text, nullptr);
    if (error != kNoError) return error;
    // A value that is no time leaves the pause to the user.
    if (!Intl_StrToInt(kTimeKind, text, FileFormatBlockOf(file), &seconds)) return kNoError;
  } else if (bytes[kPauseKindOffset] == kPauseFixed) {
    // Three big-endian words are followed by two single bytes, which fills bytes 18 to 25 of the
    // data.
    const uint8_t* t = bytes + kPauseTimeOffset;
    IntlTimeRec time{int16_t(StoredWord(t)), int16_t(StoredWord(t + 2)),
                     int16_t(StoredWord(t + 4)), t[6], t[7]};
    seconds = Intl_TRecToSeconds(&time);
  } else {
    return kNoError;
  }
  // A negative time would turn into a huge unsigned one below; as 0 it makes the deadline now.
  if (seconds < 0) seconds = 0;
  // A pause of 90 seconds ends 5400 ticks from now.
  SetScriptResumeDeadline(ToolkitTicks() + uint32_t(seconds) * kTicksPerSecond);
  return kNoError;
}

}  // namespace

ErrorNumber ShowMessageStep(FileRecord* file) {
  Handle data = nullptr;
  if (!LoadCurrentStepData(file, &data)) return kStepDataMissing;
  const Size size = GetHandleSize(data);
  const uint8_t* stored = reinterpret_cast<const uint8_t*>(*data);
  std::vector<uint8_t> bytes(stored, stored + size);
  DisposeHandle(data);
  const int16_t choice = RunMessageDialog(bytes.data(), size);
  // 0 means the dialog could not be opened, and the earlier choice is kept.
  if (choice != 0) S.messageChoice = choice;
  return kNoError;
}

ErrorNumber PauseResumeStep(FileRecord* file) {
  if (S.running) {
    // Pausing comes first, so the script is paused even when the data is missing or the duration
    // field gives an error.
    PauseScript();
    Handle data = nullptr;
    if (!LoadCurrentStepData(file, &data)) return kNoError;
    const Size size = GetHandleSize(data);
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(*data);
    std::vector<uint8_t> bytes(stored, stored + size);
    DisposeHandle(data);
    return TimedPause(file, bytes.data(), size);
  }
  // A script that is neither running nor paused is left as it is.
  if (S.paused) ResumeScript();
  return kNoError;
}
