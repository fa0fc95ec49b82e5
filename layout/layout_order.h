// Set Layout Order: the file's layouts put in a new order and each shown in the layouts menu
// or left out of it. The store side works natively; the dialog runs in the Windows build.
#pragma once

#include <cstdint>

#include "layout_storage.h"
#include "tb_types.h"

struct FileRecord;

struct LayoutOrderRow {
  unsigned char key[kLayoutKeyMax + 1];
  Boolean inMenu;
};

// The current layout's index entry as the window knows it: its name as its layouts-menu
// item shows it, and the left-out marker by the header copy's bit.
void NoteCurrentLayoutEntry(FileRecord* file, ConstStr255Param shownName);

// The order made anew from the rows (position 1 first), each layout's left-out marker and
// its stored headers' bit (main store, and the per-user store when the file has one) by its
// row; for the current layout the window's position and header copy too. Then the layouts
// menu is built again and the status area redrawn.
void StoreLayoutOrder(FileRecord* file, const LayoutOrderRow* rows, int32_t count);

// The menu command (Windows build): the guests asked to close, dialog 5020, the result
// stored, the sharing state given back.
void SetLayoutOrderDialog(FileRecord* file);
