// Each file's font table: styles stored in a file name fonts by an index into a table of font
// names that the file carries ({25}: {25}{0} the highest index, {25}{word i} the name of
// index i, followed by its code-set byte when that is not 0). In memory, one entry per index:
// this machine's font number, with kSubstitutedFont set when a substitute stands in.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr uint16_t kSubstitutedFont = 0x8000;

// When the file is opened, after its stores are set up: reads the table (creating the level
// of a writable local file that has none). Out of memory leaves no table.
void LoadFileFontTable(FileRecord* file);
// When it is closed.
void DisposeFileFontTable(FileRecord* file);
// After the fonts of the machine changed: the stored names are mapped afresh.
void ReloadFileFontTable(FileRecord* file);
// Frees any handle and clears the variable.
void DisposeHandleVar(Handle* handle);
// The file's index of a font, adding the font's name when the file lacks it and may be
// written (under an exclusive lock, so two users never get one index); 0 without a table.
int16_t FileFontIndex(int16_t fontNumber, FileRecord* file);
// This machine's font number of an index (the substitution flag cleared); the default text
// font for an index the table does not hold, font 1 when there is no table.
int16_t FileFontNumber(int16_t index, FileRecord* file);
// True when the font of the index exists here (no substitute stands in for it).
Boolean FileFontAvailable(int16_t index, FileRecord* file);
// The font number of a stored name (its code-set byte, when there is one, is removed in
// place): a missing font goes through at most two substitutions of the "3.0 FontSubstitutes"
// settings, then the default text font; a substitute carries kSubstitutedFont.
int16_t FontNumberFromStoredName(StringPtr name);
int16_t SubstituteFontNumber(ConstStr255Param name);
