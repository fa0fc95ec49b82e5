// The status area's book without a window: what it stands on in each mode, stepping it,
// going to a number, and typing a number into its box.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The book's value of the mode and its count: record and found records in Browse, request
// and requests in Find, layout and layouts in Layout; one page of one in Preview until the
// pages are known. The current value stays within 1..count (0 of 0 when empty).
void BookPosition(FileRecord* file, int32_t* current, int32_t* count);
// Next or previous record, request, layout or Preview page; beyond either end, a running
// step with the exit-after-last option leaves its loop or script (Windows only: Preview's
// pages and the layouts are the status area's).
void StepBook(FileRecord* file, Boolean forward);
constexpr uint32_t kExitAfterLastOption = 0x2000;
// Shows that number (clamped to 1..count); nothing when it is already shown.
void GoToBookNumber(FileRecord* file, int32_t number, int32_t old, int32_t count);

// Number entry in the book's box (kept per window), an edit session of this kind owned by
// the file, so that the window's keys go to the status area meanwhile.
constexpr uint8_t kNumberEntryEditKind = 3;
// Escape starts entry (ending field entry with commit first); the box shows current.
void BeginBookNumberEntry(FileRecord* file, int32_t current);
void EndBookNumberEntry(FileRecord* file);
Boolean EnteringBookNumber(const FileRecord* file);
