// Under Wine, on a display: the Spelling dialog over a test host whose next-word procedure
// walks a text with SP_FindBadWord and whose replace procedure edits it, driven step by step.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "sp_spell_dialog_record.h"
#include "window_pictures.h"

namespace {

using namespace front_end_test;
namespace sr = spell_record;

// Opens the library's own dialog and plays user actions into it through a timer. The dialog asks
// NextWord for each stop and calls ReplaceWord to change the text; both work on the one gHost,
// which a test fills before it calls Spell. Load has to come before Spell, which plants the two
// procedures in the record, starts the steps and returns once the dialog has closed. Results are
// then read from gHost and from variables the steps captured. The numbers here are the dialog's
// control ids.
constexpr int kWord = 11, kSuggestions = 10, kCheck = 20, kReplace = 21, kSkip = 22, kLearn = 23, kStatus = 25,
              kContext = 28, kLastChoice = 18;

// The host: its text, where the walk is, and what it was asked to do.
struct Host {
  // Borrowed from the fixture's fe_. Assigning a fresh Host clears it, so it has to be set again
  // before the dialog calls NextWord.
  FrontEnd* fe = nullptr;
  std::string text;
  size_t position = 0;  // where the next search starts
  // The word NextWord found last. ReplaceWord relies on both values, which fit the text only until
  // the next replacement.
  size_t wordAt = 0, wordLength = 0;
  bool readOnly = false;
  std::vector<std::string> replacements;
} gHost;

int16_t __stdcall NextWord(char* word, char* context, int32_t* offset, int32_t* instances, uint8_t* record) {
  // Set ahead of every return, so the dialog learns of read-only text even when there is no word
  // to show.
  sr::SetI32(record, sr::kReadOnly, gHost.readOnly ? 1 : 0);
  if (gHost.position >= gHost.text.size()) return 0;
  // The search gets a copy, so gHost.text stays as it is whatever happens to the buffer. Offsets
  // found in it count from position, not from the start of the text.
  std::string rest = gHost.text.substr(gHost.position);
  int32_t checked = 0, at = 0, length = 0;
  if (gHost.fe->FindBadWord(rest.data(), int(rest.size()), checked, at, length) == 0) {
    // Parking the position at the end lets a further call return 0 without searching again.
    gHost.position = gHost.text.size();
    return 0;
  }
  // In "the teh cat saw teh" the first search finds offset 4 and length 3, so the next starts at
  // 7. There the second "teh" is at 9, which makes 7 + 9 = 16 in the whole text.
  gHost.wordAt = gHost.position + size_t(at);
  gHost.wordLength = size_t(length);
  gHost.position = gHost.wordAt + gHost.wordLength;
  std::strcpy(word, gHost.text.substr(gHost.wordAt, gHost.wordLength).c_str());
  // The context is cut from the start of the text, which lets wordAt serve as the offset into it
  // too. That holds while the word lies in the first 255 characters, as in these tests.
  std::strcpy(context, gHost.text.substr(0, 255).c_str());
  *offset = int32_t(gHost.wordAt);
  *instances = 1;
  return 1;
}

// Uses the place NextWord left behind. The walk goes on after the replacement, by its own length,
// so inserted text is not searched again and a longer or shorter word does not shift the next
// stop.
void __stdcall ReplaceWord(const char* replacement) {
  gHost.replacements.push_back(replacement);
  gHost.text.replace(gHost.wordAt, gHost.wordLength, replacement);
  gHost.position = gHost.wordAt + std::strlen(replacement);
}

// The word field and the suggestions are filled in one go, between two ticks.
Step WordShown(const std::string& word) {
  // The word is captured by value because the step runs long after the argument is gone.
  return [word](HWND d) { return ItemText(d, kWord) == word; };
}

// The library's dialogs here are driven by the steps, not answered as message boxes.
bool DrivenDialog(HWND dialog) {
  char title[64] = {};
  GetWindowTextA(dialog, title, sizeof title);
  return std::strcmp(title, "Spelling") == 0 || std::strcmp(title, "Spelling Options") == 0;
}
// One button carries several captions, among them "&Next" and "Don&e"; the last one marks the end
// of the walk. The ampersand is part of the text read back.
Step Finished() {
  return [](HWND d) { return ItemText(d, kReplace) == "Don&e"; };
}

class SpellDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanShowWindows()) GTEST_SKIP() << "no display";
    gShown.clear();
    // In place before the hook is, so the hook does not meet a dialog without knowing which ones
    // the steps drive.
    gOnDialog = DrivenDialog;
    gHook = SetWindowsHookExA(WH_CBT, CatchMessageBoxes, nullptr, GetCurrentThreadId());
    dir_ = Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopyInto("HVLNGENU.dll", dir_);
    CopyInto("hvspell.dll", dir_);
    CopyInto("usenglsh.msp", dir_);
    fe_ = std::make_unique<FrontEnd>(dir_);
    ASSERT_EQ(fe_->Init(), 1);
    gHost = Host{};
    gHost.fe = fe_.get();
  }
  // Runs even when SetUp skipped or failed, hence the checks. Unload needs the library still
  // loaded, so it comes before fe_ is reset, and the hook stays until the library is gone.
  void TearDown() override {
    if (fe_ && loaded_) fe_->Unload(mainFlag_, userFlag_);
    fe_.reset();
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gOnDialog = nullptr;
  }
  void Load(bool withUserDictionary) {
    std::string user;
    if (withUserDictionary) {
      user = dir_ + "\\personal.usp";
      HANDLE h = CreateFileA(user.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      const char empty[12] = {'H', 'V', 'U', 'S', 'P', '1', '\r', '\n', 0, 0, 0, 0};
      DWORD written = 0;
      WriteFile(h, empty, sizeof empty, &written, nullptr);
      // Opened with sharing mode 0, the file could not be opened by the library until this handle
      // is closed.
      CloseHandle(h);
    }
    mainFlag_ = userFlag_ = 1;
    ASSERT_EQ(fe_->Load(dir_ + "\\usenglsh.msp", user.c_str(), mainFlag_, userFlag_), 0);
    // A failed ASSERT above returns before this line, so TearDown does not unload what was never
    // loaded.
    loaded_ = true;
  }
  // Opens, runs over the steps and closes the dialog; the rectangle it closed at comes back.
  void Spell(std::vector<Step> steps, bool automatic = true, int32_t* rect = nullptr, bool learn = true) {
    // A first value of -1 says there is no earlier rectangle to reopen at.
    int32_t last[4] = {-1, 0, 0, 0};
    if (rect) std::memcpy(last, rect, sizeof last);
    uint8_t* record = nullptr;
    fe_->Call<uint8_t*(__stdcall*)(uint8_t**, int, int, int, const int32_t*)>("SP_OpenSpellDialog")(
        &record, learn, automatic, 1, last);
    ASSERT_NE(record, nullptr);
    // Both procedures must be in the record before SP_DoSpellDialog, which calls them while it
    // runs.
    sr::SetPointer(record, sr::kNextWordProc, reinterpret_cast<void*>(NextWord));
    sr::SetPointer(record, sr::kReplaceProc, reinterpret_cast<void*>(ReplaceWord));
    record_ = record;
    // Started first, because the next call does not return until the dialog closes; the timer is
    // what plays the steps meanwhile.
    const UINT_PTR timer = DriveDialog("Spelling", std::move(steps));
    fe_->Call<int(__stdcall*)(uint8_t*, const char*, const char*, int32_t, int32_t, int, int, HWND)>(
        "SP_DoSpellDialog")(record, "Words in Text", "", 9, 0, 0, 1, nullptr);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Driven()) << "the dialog ended before its steps";
    // 9 is no valid answer, so the check for at most 1 also shows that the close call wrote the
    // flag.
    uint8_t shown = 9;
    int32_t closed[4] = {};
    EXPECT_EQ(fe_->Call<int(__stdcall*)(uint8_t*, uint8_t*, int32_t*)>("SP_CloseSpellDialog")(record, &shown, closed),
              0);
    EXPECT_LE(shown, 1);
    if (rect) std::memcpy(rect, closed, sizeof closed);
    // The record comes from SP_OpenSpellDialog but is freed here, and only after
    // SP_CloseSpellDialog has read it.
    GlobalFree(record);
    record_ = nullptr;
  }
  std::string dir_;
  std::unique_ptr<FrontEnd> fe_;
  bool loaded_ = false;
  uint8_t mainFlag_ = 0, userFlag_ = 0;
  uint8_t* record_ = nullptr;
};

