/*
 * Runs the layout setup command: it reads the layout's name from the store, lets a modal dialog
 * edit the name and the window's header copy, then writes both back and refreshes what depends on
 * them. The header travels through the window's layout state: the dialog replaces state->header on
 * an accepted OK, and the command stores it from there. Margins are held in points and converted
 * to and from the window's unit at the dialog items. The rules for accepting them are in
 * ApplyLayoutSetupChoices, and a refusal keeps the dialog open.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "content_areas.h"
#include "dialogs.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "layout_commands.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_setup.h"
#include "layout_units.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "pstring.h"
#include "scoped_file_number.h"
#include "selection_operations.h"
#include "stored_record_access.h"
#include "tb_numbers.h"
#include "tb_system.h"
#include "window_content.h"

namespace {

constexpr int16_t kLayoutSetupDialog = 5015;
// The loops below run over ranges of these numbers (6 to 9, 14 to 26, 22 to 25), so renumbering an
// item can move it into or out of a group.
constexpr int16_t kOK = 1, kCancel = 2, kNameItem = 4, kInMenuItem = 5, kAcrossPicture = 6,
                  kDownPicture = 7, kAcrossItem = 8, kDownItem = 9, kInColumnsItem = 10,
                  kColumnsItem = 11, kColumnsLabel = 12, kFixedMarginsItem = 13,
                  kFirstMarginItem = 14, kLeftCaptionItem = 16, kRightCaptionItem = 17,
                  kTopItem = 18, kBottomItem = 19, kLeftItem = 20, kRightItem = 21,
                  kFirstUnitItem = 22, kFacingItem = 26, kBottomCaptionItem = 27,
                  kBodyToRendererItem = 29;
constexpr int16_t kAcrossBitmap = 2731, kDownBitmap = 2732;
constexpr int16_t kUnitNamesList = 19, kFirstUnitName = 3, kCaptionsList = 12;
constexpr int16_t kLayoutNameMax = 63;
constexpr int16_t kMarginDecimals = 2;
constexpr uint8_t kLayoutNameKind = 1, kLayoutHeaderKind = 2;

// Fixed holds 16 integer and 16 fraction bits, so 1.5 becomes 98304. Rounding to nearest rather
// than truncating keeps a typed decimal from drifting downwards.
Fixed ToFixed(double value) { return Fixed(std::lround(value * 65536.0)); }
double FromFixed(Fixed value) { return double(value) / 65536.0; }

// Converts margins between points and the unit shown to the user. The direction goes along with
// each value, so top and bottom must pass true and left and right false.
struct MarginItems {
  FileRecord* file;
  uint8_t unit;
  double shown(int16_t points, bool vertical) const {
    return FromFixed(PixelsToUnit(file, Long2Fix(points), unit, vertical));
  }
  int16_t points(int16_t item, bool vertical) const {
    const Fixed pixels = UnitToPixels(file, ToFixed(GetItemReal(item)), unit, vertical);
    // Clamped before the cast, because a large entry would otherwise wrap in 16 bits and could
    // come out as a negative margin.
    return int16_t(std::clamp<long>(std::lround(FromFixed(pixels)), 0, 32767));
  }
};

void ShowSideCaptions(DialogPtr dialog, bool facing) {
  int16_t left = 0, right = 0;
  SideMarginCaptionItems(facing, &left, &right);
  Str255 text;
  GetStrListItem(text, kCaptionsList, left);
  SetDialogItemText(dialog, kLeftCaptionItem, text);
  GetStrListItem(text, kCaptionsList, right);
  SetDialogItemText(dialog, kRightCaptionItem, text);
}

// The column items follow Print in columns, the margin group fixed margins.
void EnableGroups() {
  const bool columns = IsItemChecked(kInColumnsItem);
  EnableEditItem(kColumnsItem, columns);
  for (int16_t item = kAcrossPicture; item <= kDownItem; ++item) EnableDItem(item, columns);
  const bool fixed = IsItemChecked(kFixedMarginsItem);
  // Items 14 to 26 hold captions, edit fields, unit names and the facing pages box. The four edit
  // fields, 18 to 21, go through EnableEditItem and the rest through EnableDItem. The bottom
  // caption is item 27, past the facing pages box, and is therefore handled after the loop.
  for (int16_t item = kFirstMarginItem; item <= kFacingItem; ++item) {
    if (item >= kTopItem && item <= kRightItem)
      EnableEditItem(item, fixed);
    else
      EnableDItem(item, fixed);
  }
  EnableDItem(kBottomCaptionItem, fixed);
}

}  // namespace

Boolean LayoutSetupDialog(FileRecord* file, Str255 name) {
  LayoutWindowState* state = LayoutStateOf(file);
  DocumentWindowState* window = WindowStateOf(file);
  Rect border{};
  GetPageMargins(file, &border, true);
  // A working copy. When margins are not fixed it takes the printer's border as its margins, so OK
  // without fixed margins stores the border there, and switching fixed margins on starts from the
  // same values.
  LayoutHeader header = state->header;
  if (!(header.layoutFlags & kLayoutFixedMargins)) header.margins = border;  // the border shown
  LayoutSetupChoices choices{};
  LayoutSetupChoicesFromHeader(header, border, &choices);
  const WindowContentState* content = ContentStateOf(file);
  // The right and bottom edges serve as width and height, which relies on the page rectangle
  // starting at 0, 0.
  const int16_t pageWidth = content->pageRect.right, pageHeight = content->pageRect.bottom;
  // Without a window state the unit is inches. The cap at kUnitPixels keeps the unit name index
  // below within the known units.
  const MarginItems margins{file, window ? std::min<uint8_t>(window->sizeUnit, kUnitPixels) : kUnitInches};
  // The hidden option shows while a key of the key map's second byte is held.
  KeyMap keys;
  GetKeys(keys);
  DialogPtr dialog = GetNewDialog(kLayoutSetupDialog, 0);
  // A dialog that was created but failed to set up must still be disposed of. The caller sees the
  // same result as for Cancel, with name and header unchanged.
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogItemText(dialog, kNameItem, name);
  SetEditItemMaxLength(kNameItem, kLayoutNameMax);
  SetItemChecked(kInMenuItem, choices.inMenu);
  SetBitmapItem(kAcrossPicture, kAcrossBitmap);
  SetBitmapItem(kDownPicture, kDownBitmap);
  AddRadioGroup(kAcrossItem, kDownItem, choices.columnsDown ? kDownItem : kAcrossItem, false);
  SetItemChecked(kInColumnsItem, choices.inColumns);
  SetEditItemLongRange(kColumnsItem, choices.columns, 1, kLayoutSetupMaxColumns);
  SetItemChecked(kFixedMarginsItem, choices.fixedMargins);
  // The printable page's extent in the shown unit is the upper limit for the margins: its height
  // for top and bottom, its width for left and right.
  const double across = margins.shown(pageWidth, false), down = margins.shown(pageHeight, true);
  SetEditItemRealRange(kTopItem, margins.shown(choices.margins.top, true), 0, down, kMarginDecimals);
  SetEditItemRealRange(kBottomItem, margins.shown(choices.margins.bottom, true), 0, down, kMarginDecimals);
  SetEditItemRealRange(kLeftItem, margins.shown(choices.margins.left, false), 0, across, kMarginDecimals);
  SetEditItemRealRange(kRightItem, margins.shown(choices.margins.right, false), 0, across, kMarginDecimals);
  Str255 unitName;
  // Unit 0 takes string 3 of the list, unit 1 string 4 and so on; the same name goes beside each
  // of the four margin fields.
  GetStrListItem(unitName, kUnitNamesList, int16_t(kFirstUnitName + margins.unit));
  for (int16_t item = kFirstUnitItem; item < kFirstUnitItem + 4; ++item)
    SetDialogItemText(dialog, item, unitName);
  SetItemChecked(kFacingItem, choices.facingPages);
  ShowSideCaptions(dialog, choices.facingPages);
  // Set even when the item is hidden next, because OK reads it back in either case and would
  // otherwise lose the header's setting.
  SetItemChecked(kBodyToRendererItem, choices.bodyToRenderer);
  if (keys[1] == 0) HideDItem(dialog, kBodyToRendererItem);
  EnableGroups();
  SelIText(dialog, kNameItem, 0, 32767);
  ShowDialog(dialog);
  int16_t item = kCancel;
  // Cancel and an accepted OK are the two ways out; other items update the dialog and wait for the
  // next event. The item number left at the end decides the return value.
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancel) break;
    if (item == kOK) {
      choices.inMenu = IsItemChecked(kInMenuItem);
      choices.columnsDown = GetCheckedRadio(kAcrossItem, kDownItem, false) == kDownItem;
      choices.inColumns = IsItemChecked(kInColumnsItem);
      choices.columns = int16_t(GetItemLong(kColumnsItem));
      choices.fixedMargins = IsItemChecked(kFixedMarginsItem);
      choices.facingPages = IsItemChecked(kFacingItem);
      choices.bodyToRenderer = IsItemChecked(kBodyToRendererItem);
      // With fixed margins off the disabled fields are not read, and the choices keep their
      // earlier margins, which are then not applied.
      if (choices.fixedMargins)
        choices.margins = {margins.points(kLeftItem, false), margins.points(kTopItem, true),
                           margins.points(kRightItem, false), margins.points(kBottomItem, true)};
      // Each OK starts again from the header as the dialog opened, so nothing from a refused
      // attempt carries over into the next one.
      LayoutHeader chosen = header;
      const int16_t outcome = ApplyLayoutSetupChoices(choices, border, pageWidth, pageHeight, &chosen);
      // The dialog stays open with the user's entries and selects the top margin for correction;
      // the choices are read afresh at the next OK.
      if (outcome == kMarginsInvalidError) {
        ShowErrorAlert(kMarginsInvalidError);
        SelIText(dialog, kTopItem, 0, 32767);
        continue;
      }
      if (outcome == kMarginsInsideBorderWarning) ShowErrorAlert(kMarginsInsideBorderWarning);
      state->header = chosen;
      GetDialogItemText(dialog, kNameItem, name);
      // Shortening a Pascal string needs only its length byte changed; the bytes past it are
      // ignored.
      if (name[0] > kLayoutNameMax) name[0] = kLayoutNameMax;
      // An empty name becomes a single space, so the name handed back has at least one character.
      if (name[0] == 0) {
        name[0] = 1;
        name[1] = ' ';
      }
      break;
    }
    // A click on a picture counts as a click on the radio button it illustrates.
    if (item == kAcrossPicture || item == kAcrossItem) CheckRadioInGroup(kAcrossItem, kDownItem, kAcrossItem, false);
    if (item == kDownPicture || item == kDownItem) CheckRadioInGroup(kAcrossItem, kDownItem, kDownItem, false);
    // The label acts as part of the check box, so its click has to toggle the box here, before the
    // test below reads the new state.
    if (item == kColumnsLabel) ToggleItemCheck(kInColumnsItem);
    if (item == kInColumnsItem || item == kColumnsLabel) {
      EnableGroups();
      if (IsItemChecked(kInColumnsItem)) SelIText(dialog, kColumnsItem, 0, 32767);
    }
    if (item == kFixedMarginsItem) {
      EnableGroups();
      if (IsItemChecked(kFixedMarginsItem)) SelIText(dialog, kTopItem, 0, 32767);
    }
    if (item == kFacingItem) ShowSideCaptions(dialog, IsItemChecked(kFacingItem));
  }
  DisposeDialog(&dialog);
  return item == kOK;
}

// Does nothing when the layout may not be changed, no file number is free or the layout's level
// cannot be opened. Cancel leaves before the first write.
void LayoutSetupCommand(FileRecord* file) {
  if (!CanModifyLayout(file)) return;
  LayoutWindowState* state = LayoutStateOf(file);
  ScopedFileNumber level;
  if (level.n == kNoFileNumber || !OpenCachedLayoutLevel(level.n, state->layoutSlot)) return;
  KindKey nameKey, headerKey;
  MakeKindKey(nameKey, kLayoutNameKind);
  MakeKindKey(headerKey, kLayoutHeaderKind);
  Str255 name = {0}, before = {0};
  DbGet(level.n, nameKey, name);
  // The dialog edits name in place, so the old text is kept to tell whether it changed.
  std::memcpy(before, name, size_t(name[0]) + 1);
  // Taken before the dialog runs, since OK overwrites state->header and the old bit would be gone.
  const uint16_t wasOut = state->header.layoutFlags & kLayoutNotInMenu;
  if (!LayoutSetupDialog(file, name)) return;
  DbPutLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&state->header));
  // Compares lengths and then bytes, so a change of letter case alone counts as a rename.
  const bool renamed = name[0] != before[0] || std::memcmp(name + 1, before + 1, name[0]) != 0;
  if (renamed) DbPut(level.n, nameKey, name);
  state->changed = true;
  // The menu item depends on the name and on whether the layout is listed, so other edits leave it
  // alone. Both sides of the comparison are masked to the same bit.
  if (renamed || (state->header.layoutFlags & kLayoutNotInMenu) != wasOut)
    UpdateLayoutsMenuItem(file, state->currentLayoutKey, state->position, false);
  ComputePartLabelRects(file, true);
  InvalidateWindowContent(file);
  SelectionChanged(file, false, false);
}
