// The menu record behind a MenuHandle (internal to the toolbox).
#pragma once

#include <string>
#include <vector>

#include "tb_menus.h"

struct TbMenuItem {
  std::string text;    // Macintosh set
  std::string suffix;  // accelerator text shown after the item
  bool enabled = true;
  bool separator = false;
  bool absent = false;  // holds a command number the shown menu lacks; never shown
  int16_t mark = 0, cmdChar = 0, style = 0;
  // A cell drawn by the program (palettes): at its own position of the shown menu, a
  // new column starting there with menuBreak.
  bool ownerDrawn = false, menuBreak = false;
  int16_t shownPosition = -1;
  bool customPopup = false;
  // The last item of a column in the toolbox's own pop-up: the next item starts a column.
  bool columnBreak = false;
  // The item number its command carries instead of its place (0: its place).
  int16_t number = 0;
  // A picture the item can show instead of its text (the caller's HBITMAP).
  void* bitmap = nullptr;
};

struct TbMenu {
  uint32_t magic;
  int16_t id;
  std::string title;
  bool enabled = true;
  std::vector<TbMenuItem> items;
  int16_t defaultItem = 0;  // 0 none
  void* native = nullptr;  // HMENU in the Windows build
  // The font custom items are drawn in (size 0: none) and its Windows font.
  int16_t fontNumber = 0, fontSize = 0, fontStyle = 0;
  void* font = nullptr;
};

namespace tb {
// Rebuild the system menu after a change of its items; release it on disposal.
void SeamMenuChanged(TbMenu* menu);
void SeamMenuDisposed(TbMenu* menu);
// Change one item's text, enable or check state in place (pop-up items keep their
// submenus).
void SeamItemChanged(TbMenu* menu, int16_t item);
// The default item changed (the popup shows it bold).
void SeamDefaultItemChanged(TbMenu* menu);
// An item became owner-drawn at its shown position.
void SeamItemPlaced(TbMenu* menu, int16_t item);
// The menu's font changed (made anew from its number, size and style, or released), and
// its custom items with it; also when a menu goes.
void SeamMenuFontChanged(TbMenu* menu);
// The frame's menu bar: insert before the menu `before` (nil: before the Window pop-up),
// take out, enable or disable a whole menu, redraw.
void SeamBarInsert(TbMenu* menu, TbMenu* before);
void SeamBarRemove(TbMenu* menu);
void SeamBarMenuState(TbMenu* menu);
void SeamDrawBar();
// Inverts the menu bar's area; natively counts the calls (SeamFlashCount).
void SeamFlashBar();
int SeamFlashCount();
// Windows only: a Windows font for a font number: its face, the size in screen points,
// the style's weight, italic, underline and strike-out, the character set, pitch and
// family the system gives the face.
void* MakeMenuFont(int16_t fontNumber, int16_t size, int16_t style);
// Names of the installed font families, in the Windows set.
std::vector<std::string> SeamFontNames();
// The font-menu configuration dialog; true when the user confirmed it.
bool SeamFontMenuDialog();
// A loaded menu by id, in the bar or among the submenus (nil when neither holds it).
TbMenu* FindListedMenu(int16_t menuId);
// Whether the accelerator suffixes are shown.
bool MacAccelsShown();

// One entry of the toolbox's own pop-up, in the menu's item order (absent items take none).
struct PopUpEntry {
  uint32_t command;  // 0x8000 + item, drawn by the toolbox; a program cell keeps its own id
  int16_t item;
  bool separator, menuBreak, enabled, checked, cell;
};
constexpr uint32_t kToolboxPopUpCommand = 0x8000;
// The entries of the pop-up: the entry after an item marked as a column's end starts a
// new column.
std::vector<PopUpEntry> PlanToolboxPopUp(const TbMenu* menu);
// The pop-up's choice as (menu id << 16) | item; 0 for a command none of the entries has.
uint32_t ToolboxPopUpResult(const TbMenu* menu, uint32_t command);
// The menu whose pop-up is being tracked (nil: none): its items are measured and drawn.
extern TbMenu* TrackedPopUp;
}  // namespace tb
