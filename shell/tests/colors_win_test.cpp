// The program's palette from the toolbox layer's CLUT256, and the 3-D control library's
// binding, which loads only by full path and never on Windows 4.0 and later.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>

#include "app_globals.h"
#include "colors.h"
#include "ctl3d_binding.h"

namespace {

TEST(ProgramPalette, MadeFromTheToolboxPalette) {
  // The program links the toolbox; this test only reads it.
  HMODULE toolbox = LoadLibraryA("ZTTOOLS.DLL");
  ASSERT_NE(toolbox, nullptr);
  HPALETTE palette = static_cast<HPALETTE>(CreateProgramPalette());
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
  // The cube first (blue fastest), then grays.
  EXPECT_EQ(entries[0].peRed, 0);
  EXPECT_EQ(entries[1].peBlue, 0x33);
  EXPECT_EQ(entries[215].peRed, 0xFF);
  EXPECT_EQ(entries[215].peGreen, 0xFF);
  EXPECT_EQ(entries[215].peBlue, 0xFF);
  for (int i = 216; i < 256; ++i) {
    EXPECT_EQ(entries[i].peRed, entries[i].peGreen) << i;
    EXPECT_EQ(entries[i].peRed, entries[i].peBlue) << i;
    EXPECT_NE(entries[i].peRed % 0x33, 0) << i;
  }
  DeleteObject(palette);
  FreeLibrary(toolbox);
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(Ctl3dBinding, FullPathOnlyAndNotOnNewSystems) {
  char path[MAX_PATH];
  ASSERT_TRUE(Ctl3dLibraryPath(path, sizeof path));
  char system[MAX_PATH];
  GetSystemDirectoryA(system, sizeof system);
  EXPECT_EQ(Upper(path), Upper(std::string(system) + "\\CTL3D32.DLL"));
  EXPECT_FALSE(Ctl3dLibraryPath(path, 4));

  // Windows 4.0 and later: nothing is loaded and every call does nothing.
  WindowsVersion = 0x400;
  BindCtl3d(GetModuleHandleA(nullptr));
  EXPECT_FALSE(Ctl3dBound());
  EXPECT_EQ(Ctl3dUnAutoSubclassApp(), 0);
  EXPECT_EQ(Ctl3dSubclassDialog(nullptr, 0), 0);
  EXPECT_EQ(Ctl3dCtlColor(0, 0, 0), 0);
  Ctl3dAutoSubclassApp(nullptr);
  SubclassCtl3d(nullptr, 0);
  UnbindCtl3d(GetModuleHandleA(nullptr));

  // An older system: the library of the system folder, when there is one.
  WindowsVersion = 0x35F;
  BindCtl3d(GetModuleHandleA(nullptr));
  const bool present = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(bool(Ctl3dBound()), present);
  if (present) {
    HMODULE loaded = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(0, path, &loaded));
    char loadedPath[MAX_PATH];
    GetModuleFileNameA(loaded, loadedPath, sizeof loadedPath);
    EXPECT_EQ(Upper(loadedPath), Upper(path));
    FreeLibrary(loaded);
  }
  UnbindCtl3d(GetModuleHandleA(nullptr));
  EXPECT_FALSE(Ctl3dBound());
  WindowsVersion = 0;
}

}  // namespace
