// A document window's activation, presses and Scripts menu in process: a press on the
// status area's book moves the record, a press in the records area goes to the mode's
// click routine (a fake field editor enters the field), activation shows the bars and the
// file's menu, deactivation switches the field's text off.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "big_ctl.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "shared_text_edit.h"
#include "spelling_typing.h"
#include "status_area.h"
#include "status_regions.h"
#include "tb_events.h"
#include "tb_menus.h"
#include "tb_qte_record.h"
#include "tb_resources.h"
#include "tb_window_record.h"
#include "tb_windows.h"
#include "window_frame_state.h"
#include "window_scroll_bars.h"
#include "window_search.h"

// --- the neighbours, recorded -----------------------------------------------------------
namespace {
// The fakes below append their names here, some with arguments. The log is emptied in SetUp and,
// where a test has several steps, before the step whose calls matter.
std::vector<std::string> gCalls;
// Both test files show their records through this one cursor, so a record change made by any
// window can be read here.
RecordCursor gCursor;
// The whole entry must match, arguments included: "DeactivateFieldEditor" does not find
// "DeactivateFieldEditor commit".
bool Called(const std::string& call) {
  for (const std::string& c : gCalls)
    if (c == call) return true;
  return false;
}
// Matches only at the start of an entry, so "BrowseMouseDown" finds "BrowseMouseDown 60,50"
// whatever the point was.
bool CalledAny(const std::string& prefix) {
  for (const std::string& c : gCalls)
    if (c.rfind(prefix, 0) == 0) return true;
  return false;
}
}  // namespace
FileRecord* FileTable = nullptr;
WindowRecord* WindowTable = nullptr;
WindowRecord* PopupListWindowRecord = nullptr;
FileRecord* CurrentFile = nullptr;
WindowRecord* CurrentWindow = nullptr;
WindowRecord* CurrentDocumentPort = nullptr;
GrafPtr CurrentPort = nullptr;
int16_t IdleWindowSlot = 0;
int16_t OpenWindowCount = 0;

