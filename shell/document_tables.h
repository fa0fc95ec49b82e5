// The file and window tables: 50 open database files and their document windows,
// paired by slot (slots 1 to 50; the document window of file slot i is window slot i).
//
// Slot rule: a file slot is free exactly when its main file number is kFreeFileSlot;
// the window record of the same slot serves that file's window and nothing else, with
// kind kWindowKindDocument while the window exists and kWindowKindFree otherwise.
#pragma once

#include <cstdint>

#include "tb_types.h"
#include "tb_window_record.h"

constexpr int16_t kDocumentSlots = 50;
constexpr int8_t kFreeFileSlot = int8_t(0x80);

// One open database file and its document window. The areas that belong to the record
// layer, the browse and layout code and the rest are added by their owners; nothing
// outside the program depends on this layout.
struct FileRecord {
  int8_t mainFile;            // file number of the main store; kFreeFileSlot = free slot
  int8_t settingsStore;       // store that structure and settings are read from
  int8_t temporaryStore;      // the window's temporary store
  int8_t userStateStore;      // store of the per-user state
  int8_t settingsWriteStore;  // store that window settings are written to
};

extern FileRecord* FileTable;                // slots 1..50 at indexes 0..49
extern WindowRecord* WindowTable;            // slots 1..50 at indexes 0..49
extern WindowRecord* PopupListWindowRecord;  // the value-list pop-up window

extern FileRecord* CurrentFile;
extern WindowRecord* CurrentWindow;
extern void* CurrentPort;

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
