// The program's one DefaultFormat: the format of new objects, and while Layout mode works
// on a selection its merged format. Each file keeps its own stored default (KindKey 24 of
// its settings stores); the window's state keeps a 12-byte copy of its pen and fill.
#pragma once

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

extern DefaultFormat gDefaultFormat;

// The program's defaults (the default text font and size, system number, date and time
// conventions, graphic format 5, a solid black pen, no fill); with store set also written
// to the file's window store. Finally the system font is entered into the file's font list.
void InitDefaultFormat(FileRecord* file, Boolean store);
// Clears what the last merge of a selection left (selection_format.h) and makes
// gDefaultFormat the file's stored default: from the read-settings store; for a guest
// without one, the host's record (copied into the window store once); else the defaults,
// stored. Then the pen and fill copy of the window's state.
void LoadDefaultFormat(FileRecord* file);
// Writes the attribute groups of set (10, 11, 23 to 29) from gDefaultFormat into the
// window store's record, leaving its other bytes as they were. Nothing when that record
// cannot be read.
void StoreDefaultFormat(const FormatAttributeSet* set, FileRecord* file);
