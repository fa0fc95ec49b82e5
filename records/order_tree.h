// Walking the order tree of a sorted found set: five tree cursors that step through the
// records in sorted order and report at which sort level each step crossed a group boundary.
//
// Stored tree (below {8} of a store; built by the sort): the level below {8} holds one record
// per tree level, keyed by the level's serial key (the first, key 1, is the top level). A tree
// level holds one record per group, keyed by the group's sort-key component; its value is the
// serial key of the child level, or, in a level of the last sort field, empty with the group's
// record ids in the level below it. Every child level holds a record under {255} whose value
// is the parent level's key followed by the group component it hangs under. Walks skip the
// {255} record wherever it sorts: a level's keys are compared as byte strings, so it need not
// be the last one.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

constexpr uint8_t kOrderTreeSlotCount = 5;
constexpr uint8_t kNoOrderTreeSlot = 0;
// Size of a saved position block.
constexpr int32_t kOrderTreePositionSize = 80;
// Longest page key and group key a cursor keeps (Str255 form, length byte excluded).
constexpr int kOrderTreePageKeyMax = 10;
constexpr int kOrderTreeGroupKeyMax = 64;

struct OrderTreeCursor {
  FileNumber root;   // walks the level of tree levels
  FileNumber page;   // walks the current tree level
  FileNumber entry;  // walks the record ids of the current group
  int16_t depth;     // tree level of the page (1 = the top level); the sort level of the entry
  unsigned char pageKey[kOrderTreePageKeyMax + 1];
  unsigned char groupKey[kOrderTreeGroupKeyMax + 1];
};

// Start-up: every slot free.
void OrderTreeInitCursors();
// The first free slot (1 .. 5) with three new file numbers; slot unchanged when none is free.
void OrderTreeOpenCursor(uint8_t* slot);
void OrderTreeCloseCursor(uint8_t slot);
void OrderTreeUnbindCursor(uint8_t slot);
void OrderTreeCloseStores(uint8_t slot);
// The cursor of a slot in use; nil for a free or invalid slot.
OrderTreeCursor* GetOrderTreeCursor(uint8_t slot);

// parent: a number standing in the level that holds {8}. False for an empty or missing tree.
Boolean OrderTreeFirst(FileNumber parent, uint8_t slot, unsigned char* key);
Boolean OrderTreeLast(FileNumber parent, uint8_t slot, unsigned char* key);
// One step. changedLevel: depth + 1 inside one group, else the sort level (1 .. depth) whose
// group changed. levelLimit l keeps the walk inside the current groups of levels 1 .. l (0 =
// the whole tree). False at the end: the cursor stays on its entry and key names it again.
Boolean OrderTreeNext(uint8_t slot, int16_t levelLimit, int16_t* changedLevel, unsigned char* key);
Boolean OrderTreePrev(uint8_t slot, int16_t levelLimit, int16_t* changedLevel, unsigned char* key);
void OrderTreeCopyCursor(uint8_t sourceSlot, uint8_t destinationSlot);
// Copies the source into slot and places it on the first entry of the group the source stands
// in at the given tree level; path: the level's key and the group keys from there down (as far
// as 255 bytes hold). False when the level is outside the tree.
Boolean OrderTreeDescend(uint8_t sourceSlot, uint8_t slot, int16_t level, unsigned char* path,
                         unsigned char* key);
// block: allocated (80 bytes) when nil; owned by the caller.
void OrderTreeSavePosition(uint8_t slot, Handle* block);
// True when key exists at the restored entry position; false also when the saved levels are
// gone (nothing is created).
Boolean OrderTreeRestorePosition(FileNumber parent, uint8_t slot, Handle block,
                                 const unsigned char* key);
// Steps forward until key equals wanted; false when the end comes first.
Boolean OrderTreeSeek(uint8_t slot, unsigned char* key, const unsigned char* wanted);
// Adds key to the end of the cursor's group; count: the group's entries including it.
void OrderTreeAppend(uint8_t slot, const unsigned char* key, int32_t* count);
// Deletes key from the cursor's group and every level that leaves empty.
void OrderTreeRemoveEntry(uint8_t slot, const unsigned char* key);
// Removes the current entry and moves to the next one, else the previous one; with neither,
// key := {0}. count := max(0, count - 1).
void OrderTreeStepOff(FileNumber parent, uint8_t slot, int32_t* count, unsigned char* key);
// Finds key from the first entry on and removes it; true when found.
Boolean OrderTreeRemoveKey(FileNumber parent, const unsigned char* key, uint8_t slotHint);
