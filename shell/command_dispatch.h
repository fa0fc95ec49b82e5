// One route for every menu choice, accelerator, context-menu choice and menu step: a menu
// id and an item in the dispatcher's numbering.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr uint16_t kFontMenuCommandBit = 0x8000;
constexpr int16_t kFontDialogItem = 0xFFF;
constexpr uint16_t kFontDialogHelpContext = 0xF300;

// Splits a Windows command id into menu and item: bit 15 marks the Font menu (item in
// the low 12 bits), otherwise menu id * 256 + item.
void SplitCommandId(uint16_t commandId, int16_t* menuId, int16_t* item);

// WM_COMMAND and context menus. False only when the Window menu leaves the choice to the
// default frame handling.
Boolean HandleCommandId(uint16_t commandId);
// Performs one command on the file (nil: the front document window's).
void DoMenuCommand(FileRecord* file, int16_t menuId, int16_t item);
Boolean WindowMenuCommand(int16_t item, uint16_t commandId);
void HelpMenuCommand(FileRecord* file, int16_t item);
