// The context menus of Layout mode (a control-click): one for a single object by its type,
// one for a selection of several, built from copies of menu-bar items, the program's own
// items of string list 71 and palette submenus, and the choice carried out.
#pragma once

#include <cstdint>

#include "context_menus.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

constexpr int16_t kLayoutContextMenuId = 127;
constexpr int16_t kLayoutContextMenuItems = 15;
// Texts of the program's own items (string list 71).
constexpr int16_t kLayoutContextStrings = 71;
constexpr int16_t kSpecifyFieldText = 4, kFillText = 5, kPenText = 6, kFillColorText = 7,
                  kFillPatternText = 8, kPenColorText = 9, kPenPatternText = 10, kPenWidthText = 11;
// Palette submenus: colours for the fill (28) and the pen (30), patterns for the fill (29)
// and the pen (31), and the menu bar's line widths (16).
constexpr int16_t kFillColorSubmenu = 28, kFillPatternSubmenu = 29, kPenColorSubmenu = 30,
                  kPenPatternSubmenu = 31, kPenWidthSubmenu = 16;
// The layout Format menu.
constexpr int16_t kLayoutFormatMenuId = 26;

// While a Layout-mode context menu is shown: the pop-up, its table and its item count, for the
// menu machinery (the help of a highlighted item); nil and 0 otherwise.
extern MenuHandle ShownLayoutContextMenu;
extern const ContextMenuCommand* ShownLayoutContextTable;
extern int16_t ShownLayoutContextCount;

// The context menu for a control-click on the object at index (point in the layout
// focus's pixels): several selected objects get the selection's menu, one its own.
void LayoutContextClick(FileRecord* file, int16_t index, Point point);
// Build, show and carry out (point as above).
void ShowObjectContextMenu(FileRecord* file, const LayoutObject* object, int16_t index, Point point);
void ShowSelectionContextMenu(FileRecord* file, Handle objects, int16_t count, Point point, int16_t index);
// The choice (menu id in the high word, item in the low; 0: none) of a pop-up: a menu-bar
// command, the pop-up's own "Specify Field..." on the object at index, or a palette choice.
void DispatchContextMenuChoice(FileRecord* file, uint32_t choice, int16_t popupId,
                               const ContextMenuCommand* table, int16_t count, int16_t index);
// The front-most selected field object's index; -1 when none.
int16_t FirstSelectedField(Handle objects, int16_t count);
