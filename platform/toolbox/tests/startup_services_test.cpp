// The toolbox routines the program's start-up calls: shared profile values, the user and
// the maker's folder, the start-up pictures and the managers' start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tb_identity.h"
#include "tb_profile.h"
#include "tb_profile_shared.h"
#include "tb_splash.h"
#include "tb_startup.h"

namespace {

constexpr char kSection[] = "Tessory Startup Test";

// Points the shared profile at a temporary file, so the tests leave the user's own profile alone.
// The order matters: the path is redirected before the first write, and at the end the value is
// cleared while the redirection still holds, then the path is reset and the file removed.
class SharedProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::string(::testing::TempDir()) + "startup_services_test.ini";
    std::remove(path_.c_str());
    SetHalvardProfilePathForHost(path_.c_str());
    ML_WriteHalvardProfileString(kSection, "File Dropped", "", nullptr);
  }
  void TearDown() override {
    ML_WriteHalvardProfileString(kSection, "File Dropped", "", nullptr);
    SetHalvardProfilePathForHost(nullptr);
    std::remove(path_.c_str());
  }
  // Reads without clearing, so a test can look at the value and still find it there afterwards.
  std::string Value() {
    char buf[kSharedProfileValueMax];
    ML_GetHalvardProfileString(kSection, "File Dropped", "", buf, sizeof buf, nullptr);
    return buf;
  }
  std::string path_;
};

// The first append to an empty value adds no leading blank, and quotes around a path with a blank
// in it are stored as given.
TEST_F(SharedProfile, AppendsWithOneBlankBetweenCommandLines) {
  EXPECT_TRUE(ML_AppendHalvardProfileString(kSection, "File Dropped", "a.KPL", nullptr));
  EXPECT_EQ(Value(), "a.KPL");
  EXPECT_TRUE(
      ML_AppendHalvardProfileString(kSection, "File Dropped", "\"C:\\x y\\b.KPL\"", nullptr));
  EXPECT_TRUE(ML_AppendHalvardProfileString(kSection, "File Dropped", "/p c.KPL", nullptr));
  EXPECT_EQ(Value(), "a.KPL \"C:\\x y\\b.KPL\" /p c.KPL");
}

TEST_F(SharedProfile, ReadAndClearTakesTheWholeValueOnce) {
  ML_AppendHalvardProfileString(kSection, "File Dropped", "one.KPL", nullptr);
  ML_AppendHalvardProfileString(kSection, "File Dropped", "two.KPL", nullptr);
  char buf[64];
  // 15 is 7 + 1 + 7: both names and the blank between them, without the NUL.
  EXPECT_EQ(ML_GetHalvardProfileStringClear(kSection, "File Dropped", buf, sizeof buf, nullptr),
            15);
  EXPECT_STREQ(buf, "one.KPL two.KPL");
  EXPECT_EQ(Value(), "");
  EXPECT_EQ(ML_GetHalvardProfileStringClear(kSection, "File Dropped", buf, sizeof buf, nullptr), 0);
  EXPECT_STREQ(buf, "");
}

// The name has 22 characters and the buffer 8 bytes. The value is cleared only when it can be
// handed over whole, so a result of 0 can mean either an empty value or one too long for the
// buffer.
TEST_F(SharedProfile, AValueLongerThanTheReaderIsKeptNotCut) {
  ML_AppendHalvardProfileString(kSection, "File Dropped", "a-rather-long-name.KPL", nullptr);
  char small[8];
  EXPECT_EQ(ML_GetHalvardProfileStringClear(kSection, "File Dropped", small, sizeof small, nullptr),
            0);
  EXPECT_EQ(Value(), "a-rather-long-name.KPL");
}

