// What the record layer and layout mode do on the host when an item is created or deleted
// under its lock (commands 30, 31 and 46). They install their routines at start-up; until
// then new items are only locked and deletions are refused.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct LockedItemServices {
  // A new record of the file, named by its serial key.
  void (*registerRecord)(FileNumber fileNumber, const unsigned char* serialKey);
  // A new layout item with its serial key in level levelName; secondName may be empty.
  void (*registerLayoutItem)(FileNumber fileNumber, const unsigned char* levelName,
                             const unsigned char* serialKey, const unsigned char* secondName);
  int32_t (*layoutCount)(FileNumber fileNumber);
  Boolean (*deleteLayout)(FileNumber fileNumber, const unsigned char* layoutKey);
  Boolean (*deleteRecord)(FileNumber fileNumber, const unsigned char* recordKey);
};

// nil removes them.
void SetLockedItemServices(const LockedItemServices* services);