TEST_F(SpellDialogTest, AWordReplacedOnceIsReplacedLaterWithoutStopping) {
  Load(false);
  gHost.text = "the teh cat saw teh dog near teh end wsa";
  std::string statusAtFirst;
  // Only the first "teh" is handled by a step; the next stop awaited is "wsa", so the two later
  // ones must be replaced unasked. What replaces "wsa" is left open: the comparisons cover three
  // replacements and the first 36 characters.
  Spell({WordShown("teh"), Do([&](HWND d) { statusAtFirst = ItemText(d, kStatus); }), Type(kWord, "the"),
         Click(kReplace), WordShown("wsa"), Click(kReplace), Finished(), Click(kReplace)});
  EXPECT_EQ(statusAtFirst, "Questionable Spelling");
  ASSERT_GE(gHost.replacements.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(gHost.replacements.begin(), gHost.replacements.begin() + 3),
            (std::vector<std::string>{"the", "the", "the"}));
  EXPECT_EQ(gHost.text.substr(0, 36), "the the cat saw the dog near the end");
}

TEST_F(SpellDialogTest, ReadOnlyTextOffersNextAndNeverReplaces) {
  Load(false);
  gHost.text = "teh cat wsa here";
  gHost.readOnly = true;
  std::string button;
  Spell({WordShown("teh"), Do([&](HWND d) { button = ItemText(d, kReplace); }), Click(kReplace), WordShown("wsa"),
         Click(kReplace), Finished(), Click(kReplace)});
  EXPECT_EQ(button, "&Next");
  EXPECT_TRUE(gHost.replacements.empty());
  EXPECT_EQ(gHost.text, "teh cat wsa here");
}

