// Under Wine, in process: the help hook through CallMsgFilter, the MDI client's subclass on
// a real MDI client, and the places of the Window and Help pop-ups in the library's bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "colors.h"
#include "dialogs.h"
#include "document_tables.h"
#include "help.h"
#include "mdi_client_proc.h"
#include "menu_bar_positions.h"
#include "menu_setup.h"
#include "script_engine.h"
#include "system_changes.h"
#include "tb_window_record.h"

// What the help and the subclass ask of other owners, recorded here.
MenuHandle MenuTable[kLastTableMenu + 1] = {};
DialogPtr CurrentDialog = nullptr;
void GetCurrentFileTitle(unsigned char* title) { title[0] = 0; }
namespace {
bool gDialogHasContext = false;
std::vector<WindowRecord*> gMovedRegions;
}  // namespace
bool GetDialogHelpContext(int32_t* context) {
  *context = gDialogHasContext ? int32_t(0xFFFF0123u) : 0;
  return gDialogHasContext;
}
// The help layer's context source, installed at start-up: these tests never start help.
void SetWindowHelpContextSource(HelpContextSource) {}
void ML_MoveUpdateRgn(WindowRecord* window) { gMovedRegions.push_back(window); }
WindowRecord* FrontDocumentWindow() { return nullptr; }

namespace {

LRESULT gQuestionAnswer = 0;
int gQuestions = 0;

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (PostCommandMessage != 0 && m == PostCommandMessage) {
    ++gQuestions;
    return gQuestionAnswer;
  }
  return DefFrameProcA(w, static_cast<HWND>(MdiClientWindow), m, wp, lp);
}

// Stands in front of the MDI client's own procedure, so that what the subclass passes on
// is seen.
WNDPROC gClientOwn = nullptr;
std::vector<UINT> gReached;
LRESULT CALLBACK ClientRecorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_KEYDOWN || m == WM_LBUTTONDOWN || m == WM_MOVE) gReached.push_back(m);
  return CallWindowProcA(gClientOwn, w, m, wp, lp);
}

std::vector<uint32_t> gHelpCalls;
int32_t RecordHelp(void*, const char*, uint32_t command, uintptr_t) {
  gHelpCalls.push_back(command);
  return 1;
}

void SetShift(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

class FrameParts : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library_, nullptr);
    HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = self;
    frameClass.lpszClassName = "FramePartsTestFrame";
    RegisterClassA(&frameClass);
    WNDCLASSA docClass{};
    docClass.lpfnWndProc = DefMDIChildProcA;
    docClass.hInstance = self;
    docClass.lpszClassName = "FramePartsTestDoc";
    RegisterClassA(&docClass);
    bar_ = LoadMenuA(library_, "ZTDB3APP");
    ASSERT_NE(bar_, nullptr);
    frame_ = CreateWindowExA(0, "FramePartsTestFrame", "frame parts", WS_OVERLAPPEDWINDOW, 0, 0, 500,
                             400, nullptr, bar_, self, nullptr);
    if (frame_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
      DestroyMenu(bar_);
      bar_ = nullptr;
      GTEST_SKIP() << "no display";
    }
    ASSERT_NE(frame_, nullptr);
    FrameWindow = frame_;
    CLIENTCREATESTRUCT client = {GetSubMenu(bar_, 0), 0x805};
    client_ = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame_,
                              nullptr, self, &client);
    ASSERT_NE(client_, nullptr);
    MdiClientWindow = client_;
    ShowWindow(frame_, SW_SHOW);
    PostCommandMessage = RegisterWindowMessageA("OM_POST_WM_COMMAND");
    SetWinHelpCall(RecordHelp);
    InitHelp(LoadCursor(nullptr, IDC_HELP));
    if (!WindowTable) ASSERT_EQ(AllocDocumentTables(), 0);
    for (int16_t i = 0; i < kDocumentSlots; ++i) WindowTable[i].kind = kWindowKindFree;
    gHelpCalls.clear();
    gMovedRegions.clear();
    gReached.clear();
    gQuestions = 0;
    gQuestionAnswer = 0;
    gDialogHasContext = false;
    ScriptEngine.running = 0;
  }
  void TearDown() override {
    SetShift(false);
    if (frame_) {
      QuitHelp(nullptr);
      SetWinHelpCall(nullptr);
      for (int16_t i = 0; WindowTable && i < kDocumentSlots; ++i) WindowTable[i].kind = kWindowKindFree;
      DestroyWindow(frame_);
    }
    FrameWindow = MdiClientWindow = nullptr;
    HelpMode = 0;
    F1HelpState = 0;
    ScriptEngine.running = 0;
    FreeLibrary(library_);
  }
  // The messages waiting for the frame (the ones the hook posts).
  std::vector<MSG> Posted() {
    std::vector<MSG> out;
    MSG m;
    while (PeekMessageA(&m, frame_, 0x400, 0x7FFF, PM_REMOVE)) out.push_back(m);
    return out;
  }
  HWND NewDocument(int16_t slot, bool visible) {
    MDICREATESTRUCTA create{};
    create.szClass = "FramePartsTestDoc";
    create.szTitle = "doc";
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = create.y = 10;
    create.cx = 200;
    create.cy = 150;
    create.style = visible ? WS_VISIBLE : 0;
    HWND doc = reinterpret_cast<HWND>(SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (!visible) ShowWindow(doc, SW_HIDE);
    WindowTable[slot].kind = kWindowKindDocument;
    WindowTable[slot].window = doc;
    return doc;
  }
  HMODULE library_ = nullptr;
  HMENU bar_ = nullptr;
  HWND frame_ = nullptr, client_ = nullptr;
};

