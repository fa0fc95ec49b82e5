// Other users' record changes and the record layer of a window: notices of records added,
// changed or deleted elsewhere are queued per file ({200} + record id in the temporary store,
// one byte of kind) and applied from idle time a bounded slice at a time; the host's side of
// removing a record; setting up and tearing down a file's record layer with its window.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Kinds of queued change.
constexpr uint8_t kRecordAddedElsewhere = 1;
constexpr uint8_t kRecordChangedElsewhere = 2;
constexpr uint8_t kRecordDeletedElsewhere = 3;
constexpr uint8_t kRecordChangedFlagged = 4;
constexpr uint8_t kRecordDeletedFlagged = 5;
constexpr uint8_t kQueueOnlyPending = 6;

// Passes run at least this many ticks apart (the difference must exceed it) and for about
// the budget each.
constexpr uint32_t kChangePassInterval = 240;
constexpr uint32_t kChangePassBudget = 60;

// Merges one notice into the file's queue (an add then a delete leaves nothing; a change of a
// queued record keeps the queued kind) and marks the queue pending.
void QueueRecordChange(const unsigned char* recordId, uint8_t kind, FileRecord* file);
// One pass over the queue, entries in key order, each followed by a network poll. The
// pending mark stays while entries may remain.
void ProcessRecordChangeQueue(FileRecord* file);
void ApplyRecordAdded(const unsigned char* recordId, FileRecord* file);
// Nothing while one of this user's cursors edits the record: its own commit replaces it.
void ApplyRecordChanged(const unsigned char* recordId, FileRecord* file);
void ApplyRecordDeleted(const unsigned char* recordId, FileRecord* file);
// The windows' side of an applied change, kept apart so that the queue links without the
// found-set, related-view and field-value code. Other open files relating to this one have
// their related views of the record refreshed; a deleted record leaves the window's view.
void RefreshRelatingViews(FileRecord* file, const unsigned char* recordId);
void TakeRecordOutOfView(FileRecord* file, const unsigned char* recordId);
// Host side of deleting a record: unlisted and its level removed. False when it had no level.
Boolean HostRemoveRecord(const unsigned char* recordId, FileNumber store);
// The same in the shape of the locked-item services (recordKey: the record id).
Boolean RemoveRecordService(FileNumber store, const unsigned char* recordKey);
// With setUp: an empty cursor list and cache count, the structure caches, an empty change
// queue and the global values taken in. Without: the global values given back and the caches
// released. Both clear the field hooks.
void SetUpFileRecordLayer(FileRecord* file, Boolean setUp);
// With take: the global values level ({3}{8}) copied from the definitions store into the
// found-set store; a guest's container values they name are retained (released without).
void CopyGlobalValues(FileRecord* file, Boolean take);
// The tick of the last queue pass (0 at start-up); tests start from a known one.
extern int32_t LastChangePassTick;
