// The Scripts menu of the menu bar (menu 7): the default one kept from start-up, each
// file's own, and switching between them as windows come forward and go.
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "menu_setup.h"
#include "script_index.h"
#include "spelling_typing.h"
#include "tb_menus.h"

namespace {
constexpr int16_t kMenuAfterScripts = 8;
MenuHandle gDefaultScriptsMenu = nullptr;
}  // namespace

void KeepDefaultScriptsMenu() { gDefaultScriptsMenu = MenuTable[kScriptsMenuId]; }

void InstallScriptMenu(MenuHandle menu) {
  if (!menu) return;
  const MenuHandle replaced = MenuTable[kScriptsMenuId];
  ML_DeleteMenu(kScriptsMenuId);
  MenuTable[kScriptsMenuId] = menu;
  M_InsertMenu(menu, kMenuAfterScripts);
  EnableItem(menu, 0);
  if (replaced == gDefaultScriptsMenu) ML_DrawMenuBar();
}

void InstallScriptMenu(FileRecord* file) {
  DocumentWindowState* state = WindowStateOf(file);
  if (!state) return;
  if (!state->scriptMenu) {
    state->scriptMenu = ML_GetMenu(kScriptsMenuId);
    // The file's scripts are listed when its menus are first brought up to date.
    file->pendingWork |= kPendingScriptsMenuRebuild;
  }
  InstallScriptMenu(state->scriptMenu);
}

MenuHandle FileScriptsMenu(FileRecord* file) {
  const DocumentWindowState* state = WindowStateOf(file);
  return state ? state->scriptMenu : nullptr;
}

void ActivateFileMenus(FileRecord* file) {
  const DocumentWindowState* state = WindowStateOf(file);
  if (!state || !file->window) return;
  InstallScriptMenu(state->scriptMenu);
  PrepareFileSpelling(file, 0);
}

void DisposeFileMenus(FileRecord* file) {
  DocumentWindowState* state = WindowStateOf(file);
  if (!state) return;
  if (state->scriptMenu && MenuTable[kScriptsMenuId] == state->scriptMenu) {
    if (gDefaultScriptsMenu) {
      InstallScriptMenu(gDefaultScriptsMenu);
    } else {
      // Without a default the bar must not keep a menu about to be disposed.
      ML_DeleteMenu(kScriptsMenuId);
      MenuTable[kScriptsMenuId] = nullptr;
      ML_DrawMenuBar();
    }
  }
  if (state->scriptMenu) M_DisposeMenu(state->scriptMenu);
  if (state->secondMenu) M_DisposeMenu(state->secondMenu);
  state->scriptMenu = nullptr;
  state->secondMenu = nullptr;
}
