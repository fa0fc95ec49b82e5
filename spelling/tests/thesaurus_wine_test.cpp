// Under Wine: the thesaurus calls of the front-end over the real engine and the built
// thesaurus, a Norwegian one in code page 865, a recording engine for the order of commands,
// and no engine at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "sp_synonym_text.h"

namespace {

using namespace front_end_test;

struct Thesaurus {
  FrontEnd& fe;
  int Open(const std::string& path) {
    return fe.Call<int(__stdcall*)(const char*, int, int)>("OpenWordFinder")(path.c_str(), 0, 0);
  }
  int Synonyms(const std::string& word, std::string* answer, int32_t size = 8192) {
    std::vector<char> buffer(size_t(size), '\x7f');
    const int result = fe.Call<int(__stdcall*)(const char*, int, char*, int32_t*)>("WordFinderSynonyms")(
        word.c_str(), int(word.size()), buffer.data(), &size);
    *answer = buffer.data();
    return result;
  }
  int Close() { return fe.Call<int(__stdcall*)()>("CloseWordFinder")(); }
};

class ThesaurusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gShown.clear();
    gHook = SetWindowsHookExA(WH_CBT, CatchMessageBoxes, nullptr, GetCurrentThreadId());
    dir_ = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyInto("HVLNGENU.dll", dir_);
  }
  void TearDown() override {
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
  }
  std::string dir_;
};

TEST_F(ThesaurusTest, SynonymsComeFromTheBuiltThesaurus) {
  CopyInto("hvthes.dll", dir_);
  CopyInto("USTHES.MTH", dir_);
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  EXPECT_EQ(t.Close(), 0);  // nothing loaded yet: nothing to do
  ASSERT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 0);
  std::string answer;
  ASSERT_EQ(t.Synonyms("happy", &answer), 0);
  const auto groups = ParseSynonyms(answer.c_str(), answer.size() + 1);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups[0].cls, 1);  // "adj."
  EXPECT_EQ(ClassLabelId(groups[0].cls), 5006u);
  ASSERT_GE(groups[0].meanings.size(), 2u);
  EXPECT_EQ(groups[0].meanings[1], (std::vector<std::string>{"felicitous", "fortunate"}));
  EXPECT_EQ(t.Synonyms("happyx", &answer), 3);  // not found: its neighbours instead
  EXPECT_NE(answer.find("happy"), std::string::npos);
  EXPECT_EQ(t.Synonyms("happy", &answer, 16), 2);  // the buffer is too small
  EXPECT_EQ(t.Open(dir_ + "\\NOSUCH.MTH"), 1);
  EXPECT_EQ(t.Synonyms("happy", &answer), 5);  // nothing open now
  EXPECT_EQ(t.Close(), 0);
  EXPECT_TRUE(ShownAre({}));
}

// "N..." is Norwegian: ø and Ø travel to the engine as 155 and 157 (code page 865), which the
// file's keys are in, and come back as 248 and 216.
TEST_F(ThesaurusTest, NorwegianLettersTravelInCodePage865) {
  CopyInto("hvthes.dll", dir_);
  CopyInto("NTHES.MTH", dir_);
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  ASSERT_EQ(t.Open(dir_ + "\\NTHES.MTH"), 0);
  std::string answer;
  ASSERT_EQ(t.Synonyms("s\xF8", &answer), 0);
  EXPECT_EQ(answer, "4\x04hav, \xD8y, innsj\xF8.");
  ASSERT_EQ(t.Synonyms("\xF8y", &answer), 0);
  EXPECT_EQ(answer, "4\x04holme, skj\xE6r.");
  t.Close();
}

TEST_F(ThesaurusTest, ASecondThesaurusClosesTheFirstBeforeOpening) {
  CopyInto("hvthes_recording.dll", dir_, "hvthes.dll");
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  EXPECT_EQ(t.Open(dir_ + "\\FIRST.MTH"), 0);
  EXPECT_EQ(t.Open(dir_ + "\\NORSK.MTH"), 0);
  EXPECT_EQ(t.Close(), 0);
  HMODULE engine = GetModuleHandleA((dir_ + "\\hvthes.dll").c_str());
  ASSERT_NE(engine, nullptr);
  auto recorded = reinterpret_cast<const char*(__stdcall*)()>(
      reinterpret_cast<void*>(GetProcAddress(engine, "RecordedCommands")));
  ASSERT_NE(recorded, nullptr);
  EXPECT_STREQ(recorded(), "32,37,32,37");
}

TEST_F(ThesaurusTest, NoEngineIsSaidAndRefused) {
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  EXPECT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 1);
  EXPECT_TRUE(ShownAre({"Unable to load the Word Finder DLL."}));
  std::string answer;
  EXPECT_EQ(t.Synonyms("happy", &answer), 5);
}

}  // namespace
