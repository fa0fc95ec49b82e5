// The root of a volume and the saturated sector counts; under Windows the answers against
// the system's own 64-bit sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "disk_space.h"
#ifdef _WIN32
#include <windows.h>
#endif

TEST(DiskSpace, RootsOfDrivesAndUncPaths) {
  struct Case {
    const char* path;
    const char* root;
  } cases[] = {{"C:\\Data\\x.KPL", "C:\\"},           {"d:x.KPL", "d:\\"},
               {"\\\\srv\\share\\dir\\x.KPL", "\\\\srv\\share\\"}, {"\\\\srv\\share", "\\\\srv\\share\\"},
               {"\\\\srv\\", ""},                     {"\\\\\\share", ""},
               {"relative\\x.KPL", ""},               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(DiskRootOf(c.path), c.root) << c.path;
}

TEST(DiskSpace, SectorsSaturate) {
  EXPECT_EQ(SaturatedSectors(0, 512), 0u);
  EXPECT_EQ(SaturatedSectors(1024, 512), 2u);
  EXPECT_EQ(SaturatedSectors(uint64_t(0xFFFFFFFFu) * 512, 512), 0xFFFFFFFFu);
  EXPECT_EQ(SaturatedSectors(uint64_t(3) << 50, 512), 0xFFFFFFFFu);  // 3 PiB
  EXPECT_EQ(SaturatedSectors(12345, 0), 0u);
}

#ifdef _WIN32
TEST(DiskSpace, TheSystemDriveAgainstTheSystemsSums) {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  FileSpec spec{};
  PathToFileSpec((std::string(windows) + "\\win.ini").c_str(), spec);
  // Other processes write and delete files on the same disk meanwhile, so the free space may
  // dip and recover between the readings: the answer lies between the system's readings taken
  // just before and just after it, give or take 64 MiB.
  ULARGE_INTEGER available{}, total{}, before{}, after{};
  ASSERT_TRUE(GetDiskFreeSpaceExA(DiskRootOf(windows).c_str(), &available, &total, &before));
  Str255 volume;
  uint32_t bytes = 0, used = 0, free = 0;
  ASSERT_TRUE(DiskFreeSpaceOf(&spec, volume, &bytes, &used, &free));
  ASSERT_TRUE(GetDiskFreeSpaceExA(DiskRootOf(windows).c_str(), &available, &total, &after));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(volume + 1), volume[0]), std::string(windows, 2) + "\\");
  const uint32_t a = SaturatedSectors(before.QuadPart, bytes), b = SaturatedSectors(after.QuadPart, bytes);
  const uint32_t slack = uint32_t((64u << 20) / (bytes ? bytes : 1));
  EXPECT_GE(uint64_t(free) + slack, std::min(a, b));
  EXPECT_LE(free, uint64_t(std::max(a, b)) + slack);
}
#endif
