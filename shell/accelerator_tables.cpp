// The accelerator tables of the resource library, in the dispatcher's numbering.
#include <windows.h>

#include <vector>

#include "accelerator_map.h"
#include "app_globals.h"
#include "startup.h"

namespace {
// A table of the resource library, rebuilt in the dispatcher's numbering; nil when the
// library has no such table.
HACCEL LoadMapped(const char* name) {
  HACCEL loaded = LoadAcceleratorsA(static_cast<HINSTANCE>(ResourceInstance), name);
  if (loaded == nullptr) return nullptr;
  int count = CopyAcceleratorTableA(loaded, nullptr, 0);
  std::vector<ACCEL> raw(size_t(count > 0 ? count : 1));
  count = CopyAcceleratorTableA(loaded, raw.data(), count);
  DestroyAcceleratorTable(loaded);
  std::vector<AcceleratorEntry> in, out(raw.size());
  for (int i = 0; i < count; ++i) in.push_back({raw[i].fVirt, raw[i].key, raw[i].cmd});
  int32_t kept = MapAcceleratorEntries(in.data(), int32_t(in.size()), out.data());
  if (kept == 0) return nullptr;
  std::vector<ACCEL> mapped;
  for (int32_t i = 0; i < kept; ++i) mapped.push_back({out[i].flags, out[i].key, out[i].command});
  return CreateAcceleratorTableA(mapped.data(), int(mapped.size()));
}
}  // namespace

void LoadAcceleratorTables() {
  BrowseAccelerators = LoadMapped("BRWSACCELS");
  LayoutAccelerators = LoadMapped("LAYOUTACCELS");
  InPlaceAccelerators = LoadMapped("IPACCELS");
  CurrentAccelerators = BrowseAccelerators;
}
