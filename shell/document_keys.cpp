/*
 * Handles a key in two stages. The mapping functions turn a virtual key into a toolbox key code
 * and say whether it is taken; the event functions build an EventRecord and send it to one view,
 * chosen from the edit session and the window's mode. The variants ending in With receive the
 * modifier states as arguments, and the others read the keyboard and call them. An lParam of
 * kKeyInTextParam carries word from the first stage to the second that Home or End became an arrow
 * key.
 */
#include "document_keys.h"

#include "command_dispatch.h"
#include "file_record.h"
#include "layout_keys.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "script_catalog.h"
#include "content_clicks.h"
#include "port_stack.h"
#include "tb_events.h"
#include "tb_menus.h"
#include "tb_system.h"
#include "tb_text.h"
#include "tb_time.h"

namespace {

constexpr int16_t kLineFeed = 10;
constexpr int16_t kReturn = 13;
constexpr int16_t kEscape = 0x1B;
constexpr int32_t kNonBreakingSpace = 0xCA;

// The digit is a character code, so '3' arrives as 51 and is compared with each item's command
// character. The first match ends the search even when its item is disabled.
void PerformScriptOfDigit(int16_t digit) {
  MenuHandle menu = MenuTable[kScriptsMenuId];
  if (!menu) return;
  int16_t count = CountMItems(menu);
  // The Scripts menu's own items come before the file's scripts.
  for (int16_t item = int16_t(ScriptsMenuFixedItems + 1); item <= count; ++item) {
    int16_t cmd = 0;
    GetItemCmd(menu, item, &cmd);
    if (cmd != digit) continue;
    // Menu states are refreshed first, so that ItemEnabled does not answer from an outdated menu.
    AdjustMenus(nullptr, 0);
    if (ItemEnabled(menu, item)) DoMenuCommand(nullptr, kScriptsMenuId, item);
    return;
  }
}

enum class KeyTarget { kNone, kContent, kLayout, kStatusArea, kTabOrder };

// An edit session outranks the mode; the mode decides only when EditKind is none of the four
// values. Kind 4 drops the key, apart from the Escape and function key cases handled by the
// caller.
KeyTarget TargetOf(const FileRecord* file) {
  switch (EditKind) {
    case 1:
      return KeyTarget::kContent;
    case 2:
      return KeyTarget::kLayout;
    case 3:
      return KeyTarget::kStatusArea;
    case 4:
      return KeyTarget::kNone;
    default:
      break;
  }
  switch (file->mode) {
    case kBrowseMode:
    case kFindMode:
      return KeyTarget::kContent;
    case kLayoutMode:
      // In Layout mode an open modeless dialog diverts the keys to tab-order handling.
      return ModelessDialog ? KeyTarget::kTabOrder : KeyTarget::kLayout;
    default:
      return KeyTarget::kStatusArea;
  }
}

}  // namespace

Boolean MapDocumentKeyWith(int16_t* key, Boolean* functionKeyFlag, int32_t* lParam,
                           Boolean controlDown) {
  *functionKeyFlag = 0;
  const Boolean inText = ActiveTextEdit != nullptr;
  switch (*key) {
    case kVkF2:
    case kVkF3:
      *functionKeyFlag = 1;
      return 1;
    case kVkHome:
      // Within text there is no Home code: it becomes the left arrow, or the up arrow with
      // Control, and lParam marks it so that the event gets the command modifier.
      if (!inText) {
        *key = kHomeKey;
      } else {
        *key = controlDown ? kUpArrowKey : kLeftArrowKey;
        *lParam = kKeyInTextParam;
      }
      return 1;
    case kVkEnd:
      if (!inText) {
        *key = kEndKey;
      } else {
        *key = controlDown ? kDownArrowKey : kRightArrowKey;
        *lParam = kKeyInTextParam;
      }
      return 1;
    case kVkPrior:
      *key = kPageUpKey;
      return 1;
    case kVkNext:
      *key = kPageDownKey;
      return 1;
    case kVkLeft:
      *key = kLeftArrowKey;
      return 1;
    case kVkRight:
      *key = kRightArrowKey;
      return 1;
    case kVkUp:
      *key = kUpArrowKey;
      return 1;
    case kVkDown:
      *key = kDownArrowKey;
      return 1;
    case kVkDelete:
      *key = kDeleteKey;
      return 1;
    case kVkTab:
      // Tab keeps its code either way; only Control+Tab is taken here.
      return controlDown ? 1 : 0;
    default:
      break;
  }
  // Falls through to 0 even after a script was performed.
  if (controlDown && *key >= '0' && *key <= '9') PerformScriptOfDigit(*key);
  return 0;
}