MenuHandle MenuTable[kLastTableMenu + 1];
uint16_t PreferenceFlags = 0;
// The window's refCon carries the pointer to its file; MakeWindow stores it there. No window gives
// no file.
FileRecord* FileRecordOfWindow(const WindowRecord* window) {
  return window == nullptr ? nullptr : reinterpret_cast<FileRecord*>(window->refCon);
}
Boolean SystemDialogOpen = 0;
void* SystemDialogWindow = nullptr;
// The value 0xFF stands for no pointer set since the last reset, which lets a test tell "left
// alone" from "set to the arrow".
uint8_t gCursorKind = 0xFF;
void SetCursorKind(uint8_t kind) { gCursorKind = kind; }
void SetCurrentFile(FileRecord* file) { CurrentFile = file; }
void FocusFileWindow(FileRecord* file, uint8_t) { CurrentFile = file; }
void PushPort() {}
void PopPort() {}
// Browse's areas: the content is the window less the frame parts, the records fill it.
void GetWindowAreaRect(FileRecord* file, Rect* area, Point* origin, uint8_t) {
  WindowContentRect(file, area);
  *origin = Point{0, 0};
}
// Far larger than the 420 by 340 window, so there is something to scroll in both directions.
void GetContentExtent(FileRecord*, int32_t* width, int32_t* height) {
  *width = 1200;
  *height = 5000;
}
void PushCursor(uint8_t) {}
void PopCursor() {}
Boolean ListViewShown(FileRecord*) { return 0; }
void InvalidateWindowContent(FileRecord*) {}
void HideActiveMovieController(FileRecord*) {}
void RestoreActiveObjectAfterScroll(FileRecord*) {}
// The commit flag becomes part of the logged name, so a test can demand that the edit was kept and
// not merely ended.
Boolean DeactivateFieldEditor(FileRecord*, Boolean commit) {
  gCalls.push_back(commit ? "DeactivateFieldEditor commit" : "DeactivateFieldEditor");
  return 1;
}
uint8_t EditActivity = 0;
uint8_t EditKind = 0;
FileRecord* EditOwner = nullptr;
void* ActiveTextEdit = nullptr;
EditSession Edit;
QTEHandle EditingTextRecord = nullptr;
void ShowErrorAlert(ErrorNumber code) { gCalls.push_back("ShowErrorAlert " + std::to_string(code)); }
int16_t CommitFieldEdit(Boolean, int16_t, Boolean) { return 0; }
int16_t PasteTextIntoField(const FieldValue*, Boolean, Boolean, uint8_t) { return 201; }
void PerformFind(FileRecord*) {}
void ResumeScript() {}
void HaltScript() {}
void ExitLoopOrScript(Boolean) {}
void YieldToNetwork() {}
void SetRequestOmit(FileRecord*, Boolean, Boolean) {}
// Stores the number in the shared cursor, which is how the test sees that a press on the book
// moved the record.
Boolean ShowCurrentRecordKeepField(FileRecord*, int32_t number) {
  gCursor.recordNumber = number;
  return 1;
}
void DoMenuCommand(FileRecord*, int16_t, int16_t) {}
TbMenu* PrepareLayoutsMenu(FileRecord*) { return nullptr; }
void LayoutMenuText(FileRecord*, const unsigned char*, int32_t, Str255 text) { text[0] = 0; }
uint32_t DoPopUpMenu(int32_t, void*, uint16_t, int16_t, int16_t, int16_t, TbMenu*) { return 0; }
void LayoutNameByNumber(unsigned char*, int32_t*, FileRecord*) {}
void GoToLayout(FileRecord*, const unsigned char*) {}
void AdjustMenus(FileRecord*, int16_t) { gCalls.push_back("AdjustMenus"); }
void MarkRulersDirty(FileRecord*) { gCalls.push_back("MarkRulersDirty"); }
int16_t PrepareFileSpelling(FileRecord*, Boolean warn) {
  gCalls.push_back(warn ? "PrepareFileSpelling warn" : "PrepareFileSpelling");
  return 0;
}
Boolean TypingSpellCheckActive(FileRecord*) { return 0; }
void TrackLastTypedWord(Boolean) { gCalls.push_back("TrackLastTypedWord"); }
// The field editor's entry: a press on the field claims the session and starts the text.
void BrowseMouseDown(FileRecord* file, const EventRecord* event) {
  // The point is logged as it arrives, horizontal first, so the test can check that the press was
  // handed on with its coordinates unchanged.
  gCalls.push_back("BrowseMouseDown " + std::to_string(event->where.h) + "," +
                   std::to_string(event->where.v));
  EditOwner = file;
  EditKind = kEditKindField;
  EditActivity = kEditText;
  // This stays null unless the test has created EditingTextRecord before the press.
  ActiveTextEdit = EditingTextRecord;
}
void LayoutMouseDown(FileRecord*, const EventRecord*) { gCalls.push_back("LayoutMouseDown"); }
Boolean LayoutInsertionPoint(FileRecord*, Point*) { return 0; }
void RulerMouseDown(FileRecord*, const EventRecord*) { gCalls.push_back("RulerMouseDown"); }
Boolean AdjustRulerCursor(FileRecord*, Point) { return 0; }
void LayoutCursor(Point, FileRecord*) { gCalls.push_back("LayoutCursor"); }
Boolean TabOrderModeOn() { return 0; }
Boolean TabOrderDialogOpen() { return 0; }
Boolean HelpMode = 0;
bool IsDialogUp() { return false; }
Rect gEditView{};
// Gives the rectangle chosen by the test as both view and frame, and reports an active edit only
// while some file owns the session.
Boolean ActiveEditBounds(Rect* view, Rect* frame) {
  *view = *frame = gEditView;
  return EditOwner != nullptr;
}

