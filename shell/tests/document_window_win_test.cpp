// The document window procedure in process: two document windows in an MDI client, the
// messages Windows and the user send them, and what the procedure did with them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_globals.h"
#include "command_fakes.h"
#include "dialogs.h"
#include "edit_session.h"
#include "document_tables.h"
#include "document_window_fakes.h"
#include "document_window_rules.h"
#include "document_windows.h"
#include "file_record.h"
#include "floating_windows.h"
#include "frame_work.h"
#include "help.h"
#include "pending_services.h"
#include "port_stack.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "tb_events.h"
#include "tb_windows.h"
#include "window_search.h"
#include "window_procedures.h"

// The dialog manager's filter lets every message through; no system dialog is up.
intptr_t ModalFrameMessageFilter(void*, void*, uint32_t*, uintptr_t, intptr_t, int16_t) {
  // Zero means the message was not handled, so the caller goes on with it.
  return 0;
}
Boolean SystemDialogOpen = 0;
// No pop-up menu of the program is tracked during these tests.
Boolean PopUpMenuInProgress = 0;
void* SystemDialogWindow = nullptr;
void SetCurrentFile(FileRecord* file) { CurrentFile = file; }

namespace {

using Calls = std::vector<std::string>;

// Static arrays serve as the two tables, so a file's address stays the same from test to test and
// NameOf can tell A from B by it. The contents stay too, which is why Open clears a slot before
// using it.
FileRecord gFiles[kDocumentSlots];
WindowRecord gWindows[kDocumentSlots];

LRESULT CALLBACK TestFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = static_cast<HWND>(MdiClientWindow);
  // The frame gets its first messages while it is being created, before there is an MDI client to
  // hand to DefFrameProcA.
  if (!client) return DefWindowProcA(hwnd, message, wParam, lParam);
  return DefFrameProcA(hwnd, client, message, wParam, lParam);
}

