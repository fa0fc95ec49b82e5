// Layout mode's context menus.
#include "object_context_menus.h"

#include <cstring>

#include "colors.h"
#include "command_dispatch.h"
#include "content_areas.h"
#include "cursor_stack.h"
#include "default_format.h"
#include "file_record.h"
#include "format_commands.h"
#include "layout_clicks.h"
#include "layout_objects.h"
#include "layout_ole.h"
#include "layout_window_state.h"
#include "menu_setup.h"
#include "palette_menus.h"
#include "pending_services.h"
#include "popup_menus.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "status_area_format.h"
#include "status_regions.h"
#include "tb_menus.h"
#include "value_list_popup.h"
#include "zoom.h"

// Builds and shows the context menus for layout objects and carries out the choice.
// LayoutContextClick picks the menu for one object or for a whole selection; both kinds are
// assembled in a ContextMenu, whose table records what each pop-up item stands for. After the
// pop-up closes, the menu is disposed of and DispatchContextMenuChoice uses the table to run a
// menu command, open Specify Field or apply a palette choice. The menus and check marks reflect
// the menu bar and gDefaultFormat, so both are brought up to date before building starts.
MenuHandle ShownLayoutContextMenu = nullptr;
// Points into a ContextMenu on the stack of the function showing it, so it is valid only while
// Show is tracking the pop-up and null otherwise.
const ContextMenuCommand* ShownLayoutContextTable = nullptr;
int16_t ShownLayoutContextCount = 0;

namespace {

// In the Menu Manager the command character 27 marks an item that opens a submenu, and the item's
// mark then holds the submenu's ID.
constexpr int16_t kSubmenuCommandChar = 27;
constexpr uint16_t kContextPopUpFlags = 7;
constexpr int16_t kContextPopUpButton = 1;
constexpr int16_t kTextFormatItem = 8, kGraphicFormatItem = 12, kPortalSetupItem = 13,
                  kFieldFormatItem = 16, kFieldBordersItem = 17;
constexpr int16_t kColorMenuResource = 18, kPatternMenuResource = 17;
constexpr int16_t kObjectsMenuId = 21, kFirstObjectVerb = 5;
constexpr uint8_t kPaletteChoiceItem = 0xFF;  // an entry whose choice is applied, not run

struct Palette {
  int16_t submenu;
  FormatAttribute attribute;
};
// Ties each palette submenu to the attribute its choice changes; DispatchContextMenuChoice
// searches it by submenu ID.
constexpr Palette kPalettes[] = {{kFillColorSubmenu, kFillColourAttribute},
                                 {kFillPatternSubmenu, kFillPatternAttribute},
                                 {kPenColorSubmenu, kPenColourAttribute},
                                 {kPenPatternSubmenu, kPenPatternAttribute},
                                 {kPenWidthSubmenu, kPenWidthAttribute}};

// Red goes into the lowest byte: red 1, green 2, blue 3 give 0x030201.
ColorRef RefOf(const ColorValue& c) { return ColorRef(c.red | (c.green << 8) | (c.blue << 16)); }

// One context menu under construction: the pop-up, its table and the palettes it made.
struct ContextMenu {
  // There is no destructor: whoever makes the pop-up must call Dispose, which also takes the
  // submenus out of the menu list.
  MenuHandle popup = nullptr;
  // Entry n - 1 describes pop-up item n, so every item added to the pop-up needs its entry and
  // count must stay equal to the number of items.
  ContextMenuCommand table[kLayoutContextMenuItems] = {};
  int16_t count = 0;
  // The palettes made here, indexed by submenu ID minus kFillColorSubmenu. The pen width menu has
  // no slot, because it is borrowed and must not be disposed of.
  MenuHandle made[4] = {};
  bool lent = false;

