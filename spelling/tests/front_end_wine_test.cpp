// HVLNGENU under Wine: where it takes the engine from, the session's refusals and
// silences, and a missing engine entry. The library and engine are copied into scratch
// folders of their own; message boxes are caught (their text kept) and answered.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "hv_engine.h"
#include "hv_library.h"

namespace {

using namespace front_end_test;

// Each test starts with an empty list of shown messages and a CBT hook that records and answers
// message boxes. The current directory is put back afterwards, because one test changes it and the
// setting belongs to the whole process.
class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gShown.clear();
    // The hook covers the calling thread only, so a message box is caught when the library raises
    // it on the test's own thread.
    gHook = SetWindowsHookExA(WH_CBT, CatchMessageBoxes, nullptr, GetCurrentThreadId());
    GetCurrentDirectoryA(MAX_PATH, savedDirectory_);
  }
  void TearDown() override {
    UnhookWindowsHookEx(gHook);
    SetCurrentDirectoryA(savedDirectory_);
  }
  // A folder with the library, the engine and the main dictionary.
  std::string Installed() {
    // The folder has the same name for every test of a run, so a later test meets the files of an
    // earlier one and CopyInto overwrites them.
    std::string dir = Scratch("installed");
    CopyInto("HVLNGENU.dll", dir);
    CopyInto("hvspell.dll", dir);
    CopyInto("usenglsh.msp", dir);
    return dir;
  }
  char savedDirectory_[MAX_PATH];
};

TEST_F(FrontEndTest, EngineOnlyBesideTheLibraryNotFromTheCurrentFolder) {
  std::string alone = Scratch("alone"), current = Scratch("current");
  CopyInto("HVLNGENU.dll", alone);
  CopyInto("hvspell.dll", current);
  ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
  {
    // The inner scope unloads this copy of the library before the second one, from the installed
    // folder, is loaded.
    FrontEnd fe(alone);
    EXPECT_EQ(fe.Init(), 0);
    EXPECT_TRUE(ShownAre({"Cannot find the HVSPELL.DLL file."}));
    // Besides the failed Init, this shows that the engine in the current folder was never mapped
    // into the process.
    EXPECT_EQ(GetModuleHandleA("hvspell.dll"), nullptr);
  }
  SetCurrentDirectoryA(savedDirectory_);
  FrontEnd fe(Installed());
  // The message of the failed Init is still recorded and would spoil the check for silence below.
  gShown.clear();
  EXPECT_EQ(fe.Init(), 1);
  EXPECT_TRUE(ShownAre({}));
}

TEST_F(FrontEndTest, SessionChecksTextAndRefusesASecondLoad) {
  std::string dir = Installed();
  FrontEnd fe(dir);
  ASSERT_EQ(fe.Init(), 1);
  uint8_t mainFlag = 1, userFlag = 1;
  ASSERT_EQ(fe.Load(dir + "\\usenglsh.msp", "", mainFlag, userFlag), 0);
  EXPECT_EQ(userFlag, 0);  // no user dictionary named
  EXPECT_TRUE(ShownAre({}));

  const char text[] = "The (quick) brown fxo: jumps";
  char copy[sizeof text];
  std::memcpy(copy, text, sizeof text);
  int32_t checked = -1, offset = -1, length = -1;
  // The length leaves out the terminating NUL. "fxo" starts at offset 18: 4 characters for "The ",
  // 8 for "(quick) " and 6 for "brown ".
  EXPECT_NE(fe.FindBadWord(copy, sizeof text - 1, checked, offset, length), 0);
  EXPECT_EQ(std::string(text + offset, size_t(length)), "fxo");
  // The three words before the bad one are counted, and the bad word itself is not.
  EXPECT_EQ(checked, 3);
  EXPECT_STREQ(copy, text);  // the caller's text is never cleaned in place

  uint8_t secondMain = 1, secondUser = 0;
  // The first session is still open here, so this load must fail with 1 and add exactly one
  // message.
  EXPECT_EQ(fe.Load(dir + "\\usenglsh.msp", "", secondMain, secondUser), 1);
  EXPECT_TRUE(ShownAre({"The speller is already in use by another application."}));
  fe.Unload(mainFlag, userFlag);
}

