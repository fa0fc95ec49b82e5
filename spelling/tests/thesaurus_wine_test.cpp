// Under Wine: the thesaurus calls of the front-end over the real engine and the built
// thesaurus, a Norwegian one in code page 865, a recording engine for the order of commands,
// and no engine at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "sp_synonym_text.h"
#include "window_pictures.h"

namespace {

using namespace front_end_test;

// Calls the thesaurus exports of a front-end copied into a scratch folder, where the files copied
// beside it decide which engine it finds. Thesaurus wraps three exports as plain calls over a
// FrontEnd it only borrows, so that object must outlive it. A lookup needs a successful Open
// first. The dialog tests add Run, which starts a timer that plays the steps and then stays in the
// modal call until a step closes the dialog.
struct Thesaurus {
  FrontEnd& fe;
  int Open(const std::string& path) {
    return fe.Call<int(__stdcall*)(const char*, int, int)>("OpenWordFinder")(path.c_str(), 0, 0);
  }
  // Passes the buffer's size in through the same pointer the front-end may write back to. The
  // tests expect 0 for a word found, 3 for neighbours instead, 2 for a buffer too small and 5 with
  // no thesaurus open.
  int Synonyms(const std::string& word, std::string* answer, int32_t size = 8192) {
    // Filled with a byte other than zero, so the NUL that ends the answer has to come from the
    // call and not from a fresh buffer.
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
    // Only the front-end is copied here. Each test adds the engine it wants, or none, before it
    // constructs its FrontEnd.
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
  // The added 1 takes in the closing NUL, which ParseSynonyms accepts as the end.
  const auto groups = ParseSynonyms(answer.c_str(), answer.size() + 1);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups[0].cls, 1);  // "adj."
  EXPECT_EQ(ClassLabelId(groups[0].cls), 5006u);
  ASSERT_GE(groups[0].meanings.size(), 2u);
  EXPECT_EQ(groups[0].meanings[1], (std::vector<std::string>{"felicitous", "fortunate"}));
  EXPECT_EQ(t.Synonyms("happyx", &answer), 3);  // not found: its neighbours instead
  EXPECT_NE(answer.find("happy"), std::string::npos);
  EXPECT_EQ(t.Synonyms("happy", &answer, 16), 2);  // the buffer is too small
  // A failed Open still gives up the thesaurus that was open, so the next lookup is refused and
  // not answered from the old file.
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
  // F8 is 248, so the engine has to be asked for the bytes 115, 155 to find the key. In the
  // answer, D8 is 216, the capital letter translated back.
  ASSERT_EQ(t.Synonyms("s\xF8", &answer), 0);
  EXPECT_EQ(answer, "4\x04hav, \xD8y, innsj\xF8.");
  ASSERT_EQ(t.Synonyms("\xF8y", &answer), 0);
  EXPECT_EQ(answer, "4\x04holme, skj\xE6r.");
  t.Close();
}

TEST_F(ThesaurusTest, ASecondThesaurusClosesTheFirstBeforeOpening) {
  // Copied under the real engine's name, which is the one the front-end loads.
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
  // 32 goes with opening and 37 with closing. Three calls give four commands because the second
  // Open sends 37 for the first thesaurus before its own 32.
  EXPECT_STREQ(recorded(), "32,37,32,37");
}

// The block's word field has 128 bytes: a longer word stops at 127 and its NUL, and the
// file name in the next field stays.
TEST_F(ThesaurusTest, ALongWordStopsAtTheEndOfItsField) {
  CopyInto("hvthes_recording.dll", dir_, "hvthes.dll");
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  ASSERT_EQ(t.Open(dir_ + "\\NORSK.MTH"), 0);
  std::string answer;
  EXPECT_EQ(t.Synonyms(std::string(200, 'w'), &answer), 0);
  EXPECT_EQ(t.Synonyms("ord", &answer), 0);
  EXPECT_EQ(t.Close(), 0);
  auto recorded = reinterpret_cast<const char*(__stdcall*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA((dir_ + "\\hvthes.dll").c_str()), "RecordedCommands")));
  ASSERT_NE(recorded, nullptr);
  // Each lookup is recorded as command, word length and file name. The 200 characters arrive as
  // 127, and the name behind them is intact in both lookups, so the long word did not run into it.
  EXPECT_STREQ(recorded(), "32,65:127:NORSK.MTH,65:3:NORSK.MTH,37");
}

TEST_F(ThesaurusTest, NoEngineIsSaidAndRefused) {
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  // The same code 1 as for a missing thesaurus file, but here a message box tells the user as
  // well.
  EXPECT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 1);
  EXPECT_TRUE(ShownAre({"Unable to load the Word Finder DLL."}));
  std::string answer;
  EXPECT_EQ(t.Synonyms("happy", &answer), 5);
}

// The thesaurus dialog, driven step by step on a display.
const char kDialogTitle[] = "Word Finder\xAE Thesaurus";
std::vector<std::string> gLastWords;  // what the last-words dialog showed

// Decides what becomes of a dialog the hook reports. The thesaurus dialog is left to the steps,
// the last-words list is read and dismissed, and false for other titles leaves them to the
// handling of message boxes.
bool AnswerLastWords(HWND dialog) {
  char title[64] = {};
  GetWindowTextA(dialog, title, sizeof title);
  if (std::strcmp(title, kDialogTitle) == 0) return true;
  if (std::strcmp(title, "LAST WORDS...") != 0) return false;
  gLastWords.clear();
  for (int item = 101; item <= 110; ++item) gLastWords.push_back(ItemText(dialog, item));
  // Posted and not sent, so the dialog closes from its own message loop after this function has
  // returned.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  return true;
}

