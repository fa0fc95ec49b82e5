// Check Selection, Correct Word and check-as-you-type in a field entered over a real local
// store with the portable text engine, with a speller on Debian's word list: replacements go
// into the text being edited, and typed and commit-time words flash the menu bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_tables.h"
#include "edit_session.h"
#include "editing_records_fixture.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "field_editing.h"
#include "module_binding.h"
#include "record_file_fixture.h"
#include "spelling_check.h"
#include "spelling_dictionaries.h"
#include "spelling_fakes.h"
#include "spelling_session.h"
#include "shared_text_edit.h"
#include "spelling_typing.h"
#include "tb_menu_data.h"
#include "tb_qte.h"
#include "test_library.h"
#include "text_input.h"

// The neighbours of moving between fields that these tests never reach.
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
// Layout mode's text objects, which these checks in Browse never edit.
int16_t BeginTextObjectEdit(FileRecord*, int16_t, int16_t) { return 0; }
void ReportValidationFailure(const FieldRef*, int16_t*) {}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) {}
void ScrollToCurrentRecord(FileRecord*) {}
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
// Reports that nothing was found and puts -1 in both results, so a caller that reads them anyway
// gets no stray value.
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
Boolean FirstInTabOrder(FileRecord*, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, int16_t) { return -1; }

namespace {

using recordtest::Records;

// The spelling state under test lives in globals (Speller, three hooks and SpellingWaitTicks) that
// outlive a test. SetUp and TearDown put it back between them, so no test depends on the one that
// ran before.
class SpellingInText : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    // The file names are set before Records::SetUp runs, so the base set-up finds this suite's own
    // names.
    mainPath = "spelling_text_main.db";
    tempPath = "spelling_text_temp.db";
    Records::SetUp();
    ASSERT_TRUE(UseResourceLibrary());
    fakes::ResetRecordNeighbours();
    fakes::ResetSpeller();
    fakes::ResetSpellDialogs();
    Speller = SpellerState{};
    StartEditSession();
  }
  void TearDown() override {
    EndSpellingSession();
    EndEditSession();
    // The table has to go before Speller is overwritten below, because the assignment would lose
    // the pointer to it. Tests that never turn the typing check on leave the pointer null and skip
    // this.
    if (Speller.typingTable != nullptr) SpellerDestroyAYT(Speller.typingTable);
    Speller = SpellerState{};
    // A hook left set would let the next test's keystrokes and commits reach the spelling check,
    // even in a test that never asked for it.
    SpellingKeystrokeHook = nullptr;
    SpellingCommitHook = nullptr;
    SpellingTrackHook = nullptr;
    SpellingWaitTicks = saved_;
    ForgetFileSpellingSettings(&file);
    Records::TearDown();
  }
  // Stores the text in a new record and opens field 1 of it for editing, so the tests start from a
  // real entry into the field. The ASSERT leaves only this helper when it fails; the calling test
  // goes on.
  void Enter(const std::string& text) {
    ShowRecord(AddRecord(1, text));
    PlainFieldObject({10, 10, 210, 30});
    ASSERT_EQ(EnterDescribed(1), 0);
    EditOwner = &file;
  }
  // Reads the global at each call, so a test gets the text being edited now and not a handle kept
  // from before the field was entered.
  QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }
  // Installs the check, selects the menu bar flash for this file and builds the table for typed
  // words. The wait becomes an empty function, so flashes are counted without any real delay.
  void TypingCheckOn() {
    InitSpellAsYouType();
    SpellingWaitTicks = [](uint32_t) {};
    FileSpellingSettings(&file)->typingCheck = kTypingCheckFlash;
    ASSERT_EQ(SpellerInitAYT(&Speller.typingTable), 0);
  }
  void Caret(int32_t at) { QTESetSelect(Text(), at, at); }
  // Taken when the fixture object is built, before SetUp or a test can replace the wait, so
  // TearDown restores the function that was there first.
  SpellingTickWait saved_ = SpellingWaitTicks;
};

