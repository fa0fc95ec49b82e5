// Menus as data: a title and items, each with its text (Macintosh set), enable state,
// mark, command key, style and accelerator suffix. Under Windows a popup HMENU is kept
// in step; item n of menu m has the command id m * 256 + n.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

struct TbMenu;
typedef TbMenu* MenuHandle;

TB_BEGIN_C
MenuHandle ML_NewMenu(int16_t menuId, ConstStr255Param title);
// Builds menu menuId from the MENU_STR_ / MAC_MENU pair of the resource library; nil
// when either is missing or damaged.
MenuHandle ML_GetMenu(int16_t menuId);
void M_DisposeMenu(MenuHandle menu);
// The menu list ("menu bar"): menus inserted here are found by id.
void ML_InsertMenu(MenuHandle menu, int16_t beforeId);
void ML_DeleteMenu(int16_t menuId);
MenuHandle ML_GetMenuHandle(int16_t menuId);
// One item per call: "-" is a separator, "-(" (and "(-") a disabled separator; a
// leading "(" before other text makes a disabled item.
void M_AppendMenu(MenuHandle menu, ConstStr255Param itemText);
void InsMenuItem(MenuHandle menu, ConstStr255Param itemText, int16_t afterItem);
void DelMenuItem(MenuHandle menu, int16_t item);
void SetItem(MenuHandle menu, int16_t item, ConstStr255Param text);
void GetItem(MenuHandle menu, int16_t item, Str255 text);  // empty for a missing item
void DisableItem(MenuHandle menu, int16_t item);           // item 0: the whole menu
void EnableItem(MenuHandle menu, int16_t item);
Boolean ML_IsItemEnabled(MenuHandle menu, int16_t item);
Boolean ML_IsItemSeparator(MenuHandle menu, int16_t item);
void CheckItem(MenuHandle menu, int16_t item, Boolean checked);
void SetItemMark(MenuHandle menu, int16_t item, int16_t mark);
void GetItemMark(MenuHandle menu, int16_t item, int16_t* mark);
void SetItemCmd(MenuHandle menu, int16_t item, int16_t cmdChar);
void GetItemCmd(MenuHandle menu, int16_t item, int16_t* cmdChar);  // 27: opens a submenu
void SetItemSuffix(MenuHandle menu, int16_t item, ConstStr255Param suffix);
void GetItemSuffix(MenuHandle menu, int16_t item, Str255 suffix);
int16_t CountMItems(MenuHandle menu);
int16_t GetMenuID(MenuHandle menu);
void SetMenuID(MenuHandle menu, int16_t menuId);
void GetMenuTitle(MenuHandle menu, Str255 title);
// The Windows popup menu behind it (nil in the native build).
void* ML_GetMenuWindowsHandle(MenuHandle menu);
TB_END_C
