// The names the shell binds at run time, judged on their text: module file names from the
// preferences, the folder joins, the dropped names that fit, the transport's error items,
// and the front-end's entry table against the front-end's own export list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "library_names.h"
#include "spelling_entries.h"

namespace {

TEST(ModuleFileName, OnlyAPlainNameInOneFolderIsAccepted) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"ZTTCP32.NET", true}, {"ZTIPX32.NET", true}, {"a..b.NET", true},    {"x", true},
      {"..\\x", false},      {"..", false},         {".", false},          {"C:\\x", false},
      {"C:x", false},        {"sub\\x.NET", false}, {"sub/x.NET", false},  {"\\\\host\\x.NET", false},
      {"x.NET:stream", false}, {"", false},         {"a\tb", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainModuleFileName(c.name) != 0, c.plain) << c.name;
  EXPECT_FALSE(IsPlainModuleFileName(nullptr));
  EXPECT_TRUE(IsPlainModuleFileName(std::string(64, 'n').c_str()));
  EXPECT_FALSE(IsPlainModuleFileName(std::string(65, 'n').c_str()));
}

// The transport's setting may name a file in a folder below the program's, as the shipped
// "SYSTEM\ZTTCP32" does, but never one outside it.
TEST(ModuleFileName, APathBelowTheProgramsFolderIsAcceptedForTheTransport) {
  struct Case {
    const char* name;
    bool below;
  };
  const Case cases[] = {
      {"ZTTCP32.NET", true},        {"SYSTEM\\ZTTCP32.NET", true}, {"a/b/ZTIPX32.NET", true},
      {"..\\x", false},            {"SYSTEM\\..\\..\\x", false}, {".\\x", false},
      {"\\x", false},              {"\\\\host\\x.NET", false},  {"C:\\x", false},
      {"SYSTEM\\", false},         {"a\\\\b", false},           {"SYSTEM\\x:s", false},
      {"", false},                  {"a\\b\tc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsModulePathBelowFolder(c.name) != 0, c.below) << c.name;
  EXPECT_FALSE(IsModulePathBelowFolder(nullptr));
  EXPECT_FALSE(IsModulePathBelowFolder(("S\\" + std::string(63, 'n')).c_str())) << "65 in all";
}

TEST(ModuleFileName, FolderAndNameJoinWithOneBackslash) {
  EXPECT_EQ(JoinFolderAndName("C:\\Tessory", "HVLNGENU.DLL"), "C:\\Tessory\\HVLNGENU.DLL");
  EXPECT_EQ(JoinFolderAndName("C:\\Tessory\\", "HVLNGENU.DLL"), "C:\\Tessory\\HVLNGENU.DLL");
  EXPECT_EQ(JoinFolderAndName("C:", "x"), "C:x");
  EXPECT_EQ(JoinFolderAndName("", "x"), "");
  const std::string deep = "C:\\" + std::string(250, 'd');
  EXPECT_EQ(JoinFolderAndName(deep, "HVLNGENU.DLL"), "");  // would pass 259 characters
}

TEST(DroppedNames, LongerThan255CharactersAreSkipped) {
  EXPECT_TRUE(DroppedNameFits(1));
  EXPECT_TRUE(DroppedNameFits(255));
  EXPECT_FALSE(DroppedNameFits(256));
  EXPECT_FALSE(DroppedNameFits(300));
}

TEST(NetworkErrors, EachErrorHasItsItemInList49) {
  EXPECT_EQ(NetworkErrorItem(-9092), 17);
  EXPECT_EQ(NetworkErrorItem(-9103), 6);
  EXPECT_EQ(NetworkErrorItem(-9102), 7);
  EXPECT_EQ(NetworkErrorItem(-9101), 8);
}

// Every entry the program calls is exported with exactly the argument bytes the program
// passes; a mismatch would unbalance the stack of a standard call.
TEST(SpellerEntries, MatchTheFrontEndsExports) {
  const char* source = std::getenv("TESSORY_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream def(std::string(source) + "/spelling/hvlngenu.def");
  ASSERT_TRUE(def.good());
  std::map<std::string, int> exports;
  std::string line;
  while (std::getline(def, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    const size_t at = line.find('@', start);
    if (at == std::string::npos) continue;
    exports[line.substr(start, at - start)] = std::atoi(line.c_str() + at + 1);
  }
  ASSERT_GT(exports.size(), 17u);
  for (const SpellerEntryInfo& e : kSpellerEntries) {
    ASSERT_TRUE(exports.count(e.name)) << e.name;
    EXPECT_EQ(exports[e.name], e.argumentBytes) << e.name;
  }
  EXPECT_EQ(kSpellerEntries[kSpLoadSpell].missingResult, 1);
  EXPECT_EQ(kSpellerEntries[kSpInitAYT].missingResult, 0xFFFF);
}

}  // namespace
