// Menus as data: a title and items, each with its text (Macintosh set), enable state,
// mark, command key, style and accelerator suffix. Under Windows a popup HMENU is kept
// in step; item n of menu m has the command id m * 256 + n (the Font menu, 11: 0xB000 + n).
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
// The menu list: beforeId 0 appends the menu to the frame's bar (before its Window
// pop-up), another id puts it before that menu of the bar, -1 keeps it as a submenu
// that items with command character 27 open (their mark names it). Menus inserted
// either way are found by id.
void M_InsertMenu(MenuHandle menu, int16_t beforeId);
// Takes the menu out of the list; a submenu taken out (or disposed) no longer opens from
// the items that named it.
void ML_DeleteMenu(int16_t menuId);
MenuHandle ML_GetMHandle(int16_t menuId);
void ML_DrawMenuBar(void);
// Inverts the frame's menu bar (menuId 0) as a signal; a second call restores it.
void ML_FlashMenuBar(int16_t menuId);
// Forgets the menu list (the menus themselves belong to their callers).
void ML_MenuShutdown(void);
// Appends the names of the installed resources of a type; 'FONT': the font families. The
// Font menu (11) then ends with a separator and the configuration item (string table
// 15202) whose command carries item 4095; a second call moves that item to the end again.
// Its families stop short of that number.
void AddResMenu(MenuHandle menu, ResType type);
enum { kFontMenuConfigItem = 4095 };
// Shows (true) or hides the accelerator suffixes of every menu.
void ML_ToggleMacAccels(Boolean show);
// The font-menu configuration dialog on the Font menu; true when confirmed.
Boolean DoFontMenuDialog(MenuHandle fontMenu);
// Inserts after afterItem an item that is never shown: it keeps a command number (and
// its enable and check state) that the shown menu lacks, so that later items keep
// their numbers.
void ML_InsertAbsentItem(MenuHandle menu, int16_t afterItem);
Boolean ML_IsItemAbsent(MenuHandle menu, int16_t item);
// One item per call: "-" is a separator, "-(" (and "(-") a disabled separator; a
// leading "(" before other text makes a disabled item.
void M_AppendMenu(MenuHandle menu, ConstStr255Param itemText);
void InsMenuItem(MenuHandle menu, ConstStr255Param itemText, int16_t afterItem);
void DelMenuItem(MenuHandle menu, int16_t item);
void SetItem(MenuHandle menu, int16_t item, ConstStr255Param text);
void GetItem(MenuHandle menu, int16_t item, Str255 text);  // empty for a missing item
void DisableItem(MenuHandle menu, int16_t item);           // item 0: the whole menu
void EnableItem(MenuHandle menu, int16_t item);
Boolean ItemEnabled(MenuHandle menu, int16_t item);  // item 0: the whole menu
Boolean ML_IsItemSeparator(MenuHandle menu, int16_t item);
void CheckItem(MenuHandle menu, int16_t item, Boolean checked);
void SetItemMark(MenuHandle menu, int16_t item, int16_t mark);
void GetItemMark(MenuHandle menu, int16_t item, int16_t* mark);
void SetItemCmd(MenuHandle menu, int16_t item, int16_t cmdChar);
void GetItemCmd(MenuHandle menu, int16_t item, int16_t* cmdChar);  // 27: opens a submenu
void SetItemSuffix(MenuHandle menu, int16_t item, ConstStr255Param suffix);
void GetItemSuffix(MenuHandle menu, int16_t item, Str255 suffix);
int16_t CountMItems(MenuHandle menu);
// The item number the item's command carries instead of its place (0: its place again): the
// Font menu's configuration item carries 4095. A number outside 1 .. 4095 (1 .. 255 but
// in the Font menu, whose commands hold 12 bits) or one another item carries already is
// refused. ML_GetItemNumber answers the place when none is set
// (0 for a missing item); ML_FindItemByNumber the place of the item a command names.
void ML_SetItemNumber(MenuHandle menu, int16_t item, int16_t number);
int16_t ML_GetItemNumber(MenuHandle menu, int16_t item);
int16_t ML_FindItemByNumber(MenuHandle menu, int16_t number);
// The item shown as the menu's default (bold); 0 none. A separator, an absent item or a
// number outside the menu is refused. The default follows its item through inserts and
// deletes and goes with it.
void ML_SetDefaultItem(MenuHandle menu, int16_t item);
int16_t ML_GetDefaultItem(MenuHandle menu);
int16_t GetMenuID(MenuHandle menu);
void SetMenuID(MenuHandle menu, int16_t menuId);
void GetMenuTitle(MenuHandle menu, Str255 title);
// Makes an item a cell that the program draws (WM_MEASUREITEM, WM_DRAWITEM) and puts it
// at a position of the shown menu; menuBreak starts a new column there. Positions of
// the items of one menu are meant to be a permutation of 0 .. shown count - 1; a position
// outside them, a separator or an absent item is left alone. Check and enable changes of
// such an item leave its place and drawing as they are.
void ML_PlaceOwnerDrawnItem(MenuHandle menu, int16_t item, int16_t position, Boolean menuBreak);
Boolean ML_IsItemOwnerDrawn(MenuHandle menu, int16_t item);
// The toolbox's own pop-up drawing of an item (the line widths); off for palette cells.
// Under Windows a custom item of a menu with a font (below) is owner-drawn, its item data
// its NUL-terminated text in the Macintosh set.
void SetCustomPopup(MenuHandle menu, int16_t item, Boolean on);
Boolean ML_IsCustomPopup(MenuHandle menu, int16_t item);
// A picture (an HBITMAP, the caller's; nil none) an item can show instead of its text.
// ToggleItemBitmap on makes the item a cell the program draws at its own place (an item
// without a picture is left alone), off shows its text again.
void SetItemBitmap(MenuHandle menu, int16_t item, void* bitmap);
void* GetItemBitmap(MenuHandle menu, int16_t item);
void ToggleItemBitmap(MenuHandle menu, int16_t item, Boolean on);
// WM_MEASUREITEM and WM_DRAWITEM of an item shown as a picture: its size (Windows adds
// the check mark's space in front); the menu or highlight colour, the check mark, then the
// picture with its black in the text colour. False without a picture or in the native build.
Boolean MeasureItemBitmap(void* bitmap, void* measureItem);
Boolean DrawItemBitmap(void* bitmap, void* drawItem);
// Marks an item as the last of a column of the toolbox's own pop-up (the next item starts
// a new column there). Separate from the Windows menu's breaks at shown positions.
void ML_SetItemColumnBreak(MenuHandle menu, int16_t item, Boolean on);
Boolean ML_IsItemColumnBreak(MenuHandle menu, int16_t item);
// The font a menu's custom items are measured and drawn in: a font number, a size in
// points of the screen (as a screen port draws text) and style bits (0 bold, 1 italic, 2 underline, 7 strike-out); size 0 (or less)
// removes it, and the system's menu font is used. The menu keeps the font: it goes with
// the menu. ML_GetMenuFontInfo reads the three back (all 0 without a font).
void ML_SetMenuFont(MenuHandle menu, int16_t fontNumber, int16_t size, int16_t style);
void ML_GetMenuFontInfo(MenuHandle menu, int16_t* fontNumber, int16_t* size, int16_t* style);
// The menu's Windows font (an HFONT, the menu's own: not to be deleted); nil without one
// and in the native build.
void* ML_GetMenuFont(MenuHandle menu);
// Recomputes the menu's size after items were added or removed (flags 0).
void ML_CalcMenuSize(MenuHandle menu, int16_t flags);
// The Windows popup menu behind it (nil in the native build).
void* ML_GetMenuWindowsHandle(MenuHandle menu);
// The toolbox's own pop-up of the menu at (left, top) on the screen, tracked by the frame
// window (else the owner): items in their order, a new column after each item marked as a
// column's end; text items drawn by the toolbox (commands 0x8000 + item), cells the program
// placed by the frame as in the menu itself. The right button tracks too unless button is
// 2; flags 0x20 puts the checked item under the point. The choice is (menu id << 16) |
// item, 0 for none (always 0 in the native build). passOn is the caller's and goes unused.
uint32_t ML_PopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, void* owner, void* frame,
                            int16_t button, int32_t passOn, uint16_t flags);
// WM_MEASUREITEM and WM_DRAWITEM (a MEASUREITEMSTRUCT, a DRAWITEMSTRUCT) of the pop-up's
// text items, in the menu's font or the system's menu font; false for any other item.
Boolean MenuHandleMeasureItem(void* measureItem);
Boolean MenuHandleDrawItem(void* drawItem);
// A check mark in the space at the left of a menu item (dc an HDC, colour a COLORREF).
void DrawMenuCheckMark(void* dc, const Rect* item, uint32_t colour);
TB_END_C