TEST_F(SpellingInText, CheckSelectionReplacesInTheSelectedTextOnly) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Enter("lazzy teh fine mesage end qwzxv");
  // The selection is 15 characters, from offset 6 up to but not including 21. The misspelled
  // "lazzy" (0 to 5) and "qwzxv" (26 to 31) lie outside it and must not reach the dialog.
  QTESetSelect(Text(), 6, 21);  // "teh fine mesage"
  Speller.loaded = true;
  // Stands in for the user at the dialog: the string returned replaces the word, and an empty one
  // leaves it as it is.
  fakes::SpellDialogAnswer() = [](const std::string& w) {
    return w == "teh" ? std::string("the") : w == "mesage" ? std::string("message") : std::string();
  };
  CheckSpelling(&file, kSpellSelection);
  // One run for two misspelled words: the dialog stays open for the whole selection and is not
  // opened again for each word.
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 1u);
  EXPECT_EQ(fakes::SpellDialogRuns()[0].words, (std::vector<std::string>{"teh", "mesage"}));
  EXPECT_EQ(fakes::SpellDialogRuns()[0].label, "Words checked");
  EXPECT_EQ(EditText(), "lazzy the fine message end qwzxv");
  EXPECT_TRUE(Edit.changed);
}

TEST_F(SpellingInText, CheckSelectionSelectsItsWholeBlockAgainAfterEachReplacement) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Enter("lazzy teh fine mesage end qwzxv");
  QTESetSelect(Text(), 6, 21);  // "teh fine mesage"
  Speller.loaded = true;
  std::vector<std::pair<int32_t, int32_t>> selections;
  // The answer is asked for while the check waits on a word, so reading the selection here shows
  // what the user would see highlighted at that moment.
  fakes::SpellDialogAnswer() = [&](const std::string& w) {
    int32_t start = 0, end = 0;
    QTEGetSelect(Text(), &start, &end);
    selections.emplace_back(start, end);
    return w == "teh" ? std::string("the") : std::string("message");
  };
  // Done right before the check, so the undo records counted below come from the replacements and
  // not from entering the field.
  fakes::Reset();
  CheckSpelling(&file, kSpellSelection);
  // Each word selected in turn; after the last replacement the grown block is the selection.
  EXPECT_EQ(selections, (std::vector<std::pair<int32_t, int32_t>>{{6, 9}, {15, 21}}));
  int32_t start = 0, end = 0;
  QTEGetSelect(Text(), &start, &end);
  // "the" is as long as "teh", so "mesage" stays at 15. "message" is one letter longer, so the
  // block that ended at 21 now ends at 22.
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 22);
  EXPECT_EQ(EditText(), "lazzy the fine message end qwzxv");
  int undoSteps = 0;
  // The comparison adds 1 for a matching line and 0 otherwise. Two replacements must leave two
  // undo records, one for each.
  for (const std::string& l : fakes::Log()) undoSteps += l == "RecordUndoAction 7";
  EXPECT_EQ(undoSteps, 2);
}

TEST_F(SpellingInText, CorrectWordReplacesTheFlaggedWordAndTypingGoesOnFromIt) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Enter("good qwzxv");
  // Sets by hand what the typing check leaves after flagging a word: in "good qwzxv" the word
  // starts at 5 and is 5 characters long. Correct Word takes its word from here, not from a
  // selection.
  Speller.wordFlagged = true;
  Speller.flaggedStart = 5;
  Speller.flaggedLength = 5;
  Speller.loaded = true;
  fakes::SpellDialogAnswer() = [](const std::string&) { return std::string("quiz"); };
  CheckSpelling(&file, kSpellCorrectWord);
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 1u);
  const fakes::SpellDialogRun& run = fakes::SpellDialogRuns()[0];
  EXPECT_EQ(run.label, "Word");
  EXPECT_EQ(run.wordCount, 1);
  EXPECT_EQ(run.questionable, 1);
  EXPECT_EQ(run.countEveryWord, 1);
  EXPECT_EQ(run.words, std::vector<std::string>{"qwzxv"});
  EXPECT_EQ(EditText(), "good quiz");
  // Tracking resumes at the start of the replacement, so "quiz" is the word that further typing
  // extends. The flag has to go too, since the word it pointed to is no longer in the text.
  EXPECT_EQ(Speller.lastWordStart, 5);
  EXPECT_FALSE(Speller.wordFlagged);
}

