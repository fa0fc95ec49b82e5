/*
 * Carries out the commands of Layout mode's menus and keeps its layouts submenu listed.
 * LayoutMenuCommand picks a handler by menu id; the Show, Arrange and Units handlers first
 * translate the item through a small table, whose "none" value makes them do nothing or, for
 * Arrange, try the items without an attribute. The state changed directly here is the file's
 * viewOptions; other work goes to the dialogs and layout commands. ListLayoutsSubmenu is separate
 * and prepares the menu whose choices later reach LayoutsItem.
 */
#include "layout_menu_command.h"

#include <cstring>

#include "apply_to_selection.h"
#include "file_record.h"
#include "format_dialogs.h"
#include "layout_commands.h"
#include "layout_order.h"
#include "layout_setup.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layouts_menu.h"
#include "object_option_dialogs.h"
#include "part_setup_dialog.h"
#include "pending_services.h"
#include "ruler_unit_values.h"
#include "script_engine.h"
#include "size_palette.h"
#include "tb_menus.h"
#include "tb_system.h"
#include "text_format_dialogs.h"
#include "tsquares.h"
#include "window_content.h"

// ListLayoutsSubmenu finds and deletes by one of these names while the menu itself is built
// elsewhere, so the two ids must stay equal.
static_assert(kLayoutsSubmenuId == kLayoutsMenuId);

namespace {

constexpr uint32_t kStepNoDialog = 0x20;
constexpr int16_t kSizePaletteBit = 5, kTSquaresBit = 3, kGraphicRulersBit = 4,
                  kTextRulerBit = 23;
constexpr int16_t kGridSnapBit = 1;
// The window's unit codes (the text engine's own unit names clash with them here).
constexpr int16_t kInchesCode = 0, kCentimetresCode = 1, kPixelsCode = 2;

// Without Shift held and outside a step that asks for no dialog, Delete Layout asks first.
bool Confirm() {
  KeyMap keys;
  GetKeys(keys);
  // A step's options count only while a script runs; otherwise 0 leaves the decision to the keys.
  const uint32_t options = ScriptEngine.running ? ScriptEngine.currentStep.options : 0;
  return keys[1] == 0 && !(options & kStepNoDialog);
}

void ModeItem(FileRecord* file, int16_t item) {
  switch (item) {
    case 6:
      NewLayoutCommand(file);
      break;
    case 7:
      DuplicateLayout(file);
      break;
    case 8:
      DeleteLayout(Confirm(), file);
      break;
    case 10:
      LayoutSetupCommand(file);
      break;
    case 11:
      PartSetupDialog(file);
      break;
    case 13:
      SetLayoutOrderDialog(file);
      break;
    case 14:
      SetTabOrderCommand(file);
      break;
    default:
      break;  // 15 is the layouts submenu: its own items choose
  }
}

// The item's place is the layout's position in the layout order.
void LayoutsItem(FileRecord* file, int16_t item) {
  int32_t position = item;
  // Choosing the current layout again does nothing, so it is not reloaded.
  if (position < 1 || position == file->currentLayoutNumber) return;
  unsigned char key[256];
  // The key is a length byte followed by its characters, so length + 1 bytes are copied: at most
  // 256, which just fills the buffer.
  std::memcpy(key, file->currentLayoutKey, size_t(file->currentLayoutKey[0]) + 1);
  LayoutNameByNumber(key, &position, file);
  GoToLayout(file, key);
}

// The bit toggled, then what it shows brought up to date.
void ShowItem(FileRecord* file, int16_t item) {
  const int16_t bit = ShowItemViewBit(item);
  if (bit < 0) return;
  // Item 1 has bit 5, so the mask is 0x20: options of 0 become 0x20 and on is 1; a second choice
  // brings both back to 0. The state is read after the toggle, because the palette and T-squares
  // calls need the new one.
  file->viewOptions ^= uint32_t(1) << bit;
  const Boolean on = (file->viewOptions >> bit) & 1u;
  switch (bit) {
    case kSizePaletteBit:
      ToggleSizePalette(file, on);
      break;
    case kTSquaresBit:
      PlaceTSquares(file, on);
      break;
    case kGraphicRulersBit:
    case kTextRulerBit:
      // The rulers take their room from the layout area.
      InvalidateRulers(file);
      InvalidateWindowContent(file);
      break;
    default:
      InvalidateWindowContent(file);
      break;
  }
}

void ArrangeItem(FileRecord* file, int16_t item) {
  // Zero means the item applies no attribute, which lets items 11 and 13 reach their own branches;
  // item 9 falls through all of them and does nothing.
  if (const int16_t attribute = ArrangeItemAttribute(item)) {
    ApplyToSelection(file, FormatAttribute(attribute), 1);
  } else if (item == 11) {
    DoSetAlignment(file);
  } else if (item == 13) {
    // Just the option changes; unlike the Show items, nothing is invalidated.
    file->viewOptions ^= uint32_t(1) << kGridSnapBit;
  }
}

void FormatItem(FileRecord* file, int16_t item) {
  switch (item) {
    case 8:
      DoTextFormat(file);
      break;
    case 9:
      DoNumberFormat(file);
      break;
    case 10:
      DoDateFormat(file);
      break;
    case 11:
      DoTimeFormat(file);
      break;
    case 12:
      DoGraphicFormat(file);
      break;
    case 13:
      DoPortalSetup(file);
      break;
    case 14:
      DoObjectOptions(file);
      break;
    case 16:
      DoFieldFormat(file);
      break;
    case 17:
      DoFieldBorders(file);
      break;
    default:
      break;  // 1 to 6 are the text submenus; 19 has no dialog yet
  }
}

void UnitsItem(FileRecord* file, int16_t item) {
  const int16_t unit = UnitsItemUnit(item);
  // The -1 must stop here: cast to uint8_t below it would become unit 255.
  if (unit < 0) return;
  InvalidateRulers(file);
  SetMeasurementUnit(file, uint8_t(unit));
  DrawSizePalette();
}

}  // namespace

