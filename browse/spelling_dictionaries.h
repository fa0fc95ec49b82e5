// Which dictionaries each file checks spelling with, and where they are found.
//
// A file's own record names its dictionaries, but a file comes from anywhere: a path from a
// file is used only when it names an existing local regular file of the right kind (.msp
// main, .usp user): no network (UNC) path, no device, no "\\?\" or "\\.\" form; otherwise the
// program's default is kept. The default is found through HALVARD.INI or, by bare name, in
// the maker's folder and the program's folder only: never the current folder or the search
// path. A file's choice becomes the program's default only when both are acceptable.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_paths.h"
#include "spelling_dictionary_records.h"
#include "tb_types.h"

struct FileRecord;

// Check-as-you-type settings and dialog placement.
constexpr int16_t kTypingCheckBeep = 6;
constexpr int16_t kTypingCheckFlash = 7;
constexpr int16_t kTypingCheckOff = 8;
constexpr int16_t kPlacementAutomatic = 9;
constexpr int16_t kPlacementUser = 10;

// Dictionary kinds.
constexpr uint32_t kMainDictionaryKind = 0x484D6474;  // 'HMdt'
constexpr uint32_t kUserDictionaryKind = 0x48556474;  // 'HUdt'

extern SpellingDictionaries DefaultDictionaries;

// Start-up: the default dictionaries ("usenglsh.msp", "user.usp" from list 25100) looked up,
// check-as-you-type off, automatic placement, the context pane hidden, nothing loaded.
void InitSpelling();
// Looks the dictionary up: the HALVARD.INI value of its kind when it names an acceptable
// file; else (a stale value blanked) spec's name in the maker's folder, then in the program's
// folder, written to HALVARD.INI when found. True with spec the file found; false with spec's
// name emptied. *error 0.
Boolean FindDictionaryPath(FileSpec* spec, uint32_t kind, ErrorNumber* error);
// The rule a dictionary path must keep, on its text alone: an absolute drive path ("C:\...")
// under 260 characters ending in .msp (main) or .usp (user), not a device name, no "\\"
// start (network, "\\?\", "\\.\"), no ".." step, no second colon.
Boolean IsAcceptableDictionaryPath(const char* path, uint32_t kind);
// The rule, and the file exists and can be read as a regular file.
Boolean DictionaryFileUsable(const FileSpec* spec, uint32_t kind);

// The file's settings (its own copy, made when its window is created).
SpellingDictionaries* FileSpellingSettings(FileRecord* file);
void ForgetFileSpellingSettings(FileRecord* file);
// When a document window is made: the file's stored record (not as a guest), each
// dictionary that is not usable replaced by the default's; both usable: it becomes the
// default. Without a record, a copy of the default.
void LoadFileSpellingSettings(FileRecord* file);
// After the dictionary and option dialogs: the same replacements and adoption.
void AdoptDictionarySettings(SpellingDictionaries* settings);
// Stores the file's record (unless the file is read-only or opened as a guest).
void StoreFileSpellingSettings(FileRecord* file);
// nil: the default. The user dictionary can be read; the main dictionary is named.
Boolean UserDictionaryExists(const SpellingDictionaries* settings);
Boolean FileHasMainDictionary(const SpellingDictionaries* settings);
