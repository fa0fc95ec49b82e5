// Native build: HALVARD.INI read and written as a plain file; the dialog is not there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tb_test_util.h"

namespace {

// Each profile test writes a temporary ini, points the profile calls at it with
// SetHalvardProfilePathForHost, then reads and changes keys through those calls. The path is
// shared state, so a test sets it back to null before removing its file. The last test needs no
// ini: it checks that the standard file calls report no choice and that an entry of the key map
// reads zero.
TEST(HostProfile, ReadsAndWritesTheFile) {
  char path[] = "/tmp/halvard_iniXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  {
    std::ofstream out(path, std::ios::binary);
    out << "[3.0 Preferences]\r\nUser Name = Ann \r\nCount=12\r\n";
  }
  SetHalvardProfilePathForHost(path);
  char buf[16] = "";
  // Section and key match whatever their case, and the blanks around the value are dropped, so "
  // Ann " counts 3 characters.
  EXPECT_EQ(
      ML_GetHalvardProfileString("3.0 PREFERENCES", "user name", "", buf, sizeof buf, nullptr), 3);
  EXPECT_STREQ(buf, "Ann");
  // A buffer of 3 holds two characters and the terminator: "Ann" is cut to "An" and the count
  // returned is 2.
  EXPECT_EQ(ML_GetHalvardProfileString("3.0 Preferences", "User Name", "", buf, 3, nullptr), 2);
  EXPECT_STREQ(buf, "An");
  EXPECT_EQ(ML_GetHalvardProfileInt("3.0 Preferences", "Count", 0, nullptr), 12);
  EXPECT_EQ(ML_GetHalvardProfileStringSize("3.0 Preferences", "User Name", nullptr), 3);
  EXPECT_TRUE(
      ML_WriteHalvardProfileString("3.0 Preferences", "File Dropped", "C:\\A.FP3", nullptr));
  EXPECT_EQ(
      ML_GetHalvardProfileString("3.0 Preferences", "File Dropped", "", buf, sizeof buf, nullptr),
      8);
  EXPECT_STREQ(buf, "C:\\A.FP3");
  EXPECT_EQ(ML_GetHalvardProfileInt("3.0 Preferences", "Count", 0, nullptr), 12);
  SetHalvardProfilePathForHost(nullptr);
  std::remove(path);
  close(fd);
}

// An ini of any size: a value past the first MiB is found, a write keeps the whole tail,
// and the size query is not bounded by a buffer.
TEST(HostProfile, LargeFileReadAndRewrittenWhole) {
  char path[] = "/tmp/halvard_iniXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string filler;
  // A line has 21 fixed characters and 1 to 5 digits, 1,288,890 in all, which passes the 1,048,576
  // asserted below.
  for (int i = 0; i < 50000; ++i) filler += "Key" + std::to_string(i) + "=some value here\r\n";
  ASSERT_GT(filler.size(), size_t(1) << 20);
  std::string longValue(10000, 'v');
  {
    std::ofstream out(path, std::ios::binary);
    out << "[Front]\r\nA=1\r\n[Bulk]\r\n"
        << filler << "[Tail]\r\nLast=end\r\nLong=" << longValue << "\r\n";
  }
  SetHalvardProfilePathForHost(path);
  char buf[16] = "";
  EXPECT_EQ(ML_GetHalvardProfileString("Tail", "Last", "", buf, sizeof buf, nullptr), 3);
  EXPECT_STREQ(buf, "end");
  EXPECT_EQ(ML_GetHalvardProfileStringSize("Tail", "Long", nullptr), 10000);
  EXPECT_EQ(ML_GetHalvardProfileStringSize("Tail", "Missing", nullptr), 0);
  EXPECT_TRUE(ML_WriteHalvardProfileString("Front", "A", "2", nullptr));
  EXPECT_EQ(ML_GetHalvardProfileInt("Front", "A", 0, nullptr), 2);
  EXPECT_EQ(ML_GetHalvardProfileString("Tail", "Last", "", buf, sizeof buf, nullptr), 3);
  // The last filler key: its 15 characters and the terminator exactly fill buf.
  EXPECT_EQ(ML_GetHalvardProfileString("Bulk", "Key49999", "", buf, sizeof buf, nullptr), 15);
  EXPECT_EQ(ML_GetHalvardProfileStringSize("Tail", "Long", nullptr), 10000);
  SetHalvardProfilePathForHost(nullptr);
  std::remove(path);
  close(fd);
}

TEST(HostSystem, StandardFileIsNotGood) {
  StdFileReply reply;
  // Set beforehand, so that only a call that clears good can pass.
  reply.good = 1;
  ML_StdFile(kStdFileOpen, P("Open"), nullptr, nullptr, nullptr, &reply);
  EXPECT_FALSE(reply.good);
  reply.good = 1;
  StdFileOpenDialog(P("Save"), nullptr, nullptr, P("Copy"), &reply);
  EXPECT_FALSE(reply.good);
  KeyMap keys;
  GetKeys(keys);
  EXPECT_EQ(keys[1], 0);
}

}  // namespace
