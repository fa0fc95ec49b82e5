// Seeding a missing HALVARD.INI section from the built library's template.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "profile_seed.h"
#include "tb_desktop.h"
#include "tb_profile.h"
#include "tb_resources.h"

namespace {

// Runs SeedProfileSection on a scratch profile file, with the template read from the resource
// library beside the test. The fixture points the profile path at the scratch file and deletes it
// before and after each test, so a section exists only if the test or the seeding wrote it.
// Results are checked through the key names and by comparing the whole file before and after a
// call. A missing file reads as an empty string here, the same as an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Keys(const std::string& path, const char* section) {
  char buffer[2048];
  int32_t n = ML_GetIniFileString(path.c_str(), section, nullptr, "", buffer, sizeof buffer);
  std::vector<std::string> keys;
  // A null key asks for all key names, packed one after another with a zero byte after each.
  // IPX/SPX starts at 0 and takes 8 bytes, so TCP/IP starts at 8.
  for (int32_t at = 0; at < n; at += int32_t(std::strlen(buffer + at)) + 1)
    keys.push_back(buffer + at);
  return keys;
}

class ProfileSeedTest : public ::testing::Test {
 protected:
  std::string ini = "seed_test_HALVARD.INI";
  void* library = nullptr;
  void SetUp() override {
    library = LoadResourceFileForHost("ZTRSRC.res");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
    std::remove(ini.c_str());
    SetHalvardProfilePathForHost(ini.c_str());
  }
  void TearDown() override {
    SetHalvardProfilePathForHost(nullptr);
    std::remove(ini.c_str());
    // The library is unhooked before it is released, so the toolkit never holds a released one.
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library);
  }
};

TEST_F(ProfileSeedTest, EmptyFileGetsTheTemplateKeysOnceOnly) {
  char buffer[2048];
  ASSERT_TRUE(SeedProfileSection("3.0 Network", buffer));
  EXPECT_EQ((std::vector<std::string>{"IPX/SPX", "TCP/IP"}), Keys(ini, "3.0 Network"));
  char value[64];
  ML_GetHalvardProfileString("3.0 Network", "TCP/IP", "", value, sizeof value, nullptr);
  EXPECT_STREQ("SYSTEM\\ZTTCP32", value);
  std::string before = ReadFile(ini);
  ASSERT_TRUE(SeedProfileSection("3.0 Network", buffer));
  // The second call still answers true, but must leave every byte alone.
  EXPECT_EQ(before, ReadFile(ini));
}

TEST_F(ProfileSeedTest, SectionWithKeysIsLeftAlone) {
  // One key is enough to count as present: MINE is not overwritten and the template's IPX/SPX is
  // not added.
  ML_WriteHalvardProfileString("3.0 Network", "TCP/IP", "MINE", nullptr);
  std::string before = ReadFile(ini);
  char buffer[2048];
  EXPECT_TRUE(SeedProfileSection("3.0 Network", buffer));
  EXPECT_EQ(before, ReadFile(ini));
}

TEST_F(ProfileSeedTest, SectionMissingFromTheTemplateTooIsFalse) {
  char buffer[2048];
  EXPECT_FALSE(SeedProfileSection("No Such Section", buffer));
  EXPECT_EQ("", ReadFile(ini));
}

}  // namespace
