// The parts of a window's current layout: bands stacked from the top without gaps, in
// type order (title header 0 .. title footer 8). Each part is stored as a 32-byte record
// below kind 10 of its layout level, one serial-keyed entry per part in list order, with the
// part's object-index list beside it; in memory the list is one handle of LayoutPart.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kPartTitleHeader = 0, kPartHeader = 1, kPartLeadingGrandSummary = 2,
                  kPartLeadingSubSummary = 3, kPartBody = 4, kPartTrailingSubSummary = 5,
                  kPartTrailingGrandSummary = 6, kPartFooter = 7, kPartTitleFooter = 8;

constexpr uint16_t kPartBreakBefore = 0x0001, kPartBreakEvery = 0x0002,
                   kPartRestartPageNumbers = 0x0004, kPartPendingChange = 0x0010,
                   kPartDeletedForUndo = 0x0020, kPartMayBreak = 0x0040, kPartSliding = 0x0080,
                   kPartDiscardRemainder = 0x0100;

constexpr int kPartStoredSize = 32;    // with its length byte, 31
constexpr int kBreakFieldKeyMax = 15;  // bytes of a break field key after its length byte
constexpr int16_t kLayoutSideMax = 8000;

struct LayoutPart {
  // The stored 32 bytes, in memory byte order.
  uint8_t length;  // 31
  uint8_t partType;
  uint16_t partFlags;
  int16_t breakEvery;
  int16_t partTop;
  int16_t partHeight;
  uint8_t breakField[16];  // FieldRefKey of a sub-summary's break field; length 0 otherwise
  uint8_t partFill[6];     // FillFormat: pattern (1 = none), 0, red, green, blue, 0
  // Never stored.
  int16_t objectListSlot;  // cache slot of the part's object-index list
  Rect labelRect;
};
static_assert(sizeof(LayoutPart) == 42);

// Where a layout level keeps its parts: the part level (kind 10) holds one entry per part
// with its record (kind 2) and its object-index list (kind 4).
constexpr uint8_t kPartLevelKind = 10, kPartRecordKind = 2, kPartObjectsKind = 4;

// What ComputePartSummary leaves in the window's state.
struct PartSummary {
  int16_t bodyIndex;  // -1 without a body
  int16_t bodyTop;
  int16_t recordHeight;
  int16_t leadingGrandSummaryHeight;
  int16_t contentWidth;
};

// The window's part list (kept with the rest of its layout state).
struct PartList {
  Handle parts;  // LayoutPart entries; nil while no list is loaded
  int16_t count;
  int16_t selected;  // -1: none
  Boolean labelsStale;
  PartSummary summary;
  // The pending undoable part change: its kind and the negative of the next change to apply.
  uint8_t changeKind;
  int16_t partDelta;
  int16_t columnWidthDelta;  // the same, for the column width of a layout printed in columns
};
constexpr uint8_t kBoundaryMoveChange = 2, kBoundaryBetweenPartsChange = 3;
PartList* PartListOf(const FileRecord* file);

// The new part record: all zero, then length 31, type 1, height 40, fill pattern 1.
void InitPartRecord(LayoutPart* part);
// The address of entry index: pure arithmetic; the caller keeps the index in range.
LayoutPart* PartAt(const PartList* list, int16_t index);

// Loads the list from layoutLevel's kind-10 level (made when missing). Nothing when the
// window has a list. Entries without a part record are skipped, and so is a stored part whose
// break field key does not fit (reported as a damaged file). Out of memory: an empty list.
void LoadLayoutParts(FileRecord* file, FileNumber layoutLevel);
// Writes the whole list, deleted-for-Undo parts included, into a part level made afresh.
void StoreLayoutParts(FileRecord* file, FileNumber layoutLevel);
// Frees every part's slot and the array: no list, count 0, nothing selected.
void DisposeLayoutParts(FileRecord* file);
// Writes part as a new entry of layoutLevel's part level; key receives the entry's serial
// key. False, nothing written: a break field key longer than 15 bytes (error 3058) or a
// store that does not take the record.
Boolean StorePartRecord(const LayoutPart* part, FileNumber layoutLevel, unsigned char* key);
// Inserts a copy of part (stored and given an empty object list). index -2 appends, -1 takes
// the type's default position; on return index is the place used. False with nothing
// changed when memory runs short (error 2 shown) or the part cannot be stored.
Boolean AddLayoutPart(FileRecord* file, const LayoutPart* part, int16_t* index);

// A new part of type and height at its type's default position, labels recomputed.
void AddPartOfType(FileRecord* file, uint8_t type, int16_t height);
// Takes the part at index out of the list (its object list freed; a selected index after
// it moves up); with store the list is written back to the cached layout's level.
void RemoveLayoutPart(FileRecord* file, int16_t index, Boolean store);

void RecomputePartTops(FileRecord* file);
int16_t DefaultPartPosition(FileRecord* file, uint8_t type);
// These three load the window's current layout first when it has no list.
Boolean FindPartByType(FileRecord* file, uint8_t type, int16_t* index);
// The part's display name: string list 1 item type + 1, a sub-summary's "^" and the
// character after it replaced by its break field's display name. Empty for an index outside
// the list.
void GetPartName(FileRecord* file, int16_t index, StringPtr name);
int16_t PartHeightOfType(FileRecord* file, uint8_t type);
// The first visible part whose bottom lies below y (its stored 32 bytes copied into part
// when part is not nil); -1 at or below the layout's bottom; a negative y gives the first.
int16_t GetPartAtY(FileRecord* file, int16_t y, LayoutPart* part);
int16_t LayoutContentHeight(FileRecord* file);
int16_t LastVisiblePart(FileRecord* file);
int16_t NextVisiblePart(FileRecord* file, int16_t index);
// Non-interactive: the height changes by delta and the parts below move, unclamped.
// Interactive (the selected part): clamped to keep 1 unit, the last part's objects and the
// 8000-unit canvas, recorded for Undo as a move and applied as a boundary change.
void AdjustPartHeight(FileRecord* file, int16_t index, int16_t* delta, Boolean interactive);
// Fills the list's summary from the parts and the layout's objects; nothing when the
// objects cannot be had.
void ComputePartSummary(FileRecord* file);

constexpr int16_t kUnusableBreakFieldError = 3058;