TEST_F(SpellingInText, TypedAndCommitTimeWordsFlashTheMenuBar) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  InitSpellAsYouType();
  SpellingWaitTicks = [](uint32_t) {};
  FileSpellingSettings(&file)->typingCheck = kTypingCheckFlash;
  ASSERT_EQ(SpellerInitAYT(&Speller.typingTable), 0);
  Enter("");
  // The flash count runs on from test to test, so only differences from this value mean anything.
  const int before = tb::SeamFlashCount();
  // The keys take the same route as real typing, so this also covers the hook that
  // InitSpellAsYouType installs, not just the check itself.
  for (char c : std::string("the cat ")) TypeKeyInActiveText(c, 0);
  EXPECT_EQ(tb::SeamFlashCount(), before);
  for (char c : std::string("qwzxv ")) TypeKeyInActiveText(c, 0);
  EXPECT_EQ(tb::SeamFlashCount(), before + 2);
  EXPECT_TRUE(Speller.wordFlagged);
  // "the cat " takes offsets 0 to 7, so the unknown word starts at 8. Each flagged word adds two
  // flashes.
  EXPECT_EQ(Speller.flaggedStart, 8);
  // A last word without a space after it is checked when the field is committed.
  for (char c : std::string("zzqv")) TypeKeyInActiveText(c, 0);
  // No character has completed "zzqv" yet, so the count stands still until the commit.
  EXPECT_EQ(tb::SeamFlashCount(), before + 2);
  EXPECT_EQ(CommitFieldEdit(1, 0, 1), 0);
  EXPECT_EQ(tb::SeamFlashCount(), before + 4);
  EXPECT_FALSE(Speller.wordFlagged);
}

TEST_F(SpellingInText, EnteringAFieldTracksTheWordBeforeTheCaret) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  TypingCheckOn();
  // A stale value beyond the 10 characters of the text: the comparison below can hold only if
  // entering the field has replaced it.
  Speller.lastWordStart = 99;
  Enter("good qwzxv");
  int32_t start = 0, end = 0;
  QTEGetSelect(Text(), &start, &end);
  EXPECT_LE(Speller.lastWordStart, start) << "tracked from the caret the field was entered with";
  // The caret after "qwzxv": the word it ends has not been completed, so nothing is checked.
  Caret(10);
  TrackLastTypedWord(0);
  EXPECT_EQ(Speller.lastWordStart, 5);
  const int before = tb::SeamFlashCount();
  EXPECT_FALSE(CheckLastTypedWord(' '));
  // From the start of "good": the completed word "good" is known.
  Speller.lastWordStart = 0;
  // The caret stands after the space, so the word to check runs from 0 to 4. It is in the word
  // list, so there is no flag and no flash.
  Caret(5);
  EXPECT_FALSE(CheckLastTypedWord(' '));
  EXPECT_EQ(tb::SeamFlashCount(), before);
}

TEST_F(SpellingInText, AFlaggedWordIsForgottenWhenTheCaretMovesBeforeItsEndOrOnReset) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  TypingCheckOn();
  Enter("good qwzxv more");
  // The flagged word covers 5 to 10. A caret at 10, right at its end, keeps the flag; 9 drops it.
  // With the caret at 15 the flag would stay, so the last case shows that the reset alone clears
  // it.
  struct Case {
    int32_t caret;
    Boolean reset;
    bool kept;
  } cases[] = {{15, 0, true}, {10, 0, true}, {9, 0, false}, {2, 0, false}, {15, 1, false}};
  for (const Case& c : cases) {
    // Set again for each case, because the case before may have cleared the flag.
    Speller.wordFlagged = true;
    Speller.flaggedStart = 5;
    Speller.flaggedLength = 5;
    Caret(c.caret);
    TrackLastTypedWord(c.reset);
    EXPECT_EQ(bool(Speller.wordFlagged), c.kept) << "caret " << c.caret << " reset " << int(c.reset);
  }
  // An arrow key only re-tracks, like the call.
  Speller.wordFlagged = true;
  Caret(3);
  SpellCheckKeystroke(28);
  EXPECT_FALSE(Speller.wordFlagged);
  // Offset 3 is inside "good", so the word tracked now starts at 0.
  EXPECT_EQ(Speller.lastWordStart, 0);
}

