// Closing a dialog rescans the clipboard, so that Paste follows what was put on it while the
// dialog was up.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "clipboard_flavours.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "document_tables.h"
#include "tb_scrap.h"

namespace {

class DialogClipboard : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    ASSERT_EQ(ML_ZeroScrap(), 0);
    ScanClipboardFlavours();
    savedWindows_ = OpenWindowCount;
    OpenWindowCount = 1;  // a document window is open
  }
  void TearDown() override {
    OpenWindowCount = savedWindows_;
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    ML_ZeroScrap();
  }
  // Text put by another program, the way it puts it.
  static void AnotherProgramCopiesText() {
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(data), "abc", 4);
    GlobalUnlock(data);
    ASSERT_NE(SetClipboardData(CF_TEXT, data), nullptr);
    CloseClipboard();
    DestroyWindow(owner);
  }
  int16_t savedWindows_ = 0;
};

TEST_F(DialogClipboard, PasteFollowsTextCopiedWhileTheDialogWasUp) {
  ASSERT_FALSE(ClipboardOffersText());
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  AnotherProgramCopiesText();
  EXPECT_FALSE(ClipboardOffersText());  // the set is as fresh as its last scan
  DisposeDialog(&d);
  EXPECT_EQ(d, nullptr);
  EXPECT_TRUE(ClipboardOffersText());
  EXPECT_TRUE(ClipboardHasFlavour(kFlavourText));
  EXPECT_TRUE(ClipboardHasFlavour(kFlavourWindowsText));
}

TEST_F(DialogClipboard, NoRescanWhileADialogIsLeftOrNoDocumentIsOpen) {
  DialogPtr first = GetNewDialog(1500, 0);
  ASSERT_NE(first, nullptr);
  ShowDialog(first);
  DialogPtr second = GetNewDialog(8, 0);
  ASSERT_NE(second, nullptr);
  ShowDialog(second);
  AnotherProgramCopiesText();
  DisposeDialog(&second);
  EXPECT_FALSE(ClipboardOffersText()) << "the first dialog is still up";
  OpenWindowCount = 0;
  DisposeDialog(&first);
  EXPECT_FALSE(ClipboardOffersText()) << "no document window";
  OpenWindowCount = 1;
  DialogPtr third = GetNewDialog(8, 0);
  ASSERT_NE(third, nullptr);
  DisposeDialog(&third);
  EXPECT_TRUE(ClipboardOffersText());
}

}  // namespace