MSG KeyDown(WPARAM key) {
  MSG m{};
  m.message = WM_KEYDOWN;
  m.wParam = key;
  return m;
}

// F1 in a menu asks the frame: with nothing highlighted it accepts and the key is gone;
// otherwise the menu is cancelled and the F1 state stays on for the command to come.
TEST_F(FrameParts, TheHookInMenus) {
  gQuestionAnswer = 1;
  MSG m = KeyDown(VK_F1);
  EXPECT_TRUE(CallMsgFilterA(&m, MSGF_MENU));
  EXPECT_EQ(m.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(F1HelpState, 0);
  EXPECT_EQ(gQuestions, 1);
  gQuestionAnswer = 0;
  m = KeyDown(VK_F1);
  EXPECT_FALSE(CallMsgFilterA(&m, MSGF_MENU));
  EXPECT_EQ(m.message, UINT(WM_CANCELMODE));
  EXPECT_EQ(F1HelpState, 1);
  EXPECT_EQ(gQuestions, 2);
  EXPECT_TRUE(Posted().empty());
  // Tab closes the menu through the frame; other keys pass.
  m = KeyDown(VK_TAB);
  EXPECT_TRUE(CallMsgFilterA(&m, MSGF_MENU));
  std::vector<MSG> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, 0x405u);
  m = KeyDown('A');
  EXPECT_FALSE(CallMsgFilterA(&m, MSGF_MENU));
  EXPECT_EQ(m.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(gQuestions, 2);
}

// F1 in a dialog: the dialog manager's context goes to the frame and the key is cancelled;
// without a context the key goes on as it is.
TEST_F(FrameParts, TheHookInDialogs) {
  MSG m = KeyDown(VK_F1);
  EXPECT_FALSE(CallMsgFilterA(&m, MSGF_DIALOGBOX));
  EXPECT_EQ(m.message, UINT(WM_KEYDOWN));
  EXPECT_TRUE(Posted().empty());
  gDialogHasContext = true;
  EXPECT_FALSE(CallMsgFilterA(&m, MSGF_DIALOGBOX));
  EXPECT_EQ(m.message, UINT(WM_CANCELMODE));
  std::vector<MSG> posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, 0x401u);
  EXPECT_EQ(posted[0].wParam, 0u);
  EXPECT_EQ(uint32_t(posted[0].lParam), 0xFFFF0123u);
  m = KeyDown(VK_TAB);  // Tab belongs to the dialog
  EXPECT_FALSE(CallMsgFilterA(&m, MSGF_DIALOGBOX));
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(gQuestions, 0);
}

