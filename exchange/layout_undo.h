// The layout half of Undo: a copy of the current layout's object list (and the stored text
// and styles of the objects it concerns) kept under the undo slot in the window's temporary
// store, exchanged with the present list on Undo and Redo.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Option bits: 1 keep the whole object list, 2 keep the stored text and styles of the
// selected or changed objects.
constexpr uint8_t kKeepObjectList = 1, kKeepObjectRecords = 2;

// With purge, objects marked deleted are removed for good and the changed marks cleared
// first. Selected and changed objects are marked changed (not for kinds 3, 4 and 7).
void SaveLayoutUndoCopy(FileRecord* file, Boolean purge, uint8_t options);
// Swaps the slot, keeps the present list in the new one and reloads the saved list.
void RestoreLayoutUndoCopy(FileRecord* file, uint8_t options);
// The record keys of a slot: its level, and its object list (slot followed by kind 4).
void UndoSlotLevelKey(uint8_t slot, unsigned char* key);
void UndoSlotListKey(uint8_t slot, unsigned char* key);
// Swaps the current slot; the previous one is returned.
uint8_t SwapUndoSlot();
void SetUndoSlot(uint8_t slot);
