/*
 * Runs the window code's mode switch, paint, close and quit paths on two file records, A and B,
 * held in static arrays. Fakes stand in for the layers around them: they log calls as strings such
 * as "BeginUpdate A", and the tests check those strings along with the flags left in the records
 * and globals. The fixture rebuilds both records and clears the shared globals before each test,
 * since paint, script and quit state is global. Paints and closes that must wait for a script take
 * two steps here: the test makes the first call, changes the script state or clears the log, then
 * calls again as the idle pass would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_fakes.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_window_fakes.h"
#include "document_windows.h"
#include "file_paths.h"
#include "file_record.h"
#include "file_settings.h"
#include "intl_formats.h"
#include "pending_services.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "tb_window_record.h"

// The system's format block (start-up reads it; the shell's fakes stand in for that).
const uint8_t* SystemFormatBlock() {
  // Static storage gives the same address on every call, which matters because the format test
  // compares formatsInUse with this pointer and not with the bytes.
  static const uint8_t kBlock[50] = {49};
  return kBlock;
}

namespace {

using Calls = std::vector<std::string>;

// The address of a record is its identity here: NameOf turns slot 0 into "A" and slot 1 into "B"
// in the logged calls. The fixture opens just these two slots.
FileRecord gFiles[kDocumentSlots];
WindowRecord gWindows[kDocumentSlots];

class DocumentWindows : public ::testing::Test {
 protected:
  // The counters and lists must be cleared before the Open calls at the end, which append to
  // Children and raise OpenWindowCount from 0 to 2. QuitInProgress needs its reset because the
  // quitting test ends with it set, and a close command then does nothing.
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
    ScriptEngine.running = 0;
    docfakes::Children.clear();
    docfakes::CloseScripts.clear();
    docfakes::GuestFiles.clear();
    docfakes::FrameDestroyed = 0;
    docfakes::ListView = 0;
    docfakes::HasVisibleArea = 1;
    // A null file becomes "none", so a call made without a file can still be matched, as in
    // "AdjustMenus none 0".
    docfakes::NameOf = [](const FileRecord* file) -> std::string {
      if (!file) return "none";
      return file == &gFiles[0] ? "A" : file == &gFiles[1] ? "B" : "file";
    };
    FileTable = gFiles;
    WindowTable = gWindows;
    PaintDepth = 0;
    QuitPending = 0;
    QuitInProgress = 0;
    CurrentDialog = nullptr;
    AlertDepth = 0;
    OpenWindowCount = 0;
    for (int i = 0; i < 2; ++i) Open(i);
  }
  void TearDown() override {
    FileTable = nullptr;
    WindowTable = nullptr;
  }
  // A local file in slot i with its document window, as opening leaves it.
  void Open(int i) {
    // Starting from an empty record lets a test open a slot again after its window was closed.
    // Slot 0 gets file number 10 and slot 1 gets 11; the settings store is the main file itself,
    // which the shared-file test relies on.
    gFiles[i] = FileRecord{};
    gFiles[i].mainFile = FileNumber(10 + i);
    gFiles[i].settingsStore = gFiles[i].mainFile;
    gWindows[i] = WindowRecord{};
    gWindows[i].kind = kWindowKindDocument;
    // File and window point at each other: refCon leads from the window to its file, and the
    // window field below leads back.
    gWindows[i].refCon = reinterpret_cast<intptr_t>(&gFiles[i]);
    gFiles[i].window = &gWindows[i];
    *WindowStateOf(&gFiles[i]) = DocumentWindowState{};
    docfakes::Children.push_back(&gWindows[i]);
    ++OpenWindowCount;
  }
  // Matches the whole string, arguments included: "BeginUpdate" would not find "BeginUpdate A". A
  // check that a call is absent therefore has to spell it exactly as the fake logs it, or it
  // passes for nothing.
  static bool Has(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  FileRecord* A() { return &gFiles[0]; }
  FileRecord* B() { return &gFiles[1]; }
};

TEST_F(DocumentWindows, BrowseToBrowseDoesNothingAndFindToFindRebuilds) {
  EXPECT_TRUE(SetWindowMode(A(), kBrowseMode));
  EXPECT_TRUE(shellfakes::Calls().empty());
  // Written straight into the record, so that no mode switch is logged before the one under test.
  A()->mode = kFindMode;
  EXPECT_TRUE(SetWindowMode(A(), kFindMode));
  const Calls calls = shellfakes::Calls();
  // Stops the test here if the log is too short to be indexed below.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "DeactivateFieldEditor file 1");
  EXPECT_EQ(calls[1], "ReloadRequestsInFind A");
  EXPECT_TRUE(Has(calls, "SelectCursorForMode A"));
  EXPECT_FALSE(Has(calls, "HaltScript"));  // the mode did not change
  EXPECT_EQ(A()->mode, kFindMode);
}

// The field editor is asked first. When it answers 0 the switch returns false, and comparing the
// full list proves that no other logged call followed.
TEST_F(DocumentWindows, ARefusedCommitLeavesTheModeAndEverythingElse) {
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  EXPECT_FALSE(SetWindowMode(A(), kLayoutMode));
  EXPECT_EQ(A()->mode, kBrowseMode);
  EXPECT_EQ(shellfakes::Calls(), (Calls{"DeactivateFieldEditor file 1"}));
}

// In these rows a redraw covers either the current record or the whole content, never both. The
// record alone is enough between Browse and Find in form view. Scroll bars are laid out anew when
// Layout is the old or the new mode; the other rows just update the scroll ranges.
TEST_F(DocumentWindows, ModeChangesRedrawWhatTheyMust) {
  struct {
    const char* name;
    uint8_t from, to;
    Boolean list;
    bool recordOnly, wholeContent, resetScroll, layoutBars;
  } cases[] = {
      {"Browse to Find in form view", kBrowseMode, kFindMode, 0, true, false, false, false},
      {"Find to Browse in form view", kFindMode, kBrowseMode, 0, true, false, false, false},
      {"Browse to Find in list view", kBrowseMode, kFindMode, 1, false, true, false, false},
      {"Browse to Layout", kBrowseMode, kLayoutMode, 0, false, true, false, true},
      {"Layout to Browse", kLayoutMode, kBrowseMode, 0, false, true, false, true},
      {"Browse to Preview", kBrowseMode, kPreviewMode, 0, false, true, true, false},
      {"Find to Layout", kFindMode, kLayoutMode, 0, false, true, true, true},
      {"list view to Preview", kBrowseMode, kPreviewMode, 1, false, true, true, false},
      {"list view to Find", kPreviewMode, kFindMode, 1, false, true, false, false},
  };
  for (const auto& c : cases) {
    shellfakes::Reset();
    A()->mode = c.from;
    docfakes::ListView = c.list;
    ASSERT_TRUE(SetWindowMode(A(), c.to)) << c.name;
    const Calls calls = shellfakes::Calls();
    EXPECT_EQ(Has(calls, "DrawRecordInView A 4 1"), c.recordOnly) << c.name;
    EXPECT_EQ(Has(calls, "InvalidateWindowContent A"), c.wholeContent) << c.name;
    EXPECT_EQ(Has(calls, "ResetScrollPositions A"), c.resetScroll) << c.name;
    EXPECT_EQ(Has(calls, "LayoutScrollBars A 0"), c.layoutBars) << c.name;
    EXPECT_EQ(Has(calls, "UpdateScrollRanges A"), !c.layoutBars) << c.name;
    EXPECT_TRUE(Has(calls, "BeginUpdate A")) << c.name;  // painted at once
    EXPECT_EQ(A()->mode, c.to) << c.name;
    // Left above zero, this would postpone every later paint of the window, even a forced one.
    EXPECT_EQ(WindowStateOf(A())->drawingSuspended, 0) << c.name;
  }
}

TEST_F(DocumentWindows, AModeChangeUnderAPausedScriptHaltsIt) {
  ScriptEngine.paused = 1;
  ASSERT_TRUE(SetWindowMode(A(), kPreviewMode));
  EXPECT_TRUE(Has(shellfakes::Calls(), "HaltScript"));
}

TEST_F(DocumentWindows, PaintingWaitsForTheScriptAndThenPaintsWhatWasPostponed) {
  // Both calls must reach DeferWindowUpdate: the second may bring an area the first did not have,
  // and dropping it would leave that area unpainted.
  ScriptEngine.running = 1;
  UpdateDocumentWindow(A()->window, 0);
  UpdateDocumentWindow(A()->window, 0);  // uncovered again: the regions unite
  EXPECT_EQ(shellfakes::Calls(), (Calls{"DeferWindowUpdate A", "DeferWindowUpdate A"}));
  // A mode switch inside the script does not paint either.
  shellfakes::Reset();
  ASSERT_TRUE(SetWindowMode(A(), kFindMode));
  EXPECT_FALSE(Has(shellfakes::Calls(), "BeginUpdate A"));
  // The script ends: the idle pass paints, the pending region going into this paint.
  ScriptEngine.running = 0;
  shellfakes::Reset();
  UpdateDocumentWindow(A()->window, 0);
  // The full list fixes the order. The postponed region is flushed before BeginUpdate so that this
  // paint includes it, and the port and cursor are restored in the reverse order of their saving.
  EXPECT_EQ(shellfakes::Calls(),
            (Calls{"PushCursor 4", "PushPort", "FocusFileWindow 1", "FlushPendingUpdate A",
                   "EraseWindowUpdate A", "BeginUpdate A", "DrawWindowFrameParts A",
                   "DrawWindowContent A", "EndUpdate A", "PopPort", "PopCursor"}));
  // A depth left at 1 would make the next paint look nested, and it would be postponed.
  EXPECT_EQ(PaintDepth, 0);
}

TEST_F(DocumentWindows, BrowseAndFindEraseUnlessTheWordSaysNotAndTheWordLastsOnePaint) {
  struct Case {
    uint8_t mode;
    uint16_t suppressed;
    bool erased;
  } cases[] = {{kBrowseMode, 0, true}, {kFindMode, 0, true},     {kBrowseMode, 1, false},
               {kLayoutMode, 0, false}, {kPreviewMode, 0, false}};
  // The third row alone starts with the word set, so it is the one that proves the clearing.
  // Layout and Preview do not erase even with the word at 0.
  for (const Case& c : cases) {
    shellfakes::Reset();
    A()->mode = c.mode;
    A()->window->eraseSuppressed = c.suppressed;
    UpdateDocumentWindow(A()->window, 0);
    EXPECT_EQ(Has(shellfakes::Calls(), "EraseWindowUpdate A"), c.erased) << int(c.mode);
    EXPECT_EQ(A()->window->eraseSuppressed, 0) << "cleared after the paint";
  }
}

TEST_F(DocumentWindows, ADialogUnderAScriptOrForcePaintsAtOnce) {
  // Two separate ways past a running script: an open dialog, counted by AlertDepth, with no force,
  // then the force argument with no dialog.
  ScriptEngine.running = 1;
  AlertDepth = 1;
  UpdateDocumentWindow(A()->window, 0);
  EXPECT_TRUE(Has(shellfakes::Calls(), "BeginUpdate A"));
  AlertDepth = 0;
  shellfakes::Reset();
  UpdateDocumentWindow(A()->window, 1);
  EXPECT_TRUE(Has(shellfakes::Calls(), "BeginUpdate A"));
}

TEST_F(DocumentWindows, AFrozenWindowIsHeldBackUnderADialogUntilTheScriptEnds) {
  ScriptEngine.running = 1;
  // The same state without this flag paints at once, as the test before shows; the flag takes that
  // exception away. Postponing does not clear it.
  A()->windowFrozen = 1;
  AlertDepth = 1;
  UpdateDocumentWindow(A()->window, 0);
  EXPECT_EQ(shellfakes::Calls(), (Calls{"DeferWindowUpdate A"}));
  EXPECT_TRUE(A()->windowFrozen);
  // A forced paint (Refresh Window) still goes through.
  shellfakes::Reset();
  UpdateDocumentWindow(A()->window, 1);
  EXPECT_TRUE(Has(shellfakes::Calls(), "BeginUpdate A"));
  // The script ends without a refresh: the next paint shows the window again.
  ScriptEngine.running = 0;
  ScriptEngine.paused = 1;  // a pause shows it as well
  AlertDepth = 0;
  shellfakes::Reset();
  UpdateDocumentWindow(A()->window, 0);
  EXPECT_TRUE(Has(shellfakes::Calls(), "BeginUpdate A"));
  EXPECT_FALSE(A()->windowFrozen);
  ScriptEngine.paused = 0;
}

TEST_F(DocumentWindows, SuspendedDrawingNestedPaintsAndHiddenWindows) {
  // Both calls pass force, and both are still postponed: suspended drawing and a paint under way
  // outrank it, while a running script does not.
  WindowStateOf(A())->drawingSuspended = 1;
  UpdateDocumentWindow(A()->window, 1);
  PaintDepth = 1;
  WindowStateOf(A())->drawingSuspended = 0;
  UpdateDocumentWindow(A()->window, 1);
  EXPECT_EQ(shellfakes::Calls(), (Calls{"DeferWindowUpdate A", "DeferWindowUpdate A"}));
  PaintDepth = 0;
  // Pending work is carried out even for a window with no visible area. The update is then opened
  // and closed with no drawing between, and without touching cursor or port.
  A()->pendingWork = kPendingRedrawCurrentRecord;
  docfakes::HasVisibleArea = 0;
  shellfakes::Reset();
  UpdateDocumentWindow(A()->window, 0);
  EXPECT_EQ(shellfakes::Calls(), (Calls{"DrawRecordInView A 4 3", "FlushPendingUpdate A",
                                        "BeginUpdate A", "EndUpdate A"}));
}

TEST_F(DocumentWindows, AFileWithACloseScriptClosesInTwoPasses) {
  // The first close command performs the script and keeps the window, leaving a pending bit
  // behind. The second finds that bit and closes without performing the script again.
  docfakes::CloseScripts[A()] = 1;
  CloseWindowCommand(A());
  EXPECT_TRUE(Has(shellfakes::Calls(), "PerformCloseScript A"));
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  EXPECT_TRUE(A()->pendingWork & kPendingCloseWhenNoScript);
  EXPECT_EQ(A()->mode, kBrowseMode);  // the mode was entered again
  EXPECT_FALSE(QuitPending);
  // The idle pass, once no script runs: the close goes through.
  shellfakes::Reset();
  CloseWindowCommand(A());
  const Calls calls = shellfakes::Calls();
  EXPECT_FALSE(Has(calls, "PerformCloseScript A"));
  EXPECT_TRUE(Has(calls, "WaitForGuestsToClose A"));
  EXPECT_TRUE(Has(calls, "StoreClosingWindowState A"));
  EXPECT_TRUE(Has(calls, "DestroyDocumentWindow A"));
  EXPECT_TRUE(Has(calls, "AdjustMenus none 0"));
  EXPECT_EQ(gWindows[0].kind, kWindowKindFree);
  // Two windows were opened in SetUp and one has closed: 2 - 1 = 1.
  EXPECT_EQ(OpenWindowCount, 1);
}

TEST_F(DocumentWindows, ClosingNamesTheWindowAndForgetsAFullTablesError) {
  static const char kPath[] = "C:\\Data\\Contacts.KPL";
  struct Case {
    int16_t before, after;
  } cases[] = {{-42, 0}, {-121, 0}, {-43, -43}, {0, 0}};
  for (const Case& c : cases) {
    // The row before closed this window, so slot 0 is opened afresh each time.
    Open(0);
    PathToFileSpec(kPath, gFiles[0].spec);
    // Of the codes tried, -42 and -121 are reset to 0 by the close, while -43 has to survive it
    // for the caller to see.
    docfakes::LastError = c.before;
    shellfakes::Reset();
    ASSERT_TRUE(CloseDocumentWindow(A()->window, 0));
    const Calls calls = shellfakes::Calls();
    EXPECT_TRUE(Has(calls, "ParamText Contacts.KPL")) << c.before;
    EXPECT_TRUE(Has(calls, "DisposeFileMenus A"));
    EXPECT_TRUE(Has(calls, "DisposeFileFontTable A"));
    EXPECT_EQ(docfakes::LastError, c.after) << c.before;
  }
}

TEST_F(DocumentWindows, QuittingWaitsForACloseScriptThenClosesEveryWindowAndTheFrame) {
  // With a script on B alone, the first quit closes A and stops at B. QuitPending then asks for
  // another try, and QuitInProgress stays 0 until no window holds the quit back.
  docfakes::CloseScripts[B()] = 1;
  CloseAllWindowsAndQuit();
  EXPECT_EQ(gWindows[0].kind, kWindowKindFree);       // A had no script
  EXPECT_EQ(gWindows[1].kind, kWindowKindDocument);   // B runs its script first
  EXPECT_TRUE(QuitPending);
  EXPECT_FALSE(docfakes::FrameDestroyed);
  EXPECT_FALSE(QuitInProgress);
  // The idle pass quits again once the script has ended.
  shellfakes::Reset();
  CloseAllWindowsAndQuit();
  EXPECT_EQ(gWindows[1].kind, kWindowKindFree);
  EXPECT_TRUE(docfakes::FrameDestroyed);
  EXPECT_TRUE(QuitInProgress);
  const Calls calls = shellfakes::Calls();
  // The frame goes last, directly after the script is halted.
  EXPECT_EQ(calls.back(), "DestroyFrameWindow");
  EXPECT_EQ(calls[calls.size() - 2], "HaltScript");
  EXPECT_EQ(OpenWindowCount, 0);
  // Closing after the quit leaves the menus alone.
  shellfakes::Reset();
  CloseWindowCommand(nullptr);
  EXPECT_TRUE(shellfakes::Calls().empty());
}

TEST_F(DocumentWindows, GuestsWhoStayKeepTheWindowAndStopTheQuit) {
  // One refusal ends the whole quit: B stays open as well, and both the quit request and A's
  // pending close are dropped, so the idle pass does not try again.
  shellfakes::SetAnswer("WaitForGuestsToClose", 0);
  QuitPending = 1;
  A()->pendingWork = kPendingCloseWhenNoScript;
  CloseAllWindowsAndQuit();
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  EXPECT_EQ(gWindows[1].kind, kWindowKindDocument);
  EXPECT_FALSE(QuitPending);
  EXPECT_FALSE(A()->pendingWork & kPendingCloseWhenNoScript);
  EXPECT_FALSE(docfakes::FrameDestroyed);
}

TEST_F(DocumentWindows, ASharedFileWhoseSettingsComeFromTheWindowsStoreWaitsForItsGuests) {
  docfakes::GuestFiles.insert(A());  // Multi-User: FileIsLocal no longer says so
  // Open made the settings store equal to the main file; with shared set as well, the file counts
  // as hosted here although it is listed among the guest files. With shared at 0 it is a host's
  // file, closed without waiting and without storing window state.
  A()->shared = 1;
  shellfakes::SetAnswer("WaitForGuestsToClose", 0);
  EXPECT_FALSE(CloseDocumentWindow(A()->window, 0));
  EXPECT_TRUE(Has(shellfakes::Calls(), "WaitForGuestsToClose A"));
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  // A file from a host is not waited for.
  shellfakes::Reset();
  A()->shared = 0;
  EXPECT_TRUE(CloseDocumentWindow(A()->window, 0));
  EXPECT_FALSE(Has(shellfakes::Calls(), "WaitForGuestsToClose A"));
  EXPECT_FALSE(Has(shellfakes::Calls(), "StoreClosingWindowState A"));
}

TEST_F(DocumentWindows, CloseNeedsTheEnabledCommandAndALeavableMode) {
  shellfakes::SetAnswer("IsCommandEnabled", 0);
  CloseWindowCommand(A());
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  shellfakes::SetAnswer("IsCommandEnabled", 1);
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  // A close refused by the field editor must clear its pending bit, or the request would remain
  // after the user was kept in the field.
  A()->pendingWork = kPendingCloseNow;
  CloseWindowCommand(A());
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  EXPECT_EQ(A()->pendingWork, 0);
}

}  // namespace

TEST_F(DocumentWindows, UseSystemFormatsTogglesBitEighteenAndTheFormatsInForce) {
  // The second argument asks for a toggle and makes the third irrelevant; with 0 there, the third
  // sets the state directly. formatsInUse points either at the system block or at the file's own
  // formatBlock, and the window state carries its own copy of the bit.
  A()->viewOptions = kViewFormatChoiceDiffers;
  SetUseSystemFormats(A(), 1, 0);  // toggle: on, since it was off
  EXPECT_TRUE(A()->viewOptions & kViewUseSystemFormats);
  EXPECT_FALSE(A()->viewOptions & kViewFormatChoiceDiffers);
  EXPECT_EQ(A()->formatsInUse, SystemFormatBlock());
  EXPECT_TRUE(WindowStateOf(A())->viewOptions & kViewUseSystemFormats);
  EXPECT_TRUE(Has(shellfakes::Calls(), "InvalidateWindowContent A"));
  SetUseSystemFormats(A(), 1, 1);  // toggle again: off, whatever on says
  EXPECT_FALSE(A()->viewOptions & kViewUseSystemFormats);
  EXPECT_EQ(A()->formatsInUse, A()->formatBlock);
  EXPECT_FALSE(WindowStateOf(A())->viewOptions & kViewUseSystemFormats);
  SetUseSystemFormats(A(), 0, 1);
  EXPECT_TRUE(A()->viewOptions & kViewUseSystemFormats);
}

#include "window_frame_state.h"
#include "window_scroll_bars.h"

namespace {

TEST_F(DocumentWindows, AScrollDrawsAtOnceOnlyWhenPaintingIsNotPostponedOrLocked) {
  ResetFrameState(A());
  ResetFrameState(B());
  EXPECT_TRUE(ScrollDrawsAtOnce(A()));
  // Each row sets one condition and leaves the other two at 0, so each is shown to be enough by
  // itself.
  const struct {
    const char* name;
    Boolean scriptRunning;
    int16_t paintDepth, suspended;
  } postponed[] = {{"a script runs", 1, 0, 0}, {"a paint is under way", 0, 1, 0}, {"drawing suspended", 0, 0, 1}};
  for (const auto& c : postponed) {
    ScriptEngine.running = c.scriptRunning;
    PaintDepth = c.paintDepth;
    WindowStateOf(A())->drawingSuspended = c.suspended;
    EXPECT_FALSE(ScrollDrawsAtOnce(A())) << c.name;
    ScriptEngine.running = 0;
    PaintDepth = 0;
    WindowStateOf(A())->drawingSuspended = 0;
  }
  // The lock nests and is the window's own.
  RaiseScrollLock(A());
  // Two raises and one lower leave a count of 1, so A is still locked, while B's count was never
  // touched.
  RaiseScrollLock(A());
  LowerScrollLock(A());
  EXPECT_FALSE(ScrollDrawsAtOnce(A()));
  EXPECT_TRUE(ScrollDrawsAtOnce(B()));
  LowerScrollLock(A());
  EXPECT_TRUE(ScrollDrawsAtOnce(A()));
  // The count is 0 here and must stay there. If it fell to -1, the raise that follows would bring
  // it to 0 and the window would scroll at once in spite of its lock.
  LowerScrollLock(A());  // one too many is no unlock below zero
  RaiseScrollLock(A());
  EXPECT_FALSE(ScrollDrawsAtOnce(A()));
  LowerScrollLock(A());
}

}  // namespace
