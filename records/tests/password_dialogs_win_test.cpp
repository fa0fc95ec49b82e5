// Under Wine, in-process: the password dialogs of the built resource library (523, 527 and
// 526), driven by typing and clicks posted while their modal loops run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "file_record.h"
#include "password_prompt.h"
#include "tb_resources.h"

namespace {

// What the dialog showed before the script ran, and the script.
struct Seen {
  std::string title, hint;
  bool passwordStyle = false, okEnabled = false, okEnabledAfterTyping = false;
  int passwordItems = 0;
};
Seen gSeen;
// Globals, because a timer callback gets no pointer of the caller's. They must be set before the
// timer that starts Drive.
std::string gTyped;
int gAnswer = 1;

// Second half of the script, run by a timer from inside the dialog's modal loop. It reads whether
// item 1 is enabled 50 ms after the typing, then posts the click instead of sending it, so the
// callback has returned before the dialog acts on the answer and closes.
void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND dialog = reinterpret_cast<HWND>(CurrentDialog);
  if (!dialog) return;
  gSeen.okEnabledAfterTyping = IsWindowEnabled(GetDlgItem(dialog, 1));
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(gAnswer, BN_CLICKED),
               LPARAM(GetDlgItem(dialog, gAnswer)));
}

// First half of the script. The timer repeats every 50 ms and is killed only once a dialog is
// visible, so a tick that comes too early just returns and the next one tries again. It records
// the untouched state first, then types, because typing may change what it wants to see.
void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d)) return;
  KillTimer(nullptr, timer);
  char text[256] = "";
  GetWindowTextA(d, text, sizeof text);
  gSeen.title = text;
  // Emptied so that the title cannot pass for the hint if item 4 gives no text.
  text[0] = 0;
  GetDlgItemTextA(d, 4, text, sizeof text);
  gSeen.hint = text;
  for (int item : {3, 4, 5}) {
    HWND edit = GetDlgItem(d, item);
    if (edit && (GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD)) ++gSeen.passwordItems;
  }
  gSeen.passwordStyle = (GetWindowLongA(GetDlgItem(d, 3), GWL_STYLE) & ES_PASSWORD) != 0;
  gSeen.okEnabled = IsWindowEnabled(GetDlgItem(d, 1));
  if (!gTyped.empty()) {
    // Typing: the text, then the change notice the edit control sends.
    SendDlgItemMessageA(d, 3, WM_SETTEXT, 0, LPARAM(gTyped.c_str()));
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(3, EN_CHANGE), LPARAM(GetDlgItem(d, 3)));
  }
  // After the loop has seen the change, the answer.
  SetTimer(nullptr, 0, 50, Answer);
}

class PasswordDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    const char title[] = "Clients.KPL";
    // The name is a length byte followed by the text. Leaving out the terminating zero makes the
    // length 11 for "Clients.KPL".
    file.spec.name[0] = uint8_t(sizeof title - 1);
    std::memcpy(file.spec.name + 1, title, sizeof title - 1);
    // gSeen outlives a test, so without this reset a dialog that never appeared could pass on the
    // findings of the test before.
    gSeen = Seen{};
  }
  // The timer has to be set before PasswordDialog, which returns only after the dialog is
  // answered. The password comes back through its length byte, so an empty one gives an empty
  // string.
  bool Run(int bit, bool blankAllowed, const std::string& typed, int answer, std::string* out) {
    gTyped = typed;
    gAnswer = answer;
    SetTimer(nullptr, 0, 50, Drive);
    Str255 password = {0};
    const bool ok = PasswordDialog(&file, password, bit, blankAllowed);
    *out = std::string(reinterpret_cast<char*>(password + 1), password[0]);
    return ok;
  }
  FileRecord file{};
};

TEST_F(PasswordDialogs, ThePasswordDialogHidesTheTextAndWaitsForIt) {
  std::string password;
  EXPECT_TRUE(Run(0, false, "Sesame", 1, &password));
  EXPECT_EQ(gSeen.title, "File \"Clients.KPL\"");
  EXPECT_TRUE(gSeen.passwordStyle);
  EXPECT_EQ(gSeen.hint, "");  // no blank password: no hint
  EXPECT_FALSE(gSeen.okEnabled);
  EXPECT_TRUE(gSeen.okEnabledAfterTyping);
  EXPECT_EQ(password, "Sesame");
}

TEST_F(PasswordDialogs, ABlankPasswordKeepsTheHintAndOk) {
  std::string password = "x";
  EXPECT_TRUE(Run(0, true, "", 1, &password));
  EXPECT_EQ(gSeen.hint, "(Leave blank for limited access)");
  EXPECT_TRUE(gSeen.okEnabled);
  EXPECT_EQ(password, "");
}

// Bit 4 brings up the dialog titled "Confirm" instead of the one titled with the file name. Answer
// 2 makes the call return false even though text was typed.
TEST_F(PasswordDialogs, TheEntireFileIsConfirmedInDialog527) {
  std::string password;
  EXPECT_FALSE(Run(4, false, "owner", 2, &password));
  EXPECT_EQ(gSeen.title, "Confirm");
  EXPECT_TRUE(gSeen.passwordStyle);
}

// The host refused the password an open handed in: the same dialog asks for another, for
// the file the host serves.
TEST_F(PasswordDialogs, AHostsRefusalAsksAgainForItsFile) {
  gTyped = "Sesame";
  gAnswer = 1;
  SetTimer(nullptr, 0, 50, Drive);
  Str255 password = {0};
  // The hex escape ends at the S, which is no hex digit. A name starting with a digit or with A to
  // F would be swallowed into the length byte.
  const unsigned char name[] = "\x09Sales.KPL";
  EXPECT_TRUE(AskHostPasswordAgain(name, false, password));
  EXPECT_EQ(gSeen.title, "File \"Sales.KPL\"");
  EXPECT_TRUE(gSeen.passwordStyle);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(password + 1), password[0]), "Sesame");
}

// No modal loop and no timer here: the dialog is created, its three items are changed and their
// styles are read directly.
TEST_F(PasswordDialogs, ChangePasswordHasThreeHiddenItems) {
  DialogPtr dialog = GetNewDialog(kChangePasswordDialog, 0);
  ASSERT_NE(dialog, nullptr);
  for (int16_t item : {3, 4, 5}) SetPasswordItem(item, 31);
  int hidden = 0;
  for (int item : {3, 4, 5})
    hidden += (GetWindowLongA(GetDlgItem(reinterpret_cast<HWND>(dialog), item), GWL_STYLE) &
               ES_PASSWORD) != 0;
  EXPECT_EQ(hidden, 3);
  char title[64] = "";
  GetWindowTextA(reinterpret_cast<HWND>(dialog), title, sizeof title);
  EXPECT_STREQ(title, "Change Password");
  DisposeDialog(&dialog);
}

}  // namespace
