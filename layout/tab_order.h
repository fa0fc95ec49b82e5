// The tab order of a layout. Each field object carries one tab number per repetition it
// shows (its ObjectTabNumbers: 1 and up an explicit position, -1 automatic, 0 left out);
// from them the layout's TabOrder level (kind 21 below the layout level) is rebuilt with the
// field index: one record per position, key the position's word key, value {5, unused,
// object index, repetition}. Browse and Find walk that level with LocateInTabOrder and
// FirstInTabOrder.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

constexpr uint8_t kTabOrderKind = 21;
constexpr int16_t kTabAutomatic = -1;
constexpr int16_t kTabLeftOut = 0;

// The object's tab numbers: a new handle of exactly |repetitions| 16-bit numbers (missing
// ones -1); a longer stored array keeps its extra elements, set to -1. Nil only when memory
// runs out. The caller disposes it.
Handle ReadObjectTabNumbers(const LayoutObject* object, FileRecord* file);
// Stores the array as the object's record (an empty one deletes it) and disposes it.
void WriteObjectTabNumbers(Handle* numbers, LayoutObject* object, FileRecord* file);

// The rebuild, in this order: a new, empty TabOrder level below layoutLevel and a private
// scratch level in the window's write-settings store; every field object not deleted in
// object order; then the automatic repetitions numbered after the highest explicit position
// by top, left and object index, and the scratch level deleted.
void BeginTabOrderRebuild(FileNumber layoutLevel, FileRecord* file);
void AddObjectToTabOrderRebuild(FileRecord* file, int16_t objectIndex, const LayoutObject* object);
void FinishTabOrderRebuild(FileRecord* file);

// Finds the current field (objectIndex, repetition; objectIndex -1: none) in the current
// layout's TabOrder: found, its position; not found, the last entry and its position; no
// current field, the kind-0 key with the first entry (forward) or the last (backward).
// Without a TabOrder level, or with an empty one, nothing changes but the key (kind 0).
// Records that name no field repetition of the layout are passed over.
void LocateInTabOrder(FileRecord* file, unsigned char* positionKey, Boolean forward,
                      int16_t* objectIndex, int16_t* repetition);
// Steps from positionKey to the next (forward) or previous entry, wrapping round; true with
// the entry and its position key. False with objectIndex -1 and repetition 1 when the level
// is missing or holds no usable record. A record that names no field repetition of the
// layout is passed over and makes the field index stale, so that the next check rebuilds it.
Boolean FirstInTabOrder(FileRecord* file, unsigned char* positionKey, Boolean forward,
                        int16_t* objectIndex, int16_t* repetition);