class ThesaurusDialogTest : public ThesaurusTest {
 protected:
  void SetUp() override {
    // Tested before the base SetUp, so a skipped test installs no hook and makes no folder.
    // TearDown still runs then and copes with the missing hook.
    if (!CanShowWindows()) GTEST_SKIP() << "no display";
    ThesaurusTest::SetUp();
    gOnDialog = AnswerLastWords;
    CopyInto("hvthes.dll", dir_);
    CopyInto("USTHES.MTH", dir_);
  }
  void TearDown() override {
    gOnDialog = nullptr;
    ThesaurusTest::TearDown();
  }
  int Run(FrontEnd& fe, const std::string& word, std::vector<Step> steps, std::string* chosen) {
    char result[64] = {};
    // -1 is no possible length, so a match with the chosen word shows that the call set it. It is
    // compared only when the answer is 1, a replacement.
    int32_t length = -1;
    const UINT_PTR timer = DriveDialog(kDialogTitle, std::move(steps));
    const int answer =
        fe.Call<int(__stdcall*)(const char*, int, char*, int32_t*, uint32_t, const int32_t*, int, int, int)>(
            "WordFinderDialog")(word.c_str(), int(word.size()), result, &length, 0, nullptr, 0, 0, 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Driven());
    *chosen = result;
    if (answer == 1) {
      EXPECT_EQ(length, int32_t(chosen->size()));
    }
    return answer;
  }
};

// Item 106 is the status line. Waiting for "happy:" there holds the later steps back until the
// first lookup has been shown.
Step StatusIs(const std::string& text) {
  return [text](HWND d) { return ItemText(d, 106) == text; };
}

TEST_F(ThesaurusDialogTest, AWordIsLookedUpAtOnceAndAPickedWordReplacesIt) {
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  ASSERT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 0);
  std::string picked, chosen;
  bool saved = false;
  const int answer = Run(fe, "happy",
                         {StatusIs("happy:"), Do([&](HWND d) {
                            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                            saved = SaveClientPicture(d, BinFolder() + "\\thesaurus_dialog_happy.bmp");
                            // A click along the first line picks its first word.
                            HWND pane = GetDlgItem(d, 104);
                            // Tries points 4 pixels apart, since where the first word starts
                            // depends on the font. Clicks beside a word leave the field at
                            // "happy"; the first hit changes it and ends the loop. SendMessage
                            // returns after the click is handled, so the field read next is
                            // current.
                            for (int x = 10; x < 200 && ItemText(d, 103) == "happy"; x += 4)
                              SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 6));
                            picked = ItemText(d, 103);
                          }),
                          Click(102)},
                         &chosen);
  EXPECT_TRUE(saved);
  EXPECT_EQ(picked, "blessed");
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(chosen, "blessed");
  t.Close();
}

// A Find text may be 50 characters; its history entry keeps 49 and the NUL.
TEST_F(ThesaurusDialogTest, AFiftyCharacterWordIsRememberedByItsFirstFortyNine) {
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  ASSERT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 0);
  std::string fifty;
  // The letters run through the alphabet and begin again, so a cut in the wrong place would show:
  // the entry must end in "w", the 49th character, and lose the "x".
  for (int i = 0; i < 50; ++i) fifty += char('a' + i % 26);
  gLastWords.clear();
  std::string chosen;
  EXPECT_EQ(Run(fe, "happy", {StatusIs("happy:"), Type(103, fifty), Click(IDOK), Click(101), Click(IDCANCEL)}, &chosen),
            0);
  // Ten entries, the oldest first; those not used yet read as empty.
  std::vector<std::string> expected(10);
  expected[0] = "happy";
  expected[1] = fifty.substr(0, 49);
  EXPECT_EQ(gLastWords, expected);
  t.Close();
}

TEST_F(ThesaurusDialogTest, TheEleventhWordDropsTheOldestAndCancelReplacesNothing) {
  FrontEnd fe(dir_);
  Thesaurus t{fe};
  ASSERT_EQ(t.Open(dir_ + "\\USTHES.MTH"), 0);
  const std::vector<std::string> words = {"glad", "sad", "house", "run", "big", "small", "quick", "slow", "bright",
                                          "dark", "cold"};
  std::vector<Step> steps = {StatusIs("happy:")};
  for (const std::string& w : words) {
    steps.push_back(Type(103, w));
    steps.push_back(Click(IDOK));
  }
  steps.push_back(Click(101));  // Last Word
  // Looked up only after the last-words dialog has been read, so this word has no effect on the
  // ten entries compared below.
  steps.push_back(Type(103, "qzxqzx"));
  steps.push_back(Click(IDOK));
  std::string status;
  steps.push_back(Do([&](HWND d) { status = ItemText(d, 106); }));
  steps.push_back(Click(IDCANCEL));
  std::string chosen;
  EXPECT_EQ(Run(fe, "happy", steps, &chosen), 0);
  // Twelve words looked up: "happy" and "glad", the oldest, are gone.
  EXPECT_EQ(gLastWords, (std::vector<std::string>(words.begin() + 1, words.end())));
  EXPECT_EQ(status, "The word was not found.  Choose another word to look up.");
  t.Close();
}

}  // namespace
