// Services of neighbouring subsystems that the engine record layer calls and that have no
// header of their own yet: the frame window and the network transport's module (shell), the
// relationship table, the text-edit state and the script state. Each moves to its owner's
// header when the owner lands; the native tests link recording fakes of them. The shared-file
// locks, the cursor stack and the transport's entries come from their own headers.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "file_paths.h"
#include "file_record.h"
#include "lock_requests.h"
#include "network_entries.h"
#include "tb_types.h"

// The shell's frame window (a window handle): owner of the engine's error alerts.
extern void* FrameWindow;

// The stack left to this thread, in the shell's 16-bit measure: deep work is refused below
// its threshold (0x1800 for a calculation read through a field value).
uint16_t StackSpace();

// True while a transport is loaded and started (its entries are in NetworkEntryTable).
extern Boolean NetworkRunning;
// Loads the transport the preferences name and starts it (its entries then fill
// NetworkEntryTable). block in: the name to use when the transport finds none; out: the
// node name in use, or the text that says why it did not start. True when it runs.
Boolean LoadNetworkModule(unsigned char* block);
void UnloadNetworkModule();

// The shell's opener of a file named by a stored reference (its open_document.h): the open
// file when it is open already, else opened in mode (1 hidden) with its option bits.
FileRecord* OpenReferencedFile(FileRecord* referring, const FileSpec* reference, uint8_t mode,
                               Boolean* wasOpen, uint16_t options);
// Data exchange's flag, set while records are imported.
extern Boolean ImportRunning;
// True while a text edit is active in a window.
Boolean TextEditActive();

// The shell's menu commands, issued for a window's file.
void DoMenuCommand(FileRecord* file, int16_t menuId, int16_t item);
// The title of the current file, put into alerts.
void GetCurrentFileTitle(unsigned char* title);

struct RecordCursor;
// Browse windows: redraw the objects that show a field of the cursor's record (through the
// relationship), the record's header and footer parts (part 4, mode 3 after a field change),
// or the whole record view.
void RedrawFieldInRecord(RecordCursor* cursor, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, int16_t repetition, int16_t how,
                         Boolean isGlobal, int16_t flags);
void DrawRecordInView(RecordCursor* cursor, int16_t part, int16_t mode);
void RefreshRecordView(RecordCursor* cursor, Boolean refreshStatus);
// The whole content of the file's Browse or Find window is drawn anew (with refreshStatus
// the status area first; with alsoRelatedWindows the windows showing its related data too).
void InvalidateRecordView(FileRecord* file, Boolean refreshStatus, Boolean alsoRelatedWindows);
// A record of the list added or removed (recordId with its length byte; isRequest: a find
// request): the window's list drawn again from its row (atEnd: the row after the last
// drawn one; listChanged: every row below it and the scroll range too).
void RedrawRecordListFrom(FileRecord* file, ConstStr255Param recordId, Boolean isRequest,
                          Boolean atEnd, Boolean listChanged);
// After the found set or the current record changed: the list's scroll bar and rows (or the
// form's record) and the status area; drawNow draws them at once, redrawRecord the record.
void RefreshFoundSetView(FileRecord* file, Boolean drawNow, Boolean redrawRecord);
// The "User Name" preference, at most 31 characters; empty when not set.
void CopyUserName(StringPtr text);
// The shell's file table (its document_tables.h): slots 1..50 at indexes 0..49, the
// document windows that exist, and the first free slot (0 when every slot is taken).
extern FileRecord* FileTable;
extern int16_t OpenWindowCount;
int16_t FindFreeFileSlot();
