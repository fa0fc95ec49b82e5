/*
 * Turns a script step's option bits and code into the string list and item numbers of its option
 * paragraphs, and reads the selector and number in its parameter area. StepOptionTexts does the
 * choosing, with RestoreText and SelectorOf supplying items that depend on the step. Nothing is
 * kept between calls, and no string is loaded here: the caller looks the pairs up.
 */
#include "report_step_texts.h"

#include "script_step.h"

namespace {

constexpr int16_t kStepTexts = 16, kScrollTargets = 30, kZoomLevels = 31, kRecordChoices = 33;
constexpr int16_t kByNumber = 5;

constexpr uint32_t kShow = 0x80, kNoStyle = 0x100, kSecondVariant = 0x400, kSelect = 0x1000,
                   kExitAfterLast = 0x2000, kSwitch = 0x20000, kSwitchOn = 0x80000,
                   kLinkIfAvailable = 0x100000, kLock = 0x1000000;

constexpr uint8_t kOpen = 33, kImport = 35, kExport = 36, kSort = 39, kEnterFind = 22,
                  kPerformFind = 28, kPrintSetup = 42, kGoToRelated = 74, kRefreshWindow = 80,
                  kEnterPreview = 41, kEnterBrowse = 55, kGoToField = 17, kToggleWindow = 31,
                  kViewAs = 30, kToggleStatusArea = 29, kToggleTextRuler = 92,
                  kOmitMultiple = 26;

int16_t RestoreText(uint8_t code) {
  switch (code) {
    case kPrintSetup: return 2;
    case kSort: return 3;
    case kImport: return 4;
    case kExport: return 5;
    case kEnterFind:
    case kPerformFind: return 6;
    case kGoToRelated: return 1;
    case kRefreshWindow: return 58;
    case kOpen: return 35;
    default: return 36;
  }
}

// The area starts with its length, so an empty one gives 0, an item that StepOptionTexts drops.
uint8_t SelectorOf(const ScriptStep* step) {
  const unsigned char* params = StepParams(step);
  return params[0] >= 1 ? params[1] : 0;
}

}  // namespace

// Eight pairs suffice: up to three before the else-if chain, one from it and four after.
int StepOptionTexts(const ScriptStep* step, int16_t texts[kMostStepOptions][2]) {
  int n = 0;
  auto add = [&](int16_t list, int16_t item) {
    if (n < kMostStepOptions && item > 0) {
      texts[n][0] = list;
      texts[n][1] = item;
      ++n;
    }
  };
  const uint32_t o = step->options;
  const uint8_t code = step->code;
  // The scroll and zoom choices are the byte after the first area's length.
  const int16_t recordByte7 = step->firstArea[1];
  if (o & kStepRestoreSetup) add(kStepTexts, RestoreText(code));
  if ((o & kStepSelector) && code != kOmitMultiple) add(kRecordChoices, SelectorOf(step));
  if (o & kStepNoDialog)
    add(kStepTexts, code == kEnterFind || code == kEnterPreview || code == kEnterBrowse ? 23 : 10);
  // The order of this chain matters: a kToggleWindow step with kShow must be caught before the
  // general kShow test, to get 32 or 33 and not 14 or 15.
  if (o & kStepSubScripts)
    add(kStepTexts, 13);
  else if (o & kSelect)
    add(kStepTexts, code == kGoToField ? 25 : 24);
  else if (code == kToggleWindow)
    add(kStepTexts, o & kShow ? (o & kSecondVariant ? 32 : 33) : (o & kSecondVariant ? 49 : 34));
  else if (code == kViewAs)
    add(kStepTexts, o & kShow ? (o & kSecondVariant ? 28 : 29) : (o & kSecondVariant ? 48 : 16));
  else if ((code == kToggleStatusArea || code == kToggleTextRuler) && !(o & kShow))
    add(kStepTexts, 16);
  else if (o & kShow)
    add(kStepTexts, o & kSecondVariant ? 14 : 15);
  else if (o & kSwitch)
    add(kStepTexts, o & kSwitchOn ? 40 : 39);
  else if (o & kStepScroll)
    add(kScrollTargets, recordByte7);
  else if (o & kStepZoom)
    add(kZoomLevels, recordByte7);
  if (o & kExitAfterLast) add(kStepTexts, 26);
  if (o & kNoStyle) add(kStepTexts, 12);
  if (o & kLinkIfAvailable) add(kStepTexts, 44);
  if (o & kLock) add(kStepTexts, 55);
  return n;
}

// When this is false, PrintScriptStep clears the selector bit, but only after StepOptionTexts has
// used it for the choice's text.
Boolean StepKeepsNumber(const ScriptStep* step) { return SelectorOf(step) == kByNumber; }

Boolean StepNamesFileItself(uint8_t code) {
  return code == 57 || code == 63 || code == 64 || code == 78;
}

int32_t StepStoredNumber(const unsigned char* params) {
  // The selector and four number bytes make 5: an area of 5, 5, 0, 0, 1, 2 gives 258.
  if (params[0] < 5) return 0;
  return int32_t(uint32_t(params[2]) << 24 | uint32_t(params[3]) << 16 |
                 uint32_t(params[4]) << 8 | params[5]);
}
