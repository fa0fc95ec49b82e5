// The two item numberings of menu commands.
//
// The menus and accelerator tables of the resource library (and the menu commands of
// its script-step table) number items by their places in the shorter runtime menus.
// The command dispatcher numbers every command by its place in the full menus. This
// table is the one place that brings the first to the second; callers apply it where
// menus, accelerator tables and step entries are loaded, never to commands that are
// already in the dispatcher's numbering.
//
// How it maps (runtime item -> dispatcher item):
//   File (2):  1 Change Password -> 7, 2 separator -> 9, 3 Print Setup -> 10,
//              4 Print -> 11, 5 separator -> 12, 6 Import/Export -> 13,
//              7 Save a Copy As -> 14, 8 separator -> 16, 9 Exit -> 17;
//              items the runtime menu lacks, used by script steps only:
//              21 New -> 1, 22 Open -> 2, 23 Close -> 3, 24 Define Fields -> 5,
//              25 Define Relationships -> 6, 26 Single/Multi-User -> 8, 27 Recover -> 15;
//              10 (an accelerator with no runtime item) has no command.
//   Edit (3):  1 to 8 unchanged; n -> n + 1 from 9 on (Select All 9 -> 10,
//              Preferences 15 -> 16, the accelerator-only variants 16, 17, 18 -> 17, 18, 19).
//   Mode (4):  1 Browse and 2 Find unchanged; n -> n + 1 from 3 on (the dispatcher's
//              item 3 is Layout mode: Preview 3 -> 4, Revert Record 14 -> 15,
//              the accelerator-only 15 -> 16 Delete Record without confirmation).
//   Every other menu (Select, Format, Scripts, Window, keyboard commands, Paste
//   Special, the text attribute menus, Spelling, Import/Export, Objects, Help) numbers
//   its items alike in both.
//
// The reverse direction gives the runtime item of a dispatcher item, 0 when the runtime
// menus do not hold it (Layout mode, Define Fields...).
#pragma once

#include <cstdint>

extern "C" {

// Dispatcher item for a runtime item of a menu; 0 when the item has no command.
int16_t RuntimeToDispatcherItem(int16_t menuId, int16_t runtimeItem);

// Runtime item for a dispatcher item; 0 when the runtime menus do not hold it.
int16_t DispatcherToRuntimeItem(int16_t menuId, int16_t dispatcherItem);

// The same for a whole command (menu id * 256 + item); 0 when it has no counterpart.
uint16_t RuntimeToDispatcherCommand(uint16_t runtimeCommand);
uint16_t DispatcherToRuntimeCommand(uint16_t dispatcherCommand);
}
