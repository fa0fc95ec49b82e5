// The program's Windows palette, made from the toolbox layer's 256-colour CLUT256.
#include <windows.h>

#include "colors.h"

void* CreateProgramPalette() {
  HMODULE toolbox = GetModuleHandleA("ZTTOOLS.DLL");
  HRSRC found = toolbox ? FindResourceA(toolbox, "CLUT256", MAKEINTRESOURCEA(10)) : nullptr;
  HGLOBAL loaded = found ? LoadResource(toolbox, found) : nullptr;
  const auto* palette = static_cast<const LOGPALETTE*>(loaded ? LockResource(loaded) : nullptr);
  if (!palette) return nullptr;
  // Only as many entries as the resource really holds.
  const DWORD size = SizeofResource(toolbox, found);
  if (size < 4 || palette->palVersion != 0x300 ||
      size < 4 + DWORD(palette->palNumEntries) * sizeof(PALETTEENTRY))
    return nullptr;
  return CreatePalette(palette);
}
