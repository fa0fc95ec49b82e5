// Under Wine: a front-end beside the program that lacks one entry. Every wrapper reaches
// its entry with its arguments, except that one, which answers the table's value.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "module_binding.h"
#include "pending_services.h"
#include "spelling_session.h"
#include "status_line.h"
#include "tb_resources.h"

// The bound modules' code needs these functions to link. They do nothing, as the test looks only
// at what reaches the front-end.
void OpenCommandLineDocument(const char*, Boolean) {}
void ShowStatusLine(Boolean) {}
void SeedProfileSectionById(uint16_t) {}
int16_t NextSpellingText(StringPtr, StringPtr, int16_t*, int16_t*, void*) { return 0; }
void ReplaceMisspelledWord(ConstStr255Param) {}
void ShowSpellingError(ConstStr255Param, int32_t) {}

namespace {

// Cuts the program's path at its last backslash, so the result has no trailing separator and
// callers add their own.
std::string ProgramFolderHere() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  return path;
}

TEST(MissingEntry, OnlyThatWrapperGivesTheTablesValue) {
  // The texts come from the resource library one folder up.
  HMODULE texts = LoadLibraryA((ProgramFolderHere() + "\\..\\ZTRSRC.DLL").c_str());
  ASSERT_NE(texts, nullptr);
  SetZTToolsResourceInstance(texts);
  ResourceInstance = texts;
  ASSERT_TRUE(BindSpellingLibrary());
  // The counters live inside the bound front-end, so the pointer is good only until it is unbound.
  auto calls = reinterpret_cast<int* (__stdcall*)()>(
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(SpellingLibrary), "TestFrontEndCalls")))();
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls[0], 1);  // started by the binding

  uint8_t a = 0, b = 0;
  int32_t n1 = 0, n2 = 0, n3 = 0;
  int16_t s1 = 0, s2 = 0, s3 = 0;
  Handle table = nullptr;
  unsigned char text[] = "word";
  EXPECT_EQ(SpellerLoadSpell("m", "u", 0, 0, &a, &b, 0), 102);
  EXPECT_EQ(SpellerUnloadSpell(&a, &b), 103);
  EXPECT_EQ(SpellerUpdateBallCursor(1, 2), 104);
  EXPECT_EQ(SpellerFindBadWord("x", 1, &n1, &n2, &n3, 0), 105);
  Ptr record = nullptr;
  Rect rect{1, 2, 3, 4};
  // The rectangle has to travel both ways: the entry adds 10 to each side, so left goes from 1 to
  // 11 and bottom from 4 to 14.
  SpellerOpenSpellDialog(&record, 1, 1, 1, &rect);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(rect.left, 11);
  EXPECT_EQ(rect.bottom, 14);
  void* next = nullptr;
  std::memcpy(&next, record + 1086, 4);
  EXPECT_EQ(next, reinterpret_cast<void*>(SpellNextTextCallback));
  Str255 label = "\x05Words", finish = "\x04" "Done";
  EXPECT_EQ(SpellerDoSpellDialog(record, label, finish, 1, 0, 0, 0, nullptr), 107);
  // The entry gets the label as a C text, so a length byte of 5 here shows that the caller's
  // Pascal string was put back after the call.
  EXPECT_EQ(label[0], 5);
  uint8_t shown = 0;
  // The entry overwrites the sides with 5, 6, 7 and 8, and left and bottom show the first and last
  // of them.
  SpellerCloseSpellDialog(record, &shown, &rect);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.bottom, 8);
  GlobalFree(record);
  EXPECT_EQ(SpellerInitAYT(&table), 109);
  EXPECT_EQ(SpellerDestroyAYT(table), 110);
  EXPECT_EQ(SpellerFindLastWord(text, 4, table), 0);  // the missing entry
  EXPECT_EQ(SpellerSpellLastWord(text, 4, &s1, &s2, &s3, table), 112);
  EXPECT_EQ(SpellerInstallDictionaries(nullptr, nullptr, &s1, &s2, 0, 0), 113);
  EXPECT_EQ(SpellerSpellingOptions(&s1, &s2), 114);
  EXPECT_EQ(SpellerEditUserDictionary("m", "u", 0, 0, &a, &b, 0, 0), 115);
  // Gives no result, so only its counter can show that the entry was reached.
  SpellerUpdateRegistry();
  EXPECT_EQ(SpellerFree(), 101);
  // Starts at 1 because counter 0 was checked after the binding. Each entry must have run exactly
  // once, except 11, the one not exported. The counters are read before unbinding, while their
  // memory is still mapped.
  for (int i = 1; i < 17; ++i) EXPECT_EQ(calls[i], i == 11 ? 0 : 1) << i;
  EXPECT_EQ(std::memcmp(text, "word", 4), 0);  // converted for the call and back
  UnbindSpellingLibrary();
  EXPECT_EQ(SpellingLibrary, nullptr);
  // Both references go before the library they point to is freed.
  ResourceInstance = nullptr;
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(texts);
}

}  // namespace
