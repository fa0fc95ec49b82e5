// Loads the resource library given on the command line, reads the status area's regions
// (FILLRECTDATA 300) through Windows' own resource calls and prints them scaled as the
// program scales them: "scale index left top right bottom", at 1.0 and 1.5. Exit 1 when
// the library or the resource is missing, 2 when the regions are refused.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

#include "status_regions.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) return 1;
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(kStatusRegionsResource), "FILLRECTDATA");
  HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
  const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return 1;
  const size_t size = SizeofResource(library, found);
  int code = 0;
  for (double scale : {1.0, 1.5}) {
    Rect regions[kStatusRegionCount];
    if (!ScaleStatusRegions(bytes, size, scale, regions)) {
      code = 2;
      break;
    }
    for (int i = 0; i < kStatusRegionCount; ++i)
      std::printf("%.1f %d %d %d %d %d\n", scale, i, regions[i].left, regions[i].top,
                  regions[i].right, regions[i].bottom);
  }
  FreeLibrary(library);
  return code;
}
