// The list that the window tests and the screenshot show: item 7 of dialog 8200 with a
// check column and a move-handle column, nine rows, one checked, one fixed in place.
#pragma once

#include "dialogs.h"
#include "list_control.h"

constexpr int16_t kSampleDialog = 8200;
constexpr int16_t kSampleListItem = 7;
extern const char* const kSampleRows[9];

// Nil when the list cannot be made; the caller disposes of it before the dialog.
ListHandle MakeSampleList(DialogPtr dialog);
