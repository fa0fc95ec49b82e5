// Under Wine on a display: the file-formats question as a real dialog. Its message names the
// file; No keeps the file's own formats and clears the pending question.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_window_test.h"
#include "document_windows.h"
#include "file_paths.h"
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"
#include "tb_window_record.h"

// The window's content is drawn again once its formats change; here there is none.
void InvalidateWindowContent(FileRecord*) {}
// Stands in for the program's function: copies the name with its length byte, hence the + 1.
void GetFileSpecTitle(const FileSpec* spec, Str255 title) {
  std::memcpy(title, spec->name, size_t(spec->name[0]) + 1);
}

namespace {

// Globals because the timer callback is a plain function without access to the test object. SetUp
// clears the message and tick count; each test sets the answer itself.
std::string gMessage;
int gAnswer = 2;
int gTicks = 0;

// Takes the first visible window of the system's dialog class, #32770, and stores it through the
// pointer passed as found. Returning FALSE ends the enumeration.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  char cls[32] = {0};
  GetClassNameA(window, cls, sizeof cls);
  if (IsWindowVisible(window) && std::strcmp(cls, "#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// ApplyFileFormats does not return while its dialog is open, so the answer comes from a timer that
// the dialog's own message loop dispatches. Each tick looks for the dialog; once found, its text
// is kept and a button click is posted.
void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) {
    // At 50 ms a tick, the wait is given up after about ten seconds.
    if (++gTicks > 200) KillTimer(nullptr, timer);  // never shown: the test fails below
    return;
  }
  // Stopped before the answer is posted, so the dialog is answered only once.
  KillTimer(nullptr, timer);
  char text[512] = {0};
  GetDlgItemTextA(dialog, 3, text, sizeof text);
  gMessage = text;
  // Posted, not sent, so the dialog handles the click after this callback has returned. It has the
  // form of a real button's notification: the item number, BN_CLICKED and the button's window.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(gAnswer, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, gAnswer)));
}

class FormatPromptWin : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    LoadSystemFormats();
    std::memcpy(file.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
    // Makes the file differ whatever the machine's setting is: 1 becomes 0, anything else becomes
    // 1.
    file.formatBlock[kFormatDateOrder] = uint8_t(file.formatBlock[kFormatDateOrder] == 1 ? 0 : 1);
    file.formatsLoaded = 1;
    const char title[] = "Clients.KPL";
    file.spec.name[0] = uint8_t(sizeof title - 1);
    std::memcpy(file.spec.name + 1, title, sizeof title - 1);
    window.visible = 1;
    file.window = &window;
    file.viewOptions = kViewFormatQuestionPending;
    gMessage.clear();
    gTicks = 0;
  }
  FileRecord file{};
  WindowRecord window{};
};

TEST_F(FormatPromptWin, NoKeepsTheFilesFormatsAndClearsTheQuestion) {
  if (Stopped()) return;
  gAnswer = 2;
  // The timer has to run before the call, which blocks until the dialog is answered.
  ASSERT_NE(SetTimer(nullptr, 0, 50, Answer), 0u);
  ApplyFileFormats(&file, true);
  EXPECT_NE(gMessage.find("\"Clients.KPL\""), std::string::npos) << gMessage;
  EXPECT_NE(gMessage.find("are different than the current system settings."), std::string::npos)
      << gMessage;
  EXPECT_EQ(file.viewOptions & kViewFormatQuestionPending, 0u);
  EXPECT_EQ(file.viewOptions & kViewUseSystemFormats, 0u);
  EXPECT_NE(file.viewOptions & kViewFormatsDiffer, 0u);
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
  // Answered: the next opening asks nothing.
  gMessage.clear();
  // Armed again although no dialog is expected: if one did appear, it would be answered and leave
  // its text in gMessage, failing the check instead of hanging the test.
  ASSERT_NE(SetTimer(nullptr, 0, 50, Answer), 0u);
  ApplyFileFormats(&file, true);
  EXPECT_TRUE(gMessage.empty());
}

// Button 1 is Yes: the pending bit goes, the choice is recorded and the system's block is in use.
TEST_F(FormatPromptWin, YesPutsTheSystemsFormatsInForce) {
  if (Stopped()) return;
  gAnswer = 1;
  ASSERT_NE(SetTimer(nullptr, 0, 50, Answer), 0u);
  ApplyFileFormats(&file, true);
  EXPECT_FALSE(gMessage.empty());
  EXPECT_EQ(file.viewOptions & kViewFormatQuestionPending, 0u);
  EXPECT_NE(file.viewOptions & kViewUseSystemFormats, 0u);
  EXPECT_EQ(file.formatsInUse, SystemFormatBlock());
}

}  // namespace
