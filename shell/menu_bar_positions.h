// Where the Window and Help pop-ups sit in a menu bar, found by the commands they hold
// (titles differ by language and the bar changes with the mode).
#pragma once

#include <cstdint>

// The Window pop-up: its first item's command belongs to menu 8. -1 when absent.
int16_t WindowMenuPosition(void* menuBar);
// The Help pop-up: its second item's command belongs to menu 36; a Help pop-up of one item
// is told by that item. -1 when absent.
int16_t HelpMenuPosition(void* menuBar);