int16_t ShowItemViewBit(int16_t item) {
  // Indexed by the item itself, with entry 0 as filler: item 3 gives bit 23, the text ruler, and
  // item 7 has none. A new item needs both an entry and a wider range test.
  static constexpr int8_t kBits[14] = {-1, 5, 8, 23, 4, 2, 3, -1, 11, 6, 10, 9, 12, 13};
  return item >= 1 && item <= 13 ? kBits[item] : -1;
}

int16_t ArrangeItemAttribute(int16_t item) {
  static constexpr int16_t kAttributes[11] = {
      0, kGroupAttribute, kUngroupAttribute, kLockAttribute, kUnlockAttribute,
      kBringToFrontAttribute, kBringForwardAttribute, kSendToBackAttribute,
      kSendBackwardAttribute, 0, kAlignAttribute};
  return item >= 1 && item <= 10 ? kAttributes[item] : 0;
}

int16_t UnitsItemUnit(int16_t item) {
  // The menu's order differs from the unit codes: items 1, 2 and 3 give 2, 0 and 1. Inches are
  // code 0, so "none" has to be -1.
  static constexpr int16_t kUnits[4] = {-1, kPixelsCode, kInchesCode, kCentimetresCode};
  return item >= 1 && item <= 3 ? kUnits[item] : -1;
}

void LayoutMenuCommand(FileRecord* file, int16_t menuId, int16_t item) {
  // The handlers use the file without testing it, so this is their guard against a command with no
  // file.
  if (!file) return;
  switch (menuId) {
    case kLayoutModeMenuId:
      ModeItem(file, item);
      break;
    case kShowMenuId:
      ShowItem(file, item);
      break;
    case kArrangeMenuId:
      ArrangeItem(file, item);
      break;
    case kLayoutFormatMenuId:
      FormatItem(file, item);
      break;
    case kUnitsMenuId:
      UnitsItem(file, item);
      break;
    case kLayoutsSubmenuId:
      LayoutsItem(file, item);
      break;
    default:
      break;
  }
}

void ListLayoutsSubmenu(FileRecord* file) {
  // The menu is prepared before the comparison below, so its contents are brought up to date even
  // when it is already listed. Outside Layout mode wanted is nil, and the loop then just removes
  // what is listed.
  MenuHandle wanted = file && file->mode == kLayoutMode ? PrepareLayoutsMenu(file) : nullptr;
  if (ML_GetMHandle(kLayoutsSubmenuId) == wanted) return;
  // Another window's menu, or one a pop-up left behind, goes first: one menu of the id at
  // a time is listed.
  while (ML_GetMHandle(kLayoutsSubmenuId) != nullptr) ML_DeleteMenu(kLayoutsSubmenuId);
  // By the Menu Manager's convention, -1 lists the menu as a submenu instead of placing it in the
  // bar.
  if (wanted) M_InsertMenu(wanted, -1);
}