TEST_F(SpellingInText, TheLastTypedWordIsCheckedAndFlagged) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  TypingCheckOn();
  Enter("good qwzxv ");
  Speller.lastWordStart = 5;
  Caret(11);
  const int before = tb::SeamFlashCount();
  EXPECT_TRUE(CheckLastTypedWord(' '));
  EXPECT_TRUE(Speller.wordFlagged);
  EXPECT_EQ(Speller.flaggedStart, 5);
  EXPECT_EQ(Speller.flaggedLength, 5);
  EXPECT_EQ(tb::SeamFlashCount(), before + 2) << "flashed twice";
  // In Find mode typing is not checked.
  file.mode = kFindMode;
  // Puts back the state from before the successful check, so the mode is the only thing that
  // differs this time.
  Speller.wordFlagged = false;
  Speller.lastWordStart = 5;
  EXPECT_FALSE(CheckLastTypedWord(' '));
  file.mode = kBrowseMode;
}

// A layout text is edited in a session of its own kind; its keys and its end are checked
// like a field's.
TEST_F(SpellingInText, TypingIntoALayoutTextIsCheckedLikeAField) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  TypingCheckOn();
  file.mode = kLayoutMode;
  // No field is entered here: the session runs on the shared text record, which has to exist
  // before the session begins.
  QTEHandle te = EditingTextRecord;
  ASSERT_NE(te, nullptr);
  BeginTextEditSession(&file, te, kEditKindLayout, 0);
  const int before = tb::SeamFlashCount();
  for (char c : std::string("the qwzxv ")) TypeKeyInActiveText(c, 0);
  EXPECT_EQ(tb::SeamFlashCount(), before + 2);
  EXPECT_TRUE(Speller.wordFlagged);
  EXPECT_EQ(Speller.flaggedStart, 4);
  for (char c : std::string("zzqv")) TypeKeyInActiveText(c, 0);
  // There is no field commit to trigger the last check, so it is called directly, and before the
  // session ends, while "zzqv" is still the text being edited.
  CheckWordAtCommit();
  EXPECT_EQ(tb::SeamFlashCount(), before + 4) << "the last word checked when the edit ends";
  EndTextEditSession();
  file.mode = kBrowseMode;
}

TEST_F(SpellingInText, CheckSelectionKeepsItsBlockWhenTheSelectionMovesUnderTheDialog) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Enter("lazzy teh fine mesage end qwzxv");
  QTESetSelect(Text(), 6, 21);  // "teh fine mesage"
  Speller.loaded = true;
  std::vector<std::pair<int32_t, int32_t>> selections;
  fakes::SpellDialogAnswer() = [&](const std::string& w) {
    int32_t start = 0, end = 0;
    QTEGetSelect(Text(), &start, &end);
    selections.emplace_back(start, end);
    // The user clicks elsewhere in the field while the dialog waits.
    if (w == "teh") QTESetSelect(Text(), 26, 31);
    // "teh" gets no replacement, so the text before "mesage" keeps its length and the second word
    // must be found at 15 to 21, wherever the user's own selection went.
    return w == "mesage" ? std::string("message") : std::string();
  };
  CheckSpelling(&file, kSpellSelection);
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 1u);
  EXPECT_EQ(fakes::SpellDialogRuns()[0].words, (std::vector<std::string>{"teh", "mesage"}))
      << "the words of the first selection, not of the new one";
  EXPECT_EQ(selections, (std::vector<std::pair<int32_t, int32_t>>{{6, 9}, {15, 21}}));
  EXPECT_EQ(EditText(), "lazzy teh fine message end qwzxv");
}

TEST_F(SpellingInText, CheckSelectionEndsWhenTextTypedUnderTheDialogMovedItsBlock) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Enter("lazzy teh fine mesage end qwzxv");
  QTESetSelect(Text(), 6, 21);  // "teh fine mesage"
  Speller.loaded = true;
  fakes::SpellDialogAnswer() = [&](const std::string& w) {
    // The two typed characters push the block right by two: "mesage" now starts at 17, while the
    // block recorded at the start still has it at 15. Going on would replace the wrong characters.
    if (w == "teh") {
      // The user types at the start of the field while the dialog waits.
      QTESetSelect(Text(), 0, 0);
      TypeKeyInActiveText('A', 0);
      TypeKeyInActiveText(' ', 0);
    }
    return std::string();
  };
  CheckSpelling(&file, kSpellSelection);
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 1u);
  // The check stops: "mesage" is no longer where the block had it.
  EXPECT_EQ(fakes::SpellDialogRuns()[0].words, std::vector<std::string>{"teh"});
  // The typed characters stay and nothing is replaced: the answer for "teh" was empty and "mesage"
  // was never asked about.
  EXPECT_EQ(EditText(), "A lazzy teh fine mesage end qwzxv");
}

}  // namespace