// The library's beeps, counted instead of sounded.
std::vector<UINT> gBeeps;
BOOL WINAPI CountBeep(UINT type) {
  gBeeps.push_back(type);
  return TRUE;
}

TEST_F(SpellDialogTest, AQuickChoiceBeyondTheSuggestionsBeepsAndChangesNothing) {
  Load(false);
  gHost.text = "qzxvbnqj and wsa";
  gBeeps.clear();
  // Has to exist before the dialog runs and until it ends, so that the library's calls reach
  // CountBeep, which therefore keeps MessageBeep's signature.
  ImportReplaced beep(fe_->module, "user32.dll", "MessageBeep", reinterpret_cast<void*>(CountBeep));
  ASSERT_NE(beep.slot, nullptr) << "the library does not import MessageBeep";
  std::string wordAfter;
  size_t suggestions = 0;
  std::vector<UINT> beepsAfter;
  Spell({[](HWND d) { return ItemText(d, kWord) == "qzxvbnqj"; },
         Do([&](HWND d) { suggestions = ListItems(d, kSuggestions).size(); }), Click(kLastChoice),
         Do([&](HWND d) {
           wordAfter = ItemText(d, kWord);
           beepsAfter = gBeeps;
         }),
         Click(IDCANCEL)});
  // A precondition of the test: with seven or more suggestions the last quick choice could have
  // one to take, and no beep would be due.
  EXPECT_LT(suggestions, 7u);
  EXPECT_EQ(beepsAfter, std::vector<UINT>{0});
  EXPECT_EQ(wordAfter, "qzxvbnqj");
  EXPECT_TRUE(gHost.replacements.empty());
}

TEST_F(SpellDialogTest, LearnNeedsAUserDictionaryAndSkippedWordsStayQuiet) {
  Load(false);
  gHost.text = "wsa";
  bool learnEnabled = true;
  Spell({WordShown("wsa"), Do([&](HWND d) { learnEnabled = IsWindowEnabled(GetDlgItem(d, kLearn)); }),
         Click(IDCANCEL)});
  EXPECT_FALSE(learnEnabled);
  fe_->Unload(mainFlag_, userFlag_);
  // Cleared at once, so that a failure of the second Load does not make TearDown unload a second
  // time.
  loaded_ = false;

  Load(true);
  gHost = Host{};
  gHost.fe = fe_.get();
  gHost.text = "zorblat wsa zorblat wsa qwertyx";
  std::string status;
  // "zorblat" is skipped and "wsa" learned, so their second occurrences must pass without a stop
  // for "qwertyx" to come up. The check of "house" then changes the status but replaces nothing.
  Spell({WordShown("zorblat"), Do([&](HWND d) { learnEnabled = IsWindowEnabled(GetDlgItem(d, kLearn)); }),
         Click(kSkip), WordShown("wsa"), Type(kWord, "wsa"), Click(kLearn), WordShown("qwertyx"),
         Type(kWord, "house"), Click(kCheck), Do([&](HWND d) { status = ItemText(d, kStatus); }), Click(IDCANCEL)});
  EXPECT_TRUE(learnEnabled);
  EXPECT_EQ(status, "Correct Spelling");
  EXPECT_TRUE(gHost.replacements.empty());
  EXPECT_TRUE(ShownAre({}));
}

