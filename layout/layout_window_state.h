// The layout side of one file's window: the current layout's key, its cache slot, the
// count of outstanding acquisitions of its object array and the default's pen and fill.
// These belong with the rest of the window's state in the file's record; until that record
// carries them they are kept here, one entry per file record.
#pragma once

#include <cstdint>

#include "engine_keys.h"
#include "layout_parts.h"
#include "tb_types.h"

struct FileRecord;

struct LayoutWindowState {
  EngineKey currentLayoutKey;  // empty: no layout chosen
  int16_t layoutSlot;          // LayoutObjectCache slot, -1 while no layout is loaded
  int16_t selectedCount;
  int16_t acquisitions;  // outstanding AcquireLayoutObjects; 0 when the layouts are opened
  uint8_t penAndFill[12];  // the default format's pen and fill, drawn by the status area
  PartList parts;          // the current layout's parts
};

// The file's entry, made (no layout loaded, nothing acquired) the first time it is asked
// for. Never nil.
LayoutWindowState* LayoutStateOf(const FileRecord* file);
// Forgets the file's entry (the file is closing).
void ForgetLayoutState(const FileRecord* file);