namespace {

FileRecord gFiles[kDocumentSlots];
WindowRecord gWindows[kDocumentSlots];
constexpr int kWidth = 420, kHeight = 340;

LRESULT CALLBACK TestDocProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // BeginPaint and EndPaint mark the window as painted. Returning 0 without them would make
  // Windows send WM_PAINT again and again, and the loop in Pump would not run dry.
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Empties the message queue three times with a short sleep after each, so that messages arriving
// as a result of earlier ones are handled too before a test looks at the windows.
void Pump() {
  MSG msg;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}

// Runs real windows against the faked neighbours. The library, the window class and the status
// area are set up once for the suite; windows, files and the edit session are made anew for each
// test.
class DocumentInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadLibraryA("ZTRSRC.dll");
    SetZTToolsResourceInstance(library_);
    InitBigCtlAtom();
    InitStatusArea();
    WNDCLASSA doc = {CS_DBLCLKS, TestDocProc, 0, 0, GetModuleHandleA(nullptr), nullptr,
                     LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr, "InputTestDoc"};
    RegisterClassA(&doc);
  }
  static void TearDownTestSuite() { DisposeStatusArea(); }

  // Makes a visible document window in the given slot, with its file, scroll bars and status area.
  // Returns null if Windows cannot create the window, before the slot is touched; the caller
  // decides what that means.
  HWND MakeWindow(int slot, int x) {
    RECT frame{0, 0, kWidth, kHeight};
    // Grows the rectangle by the border and caption so that the client area comes out at 420 by
    // 340. The left and top edges turn negative, which is why the size is taken as a difference.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowExA(0, "InputTestDoc", "Input", WS_OVERLAPPEDWINDOW, x, 20,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!hwnd) return nullptr;
    FileRecord* file = &gFiles[slot];
    *file = FileRecord{};
    file->mode = kBrowseMode;
    file->recordCount = 120;
    file->shownCursor = &gCursor;
    *WindowStateOf(file) = DocumentWindowState{};
    // View option bit 7: the status area is shown (menu_rules.h, whose edit activities clash
    // with the edit session's header).
    WindowStateOf(file)->viewOptions = 1u << 7;
    gWindows[slot] = WindowRecord{};
    gWindows[slot].window = hwnd;
    gWindows[slot].kind = kWindowKindDocument;
    gWindows[slot].visible = 1;
    gWindows[slot].refCon = reinterpret_cast<intptr_t>(file);
    // File and window record now point at each other. This and the window handle are set before
    // the record is listed and before the bars and the status area are made from the file.
    file->window = &gWindows[slot];
    ML_AddWindowRecord(&gWindows[slot]);
    CreateWindowScrollBars(file);
    SetUpStatusArea(file);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
  }

  // The session, script and cursor variables are globals that outlive the fixture, so they are
  // reset here, before the first window is made.
  void SetUp() override {
    ASSERT_NE(library_, nullptr);
    gCalls.clear();
    FileTable = gFiles;
    WindowTable = gWindows;
    ScriptEngine.running = 0;
    ScriptEngine.paused = 0;
    EditOwner = nullptr;
    EditKind = kEditKindNone;
    EditActivity = kEditNone;
    ActiveTextEdit = nullptr;
    Edit = EditSession{};
    gCursor = RecordCursor{};
    // Record 7 of 120 leaves room to move both forward and back.
    gCursor.recordNumber = 7;
    file_ = &gFiles[0];
    hwnd_ = MakeWindow(0, 20);
    // Without a display the test is skipped, unless TESSORY_REQUIRE_DISPLAY is set; then the
    // assertion below turns the lack of a window into a failure.
    if (!hwnd_ && !std::getenv("TESSORY_REQUIRE_DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_NE(hwnd_, nullptr);
    ASSERT_TRUE(FileRecordOfWindow(&gWindows[0]) == file_);
    Pump();
  }
  // Covers both slots, as some tests open a second window, and passes over a slot that was never
  // filled, as after a skipped SetUp. The file's menus and the window record go before the window
  // itself is destroyed, and the slot is then cleared for the next test.
  void TearDown() override {
    for (int slot = 0; slot < 2; ++slot) {
      if (gWindows[slot].window) {
        DisposeFileMenus(&gFiles[slot]);
        ML_RemoveWindowRecord(&gWindows[slot]);
        DestroyWindow(static_cast<HWND>(gWindows[slot].window));
      }
      gWindows[slot] = WindowRecord{};
      gFiles[slot].window = nullptr;
    }
    // The text record is made only by tests that need one, and belongs to the fixture from then
    // on.
    if (EditingTextRecord) QTEDispose(EditingTextRecord);
    EditingTextRecord = nullptr;
  }

  // Calls the press routine directly instead of posting a message, so its effects can be checked
  // as soon as it returns. The point is in the window's own coordinates.
  void Press(WindowRecord* window, Point where) {
    EventRecord event{kMouseDownEvent, 0, 0, where, 0};
    DocumentMouseDown(window, &event);
  }
  Point Centre(int region) {
    const Rect& r = StatusRegions[region];
    return Point{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
  }
  // A point a little inside the top left corner of the content, clear of the frame parts whatever
  // their size.
  Point InContent() {
    Rect content{};
    WindowContentRect(file_, &content);
    return Point{int16_t(content.left + 40), int16_t(content.top + 30)};
  }

  static HMODULE library_;
  FileRecord* file_ = nullptr;
  HWND hwnd_ = nullptr;
};
HMODULE DocumentInput::library_ = nullptr;

TEST_F(DocumentInput, APressOnTheStatusAreasBookMovesTheRecord) {
  Press(file_->window, Centre(14));  // the lower page: the next record
  EXPECT_EQ(gCursor.recordNumber, 8);
  // Region 13 goes the other way, from record 8 back to 7.
  Press(file_->window, Centre(13));
  EXPECT_EQ(gCursor.recordNumber, 7);
  EXPECT_FALSE(CalledAny("BrowseMouseDown"));
  // While a script runs even a press in the records goes to the status area.
  ScriptEngine.running = 1;
  Press(file_->window, InContent());
  EXPECT_FALSE(CalledAny("BrowseMouseDown"));
  ScriptEngine.running = 0;
}

TEST_F(DocumentInput, APressInTheRecordsGoesToTheModesClickRoutine) {
  // Needed before the press, because the fake editor makes this record the active text.
  EditingTextRecord = QTENew(&kOffScreenTextRect);
  const Point p = InContent();
  Press(file_->window, p);
  EXPECT_TRUE(Called("BrowseMouseDown " + std::to_string(p.h) + "," + std::to_string(p.v)));
  EXPECT_EQ(EditOwner, file_) << "the field is entered";
  EXPECT_EQ(EditKind, kEditKindField);
  gCalls.clear();
  file_->mode = kLayoutMode;
  Press(file_->window, p);
  // Comparing the whole log also proves that no other recorded routine was called, the Browse one
  // included.
  EXPECT_EQ(gCalls, std::vector<std::string>{"LayoutMouseDown"});
  gCalls.clear();
  file_->mode = kPreviewMode;
  Press(file_->window, p);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(DocumentInput, APressInAWindowBehindOnlyBringsItForward) {
  // The window made last is in front, so the first one, which gets the presses, lies behind it.
  HWND second = MakeWindow(1, 60);
  ASSERT_NE(second, nullptr);
  Pump();
  ASSERT_EQ(ML_FrontWindow(), &gWindows[1]);
  // With a paused script the window stays behind.
  ScriptEngine.paused = 1;
  // The press is dropped altogether here: the front window stays in front. The same press brings
  // the first window forward once the pause is lifted.
  Press(&gWindows[0], InContent());
  EXPECT_EQ(ML_FrontWindow(), &gWindows[1]);
  ScriptEngine.paused = 0;
  Press(&gWindows[0], InContent());
  Pump();
  EXPECT_EQ(ML_FrontWindow(), &gWindows[0]);
  EXPECT_TRUE(Called("DeactivateFieldEditor commit")) << "the front window's field was left";
  EXPECT_FALSE(CalledAny("BrowseMouseDown")) << "the press went no further";
}

TEST_F(DocumentInput, ActivationShowsTheBarsAndTheFilesMenuDeactivationSwitchesTheTextOff) {
  // Sets up by hand the state that a press on a field would leave: the file owns the session and
  // its text is active. Deactivation then has something to switch off.
  EditingTextRecord = QTENew(&kOffScreenTextRect);
  ActiveTextEdit = EditingTextRecord;
  EditOwner = file_;
  EditKind = kEditKindField;
  EditActivity = kEditText;
  QTEActivate(EditingTextRecord);
  WindowStateOf(file_)->documentOptions = 0x0008;  // smart quotes
  InstallScriptMenu(file_);
  const MenuHandle own = WindowStateOf(file_)->scriptMenu;
  ASSERT_NE(own, nullptr);
  const WindowFrameState* frame = FrameStateOf(file_);
  UpdateScrollRanges(file_);

  // The second argument is the new state: 0 deactivates the window, 1 activates it.
  ActivateDocumentWindow(file_->window, 0);
  EXPECT_FALSE(IsWindowEnabled(static_cast<HWND>(frame->verticalBar)));
  EXPECT_FALSE(IsWindowEnabled(static_cast<HWND>(frame->horizontalBar)));
  EXPECT_FALSE(EditingTextRecord->active) << "the field's text is switched off";
  EXPECT_TRUE(Called("MarkRulersDirty"));
  EXPECT_FALSE(Called("AdjustMenus"));

  // The slot is emptied so that finding the file's menu in it afterwards can only be the work of
  // the activation.
  MenuTable[kScriptsMenuId] = nullptr;
  gCalls.clear();
  ActivateDocumentWindow(file_->window, 1);
  EXPECT_TRUE(IsWindowEnabled(static_cast<HWND>(frame->verticalBar)));
  EXPECT_TRUE(EditingTextRecord->active);
  EXPECT_TRUE(EditingTextRecord->smartQuotes);
  EXPECT_EQ(MenuTable[kScriptsMenuId], own) << "the file's Scripts menu is in the bar";
  EXPECT_TRUE(Called("PrepareFileSpelling"));
  EXPECT_TRUE(Called("AdjustMenus"));

  // While a paint is in progress only the menus follow.
  PaintDepth = 1;
  // This asks for deactivation, yet the bar and the text must stay on as the previous activation
  // left them. PaintDepth is put back before the checks.
  ActivateDocumentWindow(file_->window, 0);
  PaintDepth = 0;
  EXPECT_TRUE(IsWindowEnabled(static_cast<HWND>(frame->verticalBar)));
  EXPECT_TRUE(EditingTextRecord->active);
}

TEST_F(DocumentInput, ClosingTheFilesMenuPutsTheDefaultBack) {
  // Plays the part of the bar's own Scripts menu: it goes into the table and the bar first, and
  // only then is it kept as the default to return to.
  MenuHandle standard = ML_GetMenu(kScriptsMenuId);
  ASSERT_NE(standard, nullptr);
  MenuTable[kScriptsMenuId] = standard;
  M_InsertMenu(standard, 0);
  KeepDefaultScriptsMenu();
  InstallScriptMenu(file_);
  EXPECT_NE(MenuTable[kScriptsMenuId], standard);
  EXPECT_EQ(ML_GetMHandle(kScriptsMenuId), MenuTable[kScriptsMenuId]);
  // The file's menu is the one in the bar at this moment, so disposing of it must also put the
  // default back in both the table and the bar, and clear the file's handle.
  DisposeFileMenus(file_);
  EXPECT_EQ(MenuTable[kScriptsMenuId], standard);
  EXPECT_EQ(ML_GetMHandle(kScriptsMenuId), standard);
  EXPECT_EQ(WindowStateOf(file_)->scriptMenu, nullptr);
  ML_DeleteMenu(kScriptsMenuId);
  MenuTable[kScriptsMenuId] = nullptr;
  // Called again with the slot empty, so that the kept default no longer refers to the menu
  // disposed of next.
  KeepDefaultScriptsMenu();
  M_DisposeMenu(standard);
}

TEST_F(DocumentInput, ThePointerIsTheIBeamOverTheEditedTextOnly) {
  EditingTextRecord = QTENew(&kOffScreenTextRect);
  const Point p = InContent();
  // A square reaching 10 pixels from the point on each side, in the order left, top, right,
  // bottom.
  gEditView = Rect{int16_t(p.h - 10), int16_t(p.v - 10), int16_t(p.h + 10), int16_t(p.v + 10)};
  // AdjustDocumentCursor is given no point, so the real pointer is moved, after converting the
  // place from window to screen coordinates. Pointer kind and log are reset just before the call,
  // so what they hold afterwards comes from it alone.
  auto pointAt = [&](Point where) {
    POINT screen{where.h, where.v};
    ClientToScreen(hwnd_, &screen);
    SetCursorPos(screen.x, screen.y);
    gCursorKind = 0xFF;
    gCalls.clear();
    AdjustDocumentCursor(file_->window);
  };
  pointAt(p);
  EXPECT_EQ(gCursorKind, kArrowCursor) << "nothing edited";
  Press(file_->window, p);  // the fake editor enters the field
  ASSERT_EQ(EditOwner, file_);
  pointAt(p);
  EXPECT_EQ(gCursorKind, kIBeamCursor);
  // The view ends 10 pixels to the right of the point, so 30 lies outside it but still in the
  // content.
  pointAt(Point{int16_t(p.h + 30), p.v});
  EXPECT_EQ(gCursorKind, kArrowCursor) << "beside the field";
  pointAt(Centre(14));
  EXPECT_EQ(gCursorKind, kArrowCursor) << "the status area's arrow over the book";
  ScriptEngine.running = 1;
  pointAt(p);
  EXPECT_EQ(gCursorKind, 0xFF) << "left alone while a script runs";
  ScriptEngine.running = 0;
  file_->mode = kLayoutMode;
  pointAt(p);
  EXPECT_EQ(gCalls, std::vector<std::string>{"LayoutCursor"});
}

TEST_F(DocumentInput, MinimisingEndsTheFieldFirstAndTheScriptFollowsTheFrontWindow) {
  HWND second = MakeWindow(1, 60);
  ASSERT_NE(second, nullptr);
  Pump();
  // The field being edited belongs to the window about to be minimised, so its edit has to be
  // committed.
  EditOwner = &gFiles[1];
  ScriptEngine.running = 1;  // sent, not posted: minimised before the next step
  ScriptEngine.activeFile = &gFiles[1];
  MinimizeDocumentWindow(&gWindows[1]);
  ScriptEngine.running = 0;
  EXPECT_TRUE(Called("DeactivateFieldEditor commit"));
  EXPECT_TRUE(IsIconic(second));
  EXPECT_TRUE(Called("AdjustMenus"));
  // The script was working in the minimised window's file and must now work in the file of
  // whichever document window is in front.
  WindowRecord* front = FrontDocumentWindow();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(ScriptEngine.activeFile, FileRecordOfWindow(front));
}

}  // namespace
