// Loads the library's cursors, bitmaps and data resources through the Windows
// resource calls, the way the program reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Each test holds its own load of the DLL. The destructor also runs when a failed ASSERT returns
// early from the test, so the module is released on that path too.
struct Library {
  HMODULE module = LoadLibraryA("ZTRSRC.dll");
  ~Library() {
    if (module) FreeLibrary(module);
  }
};

struct CursorCase {
  int id;
  DWORD hot_x, hot_y;
};

TEST(ResourceLoading, CursorsLoadWithTheirHotSpots) {
  Library lib;
  ASSERT_NE(lib.module, nullptr);
  const CursorCase cases[] = {{1300, 0, 0}, {1504, 0, 4}, {1601, 13, 18}, {1703, 17, 17},
                              {1800, 7, 9}, {1900, 9, 7}, {2000, 4, 11},  {2100, 0, 0},
                              {2200, 0, 0}, {5000, 1, 0}};
  for (const auto& c : cases) {
    // LoadCursorA hands out a shared cursor, which must not be destroyed, so the loop releases
    // only the bitmaps it gets below.
    HCURSOR cursor = LoadCursorA(lib.module, MAKEINTRESOURCEA(c.id));
    ASSERT_NE(cursor, nullptr) << c.id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << c.id;
    EXPECT_FALSE(info.fIcon) << c.id;
    EXPECT_EQ(info.xHotspot, c.hot_x) << c.id;
    EXPECT_EQ(info.yHotspot, c.hot_y) << c.id;
    BITMAP mask{};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof mask, &mask));
    // Only the width is compared. In a monochrome cursor the mask bitmap holds two masks stacked,
    // so its height is twice that of the cursor.
    EXPECT_EQ(mask.bmWidth, 32) << c.id;
    // GetIconInfo makes new bitmaps that the caller owns. The colour one is null for a monochrome
    // cursor.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

TEST(ResourceLoading, BitmapsLoadAtTheirSizes) {
  Library lib;
  ASSERT_NE(lib.module, nullptr);
  const struct {
    int id;
    LONG w, h;
  } cases[] = {{101, 110, 18}, {300, 58, 62}, {350, 380, 17},  {400, 220, 17},
               {424, 7, 6},    {540, 16, 16}, {1400, 297, 77}, {2735, 76, 38}};
  for (const auto& c : cases) {
    HBITMAP bitmap = LoadBitmapA(lib.module, MAKEINTRESOURCEA(c.id));
    ASSERT_NE(bitmap, nullptr) << c.id;
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, c.w) << c.id;
    EXPECT_EQ(bm.bmHeight, c.h) << c.id;
    // Unlike the cursors above, each loaded bitmap belongs to the caller.
    DeleteObject(bitmap);
  }
}

// The bytes of a custom resource found by type name and number.
const uint8_t* Find(HMODULE module, const char* type, const char* name, DWORD* size) {
  // The Windows call takes the name before the type, the reverse of this function's own order.
  // When nothing is found, size is left untouched, so callers set it to 0 first.
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return nullptr;
  *size = SizeofResource(module, found);
  // The pointer leads into the loaded module and needs no freeing, but it is valid only while the
  // caller's Library object lives.
  return static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
}

TEST(ResourceLoading, DataResourcesAreFoundByTypeName) {
  Library lib;
  ASSERT_NE(lib.module, nullptr);
  const struct {
    const char* type;
    const char* name;
    DWORD size;
  } cases[] = {{"VRB_", MAKEINTRESOURCEA(60), 880},
               {"VRBX", MAKEINTRESOURCEA(60), 113},
               {"CNFG", MAKEINTRESOURCEA(1), 2},
               {"NETC", MAKEINTRESOURCEA(128), 4},
               {"FILLRECTDATA", MAKEINTRESOURCEA(300), 44 * 8},
               {"TEMPLATE", MAKEINTRESOURCEA(1), 1320},
               {MAKEINTRESOURCEA(10), "PAT#128", 2 + 64 * 8},
               {MAKEINTRESOURCEA(10), "CLUT500", 4 + 88 * 4}};
  for (const auto& c : cases) {
    DWORD size = 0;
    // A missing resource fails both checks, since size is then still 0.
    EXPECT_NE(Find(lib.module, c.type, c.name, &size), nullptr);
    EXPECT_EQ(size, c.size);
  }
  DWORD size = 0;
  const uint8_t* netc = Find(lib.module, "NETC", MAKEINTRESOURCEA(128), &size);
  ASSERT_NE(netc, nullptr);
  // 900 is 0x0384, stored as 0x84, 0x03; 60 is stored as 0x3C, 0x00.
  EXPECT_EQ(netc[0] | netc[1] << 8, 900);  // low byte first
  EXPECT_EQ(netc[2] | netc[3] << 8, 60);
  const uint8_t* filters = Find(lib.module, "FILTER_LIST", MAKEINTRESOURCEA(4), &size);
  ASSERT_NE(filters, nullptr);
  // The comparison reads up to the first zero byte, so the resource must carry its own terminator.
  EXPECT_STREQ(reinterpret_cast<const char*>(filters), "Tessory Runtime Files (*.KPL;*.ZT)");
}

}  // namespace