TEST_F(SpellDialogTest, UserDefinedPlacementReopensWhereItClosed) {
  Load(false);
  gHost.text = "wsa";
  int32_t rect[4] = {-1, 0, 0, 0};
  RECT first = {};
  Spell({WordShown("wsa"), Do([&](HWND d) {
           GetWindowRect(d, &first);
           // SWP_NOSIZE makes the two zeros for width and height count for nothing; only the
           // corner moves.
           SetWindowPos(d, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }),
         Click(IDCANCEL)},
        false, rect);
  EXPECT_EQ(first.bottom, GetSystemMetrics(SM_CYFULLSCREEN) - 10);  // no rectangle yet
  EXPECT_EQ(rect[0], 40);
  EXPECT_EQ(rect[1], 50);
  // Cancel left the text alone, so going back to its start brings up the same word. The rectangle
  // from the first run goes in as the last one.
  gHost.position = 0;
  RECT second = {};
  Spell({WordShown("wsa"), Do([&](HWND d) { GetWindowRect(d, &second); }), Click(IDCANCEL)}, false, rect);
  EXPECT_EQ(second.left, 40);
  EXPECT_EQ(second.top, 50);
}

TEST_F(SpellDialogTest, NoWordAtAllLeavesOnlyDone) {
  Load(false);
  gHost.text = "the cat sat";
  bool skipEnabled = true;
  std::string status;
  Spell({Finished(), Do([&](HWND d) {
           skipEnabled = IsWindowEnabled(GetDlgItem(d, kSkip));
           status = ItemText(d, kStatus);
         }),
         Click(kReplace)});
  EXPECT_FALSE(skipEnabled);
  EXPECT_EQ(status, "Finished Spelling");
}

// The context pane shown: a picture for a look (kept with the build's results).
TEST_F(SpellDialogTest, TheContextPaneShowsTheWordInItsText) {
  Load(false);
  gHost.text = "Our summer fair was a grand ocasion, with music and dancing for everyone in the village";
  bool saved = false;
  Spell({WordShown("ocasion"), Do([&](HWND d) {
           // Paints the dialog and its children before the call returns; otherwise the picture
           // could catch a pane not drawn yet.
           RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
           saved = SaveClientPicture(d, BinFolder() + "\\spelling_dialog_context.bmp");
         }),
         Click(kContext), Do([](HWND d) { EXPECT_EQ(ItemText(d, kContext), "Con&text >>"); }), Click(IDCANCEL)});
  EXPECT_TRUE(saved);
}

TEST_F(SpellDialogTest, OptionsAreReadBackOnOkOnly) {
  auto options = fe_->Call<int(__stdcall*)(int16_t*, int16_t*)>("SP_SpellingOptions");
  // Starting values that differ from the expected 7 and 10 prove that OK writes both. After
  // Cancel, mode must still be 7 although another button was chosen.
  int16_t mode = 8, placement = 9;
  UINT_PTR timer = DriveDialog("Spelling Options", {Do([](HWND d) {
                                                      CheckRadioButton(d, 200, 202, 202);
                                                      CheckRadioButton(d, 203, 204, 204);
                                                    }),
                                                    Click(IDOK)});
  EXPECT_EQ(options(&mode, &placement), 1);
  KillTimer(nullptr, timer);
  EXPECT_EQ(mode, 7);
  EXPECT_EQ(placement, 10);
  timer = DriveDialog("Spelling Options", {Do([](HWND d) { CheckRadioButton(d, 200, 202, 201); }), Click(IDCANCEL)});
  EXPECT_EQ(options(&mode, &placement), 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(mode, 7);
}

}  // namespace
