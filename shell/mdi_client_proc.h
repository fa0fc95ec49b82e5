// The MDI client's subclass and the document windows it holds: help keys and clicks in
// context-help mode, and the document windows' update regions following a move.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

// Puts the subclass procedure in front of the MDI client's own (start-up).
void SubclassMdiClient(void* mdiClient);
// The document window record of a window handle; nil for any other window.
WindowRecord* DocumentRecordOfWindowHandle(void* window);
// The file of a document window handle (the reference value of its record); nil otherwise.
FileRecord* FileRecordOfWindowHandle(void* window);
// After the frame or the MDI client moved: the update region of every visible document
// window of the MDI client that has no owner moves with it.
void MoveDocumentUpdateRegions();
// Selects and realises the palette in the front document window (in the background when
// another window changed the system palette: changer not 0); when that changed anything,
// every document window of the MDI client repaints through UpdateColors. True when it did.
Boolean RealizeDocumentPalettes(void* palette, uintptr_t changer);