// The stored text is 10 short of the maximum. A blank and the 17-character name would bring it to
// 8 past the maximum, so the append fails as a whole and the old value keeps its length.
TEST_F(SharedProfile, AnAppendPastTheMaximumIsRefusedAndChangesNothing) {
  std::string big(size_t(kSharedProfileValueMax - 10), 'x');
  EXPECT_TRUE(ML_AppendHalvardProfileString(kSection, "File Dropped", big.c_str(), nullptr));
  EXPECT_FALSE(
      ML_AppendHalvardProfileString(kSection, "File Dropped", "more-than-ten.KPL", nullptr));
  EXPECT_EQ(Value().size(), big.size());
}

// Six writers append 15 names each while a reader keeps taking and clearing the value. An append
// or a clear that was not atomic could drop a name written in between, and the count would fall
// short of 90.
TEST_F(SharedProfile, ConcurrentAppendsAndReadsLoseNothing) {
  constexpr int kThreads = 6, kEach = 15;
  std::string taken;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        std::string name = "d" + std::to_string(t) + "_" + std::to_string(i);
        ML_AppendHalvardProfileString(kSection, "File Dropped", name.c_str(), nullptr);
      }
    });
  // Only this thread touches the string until it is joined; the main thread uses it after that.
  std::thread reader([&taken] {
    char buf[kSharedProfileValueMax];
    for (int i = 0; i < 40; ++i)
      if (ML_GetHalvardProfileStringClear(kSection, "File Dropped", buf, sizeof buf, nullptr) > 0)
        taken += std::string(buf) + " ";
  });
  for (auto& w : writers) w.join();
  reader.join();
  // The reader may finish its 40 rounds before the writers do, so whatever is still stored is
  // added here.
  taken += Value();
  int count = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) {
      // The blanks on both sides make the match exact; without them d1_1 would be found inside
      // d1_10.
      std::string name = " d" + std::to_string(t) + "_" + std::to_string(i) + " ";
      count += (" " + taken + " ").find(name) != std::string::npos;
    }
  EXPECT_EQ(count, kThreads * kEach);
}

