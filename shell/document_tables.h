// The file and window tables: 50 open database files and their document windows,
// paired by slot (slots 1 to 50; the document window of file slot i is window slot i).
//
// Slot rule: a file slot is free exactly when its main file number is kFreeFileSlot;
// the window record of the same slot serves that file's window and nothing else, with
// kind kWindowKindDocument while the window exists and kWindowKindFree otherwise.
#pragma once

#include <cstdint>

#include "file_record.h"
#include "tb_ports.h"
#include "tb_types.h"
#include "tb_window_record.h"

constexpr int16_t kDocumentSlots = 50;

extern FileRecord* FileTable;                // slots 1..50 at indexes 0..49
extern WindowRecord* WindowTable;            // slots 1..50 at indexes 0..49
extern WindowRecord* PopupListWindowRecord;  // the value-list pop-up window

// The current file, its window and the port drawn in. The current window is kept twice:
// once read as the current window, once as the current document port.
extern FileRecord* CurrentFile;
extern WindowRecord* CurrentWindow;
extern WindowRecord* CurrentDocumentPort;
extern GrafPtr CurrentPort;

// The slot the idle pass looks at next; 50 after start-up, so the first pass visits 1.
extern int16_t IdleWindowSlot;
// Document windows that exist.
extern int16_t OpenWindowCount;

// Allocates WindowTable, then FileTable, then PopupListWindowRecord as non-relocatable
// blocks. Returns MemLastError of the last attempt: non-zero when any of them failed (the
// tables allocated before stay; start-up stops).
OSErr AllocDocumentTables();

// Run once before the first document opens: frees every slot and resets the state that
// other parts of the program keep per session.
void InitDocumentTables();

// 1..50, or 0 when every slot is taken.
int16_t FindFreeFileSlot();

// The file record of a window record (its reference value); nil for nil.
FileRecord* FileRecordOfWindow(const WindowRecord* window);
