// The program's own flavours of layout objects on the clipboard: 'ZTD3', the selected
// LayoutObject records (50 bytes each, memory order), and 'ZTR3', their companion data: the
// selection's bounds (8 bytes, memory order), then per object the chunks its type needs,
// each an i32 count (memory order) and that many bytes, every chunk at an even offset:
//   field   its 166-byte style (the system's font number), its display name, its paragraph
//           data (count 0: none);
//   text    its style (18 bytes, 138 with merge fields), its text, the value's 16-bit word,
//           its style runs, its paragraph data;
//   picture a 98-byte part table (i16 count, 12 entries of type and i32 size), then each
//           part's data in table order;
//   portal  its 18-byte style.
// The data stays on this machine: memory order, not the files' big-endian order.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int32_t kPartTableBytes = 98;

// Puts both flavours of the window's selected objects on the clipboard ('ZTR3' first) and
// their bounds into bounds. False when they could not be built or put (the clipboard is then
// emptied); true with nothing put when no objects can be had.
Boolean BuildObjectFlavour(FileRecord* file, Rect* bounds);
// Adds the clipboard's objects to the window's current layout, selected, their bounds placed
// at the last clicked point, with undo kind undoKind. A field is found by its name in this
// file; one that is not there keeps a reference to a missing field. False when either
// flavour is missing or damaged.
Boolean PasteLayoutObjects(uint8_t undoKind, FileRecord* file);
