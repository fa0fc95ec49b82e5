// Save a Copy As: a copy of an open database file under a new name, as a byte-for-byte
// copy, a compressed copy (the record tree copied into a new store) or a clone (the
// structure, settings, layouts, scripts and passwords without any record).
//
// A copy never writes over its source, and a target the user chose to replace is only
// replaced once the new file is complete: the copy is made under a temporary name in the
// target's folder and renamed over the target at the end, so a failure leaves the old
// target as it was.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "file_record.h"
#include "progress.h"
#include "raw_file_copy.h"
#include "tb_types.h"

enum SaveCopyKind : uint8_t { kPlainCopy = 0, kCompressedCopy = 1, kCloneCopy = 2 };

// The kind shown and chosen in the save dialog: 0 at start-up, set from the caller's kind
// by every SaveACopyAs.
extern uint8_t CopyKindChoice;

// The save dialog's hook: fills the kind pop-up (combo box 1138) with the three kinds and
// selects CopyKindChoice; a new selection becomes CopyKindChoice, and switching to or from
// the clone replaces the suggested name (" Clone" / " Copy") unless the user typed another.
// Always 0.
uintptr_t SaveCopyHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// What the hook hands every message to first, so the shell knows a system dialog is open:
// the message, its wParam and the dialog (the parent of the hook's window). The shell sets
// it at start-up; nil (the default) hands nothing on.
using SystemDialogTracker = void (*)(uint32_t message, uintptr_t flag, void* dialog);
void SetSystemDialogTracker(SystemDialogTracker tracker);

// With ask the save dialog chooses spec and kind (their values on entry are the starting
// point); without it both are used as given. With copyNow the copy is made. True when a
// target was chosen (always without ask), whatever became of the copy; the procedures
// report their own errors.
Boolean SaveACopyAs(FileRecord* file, FileSpec* spec, int16_t* kind, Boolean copyNow,
                    Boolean ask);

// Whether to go on: true when the target's disk has room for the file, or when its size or
// the free space cannot be read, or when the user answers OK to the question (dialog 6928).
// With error capture on the answer is no without a dialog. A no while a script runs makes
// its last error 1 (capture off) or 809 (capture on).
Boolean CheckCopyDiskSpace(FileRecord* file, const FileSpec* target);

// The three procedures; each reports its own errors and leaves no incomplete target.
void PlainCopy(FileRecord* file, const FileSpec* target, Boolean singleUser);
void CompressedCopy(FileRecord* file, const FileSpec* target, Boolean singleUser);
void CloneFile(FileRecord* file, const FileSpec* target);

