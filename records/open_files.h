// The open-file table: the files that are open (`OpenFileList`, at most 50, most recently
// linked first), opening a file into a free slot of the shell's file table and releasing
// it, the searches, and each file's list of referenced files the user located by hand.
#pragma once

#include "error_numbers.h"
#include "file_paths.h"
#include "file_record.h"
#include "tb_types.h"

constexpr int16_t kMaxOpenFiles = 50;
// Errors of opening.
constexpr int16_t kTooManyFilesOpen = -42;
constexpr int16_t kHostNotReachable = -43;
constexpr int16_t kFileBusy = -49;

extern FileRecord* OpenFileList;

// The first open file that matches spec: SameFileSpec, or with byName equal names (and,
// without anyPlace, both from hosts with equal host addresses); nil when none.
FileRecord* FindOpenFile(const FileSpec& spec, Boolean byName, Boolean anyPlace);
// The first open file whose name, cut to its first 31 characters, equals name (case and
// diacritics as the system compares names); nil when none.
FileRecord* FindOpenFileByName(ConstStr255Param name);
// The open file whose main file number is fileNumber; nil when none.
FileRecord* FindOpenFileByNumber(FileNumber fileNumber);
Boolean FindOpenFileForSpec(const FileSpec& spec, FileRecord** record);
// For a save dialog's file list: whether the file of that name in the current folder is open.
Boolean IsOpenInCurrentFolder(ConstStr255Param name);

// Opens a database file into a slot of the file table, with write access, else (not for a
// busy file, not from a host) read-only. A file already open is no error: its record comes
// back with alreadyOpen. Errors (mapped): kTooManyFilesOpen when 50 files are open,
// kHostNotReachable for a host that cannot be reached, the engine's otherwise; no file
// number is left allocated by a failed open. spec is completed from the record on success.
ErrorNumber OpenFileEntry(FileRecord** record, FileSpec& spec, Boolean* alreadyOpen);
// The New command's file: false with the last error 1 when the file it names is open already; else its
// store is created in a free slot (the number freed again when that fails), linked as an
// open file and made the current file record.
Boolean RegisterNewFile(const FileSpec& spec, FileRecord** record);
// Puts record at the head of OpenFileList as the file of fileNumber.
void LinkOpenFile(FileNumber fileNumber, FileRecord* record);
// With a guest: empties the guest's slot of a file open locally. Without: takes the record
// out of OpenFileList, releases its file number and its located files, frees the slot.
void UnregisterOpenFile(FileRecord* record, struct LockContext* guest);
// Closes a file number of a host (command 1) and frees the number.
void ReleaseFileNumber(FileRecord* record);
// True for a file open locally that is not shared.
Boolean IsSingleUserFile(const FileRecord* record);
// Puts a local file into Single User or Multi-User (shared, its host record rewritten).
void SetFileSharing(Boolean singleUser, FileRecord* file);
// The host's wait for its guests before a command that needs the only user: false when the
// user gave up waiting (the file stays shared).
Boolean WaitForGuestsToClose(FileRecord* file);
// Stores the guest in the first empty of the 32 slots; false when all are taken.
Boolean AddFileGuest(FileRecord* record, struct LockContext* guest);

// Located referenced files: for each open file, which open file stands for a referenced
// name that was not where the reference pointed (nil: the user gave up locating it).
Boolean FindLocatedFile(FileRecord* record, ConstStr255Param name, FileRecord** located);
void RememberLocatedFile(FileRecord* record, FileRecord* located, ConstStr255Param name);
// Removes the first entry of that name (with any false: only an entry without a file).
void ForgetLocatedFile(FileRecord* record, ConstStr255Param name, Boolean any);
void ForgetLocatedFileEverywhere(ConstStr255Param name);
// Removes the closing record's own entries and every entry naming it in other lists.
void ForgetLocatedFileRecord(FileRecord* record);

// Start-up: empties the open-file list, the guest sessions and the local lock contexts, and
// reads the runtime document extension.
void InitOpenFiles();