  bool Full() const { return count >= kLayoutContextMenuItems; }
  // Does nothing at the top of the menu, so a block that added no items doesn't leave a line
  // there. Its table entry has no command, so choosing it leads nowhere.
  void Separator() {
    if (count == 0 || Full()) return;
    const unsigned char dash[] = {1, '-'};
    M_AppendMenu(popup, dash);
    count = CountMItems(popup);
    SetContextMenuEntry(table, count, kLayoutContextMenuId, kNoCommand, kNoCommand);
  }
  // Returns whether an item was really added. Callers rely on this before making item count the
  // default, which would otherwise fall on an earlier item.
  bool Command(int16_t menuId, int16_t item) {
    if (Full()) return false;
    const int16_t before = count;
    AppendCommandToContextMenu(popup, menuId, item, table, &count);
    return count > before;
  }
  // The Format menu's items first to last that the menu bar enables; a separator after any.
  void EnabledFormatItems(int16_t first, int16_t last) {
    MenuHandle format = ML_GetMHandle(kLayoutFormatMenuId);
    bool any = false;
    for (int16_t item = first; format != nullptr && item <= last; ++item)
      if (ItemEnabled(format, item) && Command(kLayoutFormatMenuId, item)) any = true;
    if (any) Separator();
  }
  // The entry has no menu command; kSpecifyFieldText in its item field is how
  // DispatchContextMenuChoice recognises it.
  void SpecifyField(bool asDefault) {
    if (Full()) return;
    AppendStringToContextMenu(popup, kLayoutContextStrings, kSpecifyFieldText, 1, kNoCommand,
                              kSpecifyFieldText, table, &count);
    if (asDefault) ML_SetDefaultItem(popup, count);
  }
  // An item of string list 71 that opens a palette submenu.
  void PaletteItem(int16_t text, int16_t submenu) {
    // The palette is made first, so that no item appears whose submenu is missing.
    if (Full() || !MakePalette(submenu)) return;
    AppendStringToContextMenu(popup, kLayoutContextStrings, text, 1, kNoCommand, kNoCommand, table, &count);
    SetItemCmd(popup, count, kSubmenuCommandChar);
    SetItemMark(popup, count, submenu);
    // Replaces the entry just appended with one naming the submenu, so that the later choice is
    // treated as a palette choice and not as a command.
    SetContextMenuEntry(table, count, submenu, kNoCommand, kPaletteChoiceItem);
  }
  void FillAndPen() {
    PaletteItem(kFillText, kFillColorSubmenu);
    PaletteItem(kPenText, kPenColorSubmenu);
    Separator();
  }
  // Makes the palette submenu, or refreshes the shared pen width menu, and checks the value now in
  // gDefaultFormat. False means the submenu can't be had and its item must be left out.
  bool MakePalette(int16_t submenu) {
    if (submenu == kPenWidthSubmenu) {
      MenuHandle widths = ML_GetMHandle(kPenWidthSubmenu);
      if (widths == nullptr) return false;
      // This menu outlives the pop-up, so the check mark of an earlier object has to be cleared
      // before the new one is set.
      for (int16_t i = 1; i <= CountMItems(widths); ++i) CheckItem(widths, i, 0);
      CheckItem(widths, LineWidthMenuItem(int8_t(gDefaultFormat.pen.width)), 1);
      return true;
    }
    // Relies on the four colour and pattern submenus having consecutive IDs from
    // kFillColorSubmenu; an ID outside that run is refused.
    const int slot = submenu - kFillColorSubmenu;
    if (slot < 0 || slot > 3) return false;
    if (made[slot] != nullptr) return true;
    const bool colour = submenu == kFillColorSubmenu || submenu == kPenColorSubmenu;
    MenuHandle menu = NewContextMenu(submenu, colour ? kColorMenuResource : kPatternMenuResource);
    if (menu == nullptr) return false;
    if (colour) BuildColorPaletteMenu(menu);
    else BuildPatternPaletteMenu(menu);
    const bool fill = submenu == kFillColorSubmenu || submenu == kFillPatternSubmenu;
    const uint8_t pattern = fill ? gDefaultFormat.fill.pattern : gDefaultFormat.pen.pattern;
    if (colour) {
      // A transparent pattern shows no colour, so none is checked.
      if (pattern != kTransparentPattern)
        CheckItem(menu, PaletteItemForColor(RefOf(fill ? gDefaultFormat.fill.colour : gDefaultFormat.pen.colour)), 1);
    } else {
      // The pattern number is also its item number: pattern 3 checks item 3.
      CheckItem(menu, pattern, 1);
    }
    // Position -1 puts the menu in the list as a submenu, where its ID can be found without a
    // title showing in the menu bar.
    M_InsertMenu(menu, -1);
    made[slot] = menu;
    return true;
  }
  // Skipped when fewer than five entries are free. Once the submenus are lent, Dispose has to give
  // them back to the Format menu.
  void LendTextSubmenus() {
    if (!Room(5)) return;
    AppendSharedSubmenus(kLayoutFormatMenuId, popup, table, &count);
    lent = true;
  }
  // Whether n more items fit the table.
  bool Room(int16_t n) const { return count + n <= kLayoutContextMenuItems; }
  // The OLE object's verbs and Convert, the first the default, when they all fit.
  void ObjectVerbs() {
    // All or nothing: with 7 items in the Objects menu verbs is 2, and 3 free entries are needed
    // because Convert is added too.
    MenuHandle objects = ML_GetMHandle(kObjectsMenuId);
    const int16_t verbs = objects != nullptr ? int16_t(CountMItems(objects) - kFirstObjectVerb) : 0;
    if (verbs > 0 && Room(int16_t(verbs + 1))) AppendObjectVerbs(popup, &count, table);
  }
  // Adds the clipboard commands if three more fit, then tracks the pop-up at point. The result
  // holds the chosen menu's ID in the high word and the item in the low word.
  uint32_t Show(FileRecord* file, Point point) {
    if (Room(3)) AppendClipboardCommands(popup, &count, table);
    M_InsertMenu(popup, -1);
    RecalcMenuSize(popup);
    // Goes from layout to window to screen coordinates, the last being what the pop-up is placed
    // by.
    Point where = LayoutWindowPoint(file, point);
    WindowPointToScreen(file, &where);
    PushCursor(kArrowCursor);
    // Set just before tracking and cleared right after it, so the globals never outlast the menu
    // they describe.
    ShownLayoutContextMenu = popup;
    ShownLayoutContextTable = table;
    ShownLayoutContextCount = count;
    const uint32_t chosen = PopUpMenuInPort(kContextPopUpFlags, kContextPopUpButton, 0,
                                            int16_t(where.h + 2), int16_t(where.v + 2), popup);
    ShownLayoutContextMenu = nullptr;
    ShownLayoutContextTable = nullptr;
    ShownLayoutContextCount = 0;
    PopCursor();
    return chosen;
  }
  void Dispose() {
    for (MenuHandle& m : made) {
      if (m == nullptr) continue;
      // Each menu leaves the menu list before its memory is freed; the list would otherwise keep a
      // dead handle.
      ML_DeleteMenu(GetMenuID(m));
      M_DisposeMenu(m);
      m = nullptr;
    }
    if (lent) RestoreSharedSubmenus(kLayoutFormatMenuId);
    ML_DeleteMenu(kLayoutContextMenuId);
    if (popup != nullptr) M_DisposeMenu(popup);
    popup = nullptr;
  }
};

// The menus as the menu bar would show them now, the format shown taken from the selection.
void BringMenusUpToDate(FileRecord* file) {
  // EnabledFormatItems copies the enabled state from the Format menu, so that menu must be
  // adjusted before a pop-up is built.
  AdjustMenus(file, kEditMenuId);
  AdjustMenus(file, kLayoutFormatMenuId);
}

// Looks the object up afresh and checks both range and type, since index was found before the menu
// was shown.
void SpecifyFieldOfObjectAt(FileRecord* file, int16_t index) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (index < 0 || !AcquireLayoutObjects(file, &objects, &count)) return;
  if (index >= count) {
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  const LayoutObject object = *LayoutObjectAt(index, objects);
  ReleaseLayoutObjects(file, &objects);
  if (object.objectType == kFieldObject) SpecifyFieldFromClick(file, index, object);
}

}  // namespace

