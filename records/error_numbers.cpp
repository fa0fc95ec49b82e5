/*
 * Translates engine and script codes into the program's error numbers, keeps the script's last
 * error and tells which errors get past capture or are suppressed. SetScriptLastError maps its
 * code before storing it, while IsUncapturableError takes the number before that mapping, which is
 * why it lists 2000 and 2001 themselves. Some of its answers also depend on the options of the
 * script engine's current step.
 */
#include "error_numbers.h"

#include <algorithm>
#include <initializer_list>

#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_system.h"

ErrorNumber ScriptLastError = 0;
uint8_t ErrorCaptureOn = 0;

namespace {

bool In(int32_t code, std::initializer_list<int32_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

constexpr int16_t kSortStep = 36;  // the step whose option bit 0x20 shows error 200
constexpr uint32_t kShowErrorsBit = 0x20;

bool StepLacksShowBit() { return (ScriptEngine.currentStep.options & kShowErrorsBit) == 0; }

}  // namespace

ErrorNumber MapEngineError(int32_t code) {
  if (code == 0) return 0;
  if (In(code, {-1073, -1072, -1070, -1069, -54, -49})) return 803;
  if (In(code, {-42, -41, -121})) return 814;
  if (code == 5) return 801;
  if (In(code, {-1074, -1068, -1071, 3})) return 812;
  if (code == 2) return 805;
  if ((code >= -46 && code <= -44) || In(code, {-61, -5000, -5010})) return 4003;
  if (code == -1) return 807;
  if (In(code, {1, -34})) return 800;
  if (In(code, {-35, -37, -120, -43})) return 100;
  if (code == 4) return 1;
  // Codes that no test above matched end here, so an unknown engine code is never taken for
  // success.
  return 802;
}

void MapScriptCode(int16_t* code) {
  struct Row {
    int16_t from, to;
  };
  static const Row kRows[] = {
      {2000, 816}, {2001, 806}, {2002, 301}, {2003, 2},   {2004, 2},   {2005, 101},
      {2006, 2},   {2007, 409}, {2008, 5},   {2009, 600}, {2010, 600}, {2011, 2},
      {2012, 600}, {2013, 600}, {2014, 806}, {2015, 806},
  };
  for (const Row& row : kRows) {
    if (row.from == *code) {
      *code = row.to;
      return;
    }
  }
}

void SetScriptLastError(int16_t code) {
  if (!ScriptEngine.running) return;
  MapScriptCode(&code);
  // Tested after the mapping. With capture on, 301 followed by a cancel stays 301, whereas another
  // code, 0 included, replaces it.
  if (ErrorCaptureOn && code == kCancelled && ScriptLastError != 0) return;
  ScriptLastError = code;
}

Boolean IsUncapturableError(int16_t code) {
  if (code >= 3000) return true;
  if (In(code, {2, 2000, 2001, 2003, 2004, 2006, 2011, 2014, 2015, 811, 812, 814, 816, 817, 903, 305}))
    return true;
  if ((code >= 800 && code <= 802) || (code >= 804 && code <= 808)) return true;
  // 200 gets past capture only in a running step 36 with the bit clear; the four codes below need
  // just the clear bit.
  if (code == 200)
    return ScriptEngine.running && ScriptEngine.currentStep.code == kSortStep && StepLacksShowBit();
  if (In(code, {204, 205, 409, 410})) return StepLacksShowBit();
  return false;
}

Boolean IsWarningSuppressed(int16_t code) {
  if (code < 3200 || code > 3250) return false;
  KeyMap keys = {};
  GetKeys(keys);
  return keys[1] != 0;
}
