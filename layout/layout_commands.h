// The Layout menu's New Layout, Duplicate Layout and Delete Layout, and the gate every
// command that changes the window's current layout passes first.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Takes the edit lock of the current layout. False after the refusal has been told: 3400
// (no permission, or the file is not modifiable), 3401 (another user edits it: dialog 1559
// with that user's name), 3418 (made by a later version); false without a message when the
// layout is gone.
Boolean CanModifyLayout(FileRecord* file);

// Makes a layout named "Layout #" and the count + 1. Quiet: no dialog, kind 2, the new
// layout's lock released at once. Otherwise the New Layout dialog (and the further dialogs
// its kind asks) runs first; Cancel in any of them makes nothing and gives false. key
// receives the new layout's key, kind its kind.
Boolean NewLayout(FileRecord* file, Boolean quiet, unsigned char* key, uint8_t* kind);
// New Layout with its dialogs; the new layout is shown with the objects of its kind.
void NewLayoutCommand(FileRecord* file);
// Deletes the current layout (asking first with confirm) and shows the one now at its
// position; the only layout is kept (3410).
void DeleteLayout(Boolean confirm, FileRecord* file);
// A copy of the current layout named after it (" Copy", then counted up), shown.
void DuplicateLayout(FileRecord* file);

