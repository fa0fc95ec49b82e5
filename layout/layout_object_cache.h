// The LayoutObjectCache: the object lists (and plain 16-bit arrays) of the layouts in use,
// one slot each, shared by every window. Three program-wide file numbers stand on the
// current slot's layout level, on its style level (below kind 3) and on its text level
// (below kind 5); every record operation selects its slot first, so interleaved work on two
// layouts stays on the right levels. Talks to the engine only through the record layer.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct LayoutObject;

constexpr int16_t kNoCacheSlot = -1;
constexpr uint8_t kWordArraySource = 0x80;  // the source of a 16-bit array: no stored level
constexpr int kCacheLevelKeyMax = 15;

struct LayoutCacheEntry {
  int16_t count;  // elements of the array; -1 marks a free slot
  Handle objects;
  uint8_t source;       // file number the array was read from, or kWordArraySource
  uint8_t levelKey[16];  // relative to the source; empty: the source stands on the level
};

// Start-up: an empty table, no current slot, and the layout-, style- and text-level file
// numbers taken in this order.
void InitLayoutObjectCache();
// Shut-down: the table goes (not the arrays) and the numbers are freed text, style, layout.
void DisposeLayoutObjectCache();

// Reads record key below level key of store (nil: store's own level; a missing level is
// made) into a new slot. A layout level without the record gets its empty marker record
// (record key followed by an empty component) and an array of 0 objects. -1 when the read
// fails, when no slot can be had, or when a stored object list is damaged (reported).
int16_t LoadLayoutObjects(FileNumber store, const unsigned char* levelKey,
                          const unsigned char* recordKey, Boolean wordArray);
// Re-reads a slot's objects into its own handle from record key of fileNumber's level.
// False (handle and count unchanged) for a bad slot, a failed read or a damaged list.
Boolean ReloadCachedLayoutObjects(int16_t slot, const unsigned char* recordKey,
                                  FileNumber fileNumber, int16_t* count);
// Writes a slot's array as record key of fileNumber's level; the array in memory is the
// same afterwards. Nothing for a bad or free slot.
void StoreCachedLayoutObjects(FileNumber fileNumber, const unsigned char* recordKey, int16_t slot,
                              Boolean wordArray);
// The object list back to its layout (kind 4 of the slot's layout level).
void SaveCachedLayoutObjects(int16_t slot);
// Disposes the slot's array, marks it free and trims the free slots that end the table.
void FreeCachedLayout(int16_t slot);
// The slot's array and count: nil and 0 outside the table, nil and -1 for a free slot.
Handle CachedLayoutObjects(int16_t slot, int16_t* count);
Handle GetCachedLayoutObjects(int16_t slot, int16_t* count);
// Appends a copy; false with nothing changed when the slot has no array, already holds
// 32767 objects, or the handle cannot grow.
Boolean AddCachedLayoutObject(int16_t slot, const LayoutObject* object);
// Removes entry index (deleting object's style and text-level records first when it is a
// field, text or portal object with a data key); the new count. 0 without an array; an
// index outside the array removes nothing and gives the count.
int16_t DeleteCachedLayoutObject(int16_t slot, int16_t index, const LayoutObject* object);

// A slot's 16-bit array (a part's object list): emptied (count 0, size 0), or one number
// appended. False for a bad or free slot, a slot of objects, or memory that runs out.
Boolean EmptyCachedWordArray(int16_t slot);
Boolean AppendCachedWord(int16_t slot, int16_t word);

// Makes slot current, positioning the three numbers (the style and text levels are made
// when missing). Nothing when it is current already. False when the slot's level cannot be
// had: then no slot is current, and no record operation goes on.
Boolean SelectCachedLayout(int16_t slot);
// When slot is current: ResetCachedLayoutLevels.
void ForgetCachedLayout(int16_t slot);
// No current slot; the three numbers lose their binding but stay taken.
void ResetCachedLayoutLevels();
// Positions fileNumber on the slot's layout level: false outside the table, for a free
// slot, a 16-bit array, or a level that is not there.
Boolean OpenCachedLayoutLevel(FileNumber fileNumber, int16_t slot);

// The cache-wide state, for the record operations and the tests.
int16_t CurrentCachedLayout();
FileNumber LayoutLevelNumber();
FileNumber StyleLevelNumber();
FileNumber TextLevelNumber();
int16_t LayoutCacheEntryCount();
// The entry of a slot inside the table; nil outside it.
const LayoutCacheEntry* LayoutCacheEntryAt(int16_t slot);
