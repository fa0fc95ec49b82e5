// Rebuilding accelerator entries in the dispatcher's numbering.
#include "accelerator_map.h"

#include "menu_item_map.h"

int32_t MapAcceleratorEntries(const AcceleratorEntry* in, int32_t count, AcceleratorEntry* out) {
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t command = RuntimeToDispatcherCommand(in[i].command);
    if (command == 0) continue;
    // written falls behind i once an entry is dropped, so the kept entries stay packed at the
    // front of out in their old order.
    out[written] = in[i];
    out[written].command = command;
    ++written;
  }
  return written;
}
