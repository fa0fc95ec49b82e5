// The Window menu of a real MDI frame: Arrange Icons follows a minimised document window,
// the window list follows a paused script, the title the number of entries.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "app_globals.h"
#include "document_tables.h"
#include "frame_queries.h"
#include "menu_rules.h"
#include "tb_resources.h"
#include "tb_window_record.h"

namespace {

// Builds a real frame, MDI client and document window, then checks how the Window menu follows
// them. The menu comes from the resource library, while Windows itself adds an entry for each open
// document. Adjust reads the current windows into a rule state and applies the result, so a test
// calls it after each change and before looking at the menu. Tests share the global window handles
// and the window table, which SetUp fills and TearDown clears.
constexpr UINT kArrangeIcons = 2051;

LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefFrameProcA(w, static_cast<HWND>(MdiClientWindow), m, wp, lp);
}

class WindowMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr);
    HINSTANCE self = GetModuleHandleA(nullptr);
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = self;
    frameClass.lpszClassName = "WindowMenuTestFrame";
    RegisterClassA(&frameClass);
    WNDCLASSA docClass{};
    // The MDI child procedure is needed for minimising, restoring and the menu's list to work as
    // in a real document window.
    docClass.lpfnWndProc = DefMDIChildProcA;
    docClass.hInstance = self;
    docClass.lpszClassName = "ZTDB3DOC";
    RegisterClassA(&docClass);
    HMENU bar = LoadMenuA(library, "ZTDB3APP");
    ASSERT_NE(bar, nullptr);
    frame = CreateWindowExA(0, "WindowMenuTestFrame", "window menu", WS_OVERLAPPEDWINDOW, 0, 0,
                            500, 400, nullptr, bar, self, nullptr);
    // Without a display the tests are skipped, unless the environment variable demands one; then
    // the assertion below fails instead.
    if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
      // No window has taken over the menu, so it must be destroyed by hand.
      DestroyMenu(bar);
      GTEST_SKIP() << "no display";
    }
    ASSERT_NE(frame, nullptr);
    FrameWindow = frame;
    CLIENTCREATESTRUCT client = {GetSubMenu(bar, 0), 0x805};
    HWND mdi = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                               frame, nullptr, self, &client);
    ASSERT_NE(mdi, nullptr);
    MdiClientWindow = mdi;
    ShowWindow(frame, SW_SHOW);
    if (!WindowTable) ASSERT_EQ(AllocDocumentTables(), 0);
    // Frees each slot, because the table outlives a single test.
    for (int16_t i = 0; i < kDocumentSlots; ++i) WindowTable[i].kind = kWindowKindFree;
  }
  void TearDown() override {
    // No frame means that set-up was skipped or failed early, and there is nothing to take down.
    if (!frame) return;
    if (WindowTable) WindowTable[0].kind = kWindowKindFree;
    // Takes the client, the documents and the attached menu with it.
    DestroyWindow(frame);
    FrameWindow = MdiClientWindow = nullptr;
    FreeLibrary(library);
  }
  HWND NewDocument() {
    MDICREATESTRUCTA create{};
    create.szClass = "ZTDB3DOC";
    create.szTitle = "Contacts";
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    HWND child = reinterpret_cast<HWND>(SendMessageA(static_cast<HWND>(MdiClientWindow),
                                                     WM_MDICREATE, 0,
                                                     reinterpret_cast<LPARAM>(&create)));
    // Entered by hand in slot 0, so a test can have one registered document at a time.
    WindowTable[0].kind = kWindowKindDocument;
    WindowTable[0].window = child;
    return child;
  }
  void Adjust(Boolean paused) {
    MenuRuleState s{};
    s.context = paused ? 6 : 3;
    s.scriptPaused = paused;
    s.iconicDocumentWindow = IconicDocumentWindowExists();
    s.windowMenuItems = WindowMenuItemCount();
    ApplyWindowMenuRules(WindowMenuRulesFor(s));
  }
  HMENU Popup() { return GetSubMenu(GetMenu(frame), 0); }
  // An item that does not exist also reads as grey, since GetMenuState then returns all bits set.
  bool Grayed(UINT item, UINT by) { return (GetMenuState(Popup(), item, by) & MF_GRAYED) != 0; }
  HMODULE library = nullptr;
  HWND frame = nullptr;
};

TEST_F(WindowMenu, ArrangeIconsWaitsForAMinimisedDocument) {
  Adjust(0);
  // Only Tile, Cascade and Arrange Icons: the title is off.
  EXPECT_EQ(WindowMenuItemCount(), 3);
  EXPECT_TRUE(GetMenuState(GetMenu(frame), 0, MF_BYPOSITION) & MF_GRAYED);
  HWND child = NewDocument();
  ASSERT_NE(child, nullptr);
  Adjust(0);
  EXPECT_GE(WindowMenuItemCount(), 4);
  EXPECT_FALSE(GetMenuState(GetMenu(frame), 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(Grayed(kArrangeIcons, MF_BYCOMMAND));
  ShowWindow(child, SW_MINIMIZE);
  Adjust(0);
  EXPECT_FALSE(Grayed(kArrangeIcons, MF_BYCOMMAND));
  ShowWindow(child, SW_RESTORE);
  Adjust(0);
  EXPECT_TRUE(Grayed(kArrangeIcons, MF_BYCOMMAND));
}

TEST_F(WindowMenu, ListGreyedWhileAScriptIsPaused) {
  ASSERT_NE(NewDocument(), nullptr);
  Adjust(0);
  const int count = GetMenuItemCount(Popup());
  ASSERT_GE(count, 5);
  // Windows appends documents after the fixed commands, so the last position is the document.
  const UINT entry = UINT(count - 1);  // the document's entry
  EXPECT_FALSE(Grayed(entry, MF_BYPOSITION));
  Adjust(1);
  EXPECT_TRUE(Grayed(entry, MF_BYPOSITION));
  EXPECT_FALSE(Grayed(0, MF_BYPOSITION));  // Tile stays
  Adjust(0);
  EXPECT_FALSE(Grayed(entry, MF_BYPOSITION));
}

}  // namespace
