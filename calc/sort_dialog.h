// The Sort Records dialog (5022): the user edits the window's stored sort order and chooses
// to sort, to unsort or neither. Edits are written to the order as they are made.
#pragma once

#include <cstdint>

struct FileRecord;

constexpr int16_t kSortRecordsDialog = 5022;
constexpr uint8_t kSortNothing = 0;
constexpr uint8_t kSortChosen = 1;
constexpr uint8_t kUnsortChosen = 2;

// sortOrderKey: the path of the order in the found-set store ({10}). A running Sort or
// Unsort step may restore its stored order first and may skip the dialog.
uint8_t DoSortDialog(FileRecord* file, const unsigned char* sortOrderKey);
