// Help identifiers of menu items and the help file's path, decided without a window.
#pragma once

#include <cstdint>
#include <string>

// What a menu command's help id depends on besides its menu and item.
struct CommandHelpQuery {
  int16_t menu;
  int16_t item;
  uint8_t mode;             // the front window's mode (kBrowseMode ...)
  bool fileShared;          // the front file is shared on the network
  int16_t menuItemCount;    // items of the command's menu (the Objects menu's last item)
  bool forF1;               // asked for F1 rather than for the status bar
};
// A command's help id: normally menu x 256 + item; the exceptions by menu.
uint32_t CommandHelpId(const CommandHelpQuery& q);

// Where a submenu's title was found.
enum class SubmenuOwner : uint8_t { kProgramMenu, kContextMenu, kWindowMenu, kHelpMenu, kNone };
// A submenu title's help id: the menu it belongs to (the program's menu or a context
// pop-up) x 256 + the title's item; the Font menu's submenu 0xB000; the Window menu 0x800,
// the Help menu 0x2400; none 0.
uint32_t SubmenuHelpId(SubmenuOwner owner, int16_t menu, int16_t item);

// The help file beside the program: the folder of programPath (up to and including the
// last "\" or ":") and "ZTDB30.hlp", or "?" instead when the folder is longer than 247
// characters.
std::string HelpFilePathFor(const char* programPath);

// The help contexts of dialogs and modal loops: at most five; a sixth push is dropped.
constexpr int kHelpContextDepth = 5;
void PushHelpContext(uint16_t context);
// Pops one (nothing when empty); HelpContextDepth gives the new depth.
void PopHelpContext();
int16_t HelpContextDepth();
// The context on top; 0 when none.
uint16_t TopHelpContext();
void ClearHelpContexts();

// A status-bar text expanded as a parameter text: ^1 the front file's name, ^2 the current
// Undo item's text, ^0 and ^3 empty; at most 255 characters.
std::string ExpandStatusText(const std::string& text, const std::string& fileName, const std::string& undoText);
