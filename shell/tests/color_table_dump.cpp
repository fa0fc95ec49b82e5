// Loads the resource library given on the command line, reads the colour table as the
// program does, and prints "count N" and then one "index RRGGBB" line per entry, then the
// eight basic colours as "basic index RRGGBB". Exit 1 when the library cannot be loaded.
#include <windows.h>

#include <cstdio>

#include "colors.h"
#include "tb_resources.h"

namespace {
unsigned Hex(ColorRef c) { return unsigned(Red(c)) << 16 | unsigned(Green(c)) << 8 | Blue(c); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) return 1;
  SetZTToolsResourceInstance(library);
  LoadColorTables(1);
  std::printf("count %d\n", ColorTable.count);
  for (int i = 0; i < ColorTable.count; ++i) std::printf("%d %06X\n", i, Hex(ColorTable.colors[i]));
  for (int i = 0; i < 8; ++i) std::printf("basic %d %06X\n", i, Hex(BasicColors[i]));
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(library);
  return 0;
}