// Searches from the end, so of several selected fields the one with the highest index is returned;
// -1 if there is none. The single comparison asks for the selected bit set and the deleted bit
// clear.
int16_t FirstSelectedField(Handle objects, int16_t count) {
  for (int16_t i = int16_t(count - 1); objects != nullptr && i >= 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType == kFieldObject && (o->stateFlags & (kObjectSelected | kObjectDeleted)) == kObjectSelected)
      return i;
  }
  return -1;
}

// More than one selected object gives the selection menu, otherwise the object at index gets its
// own; with neither, no menu appears.
void LayoutContextClick(FileRecord* file, int16_t index, Point point) {
  if (file == nullptr) return;
  Point at = point;
  UnzoomPoint(&at);
  // Stored unzoomed, while the menus get the original point, which Show converts itself.
  LastClick.point = at;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  const int16_t selected = LayoutStateOf(file)->selectedCount;
  if (selected > 1) {
    ShowSelectionContextMenu(file, objects, count, point, index);
  } else if (index >= 0 && index < count) {
    // One object: the selected one, or the text object being edited.
    const LayoutObject object = *LayoutObjectAt(index, objects);
    // The menu works from the copy, because the command chosen in it may change the object array.
    ReleaseLayoutObjects(file, &objects);
    ShowObjectContextMenu(file, &object, index, point);
    return;
  }
  ReleaseLayoutObjects(file, &objects);
}

