// The value-list chooser: a pop-up menu (13000) in other dialogs listing the file's value
// lists in list order, ending with "Define Value Lists..." for users who may define them.
#include <cstring>

#include "container_values.h"
#include "dialogs.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

namespace {

constexpr int16_t kPopupStrings = 950, kDefineItemText = 1, kNoListsText = 4;
const unsigned char kPlaceholder[] = "\x01x";
const unsigned char kSeparator[] = "\x01-";


}  // namespace

void BuildValueListPopup(FileRecord* file, int16_t popupItem, int16_t labelItem, MenuHandle* menu,
                         const unsigned char* selectedKey, Boolean create, Boolean popupFlag) {
  if (create) *menu = ML_NewMenu(kValueListChooserMenuId, kPlaceholder);
  if (*menu == nullptr) return;
  // Deletes from the last item to the first, so the numbers of the items still to go do not shift.
  for (int16_t n = CountMItems(*menu); n > 0; --n) DelMenuItem(*menu, n);
  int16_t named = 0;
  AppendDefinitionNamesToMenu(file, kValueListClass, *menu, nullptr, &named);
  int16_t current = 0;
  if (CountMItems(*menu) == 0) {
    Str255 text;
    GetIndString(text, kPopupStrings, kNoListsText);
    // Appended as a placeholder and then named by SetItem, because AppendMenu treats some
    // characters as commands while SetItem takes the text literally.
    M_AppendMenu(*menu, kPlaceholder);
    SetItem(*menu, 1, text);
    DisableItem(*menu, 1);
    if (!create) current = 1;
  }
  if (MayDefineValueLists(file)) {
    Str255 text;
    GetIndString(text, kPopupStrings, kDefineItemText);
    M_AppendMenu(*menu, kSeparator);
    M_AppendMenu(*menu, kPlaceholder);
    SetItem(*menu, CountMItems(*menu), text);
  }
  InstallPopupMenuItem(popupItem, popupFlag ? 1 : 0, current, *menu, labelItem, false, true);
  if (selectedKey) SelectValueListPopupItem(file, *menu, popupItem, selectedKey);
}

void SelectValueListPopupItem(FileRecord* file, MenuHandle, int16_t popupItem,
                              const unsigned char* key) {
  // The position counts from 0 and menu items from 1, hence the + 1 below; -1 stands for no key.
  int32_t position = key && key[0] ? DefinitionPosition(file, kValueListClass, key, false) : -1;
  if (position >= 0) {
    SetPopupItemValue(popupItem, int16_t(position + 1));
    return;
  }
  unsigned char first[8];
  bool any = DefinitionAt(file, kValueListClass, 1, first);
  SetPopupItemValue(popupItem, any && MayDefineValueLists(file) ? 0 : 1);
}

void HandleValueListPopup(FileRecord* file, int16_t popupItem, MenuHandle* menu,
                          unsigned char* chosenKey) {
  int16_t v = GetPopupItemValue(popupItem);
  if (v == 0) {
    chosenKey[0] = 0;
    return;
  }
  unsigned char key[8] = {0};
  // The item number doubles as the list's place in list order, so the lists must stay at the top
  // of the menu.
  if (!DefinitionAt(file, kValueListClass, v, key)) key[0] = 0;
  if (key[0] > 0) {
    std::memcpy(chosenKey, key, size_t(key[0]) + 1);
  } else if (v > 2) {
    // The define item is never below 3, as a list or the "no lists" text and the separator precede
    // it; with three lists it is 5. The menu is rebuilt because the dialog can change the lists.
    DefineValueListsDialog(file, chosenKey);
    BuildValueListPopup(file, popupItem, 0, menu, chosenKey, false, true);
  } else {
    chosenKey[0] = 0;
  }
}

void DisposeValueListPopup(MenuHandle* menu) {
  if (*menu == nullptr) return;
  // The menu leaves the menu list before its memory is released, and the nil stored afterwards
  // makes a second call harmless.
  ML_DeleteMenu(GetMenuID(*menu));
  M_DisposeMenu(*menu);
  *menu = nullptr;
}