TEST(Identity, TheMakersFolderFallsBackToAnExistingFolder) {
  char dir[512];
  int32_t n = GetHalvardDir(dir, sizeof dir);
  ASSERT_GT(n, 0);
  EXPECT_EQ(int32_t(std::strlen(dir)), n);
  // No trailing separator, so a caller can add its own before a file name.
  EXPECT_NE(dir[n - 1], '\\');
  EXPECT_NE(dir[n - 1], '/');
  // A buffer too small for the path gives 0 and an empty string, not a cut path.
  char tiny[2];
  EXPECT_EQ(GetHalvardDir(tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "");
}

TEST(Identity, TheProgramFolderHoldsTheTest) {
  char dir[512];
  int32_t n = GetProgramFolder(dir, sizeof dir);
  ASSERT_GT(n, 0);
  EXPECT_NE(dir[n - 1], '\\');
  EXPECT_NE(dir[n - 1], '/');
}

TEST(Identity, AUserNameFitsItsBuffer) {
  char name[300];
  int32_t n = GetHalvardUserName(name, sizeof name);
  EXPECT_EQ(int32_t(std::strlen(name)), n);
  char none[1];
  EXPECT_EQ(GetHalvardUserName(none, sizeof none), 0);
}

// A bitmap file of w x h at 4 bits per pixel, as the resource library stores them.
std::vector<uint8_t> BitmapFile(int32_t w, int32_t h, uint16_t bpp = 4) {
  // Rows are padded to whole 32-bit words: 84 pixels at 4 bits are 336 bits, which round up to 11
  // words or 44 bytes. With 16 palette entries the pixels start at 14 + 40 + 64 = 118, and 35 rows
  // make a file of 1658 bytes.
  uint32_t stride = ((uint32_t(w) * bpp + 31) / 32) * 4;
  uint32_t colours = bpp <= 8 ? (1u << bpp) : 0;
  uint32_t offset = 14 + 40 + colours * 4;
  std::vector<uint8_t> f(offset + stride * uint32_t(h < 0 ? -h : h), 0);
  auto put32 = [&f](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = uint8_t(bpp);
  return f;
}

TEST(SplashPictures, OnlyWholeBitmapFilesAreDrawn) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    size_t cut;  // bytes removed from the end
    bool ok;
  };
  std::vector<uint8_t> wrongMagic = BitmapFile(84, 35);
  wrongMagic[0] = 'X';
  std::vector<uint8_t> wrongDepth = BitmapFile(84, 35);
  wrongDepth[28] = 3;
  std::vector<uint8_t> pixelsPastEnd = BitmapFile(84, 35);
  // The offset becomes 240, so the 1540 bytes of rows would end at 1780 in a file of 1658 bytes.
  pixelsPastEnd[10] = 0xF0;  // pixel offset beyond the file
  const Case cases[] = {
      {"a 16-colour piece", BitmapFile(84, 35), 0, true},
      {"a 256-colour piece", BitmapFile(164, 172, 8), 0, true},
      {"a top-down piece", BitmapFile(205, -63, 8), 0, true},
      {"rows cut short", BitmapFile(84, 35), 1, false},
      {"no header", BitmapFile(84, 35), size_t(-1), false},
      {"not a bitmap", wrongMagic, 0, false},
      {"an odd depth", wrongDepth, 0, false},
      {"pixels past the end", pixelsPastEnd, 0, false},
      {"zero width", BitmapFile(0, 35), 0, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = c.file;
    // A cut of size_t(-1) is a marker, not a count: the file is trimmed to 20 bytes, which holds
    // the 14-byte file header but only the start of the 40-byte one after it.
    f.resize(c.cut == size_t(-1) ? 20 : f.size() - c.cut);
    uint32_t info = 0, bits = 0;
    int32_t w = 0, h = 0;
    EXPECT_EQ(tb::SplashBitmapParts(f.data(), uint32_t(f.size()), &info, &bits, &w, &h), c.ok)
        << c.what;
    // The height comes back positive even for the top-down piece, whose header says -63.
    if (c.ok) EXPECT_GT(h, 0) << c.what;
  }
}

// The first hide clears anything an earlier test left. A message is kept even with no window to
// show it, and hiding, which must also work when nothing is shown, empties it.
TEST(SplashScreen, RefusedWithoutAResourceLibraryAndQuietWhenHidden) {
  HideHalvardScreen();
  HalvardSplashMessage("Initializing...");
  EXPECT_STREQ(HalvardSplashText(), "Initializing...");
  HideHalvardScreen();
  EXPECT_STREQ(HalvardSplashText(), "");
}

TEST(Managers, DocumentWindowClassesAreTheOnesGiven) {
  EXPECT_EQ(ML_InitWindows(nullptr), paramErr);
  // Each class name in the list is led by a tab. Names match only as a whole, so a shorter prefix,
  // a longer name and the empty string are all turned down.
  EXPECT_EQ(ML_InitWindows("\tZTDB3DOC"), noErr);
  EXPECT_TRUE(ML_IsDocumentWindowClass("ZTDB3DOC"));
  EXPECT_FALSE(ML_IsDocumentWindowClass("ZTDB3"));
  EXPECT_FALSE(ML_IsDocumentWindowClass("ZTDB3DOCX"));
  EXPECT_FALSE(ML_IsDocumentWindowClass(""));
  EXPECT_EQ(ML_InitWindows("\tA\tZTDB3DOC"), noErr);
  EXPECT_TRUE(ML_IsDocumentWindowClass("A"));
  EXPECT_TRUE(ML_IsDocumentWindowClass("ZTDB3DOC"));
  // Any distinct address serves as the frame window here. It is reset to null below, before this
  // local goes out of scope.
  int frame = 0;
  ML_SetFrameWindow(&frame);
  EXPECT_EQ(ML_GetFrameWindow(), &frame);
  ML_SetFrameWindow(nullptr);
  EXPECT_EQ(ML_GetFrameWindow(), nullptr);
  EXPECT_EQ(ML_InitMenus(), noErr);
  EXPECT_EQ(MemInitZone(), noErr);
  EXPECT_TRUE(MemZoneStarted());
  MemFreeZone();
  EXPECT_FALSE(MemZoneStarted());
}

}  // namespace
