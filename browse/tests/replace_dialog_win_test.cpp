// Under Wine on a display: the Replace dialog (1500) as a real dialog, answered by clicks
// posted from a timer. The Browse form titles its button "R&eplace" and hides the pop-up,
// script mode titles it "OK" and shows it; serial numbers chosen with their values come back
// in the options block, Cancel leaves the options as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "file_record.h"
#include "replace_options.h"
#include "tb_memory.h"

// The Specify Calculation dialog is not reached here.
Boolean EditCalcSpec(FileRecord*, Handle*, int16_t, uint8_t) { return 0; }

namespace {

// What the timer callback read from the dialog on the tick that found it, before any click was
// posted, so the tests can assert on its opening state after Run has returned.
struct Seen {
  std::string question, button;
  bool popupVisible = false;
};
Seen gSeen;
std::vector<int> gClicks;  // items clicked one per tick; 7 and 8 are typed into first
std::string gInitial, gIncrement;
// Index of the next click in gClicks. Zero also means that the dialog has not been read into gSeen
// yet.
size_t gStep = 0;
// Counts just the ticks that found no dialog. At 50 ms a tick, the limit of 200 gives up after
// about ten seconds.
int gTicks = 0;

// Window enumeration callback: "#32770" is the class Windows gives dialog boxes. Returning FALSE
// stops at the first visible match, and without a match the caller's handle stays null.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char cls[32] = {0};
  GetClassNameA(window, cls, sizeof cls);
  if (IsWindowVisible(window) && std::strcmp(cls, "#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

std::string ItemText(HWND dialog, int item) {
  char text[512] = {0};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// Called on the thread that opened the dialog, when the message loop dispatches the timer, which
// is why enumerating the current thread's windows can find it. Each tick posts at most one click.
void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) {
    if (++gTicks > 200) KillTimer(nullptr, timer);  // never shown: the test fails below
    return;
  }
  if (gStep == 0) {
    gSeen.question = ItemText(dialog, 3);
    gSeen.button = ItemText(dialog, 1);
    gSeen.popupVisible = IsWindowVisible(GetDlgItem(dialog, 13)) != 0;
  }
  if (gStep >= gClicks.size()) {
    KillTimer(nullptr, timer);
    return;
  }
  const int item = gClicks[gStep++];
  if (item == 1) {
    // An empty string leaves whatever the dialog itself put in the item.
    if (!gInitial.empty()) SetDlgItemTextA(dialog, 7, gInitial.c_str());
    if (!gIncrement.empty()) SetDlgItemTextA(dialog, 8, gIncrement.c_str());
  }
  // Items 1 and 2 close the dialog, so the timer is stopped first and no later tick can look for a
  // window that has gone.
  if (item == 1 || item == 2) KillTimer(nullptr, timer);
  // Posted rather than sent, so this callback returns before the button's handler runs and the
  // dialog is not closed from inside it.
  PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0);
}

// Copies the bytes out because the offset into the block need not be aligned for a 32-bit read.
int32_t Long(Handle h, int at) {
  int32_t v;
  std::memcpy(&v, *h + at, 4);
  return v;
}

class ReplaceDialogWin : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // Returning here does not keep the test body from running, so each test makes the same check
    // again.
    if (Stopped()) return;
    // The callback takes no context argument and works on globals, which would otherwise carry
    // over from the test before.
    gSeen = Seen{};
    gClicks.clear();
    gInitial.clear();
    gIncrement.clear();
    gStep = 0;
    gTicks = 0;
  }
  // The contents are passed as a Pascal string with its count in the first byte, so they must not
  // exceed 255 bytes.
  Boolean Run(Handle* options, const std::string& contents, bool scriptMode) {
    unsigned char text[256];
    text[0] = uint8_t(contents.size());
    std::memcpy(text + 1, contents.data(), contents.size());
    const unsigned char noField[1] = {0};
    // The timer has to be running before the dialog opens, since the clicks that answer it come
    // from there.
    EXPECT_NE(SetTimer(nullptr, 0, 50, Answer), 0u);
    return ReplaceDialog(nullptr, options, noField, text, scriptMode);
  }
};

TEST_F(ReplaceDialogWin, SerialNumbersChosenComeBackWithTheirValues) {
  if (Stopped()) return;
  // Item 5 chooses the serial numbers on one tick; the next tick types both values and clicks item
  // 1.
  gClicks = {5, 1};
  gInitial = "A-009";
  gIncrement = "3";
  Handle options = nullptr;
  ASSERT_TRUE(Run(&options, "anything", false));
  EXPECT_EQ(gSeen.button, "R&eplace");
  EXPECT_FALSE(gSeen.popupVisible);
  EXPECT_NE(gSeen.question.find("Permanently replace the contents of the field"), std::string::npos)
      << gSeen.question;
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(GetHandleSize(options), kReplaceOptionsSize);
  const unsigned char* b = reinterpret_cast<unsigned char*>(*options);
  EXPECT_EQ(b[kReplaceChoiceAt], kReplaceWithSerialChoice);
  EXPECT_EQ(Long(options, kReplaceIncrementAt), 3);
  EXPECT_EQ(Long(options, kReplaceCalcLengthAt), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + kReplaceInitialValueAt + 1),
                        b[kReplaceInitialValueAt]),
            "A-009");
  DisposeHandle(options);
}

TEST_F(ReplaceDialogWin, CancelLeavesTheOptionsAsTheyWere) {
  if (Stopped()) return;
  // The choice is changed before cancelling, so a null handle afterwards shows that the change was
  // dropped.
  gClicks = {5, 2};
  Handle options = nullptr;
  EXPECT_FALSE(Run(&options, "anything", false));
  EXPECT_EQ(options, nullptr);
}

TEST_F(ReplaceDialogWin, ScriptModeShowsThePopupAndTitlesTheButtonOk) {
  if (Stopped()) return;
  gClicks = {1};
  std::vector<unsigned char> block(kReplaceOptionsSize, 0);
  block[kReplaceChoiceAt] = kReplaceWithContentsChoice;
  // A value unlike the zeros around it, so that a cleared byte would be noticed.
  block[kReplaceReservedAt] = 0x5A;
  block[kReplaceUseEntryOptionsAt] = 1;
  Handle options = nullptr;
  ASSERT_EQ(PtrToHand(block.data(), &options, Size(block.size())), 0);
  ASSERT_TRUE(Run(&options, "", true));
  EXPECT_EQ(gSeen.button, "OK");
  EXPECT_TRUE(gSeen.popupVisible);
  const unsigned char* b = reinterpret_cast<unsigned char*>(*options);
  EXPECT_EQ(b[kReplaceReservedAt], 0x5A) << "the reserved byte is written back unchanged";
  EXPECT_EQ(b[kReplaceChoiceAt], kReplaceWithContentsChoice);
  EXPECT_EQ(b[kReplaceUseEntryOptionsAt], 1);
  DisposeHandle(options);
}

}  // namespace