// Keys reaching the MDI client: help keys, or nothing.
TEST_F(FrameParts, KeysOnTheMdiClient) {
  gClientOwn = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(client_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClientRecorder)));
  SubclassMdiClient(client_);
  struct Step {
    WPARAM key;
    bool shift, script;
    Boolean helpModeAfter;
    std::vector<uint32_t> help;  // WinHelp commands
    bool reached;                // the client's own procedure saw the key
  } steps[] = {
      {VK_F1, false, false, 0, {HELP_CONTENTS}, false},
      {'A', false, false, 0, {}, false},
      {VK_ESCAPE, false, false, 0, {}, false},  // not in help mode: nothing
      {VK_F1, true, true, 0, {}, false},        // a script runs: nothing
      {VK_F1, true, false, 1, {}, true},        // Shift+F1 enters help mode and goes on
      {VK_F1, true, false, 1, {}, false},       // a second time changes nothing
      {'A', false, false, 1, {}, false},
      {VK_ESCAPE, false, true, 1, {}, false},   // a script runs: the mode stays
      {VK_ESCAPE, false, false, 0, {}, false},  // leaves it
  };
  int row = 0;
  for (const Step& s : steps) {
    gHelpCalls.clear();
    gReached.clear();
    SetShift(s.shift);
    ScriptEngine.running = s.script;
    EXPECT_EQ(SendMessageA(client_, WM_KEYDOWN, s.key, 0), 0) << "row " << row;
    EXPECT_EQ(HelpMode, s.helpModeAfter) << "row " << row;
    EXPECT_EQ(gHelpCalls, s.help) << "row " << row;
    EXPECT_EQ(!gReached.empty(), s.reached) << "row " << row;
    ++row;
  }
  // A click in help mode only ends the mode; otherwise the client has it.
  SetShift(true);
  ScriptEngine.running = 0;
  SendMessageA(client_, WM_KEYDOWN, VK_F1, 0);
  ASSERT_EQ(HelpMode, 1);
  gReached.clear();
  SendMessageA(client_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(HelpMode, 0);
  EXPECT_TRUE(gReached.empty());
  SendMessageA(client_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(gReached, std::vector<UINT>{WM_LBUTTONDOWN});
}

// A move of the client takes the update regions of its visible document windows along;
// hidden ones and windows that are not the program's documents are left.
TEST_F(FrameParts, UpdateRegionsFollowAMove) {
  gClientOwn = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(client_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClientRecorder)));
  SubclassMdiClient(client_);
  NewDocument(0, true);
  NewDocument(3, false);
  NewDocument(7, true);
  HWND stranger = NewDocument(9, true);
  WindowTable[9].kind = kWindowKindFree;  // a child the tables do not know
  ASSERT_NE(stranger, nullptr);
  gReached.clear();
  MoveWindow(client_, 4, 4, 380, 280, TRUE);
  EXPECT_EQ(gReached, std::vector<UINT>{WM_MOVE});
  ASSERT_EQ(gMovedRegions.size(), 2u);
  std::vector<WindowRecord*> want{&WindowTable[0], &WindowTable[7]};
  std::vector<WindowRecord*> got = gMovedRegions;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  // The frame's move uses the same routine.
  gMovedRegions.clear();
  MoveDocumentUpdateRegions();
  EXPECT_EQ(gMovedRegions.size(), 2u);
  EXPECT_EQ(DocumentRecordOfWindowHandle(WindowTable[7].window), &WindowTable[7]);
  EXPECT_EQ(DocumentRecordOfWindowHandle(stranger), nullptr);
  EXPECT_EQ(FileRecordOfWindowHandle(stranger), nullptr);
}

