// Dial Phone: the number, the dialing preferences, the modem and the hang-up countdown.
#include "dial_phone_step.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogs.h"
#include "preferences.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "sys_outside_programs.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "ticks.h"

namespace {

ScriptState& S = ScriptEngine;

constexpr Size kKeyOffset = 0, kNumberOffset = 16, kFromFieldOffset = 272,
               kUsePreferencesOffset = 273, kDialDataSize = 274;
constexpr uint8_t kFieldKeyMax = 15;
constexpr size_t kNumberMax = 255;
// When this bit is set in the step's options, the step dials without showing the dialog.
constexpr uint32_t kNoDialogBit = 1u << 5;
constexpr int16_t kHangUpDialog = 1591;
constexpr uint32_t kTicksPerSecond = 60, kCountdownSeconds = 60, kRedrawEvery = 5;
constexpr int16_t kMacToWindows = 0;

// Only a to z are changed. It is needed when fronts are compared, because a Q or Z left by the
// normalising may be in either case.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string FromStr(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The countdown dialog; it closes when the minute is over or Hang Up Now is hit.
void HangUpCountdown() {
  const unsigned char empty[1] = {0};
  auto seconds = [](uint32_t left) {
    Str255 text;
    const std::string digits = std::to_string(left);
    text[0] = uint8_t(digits.size());
    std::memcpy(text + 1, digits.data(), digits.size());
    ParamTextRedraw(text, nullptr, nullptr, nullptr);
  };
  Str255 start;
  start[0] = 2;
  start[1] = '6';
  start[2] = '0';
  ParamText(start, empty, empty, empty);
  DialogPtr dialog = GetNewDialog(kHangUpDialog, 0);
  // Without the dialog there is no wait, and DialNumber goes straight on to the hang-up command.
  if (dialog == nullptr) return;
  ShowDialog(dialog);
  const uint32_t begin = ToolkitTicks();
  uint32_t shown = kCountdownSeconds;
  for (;;) {
    int16_t item = 0;
    if (ModalDialogStep(dialog, nullptr, &item) && item == 1) break;
    // Whole seconds since the start: after 300 ticks passed is 5 and left is 55, which is drawn.
    // At 360 ticks left is 54, no multiple of 5, and the text stays. Comparing with shown keeps
    // the same value from being drawn again on each turn of the loop within that second.
    const uint32_t passed = (ToolkitTicks() - begin) / kTicksPerSecond;
    if (passed >= kCountdownSeconds) break;
    const uint32_t left = kCountdownSeconds - passed;
    if (left != shown && left % kRedrawEvery == 0) {
      shown = left;
      seconds(left);
    }
  }
  DisposeDialog(&dialog);
}

// The port stays open through the countdown, because the hang-up command goes out on the same
// connection. Each command ends with a carriage return, which makes the modem carry it out.
void DialNumber(const std::string& number) {
  ModemSettings modem{};
  LoadModemSettings(&modem);
  // A negative speed is passed on as 0, as the conversion to unsigned would turn it into a huge
  // one.
  const uintptr_t port = SysOpenSerialPort(modem.port, uint32_t(modem.speed > 0 ? modem.speed : 0));
  if (port == 0) return;
  std::string dial = std::string(modem.setup) + modem.prefix + number + "\r";
  if (dial.size() > kNumberMax) dial.resize(kNumberMax);
  SysWriteSerialPort(port, dial.data(), uint32_t(dial.size()));
  HangUpCountdown();
  const std::string hangUp = std::string(modem.hangup) + "\r";
  SysWriteSerialPort(port, hangUp.data(), uint32_t(hangUp.size()));
  SysCloseSerialPort(port);
}

}  // namespace

// For example, 1-800-FLOWERS becomes 18003569377. Characters without a rule here, such as a comma,
// a star or a plus sign, pass through unchanged. The result is cut at 255 characters.
std::string NormalizePhoneNumber(const std::string& text) {
  static const char kKeypad[] = "22233344455566677778889999";  // A..Z; Q and Z stay
  std::string number;
  for (char c : text) {
    // Taken unsigned, so that characters above 127 are not negative and mistaken for control
    // characters below 32.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '-' || c == '(' || c == ')' || c == ' ') continue;
    // A line end or other control character would start another modem command.
    if (u < 32 || u == 127) continue;
    const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (upper >= 'A' && upper <= 'Z' && upper != 'Q' && upper != 'Z')
      number += kKeypad[upper - 'A'];
    else
      number += c;
  }
  if (number.size() > kNumberMax) number.resize(kNumberMax);
  return number;
}

