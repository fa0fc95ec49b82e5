#include "menu_setup.h"

#include <cstdlib>
#include <string>

#include "app_globals.h"
#include "document_tables.h"
#include "file_record.h"
#include "menu_enabling.h"
#include "menu_item_map.h"
#include "frame_queries.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_resources.h"
#include "ampersands.h"

MenuHandle MenuTable[kLastTableMenu + 1];
uint8_t MenuContext = 1;
int16_t MenuBarMode = 4;
Boolean AdjustingMenus = 0;
Boolean FullMenuAdjustment = 0;
int16_t SizeMenuPoints[12];

namespace {

// The highest command number of each renumbered menu; those the shown menus lack up to
// it become absent items (Edit 17 to 19 and Mode 16 and 17 are accelerator-only).
int16_t LastCommandItem(int16_t menuId) {
  switch (menuId) {
    case kFileMenuId:
      return 17;
    case kEditMenuId:
      return 19;
    case kModeMenuId:
      return 17;
  }
  return 0;
}

constexpr int16_t kLayoutMenus[] = {23, 24, 25, 26};
constexpr int16_t kModeMenus[] = {4, 5, 6};

bool HasLayoutMenus() {
  for (int16_t id : kLayoutMenus)
    if (!MenuTable[id]) return false;
  return true;
}

void ReadSizePoints() {
  MenuHandle size = MenuTable[kSizeMenuId];
  for (int16_t item = 1; item <= 11; ++item) {
    Str255 text;
    GetItem(size, item, text);
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    SizeMenuPoints[item] = int16_t(std::atoi(s.c_str()));
  }
}

bool WholeMenusOff(uint8_t context) {
  return context == 1 || context == 2 || context == 7 || context == 8;
}

void SetMenuEnabled(int16_t id, bool on) {
  MenuHandle m = id <= kLastTableMenu ? MenuTable[id] : nullptr;
  if (!m || bool(ItemEnabled(m, 0)) == on) return;
  if (on)
    EnableItem(m, 0);
  else
    DisableItem(m, 0);
}

// Menus 9 to 15 and 18 to 21 follow the context; menus 4 to 7 and 23 to 26 too unless
// an object is active in place (its own menus then need them).
bool ApplyContextToMenus(uint8_t context, bool inPlace) {
  bool off = WholeMenusOff(context);
  // The titles of the bar's mode menus: 4 to 7, or Layout mode's in place of 4 to 6.
  constexpr int16_t kBarMenus[] = {4, 5, 6, 7, 23, 24, 25, 26};
  bool barBefore[kLastTableMenu + 1] = {};
  for (int16_t id : kBarMenus) barBefore[id] = MenuTable[id] && ItemEnabled(MenuTable[id], 0);
  for (int16_t id = 9; id <= 21; ++id)
    if (id != 16 && id != 17) SetMenuEnabled(id, !off);
  for (int16_t id : kBarMenus) SetMenuEnabled(id, !off || inPlace);
  bool changed = false;
  for (int16_t id : kBarMenus)
    if (MenuTable[id] && bool(ItemEnabled(MenuTable[id], 0)) != barBefore[id]) changed = true;
  return changed;
}

// The target record and what the context is decided from.
FileRecord* ReadMenuState(FileRecord* file, MenuStateSnapshot* s) {
  WindowRecord* front = FrontDocumentWindow();
  FileRecord* target = file ? file : (front ? FileRecordOfWindow(front) : nullptr);
  s->documentWindow = target != nullptr;
  s->modelessDialog = ModelessDialog != nullptr;
  s->otherProgramWindow = OtherProgramWindowExists();
  s->anyWindow = s->documentWindow || s->modelessDialog;
  s->scriptRunning = ScriptEngine.running;
  s->scriptPaused = ScriptEngine.paused;
  s->inPlaceObjectActive = InPlaceObjectActive();
  if (target) {
    // Privilege bits 12 and 11 limit the menu commands of the password's user.
    MenuRuleState rules{};
    ReadPendingMenuState(target, &rules);
    s->privilegeBit12 = (rules.privileges & 0x1000) != 0;
    s->privilegeBit11 = (rules.privileges & 0x0800) != 0;
  }
  return target;
}

void AdjustOneMenu(FileRecord* file, int16_t menuId) {
  switch (menuId) {
    case 2:
    case 20:
    case 22:
      AdjustFileMenuItems(file, MenuContext);
      break;
    case 3:
    case 10:
    case 12:
    case 21:
      AdjustEditMenuItems(file, MenuContext);
      break;
    case 4:
    case 5:
    case 23:
    case 24:
    case 25:
    case 26:
      AdjustModeMenuItems(file, MenuContext);
      break;
    case 6:
      AdjustFormatMenuItems(file, MenuContext);
      break;
    case 7:
      AdjustScriptsMenuItems(file, MenuContext);
      break;
    case 8:
      AdjustWindowMenuItems(file, MenuContext);
      break;
    case 9:
      AdjustKeyboardMenuItems(file, MenuContext);
      break;
    default:
      break;  // the Font, Size and other attribute menus have no rules of their own
  }
}

}  // namespace

