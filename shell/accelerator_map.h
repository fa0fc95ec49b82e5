// Accelerator tables of the resource library number their commands by the runtime
// menus; the dispatcher numbers them by the full menus. The loaded tables are rebuilt
// in the dispatcher's numbering before the message loop uses them.
#pragma once

#include <cstdint>

// One accelerator as Windows keeps it (ACCEL: flags, key, command).
struct AcceleratorEntry {
  uint8_t flags;
  uint16_t key;
  uint16_t command;
};

// Maps each entry's command with RuntimeToDispatcherCommand into out (room for count
// entries), dropping entries whose command has no dispatcher counterpart. Returns the
// number of entries written.
int32_t MapAcceleratorEntries(const AcceleratorEntry* in, int32_t count, AcceleratorEntry* out);
