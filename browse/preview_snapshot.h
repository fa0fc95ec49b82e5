// The PageStateSnapshot: what Preview's pagination needs to lay out the page after the last
// page counted (the PageState, the whole part plan with its counters, the job's flags, page
// counter and number, the record ids), as one stored record of 1335 bytes, big-endian.
#pragma once

#include <cstdint>

#include "print_engine_state.h"
#include "tb_types.h"

struct FileRecord;

constexpr int32_t kPageStateSnapshotSize = 1335;

// From PrintState and state.
void PackPageStateSnapshot(const PageState& state, uint8_t* bytes);
// Into PrintState and state; false, nothing changed, when the record does not hold a state
// this layout can resume from: a level outside -3..50, a slot other than 0 or 1, a plan entry
// or part index outside the layout's partCount parts, a deepest level outside 0..50, a record
// id longer than 7 characters, a page counter below 1.
Boolean UnpackPageStateSnapshot(const uint8_t* bytes, int16_t partCount, PageState* state);

// Writes the snapshot under the kind-254 key of the kind-27 level of the window's
// write-settings store (a local store only). False when nothing was written.
Boolean StorePageState(FileRecord* file, const PageState& state);
// Reads it back (UnpackPageStateSnapshot); false when missing, short or refused.
Boolean RestorePageState(FileRecord* file, int16_t partCount, PageState* state);