TEST_F(FrontEndTest, ReadOnlyUserDictionaryIsLeftOutSilently) {
  std::string dir = Installed();
  std::string user = dir + "\\readonly.usp";
  // CREATE_ALWAYS fails on an existing read-only file, so the attribute is cleared first in case
  // the file is already there.
  SetFileAttributesA(user.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileA(user.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const char empty[12] = {'H', 'V', 'U', 'S', 'P', '1', '\r', '\n', 0, 0, 0, 0};
  DWORD written = 0;
  WriteFile(h, empty, sizeof empty, &written, nullptr);
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesA(user.c_str(), FILE_ATTRIBUTE_READONLY));

  FrontEnd fe(dir);
  ASSERT_EQ(fe.Init(), 1);
  uint8_t mainFlag = 1, userFlag = 1;
  EXPECT_EQ(fe.Load(dir + "\\usenglsh.msp", user.c_str(), mainFlag, userFlag), 0);
  // The load succeeds with the main dictionary alone: its flag stays 1, and only the user flag
  // drops to 0.
  EXPECT_EQ(mainFlag, 1);
  EXPECT_EQ(userFlag, 0);
  EXPECT_TRUE(ShownAre({}));
  fe.Unload(mainFlag, userFlag);
  SetFileAttributesA(user.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FrontEndTest, MissingUserDictionaryLeavesNoSession) {
  std::string dir = Installed();
  FrontEnd fe(dir);
  ASSERT_EQ(fe.Init(), 1);
  uint8_t mainFlag = 1, userFlag = 1;
  // Unlike a read-only user dictionary, an absent one fails the whole load: the result is 1 and
  // both flags are cleared, although the main dictionary was there.
  EXPECT_EQ(fe.Load(dir + "\\usenglsh.msp", (dir + "\\absent.usp").c_str(), mainFlag, userFlag), 1);
  EXPECT_TRUE(ShownAre({"Cannot open the user dictionary file."}));
  EXPECT_EQ(mainFlag, 0);
  EXPECT_EQ(userFlag, 0);
  // Nothing is left open: a new session starts.
  gShown.clear();
  mainFlag = 1;
  EXPECT_EQ(fe.Load(dir + "\\usenglsh.msp", "", mainFlag, userFlag), 0);
  EXPECT_TRUE(ShownAre({}));
  fe.Unload(mainFlag, userFlag);
}

// The host's calls after each keystroke: the library's break table, and each completed word
// checked once against the session.
TEST_F(FrontEndTest, TypedWordsAreCheckedAsTheyAreCompleted) {
  std::string dir = Installed();
  FrontEnd fe(dir);
  ASSERT_EQ(fe.Init(), 1);
  uint8_t mainFlag = 0, userFlag = 0;
  ASSERT_EQ(fe.Load(dir + "\\usenglsh.msp", "", mainFlag, userFlag), 0);
  HGLOBAL table = nullptr;
  ASSERT_EQ(fe.Call<int(__stdcall*)(HGLOBAL*)>("SP_InitAYT")(&table), 0);
  ASSERT_NE(table, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(table));
  for (int c = 0; c < 256; ++c) {
    // strchr also finds the terminating NUL of its string, so without the test for zero, c == 0
    // would count as a break.
    const bool isBreak = std::strchr(" ;,\n\r\xA0\t", c) != nullptr && c != 0;
    EXPECT_EQ(bytes[c], c == '.' ? 2 : isBreak ? 1 : 0) << c;
  }
  GlobalUnlock(table);

  auto lastWord = fe.Call<int(__stdcall*)(const char*, int, HGLOBAL)>("SP_FindLastWord");
  // The result is an offset into the text: 3 is the "b" of "to be". When the text ends in a break,
  // as "to " does, it is the offset of that break, 2, and not the start of the word.
  EXPECT_EQ(lastWord("to be", 5, table), 3);
  EXPECT_EQ(lastWord("cat", 3, table), 0);
  EXPECT_EQ(lastWord("to ", 3, table), 2);

  auto spellLast = fe.Call<int(__stdcall*)(const char*, int, int16_t*, int16_t*, int16_t*, HGLOBAL)>(
      "SP_SpellLastWord");
  const std::string typed = "Teh house wsa ";
  int16_t position = 0, start = -1, length = -1;
  std::vector<std::string> flagged;
  // Each pass stands for one keystroke: the pointer stays the same and n says how much has been
  // typed. A word is reported at the break that completes it, so "Teh" is flagged at n = 4 and
  // "wsa" at n = 14.
  for (size_t n = 1; n <= typed.size(); ++n)
    if (spellLast(typed.c_str(), int(n), &position, &start, &length, table) != 0)
      flagged.push_back(typed.substr(size_t(start), size_t(length)));
  EXPECT_EQ(flagged, (std::vector<std::string>{"Teh", "wsa"}));
  // The position is carried from call to call and ends on the last space, index 13 of 14
  // characters. The repeated call below therefore finds nothing new and does not flag "wsa" again.
  EXPECT_EQ(position, 13);
  EXPECT_EQ(spellLast(typed.c_str(), int(typed.size()), &position, &start, &length, table), 0);

  EXPECT_EQ(fe.Call<int(__stdcall*)(HGLOBAL)>("SP_DestroyAYT")(table), 0);
  EXPECT_EQ(fe.Call<int(__stdcall*)(HGLOBAL)>("SP_DestroyAYT")(nullptr), 0);
  fe.Unload(mainFlag, userFlag);
}

TEST_F(FrontEndTest, MissingEngineEntryGives5301) {
  // No FrontEnd is used here: the test puts the engine's handle into the shared state itself, and
  // the Eng functions below go through it.
  HvState().engine = LoadLibraryA((BinFolder() + "\\hvspell_without_spellword.dll").c_str());
  ASSERT_NE(HvState().engine, nullptr);
  alignas(4) uint8_t context[120] = {}, user[20] = {};
  EXPECT_EQ(EngOpenMainDictionary(context, (BinFolder() + "\\usenglsh.msp").c_str(), 30000), 0);
  EXPECT_EQ(EngSpellWord(context, "house", user), 5301);
  EXPECT_EQ(EngGetDictLanguage(context), 1);  // the entries it has still answer
  // The dictionary is closed while the engine is still loaded. The handle is then cleared, so the
  // shared state does not keep pointing at an unloaded module.
  EngCloseMainDictionary(context);
  FreeLibrary(HvState().engine);
  HvState().engine = nullptr;
}

}  // namespace
