// The numbers being edited while the Set Tab Order dialog is open: one item per repetition
// of every field object of the current layout (deleted objects and summary fields left
// out), each with its number (1 and up its position, -1 not yet numbered, 0 left out).
// One dialog exists at a time, so the editing state is global.
#pragma once

#include <cstdint>
#include <vector>

#include "tb_types.h"

struct FileRecord;

struct TabItem {
  int16_t object = 0;
  int16_t repetition = 1;
  int16_t repetitions = 1;  // repetitions the object shows
  Rect frame{};             // the repetition's frame, layout units
  int16_t number = -1;
};

struct TabOrderEditing {
  FileRecord* file = nullptr;
  std::vector<TabItem> items;  // in position order: top, left, object index
  int16_t state = 1;           // TabOrderEditState: 1 edit, 2 create new
  int32_t current = -1;        // index into items; -1 none
  int16_t setCount = 0;
  int16_t total = 0;
  int16_t highest = 0;           // TabOrderHighest
  int16_t repetitionObject = -1;  // the object numbered repetition by repetition
  std::vector<int16_t> repetitionList;  // objects in the order their first repetitions got numbers
  bool boxActive = false;        // the number box is open on the current item
  std::vector<unsigned char> typed;  // the box's digits
  bool selectAll = false;            // the digits are selected: typing replaces them
};

extern TabOrderEditing TabEditing;

enum class TabClick : int16_t { kNumber = 1, kTakeBack = 2, kRefuse = 3, kStartRepetitions = 4,
                                kRemaining = 5, kEndRepetitions = 6 };

// Reads the items and their stored numbers: explicit ones in their order, then automatic
// ones by position, numbered 1, 2, ... without gaps; the first numbered item is current.
void CollectTabItems(FileRecord* file);
int32_t FindTabItem(int16_t object, int16_t repetition);
// 0 revert to default, 1 edit (unnumbered items get the next numbers), 2 create new.
void SetTabOrderMode(int16_t mode);
// The box's value applied to the current item (v -1: the box was empty). False: refused.
bool ApplyTabNumber(int32_t v);
TabClick ClassifyTabClick(int32_t item);
// A click in create-new state; true when the highest number changed.
bool CreateModeTabClick(int32_t item, TabClick* code);
void NumberRemainingRepetitions();
// Numbers >= 1 closed up to 1..k; then the unnumbered items appended in position order
// (add) or left out. askAdd is asked once, at the first unnumbered item.
void CompactTabNumbers(bool (*askAdd)());
// Writes every object's tab numbers and the layout's new TabOrder level.
void StoreTabNumbers(FileRecord* file);
void ForgetTabItems();
