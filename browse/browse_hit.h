// What lies under a point of a Browse or Find window's content: the part, the record row,
// the portal row, the layout object and its repetition.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Hit kinds.
constexpr uint8_t kHitFieldRepetition = 0;
constexpr uint8_t kHitNothing = 10;
constexpr uint8_t kHitPortalRow = 11;
constexpr uint8_t kHitButton = 12;
// The part type of a point beside the record area, or of a layout without a body.
constexpr uint8_t kHitNoPart = 9;

struct BrowseHit {
  FileRecord* file;
  uint8_t partType;
  int32_t recordNumber;
  int32_t portalRow;        // 1-based; 0 none (or the portal's scroll bar)
  int16_t portalIndex;      // -1 none
  uint8_t kind;             // kHit*
  int16_t objectIndex;      // -1 none
  int16_t repetition;       // 1-based
  Point point;              // layout units
};

// The part and record row under point (area-4 coordinates of the record area). The point is
// moved into the current record's frame; true when the row is not the current record.
Boolean RowAtPoint(BrowseHit* hit, Point* point);
// Fills hit for the file already in it; true when the row changes, or when a portal row other
// than the session's current one was hit.
Boolean HitTestBrowse(BrowseHit* hit, Point* point, Boolean acceptButtons);
// The frontmost object under point, in the layout's object order from the last.
void HitTestRecordObjects(BrowseHit* hit, Point point, Boolean inBrowseMode,
                          Boolean acceptButtons);
// For dropping: true when a field repetition lies under point (taken from the edit when the
// point is inside the field being edited in this window).
Boolean BrowseHitAtPoint(FileRecord* file, Point point, BrowseHit* hit);