// Group markers and the selection rectangle get no menu. index only travels along for the Specify
// Field choice; the contents depend on the object's type.
void ShowObjectContextMenu(FileRecord* file, const LayoutObject* object, int16_t index, Point point) {
  if (file == nullptr || object == nullptr) return;
  const uint8_t type = object->objectType;
  if (type == kGroupEndObject || type == kGroupBeginObject || type == kSelectionRectKind) return;
  BringMenusUpToDate(file);
  SelectionChanged(file, 0, 0);
  if (file->viewOptions & kViewTextRuler) UpdateTextRuler(file, TextRulerApplies(file));
  DrawStatusFormatPanel(file);
  static const unsigned char kNoTitle[] = {0};
  ContextMenu menu;
  menu.popup = ML_NewMenu(kLayoutContextMenuId, kNoTitle);
  if (menu.popup == nullptr) return;
  switch (type) {
    case kFieldObject:
      menu.EnabledFormatItems(kTextFormatItem, kGraphicFormatItem);
      // Made the default item because a plain double-click on a field does the same.
      menu.SpecifyField(true);
      menu.Command(kLayoutFormatMenuId, kFieldFormatItem);
      menu.Command(kLayoutFormatMenuId, kFieldBordersItem);
      menu.Separator();
      menu.FillAndPen();
      break;
    case kTextObject:
      menu.Command(kLayoutFormatMenuId, kTextFormatItem);
      menu.Separator();
      menu.LendTextSubmenus();
      menu.FillAndPen();
      break;
    case kPictureObject: {
      const bool ole = PictureHoldsOleObject(file, object);
      // For an OLE object the first verb is the default, so Graphic Format becomes the default
      // only for other pictures.
      if (ole) menu.ObjectVerbs();
      if (menu.Command(kLayoutFormatMenuId, kGraphicFormatItem) && !ole)
        ML_SetDefaultItem(menu.popup, menu.count);
      menu.Separator();
      break;
    }
    case kPortalObject:
      // The default again matches the double-click, which opens the portal setup.
      if (menu.Command(kLayoutFormatMenuId, kPortalSetupItem)) ML_SetDefaultItem(menu.popup, menu.count);
      menu.Separator();
      menu.FillAndPen();
      break;
    default:  // lines and shapes
      menu.PaletteItem(kFillColorText, kFillColorSubmenu);
      menu.PaletteItem(kFillPatternText, kFillPatternSubmenu);
      menu.PaletteItem(kPenColorText, kPenColorSubmenu);
      menu.PaletteItem(kPenPatternText, kPenPatternSubmenu);
      menu.PaletteItem(kPenWidthText, kPenWidthSubmenu);
      menu.Separator();
      break;
  }
  const uint32_t chosen = menu.Show(file, point);
  ContextMenuCommand table[kLayoutContextMenuItems];
  std::memcpy(table, menu.table, sizeof table);
  const int16_t count = menu.count;
  // Done before the choice is carried out, so that the lent submenus are back in the Format menu
  // when a command runs.
  menu.Dispose();
  DispatchContextMenuChoice(file, chosen, kLayoutContextMenuId, table, count, index);
}

