// What the Status function reads from above the calculation engine: the field being edited
// (Browse), the page Preview shows, the current layout (Layout mode) and the user name of the
// preferences (the shell). Those owners link the engine, not the other way round, so the
// program installs their answers at start-up; until it does, no field is being edited, no
// page is shown, no layout is current and the user name is empty.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

struct StatusFlagServices {
  // True while a field of a record of the file's window is being edited: its name, the
  // portal row being edited (0 outside a portal) and the repetition.
  Boolean (*editedField)(FileRecord* file, Str255 name, int32_t* portalRow,
                         int16_t* repetition);
  // The page Preview shows (from 1).
  int32_t (*previewPage)(FileRecord* file);
  // The file's number of layouts.
  int32_t (*layoutCount)(FileRecord* file);
  // The window's current layout: its name and its number in the layout order (0 when none).
  void (*currentLayout)(FileRecord* file, Str255 name, int32_t* number);
  // The "User Name" preference.
  void (*userName)(Str255 name);
};

// nil removes them.
void SetStatusFlagServices(const StatusFlagServices* services);