Boolean MapDocumentKey(int16_t* key, Boolean* functionKeyFlag, int32_t* lParam) {
  KeyMap held;
  GetKeys(held);
  return MapDocumentKeyWith(key, functionKeyFlag, lParam, held[0] != 0);
}

void DocumentKeyEventWith(Boolean functionKeyFlag, int16_t key, int32_t lParam,
                          FileRecord* file, Boolean shiftDown, Boolean controlDown) {
  if (!file) return;
  FocusFileWindow(file, 4);
  KeyTarget target = TargetOf(file);
  EventRecord event{kKeyDownEvent, key, TickCount(), {0, 0}, 0};
  // With nothing being edited, Escape goes to the status area whatever the mode or edit kind
  // chose.
  if (key == kEscape) {
    event.message = kEscapeKeyMessage;
    if (EditActivity == 0) target = KeyTarget::kStatusArea;
  } else if (key == kLineFeed || (key == kReturn && (lParam & kExtendedKeyBit))) {
    // A line feed and the keypad's Return both become Enter, while the main Return keeps 13.
    event.message = kEnterKey;
  } else if (key > 0x7F && key <= 0xFF) {
    // Characters above 0x7F go from the Windows to the Mac set: é changes from 0xE9 to 0x8E. The
    // cast back through uint8_t keeps the message at 142 where a signed char would make it
    // negative.
    char c = char(key);
    MapText(&c, 1, kMapWindowsToMac);
    event.message = uint8_t(c);
  }
  if (shiftDown) event.modifiers |= kShiftModifier;
  // Control+Space also reaches the modifier step below, so the non-breaking space carries the
  // option modifier.
  if (controlDown && key == ' ') event.message = kNonBreakingSpace;
  // Tested before Control, so Control+Home in a text carries the command modifier and not the
  // option one.
  if (lParam == kKeyInTextParam) {
    event.modifiers |= kCommandModifier;
  } else if (controlDown) {
    if (key == kDeleteKey && (EditActivity == 2 || EditActivity == 3))
      event.message = kEscape;  // leaves the container or the value list's buttons
    else
      event.modifiers |= kOptionModifier;
  }
  // The flag is essential here: 0x71 and 0x72 are also the characters q and r, which arrive
  // without it. Function keys skip the chosen target and pass the raw key.
  if (functionKeyFlag && (key == kVkF2 || key == kVkF3)) {
    StatusAreaKey(file, key, uint16_t(event.modifiers | kFunctionKeyModifier));
    return;
  }
  switch (target) {
    case KeyTarget::kContent:
      BrowseKeyDown(file, &event);
      break;
    case KeyTarget::kLayout:
      LayoutKeyDown(file, event.message, event.modifiers);
      break;
    case KeyTarget::kStatusArea:
      StatusAreaKey(file, int16_t(event.message), event.modifiers);
      break;
    case KeyTarget::kTabOrder:
      TabOrderKeyDown(&event, file);
      break;
    case KeyTarget::kNone:
      break;
  }
}

void DocumentKeyEvent(Boolean functionKeyFlag, int16_t key, int32_t lParam, FileRecord* file) {
  KeyMap held;
  GetKeys(held);
  // Entry 0 of the key map is read as Control and entry 1 as Shift.
  DocumentKeyEventWith(functionKeyFlag, key, lParam, file, held[1] != 0, held[0] != 0);
}
