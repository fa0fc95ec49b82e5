// The working state of one Recover run and the steps that share it.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "progress.h"
#include "recover.h"
#include "tb_types.h"

struct RecoverRun {
  FileNumber file = kNoFileNumber;  // the new file's store
  FileNumber fields = kNoFileNumber;   // the work level "Flds"
  FileNumber library = kNoFileNumber;  // the work level "Lib"
  FileNumber containers = kNoFileNumber;  // the stored containers (31)(5)
  int32_t rebuilt[4] = {};  // kilobytes, records, layouts, scripts
  RecoverCounts counts{};
  int32_t recordsKept = 0;
  int32_t mostValues = 0;  // in one record
  bool anyIndexed = false;
  bool cancelled = false;
  ProgressRecord* progress = nullptr;
  int16_t step = 0;
};

// A value read through DbNext carries the level mark: the record has a level below it.
inline bool HasLevelMark(const unsigned char* value) { return value[0] == 0 && value[1] == 2; }
// A record is an item only with a valid serial key and a level below it.
bool IsRecoverItem(const unsigned char* key, const unsigned char* value);
// Puts the step's text into the progress dialog and its range on the bar; the step that is
// already current changes nothing.
void SetRecoverStep(RecoverRun* run, int16_t step, int32_t range);
// One item processed; a cancel is remembered.
void RecoverProgress(RecoverRun* run, int32_t count);
// Sets the level's serial counter (0) to the key, or deletes it when the key is empty.
void SetLevelCounter(FileNumber level, const unsigned char* lastKey);
// Key bytes compared as length-prefixed strings: <0, 0, >0.
int ComparePrefixed(const unsigned char* a, const unsigned char* b);

// Whether itemKey names a stored container of (31)(5).
bool IsStoredContainer(RecoverRun* run, const unsigned char* itemKey);
// One use of the stored container itemKey noted in "Lib": from a record (or a global
// value), or from a layout's picture.
void NoteContainerUse(RecoverRun* run, const unsigned char* itemKey, bool fromLayout);

void RecoverSettings(RecoverRun* run);
void RecoverRecords(RecoverRun* run);
void RecoverLayouts(RecoverRun* run);
void RecoverFields(RecoverRun* run);
void RecoverScripts(RecoverRun* run);
// The four definition classes: items without a header, containers no record or layout
// uses, and lists and names of items that are gone; use counts set from "Lib".
void RecoverLibraries(RecoverRun* run);
void RecoverValueIndexes(RecoverRun* run);
