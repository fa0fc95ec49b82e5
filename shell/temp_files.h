// The temporary folder, the names of temporary files, the window's temporary store, and
// the empty store every new store file starts as.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "file_paths.h"
#include "tb_types.h"

struct FileRecord;

// Local kind, empty name; its location ends in a backslash.
extern FileSpec TempFolderSpec;

// Chooses the temporary folder at start-up and clears out the stale stores in it.
void SetUpTempFolder();
// Deletes every "*.TMP" of folder (ending in a separator) that is a store no process holds;
// a file held elsewhere, or one that is not a store, is left as it is. Nothing is written
// to a file before that is decided.
void CleanUpTempFolder(const char* folder);
// At quit: the same clean-up of the temporary folder, once every window has let go of its
// store; nothing when no folder was chosen.
void DeleteTempFiles();

// The temporary file name made from sourceName (Str255): cut at its first ".", at most 8
// characters, the unique character at the 8th place or one past the end, anything outside
// 0-9, A-Z, a-z as "_", then ".TMP". With makeUnique the first of "-", "0".."9", "A".."Z"
// whose file can be created in the temporary folder is chosen and returned in
// *uniqueChar (past "Z" when all 37 are taken); otherwise *uniqueChar is used.
void MakeTempFileName(ConstStr255Param sourceName, uint8_t* uniqueChar, Boolean makeUnique,
                      Str255 name);
// The full Windows path of a temporary file name (Str255); false when it does not fit.
Boolean TempFilePath(ConstStr255Param name, char* path, int32_t size);

// Makes the window's temporary store from the window title into a new file number; the
// unique character is kept with the file's window state. On failure the engine's error is
// in ^1 (1 shown as 5) and the name in ^0, and no file number is kept.
ErrorNumber CreateWindowTempStore(FileRecord* file, ConstStr255Param sourceName,
                                  uint8_t* uniqueChar, FileNumber* fileNumber);
// Deletes the store CreateWindowTempStore made for the same title.
void DeleteWindowTempStore(FileRecord* file, ConstStr255Param sourceName);

// A new store file with the levels every store needs; printRecord (nil: none) gives the
// default page setup. False when the store cannot be created.
Boolean CreateStoreSkeleton(FileNumber fileNumber, const FileSpec* spec, int32_t creationParams,
                            Handle printRecord);