// Both texts of each pair are normalised like the number itself, so a remove text written as (415)
// matches a number that begins with 415. With 415 to remove and nothing to insert, 4155551234
// becomes 5551234.
std::string ApplyDialingPreferences(const std::string& number, const DialingLocation& location) {
  struct Pair {
    std::string remove, insert;
    // The pair's place in the location, kept because sorting loses it and equal lengths are
    // decided by it.
    int index;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < kDialingFields; ++i)
    pairs.push_back({NormalizePhoneNumber(FromStr(location.remove[i])),
                     NormalizePhoneNumber(FromStr(location.insert[i])), i});
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    if (a.remove.size() != b.remove.size()) return a.remove.size() > b.remove.size();
    return a.index > b.index;
  });
  std::string result = number;
  for (const Pair& p : pairs) {
    if (p.remove.size() > number.size()) continue;
    // An empty remove text matches every number, provided there is something to insert, and acts
    // as a general prefix. Its length of 0 sorts it behind all real fronts, so it is used only
    // when none of them fits. A wholly empty pair is passed over.
    const bool matches = p.remove.empty() ? !p.insert.empty()
                                          : Upper(number.substr(0, p.remove.size())) == Upper(p.remove);
    if (!matches) continue;
    result = p.insert + number.substr(p.remove.size());
    // One pair at most is applied; the others are not tried on the rewritten number.
    break;
  }
  // The append text is added even when no pair matched.
  result += NormalizePhoneNumber(FromStr(location.append));
  if (result.size() > kNumberMax) result.resize(kNumberMax);
  return result;
}

ErrorNumber DialPhoneStep(FileRecord* file) {
  Handle data = nullptr;
  if (file == nullptr || !LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), &data))
    return kStepDataMissing;
  // The block as the dialog leaves it: 274 bytes, short ones filled with zeros.
  if (GetHandleSize(data) < kDialDataSize) {
    const Size old = GetHandleSize(data);
    SetHandleSize(data, kDialDataSize);
    if (GetHandleSize(data) == kDialDataSize) std::memset(*data + old, 0, size_t(kDialDataSize - old));
  }
  // The size is measured again because that is how a failed enlargement shows. Past this point all
  // fixed offsets up to 273 can be read.
  if (GetHandleSize(data) < kDialDataSize) {
    DisposeHandle(data);
    return kOutOfMemory;
  }
  ErrorNumber result = kNoError;
  // On False, result is what the dialog left there: still kNoError when the user cancelled with no
  // script running.
  if (!(S.currentStep.options & kNoDialogBit) && !SpecifyDialPhone(&result, data, file)) {
    DisposeHandle(data);
    return result;
  }
  // A private copy of the block lets the handle be disposed of here, before the field is read and
  // the long dialling starts.
  const std::string block(reinterpret_cast<const char*>(*data), size_t(kDialDataSize));
  DisposeHandle(data);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
  std::string text;
  if (bytes[kFromFieldOffset]) {
    unsigned char key[1 + kFieldKeyMax];
    // The key's area holds a length byte and 15 characters, so a larger stored length is cut to 15
    // to keep the copy inside key.
    key[0] = bytes[kKeyOffset] > kFieldKeyMax ? kFieldKeyMax : bytes[kKeyOffset];
    std::memcpy(key + 1, bytes + kKeyOffset + 1, key[0]);
    Handle value = NewHandle(0);
    if (value != nullptr) {
      // Its error is the step's, the dialling goes on with what was read.
      result = GetStepFieldText(key, file, nullptr, value);
      if (result == kNoError)
        text.assign(reinterpret_cast<const char*>(*value), size_t(GetHandleSize(value)));
      DisposeHandle(value);
    }
  } else {
    text.assign(reinterpret_cast<const char*>(bytes + kNumberOffset + 1), bytes[kNumberOffset]);
  }
  // This must come before the preferences, whose remove texts are compared in the same normalised
  // form.
  std::string number = NormalizePhoneNumber(text);
  if (bytes[kUsePreferencesOffset]) {
    DialingLocation location{};
    LoadDialingLocation(&location);
    number = ApplyDialingPreferences(number, location);
  }
  // The characters are converted in place, before DialNumber adds the modem's own strings, which
  // are therefore not converted. An empty number has no first character to point at.
  if (!number.empty()) MapText(&number[0], int32_t(number.size()), kMacToWindows);
  DialNumber(number);
  return result;
}
