// The shared text-edit records: made off-screen and empty, engine errors shown as the
// one alert, and the format rules of loading, auto-scrolling and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_alerts.h"
#include "shared_text_edit.h"
#include "error_numbers.h"
#include "fakes.h"
#include "text_format_rules.h"
#include "text_typing.h"
#include "app_globals.h"
#include "toolbox.h"

namespace {

TEST(SharedTextEdit, RecordsRestOffScreenAndEmpty) {
  InitSharedTextEdit();
  ASSERT_NE(EditingTextRecord, nullptr);
  ASSERT_NE(DrawingTextRecord, nullptr);
  EXPECT_NE(EditingTextRecord, DrawingTextRecord);
  for (QTEHandle te : {EditingTextRecord, DrawingTextRecord}) {
    Rect dest, view;
    QTEGetDestRect(te, &dest);
    QTEGetViewRect(te, &view);
    for (const Rect& r : {dest, view}) {
      EXPECT_EQ(r.left, -10000);
      EXPECT_EQ(r.top, -10000);
      EXPECT_EQ(r.right, -9000);
      EXPECT_EQ(r.bottom, -9000);
    }
    EXPECT_EQ(QTEGetTextLen(te), 0);
  }
  EXPECT_NE(TextEditScratchRegion, nullptr);
  EXPECT_NE(TextEditScratchHandle, nullptr);
  EXPECT_NE(TextZoomProc, nullptr);
  EXPECT_NE(TextUnzoomProc, nullptr);
  EXPECT_EQ(LastTextEditError, 0);
  DisposeSharedTextEdit();
  EXPECT_EQ(EditingTextRecord, nullptr);
}

// While a script runs an alert leaves its number as the script's last error: what
// ShowErrorAlert(2011) leaves, the error procedure leaves too, for codes 2 to 6 only.
TEST(SharedTextEdit, EngineErrorsTwoToSixShowTheOneAlert) {
  fakes::SetScriptState(true, 0, 0);
  ScriptLastError = 0;
  ShowErrorAlert(kTextEngineAlert);
  const ErrorNumber alert = ScriptLastError;
  ASSERT_NE(alert, 0);
  InitSharedTextEdit();
  for (int16_t code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    ScriptLastError = 0;
    EditingTextError(EditingTextRecord, code);
    EXPECT_EQ(LastTextEditError, code);
    EXPECT_EQ(ScriptLastError, code >= 2 && code <= 6 ? alert : 0);
    ScriptLastError = 0;
    DrawingTextError(DrawingTextRecord, int16_t(code + 1));
    EXPECT_EQ(LastTextEditError, code + 1);
    EXPECT_EQ(ScriptLastError, 0);
  }
  // Through the engine itself: a damaged scrap loaded into the editing record.
  ScriptLastError = 0;
  Handle bad = MemNewHandle(1, kMemZeroFill);
  const unsigned char text[] = "abc";
  QTESetup s{};
  s.rect = kOffScreenTextRect;
  s.text = text;
  s.length = 3;
  s.styleScrap = bad;
  s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
  QTESetRecord(EditingTextRecord, &s);
  EXPECT_EQ(LastTextEditError, kQTEErrBadStyleScrap);
  EXPECT_EQ(ScriptLastError, alert);
  // The drawing record only keeps the code.
  ScriptLastError = 0;
  QTESetRecord(DrawingTextRecord, &s);
  EXPECT_EQ(LastTextEditError, kQTEErrBadStyleScrap);
  EXPECT_EQ(ScriptLastError, 0);
  MemDisposeHandle(bad);
  DisposeSharedTextEdit();
  fakes::SetScriptState(false, 0, 0);
}

TEST(TextFormatRules, AlignmentAndSpacingOfAFormat) {
  struct Case {
    uint16_t flags;
    int16_t alignment;
    Fixed spacing;
  };
  const Case cases[] = {
      {kAlignLeft, 0, 0},
      {kAlignCentre | kSingleSpacing, 1, 0x10000},
      {kAlignRight | kDoubleSpacing, -1, 0x20000},
      {0, 2, 0},
      {kDoubleSpacing | kBottomAligned, 2, 0x20000},
  };
  for (const Case& c : cases) {
    TextFormat f{};
    f.flags = c.flags;
    EXPECT_EQ(TextAlignmentOfFormat(&f), c.alignment) << c.flags;
    EXPECT_EQ(LineSpacingOfFormat(&f), c.spacing) << c.flags;
    ParaStyle p;
    DefaultParaStyleForFormat(&f, &p);
    EXPECT_TRUE(QTEIsDefaultParaStyle(&p, c.alignment, c.spacing));
    EXPECT_EQ(p.alignment, c.alignment);
  }
}

TEST(TextFormatRules, LineSpacingReadBackFromTheSelection) {
  QTEHandle te = QTENew(nullptr);
  const unsigned char text[] = "one\rtwo\rthree";
  QTESetup s{};
  s.rect = Rect{0, 0, 200, 200};
  s.text = text;
  s.length = 13;
  s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
  s.lineSpacing = 0x20000;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  TextFormat f{};
  f.flags = kSingleSpacing | kAlignLeft;
  QTESetSelect(te, 0, 64000);
  EXPECT_EQ(LineSpacingFromText(&f, te), 1);
  EXPECT_EQ(f.flags, kDoubleSpacing | kAlignLeft);
  ParaStyle p;
  QTEMakeDefaultParaStyle(&p, 0, 0x10000);
  QTESetSelect(te, 0, 2);
  QTESetParaStyle(te, &p, kQTEParaLineSpacing);
  EXPECT_EQ(LineSpacingFromText(&f, te), 0);
  EXPECT_EQ(f.flags, kSingleSpacing | kAlignLeft);
  QTESetSelect(te, 0, 64000);
  EXPECT_EQ(LineSpacingFromText(&f, te), -2);
  EXPECT_EQ(f.flags, kAlignLeft);
  QTESetSpacingInfo(&p, kSpacingLine, 15 << 16, kUnitPoints);
  QTESetParaStyle(te, &p, kQTEParaLineSpacing);
  EXPECT_EQ(LineSpacingFromText(&f, te), -1);
  // Emptied without drawing, and drawing stays as it was.
  QTESetEditDraw(te, 1);
  EmptyTextRecord(te);
  EXPECT_EQ(QTEGetTextLen(te), 0);
  EXPECT_TRUE(QTEGetEditDraw(te));
  QTEDispose(te);
}

TEST(TextFormatRules, HeightLimitOfALoadedRecord) {
  // The zoomed 8000: at 100 %, 200 %, 400 % (past 32767), 50 % and 25 %.
  const std::pair<int32_t, int16_t> cases[] = {
      {8000, 8000}, {16000, 16000}, {32000, 32000}, {32767, 32767},
      {40000, 32767}, {4000, 32760}, {2000, 32760}};
  for (auto [zoomed, limit] : cases) EXPECT_EQ(EditHeightLimit(zoomed), limit) << zoomed;
}

TEST(TextFormatRules, MasksOfAStoredTextsDifferences) {
  EXPECT_EQ(ParaMaskForStoredText(0x0000), 0x80FF);
  EXPECT_EQ(ParaMaskForStoredText(0x0100), 0x8080);
  EXPECT_EQ(ParaMaskForStoredText(0x7F00), 0x8080);
  EXPECT_EQ(ParaMaskForStoredText(0x8000), 0x007F);
  EXPECT_EQ(ParaMaskForStoredText(0x8100), 0);
  EXPECT_EQ(CharMaskForStoredText(0x0000), 15);
  EXPECT_EQ(CharMaskForStoredText(0x0005), 2 | 8);  // font and size differ
  EXPECT_EQ(CharMaskForStoredText(0x800F), 0);
}

TEST(TextFormatRules, AutoScrollSteps) {
  struct Case {
    int16_t mouse;
    Boolean canDown, canUp, fast;
    int16_t step;
  };
  // The visible area is rows 100 to 199.
  const Case cases[] = {
      {150, 1, 1, 1, 0},    {95, 1, 1, 0, 2},     {80, 1, 1, 0, 10},  {95, 1, 1, 1, 4},
      {80, 1, 1, 1, 20},    {80, 0, 1, 1, 10},    {204, 1, 1, 0, -2}, {219, 1, 1, 0, -10},
      {219, 1, 1, 1, -20},  {219, 1, 0, 1, -10},  {99, 1, 1, 0, 2},   {200, 1, 1, 0, -2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoScrollStep(c.mouse, 100, 200, c.canDown, c.canUp, c.fast), c.step) << c.mouse;
}

TEST(TextFormatRules, TypingBackspaceAndDeleteMakeOneUndoStep) {
  struct Step {
    int16_t key;
    bool clickBefore;
    bool newStep;
  };
  // The kinds and the grouping of a run of keys, starting with nothing to undo.
  const std::vector<Step> steps = {
      {'a', false, true},   // typing starts a step
      {'b', false, false},  // typing goes on
      {8, false, false},    // Backspace stays in it
      {127, false, false},  // and Delete
      {'c', false, false},
      {'d', true, true},    // a click in between: a new step
      {27, false, true},    // Clear after typing: a new step
      {8, false, false},    // Backspace after Clear goes on
      {'e', false, false},
  };
  uint8_t kind = 0;
  int steps_made = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    uint8_t newKind = UndoKindOfKey(steps[i].key);
    bool goesOn = ContinuesTypingUndo(kind, newKind, steps[i].clickBefore ? 1 : 0);
    EXPECT_EQ(!goesOn, steps[i].newStep) << "key " << i;
    if (!goesOn) ++steps_made;
    kind = newKind;
  }
  EXPECT_EQ(steps_made, 3);
  EXPECT_EQ(UndoKindOfKey(8), kUndoDeleting);
  EXPECT_EQ(UndoKindOfKey(127), kUndoDeleting);
  EXPECT_EQ(UndoKindOfKey(27), kUndoClearing);
  EXPECT_EQ(UndoKindOfKey('x'), kUndoTyping);
  // Another kind of action before typing (5, formatting) starts a new step.
  EXPECT_FALSE(ContinuesTypingUndo(5, kUndoTyping, 0));
}

// Natively timers are a table: the engine's scroll procedure (called while the key is in
// the engine) finds the frame's idle timer stopped; afterwards it runs again.
TEST(TextTyping, TheIdleTimerPausesRoundEachKey) {
  static int frame;
  static std::vector<bool> runningDuringKey;
  runningDuringKey.clear();
  FrameWindow = &frame;
  QTEHandle te = QTENew(nullptr);
  QTESetup s{};
  s.rect = Rect{0, 0, 200, 20};
  s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
  s.mode = kQTEGrowHeight;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  QTEProcs procs{};
  procs.scroll = [](QTEHandle, const Rect*) {
    bool running = ML_StopTimer(FrameWindow, kIdleTimerId);
    runningDuringKey.push_back(running);
    if (running) ML_StartTimer(FrameWindow, kIdleTimerId, kIdleTimerMs);
  };
  QTESetProcs(te, &procs);
  ML_StartTimer(FrameWindow, kIdleTimerId, kIdleTimerMs);
  for (int16_t key : {int16_t('a'), int16_t('b'), int16_t(8), int16_t('c')}) {
    KeyIntoTextRecord(te, key, 0, 0);
    EXPECT_TRUE(ML_StopTimer(FrameWindow, kIdleTimerId)) << key;  // running again
    ML_StartTimer(FrameWindow, kIdleTimerId, kIdleTimerMs);
  }
  EXPECT_EQ(runningDuringKey, std::vector<bool>(4, false));
  Handle text = QTEGetText(te);
  EXPECT_EQ(std::string(*text, size_t(QTEGetTextLen(te))), "ac");
  ML_StopTimer(FrameWindow, kIdleTimerId);
  FrameWindow = nullptr;
  QTEDispose(te);
}

}  // namespace
