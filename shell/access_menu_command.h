// The Access Privileges submenu (menu 22): Define Passwords, Define Groups and the overview.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kAccessPrivilegesMenuId = 22;
constexpr int16_t kDefinePasswordsItem = 1, kDefineGroupsItem = 2, kAccessOverviewItem = 3;

// Runs the item's dialog for a file opened here whose password reaches the entire file
// (anything else does nothing, however the command arrived); the window's layout access
// is checked again afterwards. Editing has ended and Layout mode's editing been left.
void AccessPrivilegesMenuCommand(FileRecord* file, int16_t item);
