// Whether a file shows its own date, time and number formats or the system's: the two are
// compared whenever the file's formats are (re)loaded, and the user is asked once per file,
// never while a script runs, whether to use the system's for data entry.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// View option bits of a file's window that the choice keeps.
constexpr uint32_t kViewFormatsDiffer = 1u << 17;       // its formats differ from the system's
constexpr uint32_t kViewUseSystemFormats = 1u << 18;    // the system's are used for it
constexpr uint32_t kViewFormatQuestionPending = 1u << 25;

// Set once the Format menu has its "Use System Formats" item (added once per run).
extern Boolean UseSystemFormatsItemAdded;

// Puts the file's own formats in force, compares them with the system's, keeps bits 17 and
// 18, may ask (force: even when the file's window is not visible), and puts the system's in
// force when bit 18 is set afterwards.
void ApplyFileFormats(FileRecord* file, Boolean force);
// True when the file's own block agrees with the system's in the list, thousands and decimal
// separators, the date order, the time separator and the three time suffixes.
Boolean SameAsSystemFormats(const FileRecord* file);
// Dialog 1123, when the file's question is pending, no script runs and (unless forced) its
// window is visible; the answer goes to SetUseSystemFormats.
void AskUseSystemFormats(Boolean force, FileRecord* file);