uint8_t DetermineMenuContext(const MenuStateSnapshot& s, Boolean full) {
  if (!s.anyWindow) return s.otherProgramWindow ? 2 : 1;
  if (s.modelessDialog) return 4;
  if (!s.documentWindow) return 1;
  if (full) {
    if (s.scriptRunning) return 7;
    if (s.privilegeBit12) return 8;
    if (s.privilegeBit11) return 9;
  }
  if (s.scriptPaused) return 6;
  return 3;
}

void NumberMenuItems(MenuHandle menu) {
  int16_t id = GetMenuID(menu);
  int16_t last = LastCommandItem(id);
  int16_t shown = CountMItems(menu);
  for (int16_t item = 1; item <= last; ++item) {
    int16_t runtime = DispatcherToRuntimeItem(id, item);
    if (runtime == 0 || runtime > shown) ML_InsertAbsentItem(menu, int16_t(item - 1));
  }
}

void InitMenus() {
  MenuBarMode = 4;
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id) {
    if (id >= 23 && id <= 26) continue;  // below, once their submenus are all listed
    MenuHandle m = ML_GetMenu(id);
    MenuTable[id] = m;
    if (!m) continue;
    if (LastCommandItem(id)) NumberMenuItems(m);
    if (id == kFontMenuId) AddResMenu(m, MakeResType('F', 'O', 'N', 'T'));
    if (id <= kWindowMenuId)
      M_InsertMenu(m, 0);
    else if (id <= 22 || id == 27)
      M_InsertMenu(m, -1);
  }
  // 23 to 26 wait for Layout mode.
  for (int16_t id : kLayoutMenus) MenuTable[id] = ML_GetMenu(id);
  ReadSizePoints();
  ML_DrawMenuBar();
}

void DisposeMenus() {
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id) {
    if (!MenuTable[id]) continue;
    ML_DeleteMenu(id);
    M_DisposeMenu(MenuTable[id]);
    MenuTable[id] = nullptr;
  }
  ML_MenuShutdown();
}

Boolean SwapModeMenus(uint8_t mode) {
  bool wantLayout = mode == kLayoutMode;
  if (wantLayout == (MenuBarMode == kLayoutMode)) return 0;
  // Without the Layout-mode menus the bar keeps menus 4 to 6.
  if (!HasLayoutMenus()) return 0;
  if (wantLayout) {
    for (int16_t id : kModeMenus) ML_DeleteMenu(id);
  } else {
    for (int16_t id : kLayoutMenus) ML_DeleteMenu(id);
  }
  if (wantLayout) {
    for (int16_t id : kLayoutMenus) M_InsertMenu(MenuTable[id], kScriptsMenuId);
  } else {
    for (int16_t id : kModeMenus)
      if (MenuTable[id]) M_InsertMenu(MenuTable[id], kScriptsMenuId);
  }
  MenuBarMode = wantLayout ? kLayoutMode : 4;
  return 1;
}

void SelectModeAccelerators(uint8_t mode) {
  CurrentAccelerators = mode == kLayoutMode ? LayoutAccelerators : BrowseAccelerators;
}

void AdjustMenus(FileRecord* file, int16_t menuId) {
  if (AdjustingMenus) return;
  AdjustingMenus = 1;
  const bool all = menuId == 0;
  MenuStateSnapshot state{};
  FileRecord* target = ReadMenuState(file, &state);
  MenuContext = DetermineMenuContext(state, all);
  FullMenuAdjustment = all;
  bool barChanged = false;
  if (all) {
    const uint8_t mode = target ? target->mode : kBrowseMode;
    barChanged = SwapModeMenus(mode);
    SelectModeAccelerators(mode);
    if (ApplyContextToMenus(MenuContext, state.inPlaceObjectActive)) barChanged = true;
    for (int16_t id : {2, 3, 4, 6, 7, 8, 9}) AdjustOneMenu(target, id);
  } else {
    // One menu is adjusted to test a command about to run (a script step's): it is on or
    // off as a whole by this context too, not by the full adjustment that keeps the user
    // out of the bar while a script runs.
    const bool mode = (menuId >= 4 && menuId <= 7) || (menuId >= 23 && menuId <= 26);
    if (mode || (menuId >= 9 && menuId <= 21 && menuId != 16 && menuId != 17))
      SetMenuEnabled(menuId, !WholeMenusOff(MenuContext) || (mode && state.inPlaceObjectActive));
    AdjustOneMenu(target, menuId);
  }
  if (barChanged) ML_DrawMenuBar();
  AdjustingMenus = 0;
}

void MenuItemPlainText(MenuHandle menu, int16_t item, Str255 text) {
  GetItem(menu, item, text);
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == '\t') text[0] = uint8_t(i - 1);
  StripAmpersands(text, true);
}
