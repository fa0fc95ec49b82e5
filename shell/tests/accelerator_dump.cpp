// Loads the resource library given on the command line as the program does, builds the
// accelerator tables as the message loop uses them, and prints each table's entries
// ("name flags key command", decimal, one a line). Exit 1 when the library cannot be
// loaded.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "app_globals.h"
#include "startup.h"

namespace {
void Print(const char* name, void* table) {
  if (table == nullptr) {
    std::printf("%s none\n", name);
    return;
  }
  HACCEL accel = static_cast<HACCEL>(table);
  int count = CopyAcceleratorTableA(accel, nullptr, 0);
  std::vector<ACCEL> entries(size_t(count > 0 ? count : 1));
  count = CopyAcceleratorTableA(accel, entries.data(), count);
  for (int i = 0; i < count; ++i)
    std::printf("%s %u %u %u\n", name, unsigned(entries[i].fVirt & 0x7F), unsigned(entries[i].key),
                unsigned(entries[i].cmd));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ResourceInstance = LoadLibraryA(argv[1]);
  if (ResourceInstance == nullptr) return 1;
  LoadAcceleratorTables();
  Print("BRWSACCELS", BrowseAccelerators);
  Print("LAYOUTACCELS", LayoutAccelerators);
  Print("IPACCELS", InPlaceAccelerators);
  std::printf("current %s\n", CurrentAccelerators == BrowseAccelerators ? "BRWSACCELS" : "other");
  return 0;
}
