// Creates every dialog template of the resource library from the real ZTRSRC.dll and
// checks that each one comes up with all its controls; the prompts shown over the file
// dialog open as their callers open them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "file_dialog.h"
#include "list_class.h"

namespace {

struct Template {
  const char* name;  // MAKEINTRESOURCE id or template name
  // A lower bound rather than an exact count, because controls may create child windows of their
  // own, which are counted too.
  int controls;
};

// Numbers and names share one pointer field: MAKEINTRESOURCEA packs an id into the pointer value.
// The number of rows is checked against 206 in the first test, so a row added or removed here
// means changing that figure too.
const Template kTemplates[] = {
    {MAKEINTRESOURCEA(8), 3},
    {MAKEINTRESOURCEA(11), 3},
    {MAKEINTRESOURCEA(16), 2},
    {MAKEINTRESOURCEA(18), 3},
    {MAKEINTRESOURCEA(19), 3},
    {MAKEINTRESOURCEA(21), 2},
    {MAKEINTRESOURCEA(24), 2},
    {MAKEINTRESOURCEA(29), 4},
    {MAKEINTRESOURCEA(40), 3},
    {MAKEINTRESOURCEA(42), 2},
    {MAKEINTRESOURCEA(43), 2},
    {MAKEINTRESOURCEA(67), 2},
    {MAKEINTRESOURCEA(100), 2},
    {MAKEINTRESOURCEA(129), 5},
    {MAKEINTRESOURCEA(131), 3},
    {MAKEINTRESOURCEA(132), 2},
    {MAKEINTRESOURCEA(277), 4},
    {MAKEINTRESOURCEA(280), 4},
    {MAKEINTRESOURCEA(281), 4},
    {MAKEINTRESOURCEA(282), 4},
    {MAKEINTRESOURCEA(283), 4},
    {MAKEINTRESOURCEA(284), 5},
    {MAKEINTRESOURCEA(285), 4},
    {MAKEINTRESOURCEA(286), 3},
    {MAKEINTRESOURCEA(287), 4},
    {MAKEINTRESOURCEA(288), 2},
    {MAKEINTRESOURCEA(289), 2},
    {MAKEINTRESOURCEA(290), 5},
    {MAKEINTRESOURCEA(292), 3},
    {MAKEINTRESOURCEA(293), 5},
    {MAKEINTRESOURCEA(499), 5},
    {MAKEINTRESOURCEA(502), 6},
    {MAKEINTRESOURCEA(503), 6},
    {MAKEINTRESOURCEA(513), 20},
    {MAKEINTRESOURCEA(515), 6},
    {MAKEINTRESOURCEA(516), 11},
    {MAKEINTRESOURCEA(517), 1},
    {MAKEINTRESOURCEA(518), 7},
    {MAKEINTRESOURCEA(519), 1},
    {MAKEINTRESOURCEA(520), 17},
    {MAKEINTRESOURCEA(522), 3},
    {MAKEINTRESOURCEA(523), 5},
    {MAKEINTRESOURCEA(526), 8},
    {MAKEINTRESOURCEA(527), 4},
    {MAKEINTRESOURCEA(528), 1},
    {MAKEINTRESOURCEA(530), 4},
    {MAKEINTRESOURCEA(531), 1},
    {MAKEINTRESOURCEA(540), 3},
    {MAKEINTRESOURCEA(599), 1},
    {MAKEINTRESOURCEA(600), 1},
    {MAKEINTRESOURCEA(700), 2},
    {MAKEINTRESOURCEA(701), 8},
    {MAKEINTRESOURCEA(702), 12},
    {MAKEINTRESOURCEA(703), 5},
    {MAKEINTRESOURCEA(704), 7},
    {MAKEINTRESOURCEA(705), 12},
    {MAKEINTRESOURCEA(706), 15},
    {MAKEINTRESOURCEA(1000), 2},
    {MAKEINTRESOURCEA(1001), 2},
    {MAKEINTRESOURCEA(1002), 2},
    {MAKEINTRESOURCEA(1003), 2},
    {MAKEINTRESOURCEA(1004), 2},
    {MAKEINTRESOURCEA(1005), 2},
    {MAKEINTRESOURCEA(1006), 2},
    {MAKEINTRESOURCEA(1007), 2},
    {MAKEINTRESOURCEA(1123), 4},
    {MAKEINTRESOURCEA(1125), 5},
    {MAKEINTRESOURCEA(1300), 5},
    {MAKEINTRESOURCEA(1310), 5},
    {MAKEINTRESOURCEA(1340), 2},
    {MAKEINTRESOURCEA(1400), 5},
    {MAKEINTRESOURCEA(1410), 5},
    {MAKEINTRESOURCEA(1500), 13},
    {MAKEINTRESOURCEA(1502), 4},
    {MAKEINTRESOURCEA(1503), 3},
    {MAKEINTRESOURCEA(1509), 5},
    {MAKEINTRESOURCEA(1510), 4},
    {MAKEINTRESOURCEA(1511), 6},
    {MAKEINTRESOURCEA(1514), 3},
    {MAKEINTRESOURCEA(1516), 3},
    {MAKEINTRESOURCEA(1517), 3},
    {MAKEINTRESOURCEA(1521), 2},
    {MAKEINTRESOURCEA(1522), 2},
    {MAKEINTRESOURCEA(1525), 2},
    {MAKEINTRESOURCEA(1528), 3},
    {MAKEINTRESOURCEA(1530), 2},
    {MAKEINTRESOURCEA(1532), 3},
    {MAKEINTRESOURCEA(1533), 2},
    {MAKEINTRESOURCEA(1534), 2},
    {MAKEINTRESOURCEA(1537), 3},
    {MAKEINTRESOURCEA(1539), 2},
    {MAKEINTRESOURCEA(1546), 3},
    {MAKEINTRESOURCEA(1551), 2},
    {MAKEINTRESOURCEA(1554), 3},
    {MAKEINTRESOURCEA(1555), 2},
    {MAKEINTRESOURCEA(1556), 2},
    {MAKEINTRESOURCEA(1558), 6},
    {MAKEINTRESOURCEA(1559), 2},
    {MAKEINTRESOURCEA(1560), 5},
    {MAKEINTRESOURCEA(1561), 2},
    {MAKEINTRESOURCEA(1562), 2},
    {MAKEINTRESOURCEA(1563), 2},
    {MAKEINTRESOURCEA(1564), 2},
    {MAKEINTRESOURCEA(1565), 2},
    {MAKEINTRESOURCEA(1566), 2},
    {MAKEINTRESOURCEA(1567), 2},
    {MAKEINTRESOURCEA(1570), 2},
    {MAKEINTRESOURCEA(1573), 2},
    {MAKEINTRESOURCEA(1578), 2},
    {MAKEINTRESOURCEA(1580), 2},
    {MAKEINTRESOURCEA(1582), 2},
    {MAKEINTRESOURCEA(1584), 3},
    {MAKEINTRESOURCEA(1585), 5},
    {MAKEINTRESOURCEA(1587), 2},
    {MAKEINTRESOURCEA(1590), 2},
    {MAKEINTRESOURCEA(1591), 2},
    {MAKEINTRESOURCEA(1600), 3},
    {MAKEINTRESOURCEA(1601), 4},
    {MAKEINTRESOURCEA(3000), 2},
    {MAKEINTRESOURCEA(3001), 2},
    {MAKEINTRESOURCEA(3998), 14},
    {MAKEINTRESOURCEA(3999), 14},
    {MAKEINTRESOURCEA(4000), 15},
    {MAKEINTRESOURCEA(4002), 15},
    {MAKEINTRESOURCEA(4003), 13},
    {MAKEINTRESOURCEA(4005), 15},
    {MAKEINTRESOURCEA(4009), 1},
    {MAKEINTRESOURCEA(4010), 2},
    {MAKEINTRESOURCEA(4011), 2},
    {MAKEINTRESOURCEA(4012), 3},
    {MAKEINTRESOURCEA(4469), 3},
    {MAKEINTRESOURCEA(5000), 7},
    {MAKEINTRESOURCEA(5001), 16},
    {MAKEINTRESOURCEA(5002), 17},
    {MAKEINTRESOURCEA(5003), 34},
    {MAKEINTRESOURCEA(5010), 27},
    {MAKEINTRESOURCEA(5019), 3},
    {MAKEINTRESOURCEA(5022), 19},
    {MAKEINTRESOURCEA(5023), 33},
    {MAKEINTRESOURCEA(5024), 22},
    {MAKEINTRESOURCEA(5027), 5},
    {MAKEINTRESOURCEA(5028), 5},
    {MAKEINTRESOURCEA(5030), 19},
    {MAKEINTRESOURCEA(5034), 3},
    {MAKEINTRESOURCEA(5035), 4},
    {MAKEINTRESOURCEA(5036), 5},
    {MAKEINTRESOURCEA(5037), 15},
    {MAKEINTRESOURCEA(5038), 3},
    {MAKEINTRESOURCEA(5039), 19},
    {MAKEINTRESOURCEA(5040), 15},
    {MAKEINTRESOURCEA(5041), 3},
    {MAKEINTRESOURCEA(5042), 3},
    {MAKEINTRESOURCEA(5043), 3},
    {MAKEINTRESOURCEA(5500), 31},
    {MAKEINTRESOURCEA(5501), 23},
    {MAKEINTRESOURCEA(5502), 9},
    {MAKEINTRESOURCEA(5503), 2},
    {MAKEINTRESOURCEA(5510), 14},
    {MAKEINTRESOURCEA(5511), 11},
    {MAKEINTRESOURCEA(5512), 4},
    {MAKEINTRESOURCEA(5513), 14},
    {MAKEINTRESOURCEA(6002), 4},
    {MAKEINTRESOURCEA(6003), 4},
    {MAKEINTRESOURCEA(6004), 4},
    {MAKEINTRESOURCEA(6928), 3},
    {MAKEINTRESOURCEA(7629), 10},
    {MAKEINTRESOURCEA(8001), 4},
    {MAKEINTRESOURCEA(8009), 1},
    {MAKEINTRESOURCEA(8100), 14},
    {MAKEINTRESOURCEA(8101), 11},
    {MAKEINTRESOURCEA(8102), 10},
    {MAKEINTRESOURCEA(8110), 14},
    {MAKEINTRESOURCEA(8200), 16},
    {MAKEINTRESOURCEA(8201), 2},
    {MAKEINTRESOURCEA(8210), 8},
    {MAKEINTRESOURCEA(9006), 1},
    {MAKEINTRESOURCEA(9999), 2},
    {MAKEINTRESOURCEA(10000), 2},
    {MAKEINTRESOURCEA(10001), 3},
    {MAKEINTRESOURCEA(10002), 3},
    {MAKEINTRESOURCEA(10003), 3},
    {MAKEINTRESOURCEA(11076), 4},
    {MAKEINTRESOURCEA(12399), 2},
    {MAKEINTRESOURCEA(18096), 2},
    {MAKEINTRESOURCEA(18097), 2},
    {MAKEINTRESOURCEA(20000), 2},
    {MAKEINTRESOURCEA(20640), 8},
    {MAKEINTRESOURCEA(22607), 3},
    {MAKEINTRESOURCEA(24001), 3},
    {MAKEINTRESOURCEA(24002), 3},
    {MAKEINTRESOURCEA(24457), 24},
    {MAKEINTRESOURCEA(25005), 2},
    {MAKEINTRESOURCEA(25006), 2},
    {MAKEINTRESOURCEA(25999), 7},
    {MAKEINTRESOURCEA(26318), 23},
    {MAKEINTRESOURCEA(32001), 3},
    {MAKEINTRESOURCEA(32500), 2},
    {MAKEINTRESOURCEA(32501), 2},
    {"ABORTDLG", 6},
    {"FONTMENUDLG", 12},
    {"NEWPRINTDLG", 26},
    {"PRINT95DLG", 35},
    {"PRNSETUP95DLG", 23},
    {"PRNSETUPDLG", 18},
    {"RECORDDLG", 12},
    {"SAVEAS", 4},
};

// Returning TRUE for WM_INITDIALOG lets the system set the initial focus, and FALSE leaves
// everything else to the default dialog handling. The templates thus open with no behaviour of the
// program attached.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Called by EnumChildWindows for each descendant of the dialog. The counter is the caller's int,
// passed as an address through the LPARAM, and returning TRUE keeps the enumeration going.
BOOL CALLBACK CountChild(HWND child, LPARAM counter) {
  if (GetParent(child) != nullptr) ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

std::string Describe(const char* name) {
  // A packed id has nothing above its low 16 bits and must not be read as text, since it points at
  // no string. MAKEINTRESOURCEA(517) is described as "517", a named template by its name.
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<UINT_PTR>(name));
  return name;
}

class DialogsOpen : public ::testing::Test {
 protected:
  // Runs once before the tests of this suite. The progress class and the library's list class must
  // both be registered before a template that uses them is created, and the DLL has to be loaded
  // first because the list registration takes its handle. Either handle may still be null
  // afterwards, so each test checks what it needs.
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    library = LoadLibraryA("ZTRSRC.dll");
    // A missing DLL is not reported here; the tests do that by asserting that library is set.
    if (library == nullptr) return;
    ASSERT_TRUE(RegisterLibraryListClass(library));
    // Without an X display Wine would make a window station that cannot show
    // windows and keep it for the next program; then nothing is created here.
    if (std::getenv("DISPLAY") == nullptr) return;
    // The window is never shown. It exists to own the dialogs the tests create, and a null host is
    // how the tests learn that no window can be made.
    host = CreateWindowA("STATIC", "dialog host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  static void TearDownTestSuite() {
    // Setup may have stopped early, so each handle is checked before it is released.
    if (host) DestroyWindow(host);
    if (library) FreeLibrary(library);
  }
  static HMODULE library;
  static HWND host;
};

// Static data members that are not inline need this one definition outside the class.
HMODULE DialogsOpen::library = nullptr;
HWND DialogsOpen::host = nullptr;

TEST_F(DialogsOpen, EveryTemplateCreatesWithAllItsControls) {
  ASSERT_NE(library, nullptr) << "ZTRSRC.dll not found";
  // Wine creates no window without a display; the run under Xvfb checks them.
  if (host == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display";
  // Reached with a null host only when TESSORY_REQUIRE_DISPLAY is set, so a run that is meant to
  // have a display fails here instead of being skipped. Only the presence of the variable counts,
  // not its value.
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(sizeof(kTemplates) / sizeof(kTemplates[0]), 206u);
  for (const Template& t : kTemplates) {
    // Cleared so that the error printed on failure does not stem from an earlier call.
    SetLastError(0);
    // Creating the dialog modeless returns at once with a handle, so the loop can inspect it
    // without running a message loop or waiting for a user.
    HWND dialog = CreateDialogParamA(library, t.name, host, QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr) << "dialog " << Describe(t.name) << " error " << GetLastError();
    int children = 0;
    // The enumeration also goes down into the children of controls. A combo box with an edit field
    // inside adds two to the count but is one control in the template, hence the "at least"
    // comparison below.
    EnumChildWindows(dialog, CountChild, reinterpret_cast<LPARAM>(&children));
    EXPECT_GE(children, t.controls) << "dialog " << Describe(t.name);
    // A modeless dialog stays until it is destroyed, so each one is removed before the next is
    // created.
    DestroyWindow(dialog);
  }
}

TEST_F(DialogsOpen, AnAbsentTemplateFails) {
  ASSERT_NE(library, nullptr);
  // This lookup needs no window, so it comes before the skip and is checked even without a
  // display.
  EXPECT_EQ(FindResourceA(library, MAKEINTRESOURCEA(5005), MAKEINTRESOURCEA(5)), nullptr);
  if (host == nullptr) GTEST_SKIP() << "no display";
  // Design-feature dialogs are not in this library; opening one must fail cleanly.
  EXPECT_EQ(CreateDialogParamA(library, MAKEINTRESOURCEA(5005), host, QuietDialogProc, 0), nullptr);
}

// What the file dialog's hook saw of the prompt shown over it.
struct OverFileDialog {
  // Set by the test before the file dialog runs; the hook only reads it.
  HWND prompt = nullptr;
  // Both start as false, so a hook that never ran shows up as a failure in the test.
  bool hooked = false, promptShown = false;
  // Filled by the hook while the file dialog is open. The test compares it with host once the
  // dialog has closed.
  HWND fileDialogOwner = nullptr;
} over;

// GetOpenFileNameA does not return until its dialog closes, so the state of the prompt during that
// time can only be seen from in here. The findings go into the global over, which the test reads
// after the call.
UINT_PTR CALLBACK FileDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    over.hooked = true;
    over.promptShown = IsWindow(over.prompt) && IsWindowVisible(over.prompt);
    // Asks for the owner explicitly, as GetParent may give either a parent or an owner.
    over.fileDialogOwner = GetWindow(dialog, GW_OWNER);
    // Cancels the dialog, which would otherwise wait for a user. The message is posted, not sent,
    // so it is handled only after the initialisation in progress has finished.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  // Zero leaves the message to the common dialog's own handling.
  return 0;
}

TEST_F(DialogsOpen, PromptsOpenAsPopUpsOverTheFileDialog) {
  // The prompts for a missing file, a moved movie and a file to relate to are opened by
  // number, modeless and owned by the program's window, then the Open dialog runs
  // under them: each must be a pop-up of its own whose item carries its kind digit.
  ASSERT_NE(library, nullptr);
  if (host == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display";
  ASSERT_NE(host, nullptr);
  struct Prompt {
    int id;
    const char* text;  // item 1, after its kind digit
  };
  // The texts keep "^0" as stored, because QuietDialogProc fills in no parameters.
  const Prompt prompts[] = {
      {517,
       "\"^0\" could not be found.  Please locate the file or click Cancel to cancel any "
       "further requests for this file."},
      {519, "Please locate the file that contains this QuickTime movie."},
      {8009, "Specify a file to relate to \"^0\":"},
  };
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(p.id);
    // It has to be modeless: a modal prompt would hold up the test before the file dialog could
    // open.
    HWND prompt = CreateDialogParamA(library, MAKEINTRESOURCEA(p.id), host, QuietDialogProc, 0);
    ASSERT_NE(prompt, nullptr) << "error " << GetLastError();
    LONG style = GetWindowLongA(prompt, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    // GA_PARENT looks at the real parent and ignores the owner. A pop-up owned by host therefore
    // still has the desktop as its parent, and the owner is checked separately on the next line.
    EXPECT_EQ(GetAncestor(prompt, GA_PARENT), GetDesktopWindow()) << "a window of its own";
    EXPECT_EQ(GetWindow(prompt, GW_OWNER), host);
    // Starts as all zeros, so if the item has no text the digit check below fails on a zero byte
    // instead of reading junk.
    char text[256] = "";
    GetDlgItemTextA(prompt, 1, text, sizeof text);
    // The digit is stored as part of the text, as in "8Please locate the file...", so the wording
    // proper begins at text + 1.
    EXPECT_EQ(text[0], '8') << "kind digit of a static text";
    EXPECT_STREQ(text + 1, p.text);

    // Makes the prompt visible without activating it. The hook's IsWindowVisible check depends on
    // this.
    ShowWindow(prompt, SW_SHOWNA);
    // Reset for each prompt so that findings from the previous round cannot satisfy the checks.
    // The handle must be set after the reset and before the file dialog runs, because the hook
    // reads it.
    over = OverFileDialog{};
    over.prompt = prompt;
    // The file dialog takes the buffer's content as its initial file name, so it must start as a
    // valid, here empty, string.
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = HookedFileDialog(file, sizeof file, FileDialogHook);
    ofn.hwndOwner = host;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // A cancelled dialog and one that failed to open both return FALSE. Only the extended error
    // tells them apart, and it is 0 after a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(over.hooked);
    EXPECT_TRUE(over.promptShown) << "the prompt stays up while the file dialog runs";
    EXPECT_EQ(over.fileDialogOwner, host);
    // Closing the file dialog must leave the prompt in existence; the test itself destroys it on
    // the next line.
    EXPECT_TRUE(IsWindow(prompt));
    DestroyWindow(prompt);
  }
}

}  // namespace