int gStatusBarColourNotices = 0;
LRESULT CALLBACK StatusBarRecorder(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SYSCOLORCHANGE) ++gStatusBarColourNotices;
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(FrameParts, AColourChangeRedrawsTheDocumentsAndTellsTheStatusBar) {
  WNDCLASSA statusClass{};
  statusClass.lpfnWndProc = StatusBarRecorder;
  statusClass.hInstance = GetModuleHandleA(nullptr);
  statusClass.lpszClassName = "FramePartsTestStatus";
  RegisterClassA(&statusClass);
  HWND status = CreateWindowExA(0, "FramePartsTestStatus", nullptr, WS_CHILD | WS_VISIBLE, 0, 380,
                                500, 20, frame_, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(status, nullptr);
  StatusBarWindow = status;
  gStatusBarColourNotices = 0;
  HWND doc = NewDocument(0, true);
  HWND stranger = NewDocument(9, true);
  WindowTable[9].kind = kWindowKindFree;
  for (HWND w : {doc, stranger}) {
    UpdateWindow(w);
    ValidateRect(w, nullptr);
  }
  MenuTextRGB = RGBColor{1, 2, 3};
  WinUiSysColorChanged();
  EXPECT_EQ(gStatusBarColourNotices, 1);
  EXPECT_TRUE(GetUpdateRect(doc, nullptr, FALSE)) << "a document window is drawn again";
  EXPECT_FALSE(GetUpdateRect(stranger, nullptr, FALSE)) << "a window of no document is left";
  const COLORREF text = GetSysColor(COLOR_MENUTEXT);
  EXPECT_EQ(MenuTextRGB.red, GetRValue(text) * 257);
  EXPECT_EQ(MenuTextRGB.blue, GetBValue(text) * 257);
  StatusBarWindow = nullptr;
  DestroyWindow(status);
}

TEST_F(FrameParts, LowMemoryCompactsTheHeapsAndKeepsWhatIsInUse) {
  char* kept = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, 4096));
  ASSERT_NE(kept, nullptr);
  std::memset(kept, 0x5A, 4096);
  for (int i = 0; i < 64; ++i) HeapFree(GetProcessHeap(), 0, HeapAlloc(GetProcessHeap(), 0, 65536));
  MemMaximize();
  EXPECT_EQ(std::count(kept, kept + 4096, 0x5A), 4096);
  HeapFree(GetProcessHeap(), 0, kept);
}

// The Window and Help pop-ups found by their commands in the library's bar, wherever the
// program's menus were put in front of them.
TEST_F(FrameParts, PositionsOnTheRealBar) {
  EXPECT_EQ(WindowMenuPosition(bar_), 0);
  EXPECT_EQ(HelpMenuPosition(bar_), 1);  // its only item, About, tells it
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 0x201, "New");
  AppendMenuA(file, MF_STRING, 0x202, "Open");
  InsertMenuA(bar_, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
  HMENU system = CreatePopupMenu();  // as a maximised document window's system menu
  AppendMenuA(system, MF_STRING, SC_RESTORE, "Restore");
  InsertMenuA(bar_, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(system), "-");
  EXPECT_EQ(WindowMenuPosition(bar_), 2);
  EXPECT_EQ(HelpMenuPosition(bar_), 3);
  // A Help menu of more items is told by its second.
  HMENU help = GetSubMenu(bar_, 3);
  InsertMenuA(help, 0, MF_BYPOSITION | MF_STRING, 0x2401, "Contents");
  EXPECT_EQ(HelpMenuPosition(bar_), 3);
  InsertMenuA(help, 1, MF_BYPOSITION | MF_STRING, 0x0301, "Undo");
  EXPECT_EQ(HelpMenuPosition(bar_), -1);
  RemoveMenu(bar_, 2, MF_BYPOSITION);  // the Window pop-up taken out
  EXPECT_EQ(WindowMenuPosition(bar_), -1);
  EXPECT_EQ(WindowMenuPosition(nullptr), -1);
  EXPECT_EQ(HelpMenuPosition(nullptr), -1);
}

}  // namespace