// Runs the real DocumentWindowProc on real windows, A in slot 0 and B in slot 1, with the handlers
// behind it faked and logged. Each test starts with A active, the queue drained and the log empty.
class DocumentWindowProcedure : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA frame = {0, TestFrameProc, 0, 0, self, nullptr, nullptr, nullptr, nullptr,
                       "DocTestFrame"};
    RegisterClassA(&frame);
    // CS_OWNDC gives each window one device context for its whole life, so a clip selected into it
    // stays there; the erase test depends on that. CS_DBLCLKS makes Windows send double-click
    // messages.
    WNDCLASSA doc = {CS_DBLCLKS | CS_OWNDC, DocumentWindowProc, 0, 0, self, nullptr, nullptr,
                     nullptr, nullptr, "ZTDB3DOC"};
    RegisterClassA(&doc);
    WNDCLASSA palette = {0, DefWindowProcA, 0, 0, self, nullptr, nullptr, nullptr, nullptr,
                         "ZTDBFLOAT"};
    RegisterClassA(&palette);
  }
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
    ScriptEngine.running = 0;
    // The fakes use this to write a file into the log: "A", "B", "file" for any other slot, "none"
    // for null.
    docfakes::NameOf = [](const FileRecord* file) -> std::string {
      if (!file) return "none";
      return file == &gFiles[0] ? "A" : file == &gFiles[1] ? "B" : "file";
    };
    FileTable = gFiles;
    WindowTable = gWindows;
    ModelessDialog = nullptr;
    ScriptEngine.userAbortOff = 0;
    EditActivity = 0;
    ClickIgnoreCount = 0;
    HINSTANCE self = GetModuleHandleA(nullptr);
    // The frame has to exist before the MDI client, its child, and the client before the document
    // windows. TearDown still runs after a skip, so it checks frame_ for null.
    frame_ = CreateWindowExA(0, "DocTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             0, 0, 640, 480, nullptr, nullptr, self, nullptr);
    // Wine creates no window without a display; the run under Xvfb drives the windows.
    if (frame_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no display";
    ASSERT_NE(frame_, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 0x805};
    client_ = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE,
                              0, 0, 640, 480, frame_, nullptr, self, &ccs);
    ASSERT_NE(client_, nullptr);
    FrameWindow = frame_;
    MdiClientWindow = client_;
    // Tells the window layer the parent and class for document windows, so this comes before Open.
    ML_SetDocumentWindowHost(client_, "ZTDB3DOC");
    ShowWindow(frame_, SW_SHOW);
    OpenWindowCount = 0;
    for (int i = 0; i < 2; ++i) Open(i);
    // B was opened last, so A is activated explicitly. The pump then handles what this queued, and
    // the reset drops the log of the set-up itself.
    Activate(0);
    Pump();
    shellfakes::Reset();
  }
  void TearDown() override {
    // The records leave the window list before their windows go, since the next test uses the same
    // records again. All slots are covered because a test may open a third window.
    for (WindowRecord& r : gWindows) ML_RemoveWindowRecord(&r);
    if (frame_) DestroyWindow(frame_);
    Pump();
    FrameWindow = nullptr;
    MdiClientWindow = nullptr;
    FileTable = nullptr;
    WindowTable = nullptr;
  }
  // Opens slot i the way the program links the two records: the file points to its window, and the
  // window's refCon points back. A failed assertion here leaves only Open, not the SetUp that
  // called it.
  void Open(int i) {
    gFiles[i] = FileRecord{};
    gWindows[i] = WindowRecord{};
    gFiles[i].window = &gWindows[i];
    const Rect bounds{int16_t(20 * i), int16_t(20 * i), int16_t(300 + 20 * i), int16_t(200 + 20 * i)};
    // Split literals again: A and B are hexadecimal digits, and "\x01B" would be the single
    // character 0x1B instead of a length and a letter.
    const unsigned char* title = reinterpret_cast<const unsigned char*>(i == 0 ? "\x01" "A" : "\x01" "B");
    ASSERT_TRUE(ML_NewWindow(&gWindows[i], &bounds, title, 1, kDocumentWindowProc, kInFrontOfAll,
                             1, reinterpret_cast<intptr_t>(&gFiles[i])));
    ASSERT_NE(gWindows[i].window, nullptr);
    ASSERT_EQ(gWindows[i].kind, kWindowKindDocument);
    ++OpenWindowCount;
  }
  HWND Window(int i) { return static_cast<HWND>(gWindows[i].window); }
  // Sent to the client, which then notifies the child losing activation and the child gaining it.
  // The document procedure sees those two notices.
  void Activate(int i) { SendMessageA(client_, WM_MDIACTIVATE, WPARAM(Window(i)), 0); }
  HWND Active() { return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, 0)); }
  // Dispatches what is queued. Painting is faked, so paint requests are validated here
  // (they would come back for ever); the count bounds the loop all the same.
  void Pump() {
    MSG msg;
    for (int n = 0; n < 500 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      DispatchMessageA(&msg);
      // A null handle must not reach ValidateRect, which would then invalidate and redraw all
      // windows. Window(i) can be null once a test has closed it.
      for (HWND w : {frame_, client_, Window(0), Window(1)})
        if (w) ValidateRect(w, nullptr);
    }
  }
  // True when some logged call since the last reset starts with prefix. A shorter prefix makes a
  // negative check stricter: "ActivateDocumentWindow" rules out the call for any file.
  static bool Called(const std::string& prefix) {
    const Calls& calls = shellfakes::Calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  // Sent straight to the procedure, so Windows does no hit testing and no activation by mouse
  // first; a click on B does not bring B to the front.
  void Click(int i) {
    SendMessageA(Window(i), WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    SendMessageA(Window(i), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  }
  HWND frame_ = nullptr;
  HWND client_ = nullptr;
};

// One switch gives two calls, the loser with 0 and the gainer with 1. The ignore count staying at
// 0 shows that nothing was refused.
TEST_F(DocumentWindowProcedure, ActivationGoesToTheClickedWindowWhenTheFieldCommits) {
  ASSERT_EQ(Active(), Window(0));
  Activate(1);
  Pump();
  EXPECT_EQ(Active(), Window(1));
  EXPECT_TRUE(Called("ActivateDocumentWindow A 0"));
  EXPECT_TRUE(Called("ActivateDocumentWindow B 1"));
  EXPECT_EQ(ActiveDocumentWindow, &gWindows[1]);
  EXPECT_EQ(ClickIgnoreCount, 0);
}

TEST_F(DocumentWindowProcedure, AnUncommittableObjectKeepsItsWindowActiveAndClicksWaitThreeNotices) {
  EditActivity = 2;  // a container field's object is active in A
  shellfakes::SetAnswer("DeactivateFieldEditor", 0);
  // The client switches to B before A can object, so the refusal has to be undone afterwards by a
  // posted re-activation. It waits in the queue until the pump below, which leaves the clicks in
  // between to meet a count of 2.
  Activate(1);
  // A refused to lose activation (3), B's notice was the first ignored one (2).
  EXPECT_EQ(ClickIgnoreCount, 2);
  EXPECT_FALSE(Called("ActivateDocumentWindow"));
  Click(1);
  EXPECT_FALSE(Called("DocumentMouseDown"));
  SendMessageA(Window(1), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(10, 10));
  EXPECT_FALSE(Called("DocumentMouseDown"));
  // The re-activation of A posted to the MDI client brings the last two notices.
  Pump();
  EXPECT_EQ(Active(), Window(0));
  EXPECT_EQ(ClickIgnoreCount, 0);
  EXPECT_FALSE(Called("ActivateDocumentWindow"));
  // The same click that was dropped before now gets through, as the count has run out.
  Click(0);
  EXPECT_TRUE(Called("DocumentMouseDown A"));
}

// Sends the system command for the next window to A and looks at which window is active
// afterwards.
TEST_F(DocumentWindowProcedure, NextWindowIsRefusedWithOneWindowOrWhileAScriptRuns) {
  struct {
    const char* name;
    int16_t windows;
    Boolean scriptRunning, scriptPaused, modeless;
    bool switched;
  } cases[] = {
      {"two windows", 2, 0, 0, 0, true},
      {"one window", 1, 0, 0, 0, false},
      {"a script runs", 2, 1, 0, 0, false},
      {"a script is paused", 2, 0, 1, 0, false},
      {"a modeless dialog is up", 2, 0, 0, 1, false},
  };
  int dialog;
  for (const auto& c : cases) {
    // The first case really moves to B, so each round goes back to A before it sets its own state.
    Activate(0);
    Pump();
    ASSERT_EQ(Active(), Window(0)) << c.name;
    // Both windows still exist and only the count changes, so a refusal comes from the program's
    // rule and not from Windows having nowhere to go.
    OpenWindowCount = c.windows;
    ScriptEngine.running = c.scriptRunning;
    ScriptEngine.paused = c.scriptPaused;
    ModelessDialog = c.modeless ? &dialog : nullptr;
    SendMessageA(Window(0), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    Pump();
    EXPECT_EQ(Active() == Window(1), c.switched) << c.name;
    // The state is restored before the next round, whose Activate(0) and pump would otherwise run
    // under this case's script or dialog.
    ScriptEngine.running = 0;
    ScriptEngine.paused = 0;
    ModelessDialog = nullptr;
    OpenWindowCount = 2;
  }
}

// IsCommandEnabled in the log is the sign that a close got past the first checks. The three
// attempts differ only in the dialog, the paused script and the flag that forbids stopping it.
TEST_F(DocumentWindowProcedure, CloseWaitsForAModelessDialogAndAPausedScriptThatForbidsAbort) {
  int dialog;
  ModelessDialog = &dialog;
  SendMessageA(Window(0), WM_CLOSE, 0, 0);
  EXPECT_FALSE(Called("IsCommandEnabled"));
  ModelessDialog = nullptr;
  ScriptEngine.paused = 1;
  ScriptEngine.userAbortOff = 1;
  SendMessageA(Window(0), WM_CLOSE, 0, 0);  // beeps
  EXPECT_FALSE(Called("IsCommandEnabled"));
  EXPECT_EQ(gWindows[0].kind, kWindowKindDocument);
  ScriptEngine.userAbortOff = 0;
  // The handle is kept because closing frees the slot, and IsWindow has to be asked about the old
  // window.
  HWND a = Window(0);
  SendMessageA(a, WM_CLOSE, 0, 0);  // a paused script that may be stopped
  EXPECT_TRUE(Called("IsCommandEnabled A 2 3"));
  Pump();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(gWindows[0].kind, kWindowKindFree);
}

TEST_F(DocumentWindowProcedure, KeysReachTheViewAndHomeScrollsToTheTop) {
  // Home passes through the key map first: it becomes 0x73, which is the 115 in the scroll call.
  // The character message goes to the view as 107, the code of k.
  SendMessageA(Window(0), WM_KEYDOWN, VK_HOME, 1);
  EXPECT_TRUE(Called("ScrollBarAction A 1 115"));
  SendMessageA(Window(0), WM_CHAR, 'k', 1);
  EXPECT_TRUE(Called("BrowseKeyDown A 107 0"));
  shellfakes::Reset();
  // With a script running, the same character must not reach the view.
  ScriptEngine.running = 1;
  SendMessageA(Window(0), WM_CHAR, 'k', 1);
  EXPECT_FALSE(Called("BrowseKeyDown"));
}

// The two extra windows are plain STATIC windows made outside the window layer, so their records
// are filled in and added by hand. The dialog's kind stays 0, an ordinary window.
TEST_F(DocumentWindowProcedure, TheFrontDocumentWindowIsBehindAPaletteAndAModelessDialog) {
  Activate(1);
  Pump();
  HINSTANCE self = GetModuleHandleA(nullptr);
  HWND palette = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Size", WS_POPUP | WS_VISIBLE,
                                 10, 10, 80, 80, frame_, nullptr, self, nullptr);
  HWND dialog = CreateWindowExA(0, "STATIC", "Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50,
                                200, 100, frame_, nullptr, self, nullptr);
  ASSERT_TRUE(palette && dialog);
  WindowRecord paletteRecord{}, dialogRecord{};
  paletteRecord.kind = kWindowKindFloating;
  paletteRecord.visible = 1;
  paletteRecord.window = palette;
  dialogRecord.visible = 1;
  dialogRecord.window = dialog;
  ML_AddWindowRecord(&paletteRecord);
  ML_AddWindowRecord(&dialogRecord);
  // The later call ends up on top, so the palette is above the dialog. The records were added the
  // other way round, so the answers below follow the order of the real windows and not the order
  // of adding.
  SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(palette, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ML_FrontWindow(), &paletteRecord);
  EXPECT_EQ(GetNextWindowPtr(&paletteRecord), &dialogRecord);
  EXPECT_EQ(FrontNonFloatingWindow(), &dialogRecord);
  EXPECT_EQ(FrontDocumentWindow(), &gWindows[1]);
  Activate(0);
  Pump();
  EXPECT_EQ(FrontDocumentWindow(), &gWindows[0]);
  // Local records again: they come off the list before the test returns, and before their windows
  // are destroyed.
  ML_RemoveWindowRecord(&paletteRecord);
  ML_RemoveWindowRecord(&dialogRecord);
  DestroyWindow(palette);
  DestroyWindow(dialog);
}

// Opens a third file hidden, next to A and B. The window takes the slot with the file's own index,
// A stays the active document, and the new window is counted as open although it cannot be seen.
TEST_F(DocumentWindowProcedure, AHiddenOpenActivatesNothing) {
  FileRecord* c = &gFiles[2];
  *c = FileRecord{};
  const int16_t before = OpenWindowCount;
  ASSERT_TRUE(CreateFileWindow(c, nullptr, 1));
  Pump();
  ASSERT_EQ(c->window, &gWindows[2]);
  HWND w = static_cast<HWND>(gWindows[2].window);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_EQ(ActiveDocumentWindow, &gWindows[0]);  // no activation notice was taken
  EXPECT_FALSE(Called("ActivateDocumentWindow file"));
  EXPECT_EQ(OpenWindowCount, before + 1);
  EXPECT_EQ(WindowStateOf(c)->drawingSuspended, 1);  // until the window is set up
  // Already cleared once creation is over, while drawing stays suspended.
  EXPECT_FALSE(WindowStateOf(c)->createdHidden);
  EXPECT_TRUE(Called("CreateWindowScrollBars file"));
  EXPECT_EQ(FrontDocumentWindow(), &gWindows[0]);  // invisible windows are not searched
}

TEST_F(DocumentWindowProcedure, QuittingClosesEveryDocumentWindowAndDestroysTheFrame) {
  // Both handles are read first, since the slots are free after quitting and no longer tell which
  // windows they had.
  HWND a = Window(0), b = Window(1);
  CloseAllWindowsAndQuit();
  Pump();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(gWindows[0].kind, kWindowKindFree);
  EXPECT_EQ(gWindows[1].kind, kWindowKindFree);
  EXPECT_EQ(OpenWindowCount, 0);
  EXPECT_FALSE(IsWindow(frame_));
  EXPECT_TRUE(QuitInProgress);
  EXPECT_TRUE(Called("HaltScript"));
  // The frame is gone, so the pointer is cleared to keep TearDown from destroying it again.
  // QuitInProgress is a global that SetUp does not touch, so it is put back here.
  frame_ = nullptr;
  QuitInProgress = 0;
}

TEST_F(DocumentWindowProcedure, AFloatingPaletteFloatsOverTheDocumentsAndIsPassedOver) {
  const Rect bounds{400, 40, 480, 200};
  WindowRecord* palette = NewFloatingWindow(reinterpret_cast<const unsigned char*>("\x04Size"),
                                            &bounds);
  ASSERT_NE(palette, nullptr);
  // Kept for the check after DisposeFloatingWindow, when the record can no longer be read.
  HWND w = static_cast<HWND>(palette->window);
  EXPECT_EQ(palette->kind, kWindowKindFloating);
  EXPECT_TRUE(palette->visible);
  // Windows keeps an owned window above its owner, so with the frame as owner the palette stays
  // over the documents inside it.
  EXPECT_EQ(GetWindow(w, GW_OWNER), frame_);
  EXPECT_EQ(ML_FrontWindow(), palette);
  EXPECT_EQ(FrontNonFloatingWindow(), &gWindows[0]);
  EXPECT_EQ(FrontDocumentWindow(), &gWindows[0]);
  // Bringing B forward changes the front document while the palette remains in front of it; the
  // searches that skip floating windows are what find B.
  SelectWindowRecord(&gWindows[1]);
  Pump();
  EXPECT_EQ(Active(), Window(1));
  EXPECT_EQ(FrontDocumentWindow(), &gWindows[1]);
  DisposeFloatingWindow(palette);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(FrontNonFloatingWindow(), &gWindows[1]);
}

}  // namespace

// In help mode a press or command is used up by leaving the mode, except that a click in the
// content also asks for help on its point. Each case names one call that must appear and one that
// must not.
TEST_F(DocumentWindowProcedure, ContextHelpModeTakesPressesScrollsAndTitleBarCommands) {
  HWND w = Window(0);
  struct {
    const char* name;
    UINT message;
    WPARAM wParam;
    const char* call;     // what the press or command became
    const char* notCall;  // what it did not reach
  } cases[] = {
      {"a click asks for help on its point", WM_LBUTTONDOWN, 0, "DocumentHelpClick 10,12",
       "DocumentMouseDown"},
      {"a scroll only ends the mode", WM_VSCROLL, SB_LINEDOWN, "SetContextHelpMode 0",
       "HandleScrollMessage"},
      {"a press on the caption only ends the mode", WM_NCLBUTTONDOWN, HTCAPTION,
       "SetContextHelpMode 0", "DocumentMouseDown"},
      {"Minimize only ends the mode", WM_SYSCOMMAND, SC_MINIMIZE, "SetContextHelpMode 0",
       "DeactivateFieldEditor"},
  };
  for (const auto& c : cases) {
    shellfakes::Reset();
    // Set again for each case, because the case before has ended the mode.
    HelpMode = 1;
    SendMessageA(w, c.message, c.wParam, MAKELPARAM(10, 12));
    EXPECT_TRUE(Called(c.call)) << c.name;
    EXPECT_FALSE(Called(c.notCall)) << c.name;
    EXPECT_FALSE(HelpMode) << c.name;
  }
  // The window itself confirms that the Minimize command was swallowed and not merely missing from
  // the log.
  EXPECT_FALSE(IsIconic(w));
  // Escape leaves the mode and takes its character with it.
  HelpMode = 1;
  shellfakes::Reset();
  // The character is queued before the key is sent, because TranslateMessage has already posted it
  // by the time a window handles the key press. The procedure has to take it out of the queue, or
  // Escape would arrive a second time as a character.
  PostMessageA(w, WM_CHAR, VK_ESCAPE, 1);
  SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(Called("HandleHelpKey 27 0"));
  EXPECT_FALSE(HelpMode);
  MSG left;
  // Looks for a waiting WM_CHAR of this window only and leaves the queue as it is.
  EXPECT_FALSE(PeekMessageA(&left, w, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_FALSE(Called("BrowseKeyDown"));
  // F1 asks for help; while a script runs it is the script's key and nothing more.
  shellfakes::Reset();
  // 112 in the expected call is the F1 key code, 0x70.
  SendMessageA(w, WM_KEYDOWN, VK_F1, 1);
  EXPECT_TRUE(Called("HandleHelpKey 112"));
  shellfakes::Reset();
  ScriptEngine.running = 1;
  SendMessageA(w, WM_KEYDOWN, VK_F1, 1);
  EXPECT_FALSE(Called("HandleHelpKey"));
  ScriptEngine.running = 0;
}

// Each of the two states swallows one command and is cleared by it. Of three identical commands
// the first meets the flag, the second the F1 state, and only the third moves to B.
TEST_F(DocumentWindowProcedure, TheIgnoreFlagAndTheF1StateTakeASystemCommand) {
  Activate(0);
  Pump();
  IgnoreNextCommand = 1;
  SendMessageA(Window(0), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
  Pump();
  EXPECT_FALSE(IgnoreNextCommand);
  EXPECT_EQ(Active(), Window(0)) << "the ignored command did not run";
  F1HelpState = 1;
  SendMessageA(Window(0), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
  Pump();
  EXPECT_EQ(F1HelpState, 0);
  EXPECT_EQ(Active(), Window(0));
  SendMessageA(Window(0), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
  Pump();
  EXPECT_EQ(Active(), Window(1)) << "with no help state the command runs";
}

TEST_F(DocumentWindowProcedure, TheSystemMenuIsRecordedForF1AndThePointerIsTheFrontWindows) {
  HighlightedMenuItem = 0x205;
  // MF_SYSMENU in the high word marks the item as the system menu's, so the earlier value 0x205 is
  // replaced by the one constant for that menu.
  SendMessageA(Window(0), WM_MENUSELECT, MAKEWPARAM(SC_CLOSE, MF_SYSMENU), 0);
  EXPECT_EQ(HighlightedMenuItem, kSystemMenuItem);
  HighlightedMenuItem = kNoMenuItem;
  ASSERT_EQ(Active(), Window(0));
  shellfakes::Reset();
  // The message goes to B's window, yet the cursor is worked out for A, the document in front.
  SendMessageA(Window(1), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(Called("AdjustDocumentCursor A")) << "the mouse over B, A in front";
  EXPECT_FALSE(Called("AdjustDocumentCursor B"));
}

TEST_F(DocumentWindowProcedure, AKeyUnderAScriptEndsAnObjectInPlaceAndAMovieIdlesOnEveryMessage) {
  HWND w = Window(0);
  ScriptEngine.running = 1;
  // Both flags are set: the object is loaded and also active in place. Escape then ends the
  // object, and the halt message must not be posted to the frame.
  Edit.flags = kEditOleLoaded | kEditOleInPlace;
  SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(Called("DeactivateFieldEditor"));
  MSG halt;
  EXPECT_FALSE(PeekMessageA(&halt, frame_, 0x402, 0x402, PM_REMOVE)) << "the key only ends the object";
  shellfakes::Reset();
  Edit.flags = kEditOleLoaded;  // loaded, not in place: Escape halts the script
  SendMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(Called("DeactivateFieldEditor"));
  // Without the in-place flag the same key posts message 0x402 to the frame. PM_REMOVE takes it
  // out again, so it cannot act later in the test.
  EXPECT_TRUE(PeekMessageA(&halt, frame_, 0x402, 0x402, PM_REMOVE));
  ScriptEngine.running = 0;
  shellfakes::Reset();
  Edit.flags = kEditMovieLoaded;
  // A mouse move has nothing to do with the movie, which makes it a fair sample of the messages
  // that give the movie its time.
  SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(Called("IdleActiveMovie"));
  shellfakes::Reset();
  // Without the flag the same message must not idle a movie. The zero also leaves no edit flags
  // behind for the next test.
  Edit.flags = 0;
  SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(Called("IdleActiveMovie"));
}

TEST_F(DocumentWindowProcedure, EraseLeavesAMarkedPortAloneAndOtherwiseDropsThePortsClip) {
  HWND w = Window(0);
  HDC dc = static_cast<HDC>(gWindows[0].port.dc);
  ASSERT_NE(dc, nullptr);
  // GetClipRgn copies into a region that has to exist already, hence the empty probe. It answers 1
  // when the context has a clip and 0 when it has none.
  auto clipped = [&] {
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    const int answer = GetClipRgn(dc, probe);
    DeleteObject(probe);
    return answer == 1;
  };
  HRGN clip = CreateRectRgn(0, 0, 10, 10);
  // The context takes a copy, so clip remains the test's own and is deleted at the end even after
  // the erase has dropped the selection.
  SelectClipRgn(dc, clip);
  gWindows[0].eraseSuppressed = 1;
  // A marked port answers 0, which tells Windows that the background was not erased.
  EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, WPARAM(dc), 0), 0);
  EXPECT_TRUE(clipped()) << "a port marked not to be erased is left as it is";
  gWindows[0].eraseSuppressed = 0;
  SendMessageA(w, WM_ERASEBKGND, WPARAM(dc), 0);
  EXPECT_FALSE(clipped()) << "the erase reaches the whole window";
  DeleteObject(clip);
}

TEST_F(DocumentWindowProcedure, AContextMenuFromTheKeyboardIsARightPressAtTheSelection) {
  HWND w = Window(0);
  docfakes::ContextPoint = nullptr;
  // An lParam of -1 is how Windows says that the request came from the keyboard and carries no
  // mouse position, so the point has to come from the selection.
  SendMessageA(w, WM_CONTEXTMENU, WPARAM(w), LPARAM(-1));
  EXPECT_FALSE(Called("DocumentMouseDown")) << "no selection: nothing";
  const Point selection{37, 52};
  docfakes::ContextPoint = &selection;
  SendMessageA(w, WM_CONTEXTMENU, WPARAM(w), LPARAM(-1));
  // The press is logged with the Control modifier, the form a right press takes here, and its
  // point is the selection's: 37 across and 52 down.
  EXPECT_TRUE(Called("DocumentMouseDown A " + std::to_string(kControlModifier)));
  EXPECT_EQ(docfakes::LastPress.h, 37);
  EXPECT_EQ(docfakes::LastPress.v, 52);
  // A request from the mouse comes with its own right press and is not the window's.
  shellfakes::Reset();
  SendMessageA(w, WM_CONTEXTMENU, WPARAM(w), MAKELPARAM(100, 100));
  EXPECT_FALSE(Called("KeyboardContextPoint"));
  // The pointer refers to a local of this test, so it is cleared before that local goes away.
  docfakes::ContextPoint = nullptr;
}
