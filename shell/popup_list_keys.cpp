/*
 * Turns a key pressed in the value-list pop-up into an event, a flag for leaving without a choice
 * and a follow-up for the field's window. One prepared result is adjusted by the key's case. Keys
 * that are not listed, or that lack the modifier they need, give an empty result with handled 0.
 */
#include "popup_list_keys.h"

#include "document_keys.h"

namespace {
constexpr int16_t kVkBack = 0x08;
constexpr int16_t kVkClear = 0x0C;
constexpr int16_t kVkReturn = 0x0D;
constexpr int16_t kVkEscape = 0x1B;
constexpr int16_t kLineFeed = 0x0A;
constexpr int32_t kEscapeCode = 0x35;
}  // namespace

PopupKeyResult MapPopupListKey(int16_t virtualKey, int32_t lParam, Boolean shiftDown,
                               Boolean controlDown, uint32_t when) {
  PopupKeyResult r{1, 0, {kKeyDownEvent, 0, when, {0, 0}, 0}, PopupKeyFollowUp::kNone};
  switch (virtualKey) {
    case kVkTab:
      r.event.message = 9;
      r.followUp = PopupKeyFollowUp::kNextField;
      break;
    case kLineFeed:
      r.event.message = kEnterKey;
      break;
    case kVkReturn:
      // The extended bit tells the keypad's Enter from Return; Enter, or Control with Return, does
      // not move to the next field.
      if ((lParam & kExtendedKeyBit) || controlDown) {
        r.event.message = kEnterKey;
      } else {
        r.event.message = 13;
        r.followUp = PopupKeyFollowUp::kNextField;
      }
      break;
    case kVkEscape:
      r.event.message = kEscapeCode;
      break;
    case kVkBack:
    case kVkClear:
    case kVkDelete:
      r.event.message = kDeleteKey;
      r.dismiss = 1;
      break;
    case kVkPrior:
    case kVkNext:
      // Without Shift the paging keys stay with the list; the arrows below need Control in the
      // same way.
      if (!shiftDown) return PopupKeyResult{};
      r.event.message = virtualKey == kVkPrior ? kPageUpKey : kPageDownKey;
      r.dismiss = 1;
      r.followUp = PopupKeyFollowUp::kPassOn;
      break;
    case kVkUp:
    case kVkDown:
      if (!controlDown) return PopupKeyResult{};
      r.event.message = virtualKey == kVkUp ? kUpArrowKey : kDownArrowKey;
      r.dismiss = 1;
      r.followUp = PopupKeyFollowUp::kPassOn;
      break;
    default:
      return PopupKeyResult{};
  }
  return r;
}