// Builds the menu from what the selection contains. The summary in gSelectionSummary is filled by
// ComputeSelectionFormat, so it may be read only after that call.
void ShowSelectionContextMenu(FileRecord* file, Handle objects, int16_t count, Point point, int16_t index) {
  if (file == nullptr) return;
  BringMenusUpToDate(file);
  ComputeSelectionFormat(file, index);
  const uint16_t types = gSelectionSummary.objectTypeMask;
  const int16_t fields = gSelectionSummary.fieldCount;
  // Specify Field is offered only for exactly one selected field, and that field's index is passed
  // on, since the click may have been on another object.
  const int16_t singleField = fields == 1 ? FirstSelectedField(objects, count) : -1;
  static const unsigned char kNoTitle[] = {0};
  ContextMenu menu;
  menu.popup = ML_NewMenu(kLayoutContextMenuId, kNoTitle);
  if (menu.popup == nullptr) return;
  menu.EnabledFormatItems(kTextFormatItem, kGraphicFormatItem);
  // The mask has one bit for each object type, numbered by the type: type 3 would be bit 3, value
  // 8.
  if (types & (1u << kFieldObject)) {
    if (fields == 1) menu.SpecifyField(false);
    menu.Command(kLayoutFormatMenuId, kFieldFormatItem);
    menu.Command(kLayoutFormatMenuId, kFieldBordersItem);
  }
  if (types & (1u << kPortalObject)) {
    menu.Command(kLayoutFormatMenuId, kPortalSetupItem);
    menu.Separator();
  }
  // A selection of nothing but lines and shapes gets no palettes here, unlike a single shape.
  if (types & ((1u << kFieldObject) | (1u << kTextObject) | (1u << kPictureObject) | (1u << kPortalObject)))
    menu.FillAndPen();
  const uint32_t chosen = menu.Show(file, point);
  ContextMenuCommand table[kLayoutContextMenuItems];
  std::memcpy(table, menu.table, sizeof table);
  const int16_t entries = menu.count;
  menu.Dispose();
  DispatchContextMenuChoice(file, chosen, kLayoutContextMenuId, table, entries, singleField >= 0 ? singleField : 0);
}

// Splits choice into menu and item: 0x00150005 is menu 21, item 5. Item 0 means the menu was
// closed without a choice. What is left is a command, the pop-up's own Specify Field or a palette
// choice, tried in that order.
void DispatchContextMenuChoice(FileRecord* file, uint32_t choice, int16_t popupId,
                               const ContextMenuCommand* table, int16_t count, int16_t index) {
  int16_t menuId = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (file == nullptr || item == 0) return;
  // On success menuId and item have been rewritten to the real menu command that the entry stands
  // for.
  if (MapContextMenuChoice(popupId, &menuId, &item, table, count)) {
    DoMenuCommand(file, menuId, item);
    return;
  }
  if (menuId == popupId) {
    // Items count from 1 and the table from 0, hence the range test before item - 1 is used. A
    // separator also has no menu command, but its item field differs.
    if (item >= 1 && item <= count && table[item - 1].menuId == kNoCommand &&
        table[item - 1].item == kSpecifyFieldText)
      SpecifyFieldOfObjectAt(file, index);
    return;
  }
  // Here menuId is a submenu's own ID; one that matches no palette is ignored.
  for (const Palette& p : kPalettes)
    if (p.submenu == menuId) ApplyPaletteChoice(file, p.attribute, item);
}
