/*
 * Packs the pagination state into one big-endian record of fixed offsets and reads it back. The
 * state comes from two places, the caller's PageState and the global PrintState, and both are
 * restored together. Unpacking reads into locals and checks them before it assigns anything, so a
 * refused record leaves both as they were. The two functions must walk the plan in the same order
 * and use the same offsets.
 */
#include "preview_snapshot.h"

#include <cstring>

namespace {

// The plan takes bytes 28 to 1215: 1188 bytes, or 108 entries of 11, two for each of the 54 levels
// from -3 to 50. The last id ends at 1254, and the 80 bytes after it complete the 1335. A change
// to the plan's size or to an entry moves all the offsets behind it.
constexpr int kPlanAt = 28, kEntrySize = 11, kFlagsAt = 1216, kPageCounterAt = 1221,
              kPageNumberAt = 1225, kDeepestAt = 1229, kCurrentIdAt = 1231, kFooterIdAt = 1239,
              kGroupIdAt = 1247;

void Put16(uint8_t* p, int16_t v) {
  p[0] = uint8_t(uint16_t(v) >> 8);
  p[1] = uint8_t(uint16_t(v));
}
void Put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (24 - 8 * i));
}
int16_t Get16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }
int32_t Get32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}
void PutId(uint8_t* p, const unsigned char* id) {
  // The whole field is cleared first, so a short id is followed by zeros.
  std::memset(p, 0, kJobRecordIdMax + 1);
  unsigned char copy[kJobRecordIdMax + 1];
  CopyJobRecordId(copy, id);
  std::memcpy(p, copy, size_t(copy[0]) + 1);
}

}  // namespace

void PackPageStateSnapshot(const PageState& s, uint8_t* b) {
  const PrintJobState& J = PrintState;
  std::memset(b, 0, kPageStateSnapshotSize);
  b[0] = s.done;
  b[1] = s.noNextRecord;
  Put16(b + 2, s.level);
  b[4] = s.split;
  Put16(b + 5, s.height);
  Put16(b + 7, s.heightPrinted);
  b[9] = s.slot;
  Put16(b + 10, s.breakLevel);
  unsigned char next[kJobRecordIdMax + 1];
  CopyJobRecordId(next, s.nextRecordId);  // never more than a Str7 of the found set
  std::memcpy(b + 12, next, size_t(next[0]) + 1);
  uint8_t* e = b + kPlanAt;
  for (const auto& level : J.plan.entries)
    for (const PartPlanEntry& entry : level) {
      Put16(e, entry.partIndex);
      Put16(e + 2, entry.top);
      Put16(e + 4, entry.bottom);
      e[6] = entry.flags;
      Put16(e + 7, entry.breakEvery);
      Put16(e + 9, entry.counter);
      e += kEntrySize;
    }
  b[kFlagsAt] = J.breakPending;
  b[kFlagsAt + 1] = J.restartNumbering;
  b[kFlagsAt + 2] = J.reorderOn;
  b[kFlagsAt + 3] = J.hasBody;
  Put32(b + kPageCounterAt, J.pageCounter);
  Put32(b + kPageNumberAt, J.pageNumber);
  Put16(b + kDeepestAt, J.deepestLevel);
  PutId(b + kCurrentIdAt, J.currentRecordId);
  PutId(b + kFooterIdAt, J.footerRecordId);
  // Without reordering the group id's field keeps the zeros of the memset, whatever PrintState
  // still holds there.
  if (J.reorderOn) PutId(b + kGroupIdAt, J.groupRecordId);
  // The order cursor's saved position (the last 80 bytes) is left empty: the job's walk finds
  // its record in the order tree again.
}

Boolean UnpackPageStateSnapshot(const uint8_t* b, int16_t partCount, PageState* out) {
  PageState s{};
  s.done = b[0] != 0;
  s.noNextRecord = b[1] != 0;
  s.level = Get16(b + 2);
  s.split = b[4] != 0;
  s.height = Get16(b + 5);
  s.heightPrinted = Get16(b + 7);
  s.slot = b[9];
  s.breakLevel = Get16(b + 10);
  if (s.level < kPlanHeaderRow || s.level > kPlanSubSummaryLevels || s.slot > 1) return false;
  if (!CopyJobRecordId(s.nextRecordId, b + 12)) return false;
  PartPlan plan;
  const uint8_t* e = b + kPlanAt;
  for (auto& level : plan.entries)
    for (PartPlanEntry& entry : level) {
      entry.partIndex = Get16(e);
      entry.top = Get16(e + 2);
      entry.bottom = Get16(e + 4);
      entry.flags = e[6];
      entry.breakEvery = Get16(e + 7);
      entry.counter = Get16(e + 9);
      // The index is held against the layout as it is now: a snapshot that names part 4 is refused
      // once the layout has only 4 parts, 0 to 3. An index of -1 is accepted.
      if (entry.partIndex < -1 || entry.partIndex >= partCount) return false;
      e += kEntrySize;
    }
  const int32_t pageCounter = Get32(b + kPageCounterAt);
  const int16_t deepest = Get16(b + kDeepestAt);
  if (pageCounter < 1 || deepest < 0 || deepest > kPlanSubSummaryLevels) return false;
  unsigned char current[kJobRecordIdMax + 1], footer[kJobRecordIdMax + 1],
      group[kJobRecordIdMax + 1];
  if (!CopyJobRecordId(current, b + kCurrentIdAt) || !CopyJobRecordId(footer, b + kFooterIdAt) ||
      !CopyJobRecordId(group, b + kGroupIdAt))
    return false;
  // Nothing can fail from this point on. A new check belongs above it, or a refused record would
  // leave PrintState half replaced.
  PrintJobState& J = PrintState;
  J.plan = plan;
  J.breakPending = b[kFlagsAt] != 0;
  J.restartNumbering = b[kFlagsAt + 1] != 0;
  J.reorderOn = b[kFlagsAt + 2] != 0;
  J.hasBody = b[kFlagsAt + 3] != 0;
  J.pageCounter = pageCounter;
  J.pageNumber = Get32(b + kPageNumberAt);
  J.deepestLevel = deepest;
  std::memcpy(J.currentRecordId, current, sizeof current);
  std::memcpy(J.footerRecordId, footer, sizeof footer);
  std::memcpy(J.groupRecordId, group, sizeof group);
  *out = s;
  return true;
}
