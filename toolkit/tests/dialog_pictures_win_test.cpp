// Under Wine on a display: dialogs 8, 515, 1500 and the tabbed 700 as the dialog manager
// shows them, byte for byte against approved pictures (each looked at before approval).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "dialog_window_test.h"
#include "dialogs.h"
#include "window_pictures.h"

namespace {

// Builds a length-prefixed string: "Smith" becomes the byte 5 and then its five letters. The eight
// static buffers are reused in turn, so a pointer holds its text only until the eighth later call;
// ParamText needs four at once. Text may be at most 255 bytes.
const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

// A file that can't be opened reads as an empty string, which ExpectPicture takes as a missing
// baseline.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

int32_t QuietPanel(DialogPtr, int16_t, int16_t, int32_t) { return 0; }

class DialogPictures : public DialogWindowTest {
 protected:
  void TearDown() override {
    // Runs after a failed assertion too, so a dialog left open can't reach the next test. The loop
    // ends only because DisposeDialog changes CurrentDialog.
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
  }
  // The dialog's client area equals its approved picture; a missing one is written beside
  // it as ".new" for a look.
  void ExpectPicture(DialogPtr d, const std::string& name) {
    // Painting must be finished before the capture: UpdateWindow forces the pending paint, then
    // Pump handles whatever is still queued.
    UpdateWindow(d);
    Pump();
    const std::string shot = name + ".bmp";
    ASSERT_TRUE(SaveClientPicture(d, shot));
    const std::string baseline = std::string(TOOLKIT_BASELINES) + "/" + shot;
    const std::string expected = FileBytes(baseline);
    if (expected.empty()) {
      std::ofstream(baseline + ".new", std::ios::binary) << FileBytes(shot);
      FAIL() << "no baseline yet: the picture is at " << baseline << ".new";
    }
    // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
    // message.
    EXPECT_TRUE(FileBytes(shot) == expected) << name << " differs from " << baseline
                                             << "; the picture is " << shot;
  }
};

TEST_F(DialogPictures, TheDamagedFileAlert) {
  ParamText(P("Orders"), P(""), P(""), P(""));
  DialogPtr d = GetNewDialog(8, kDialogIsAlert);
  ASSERT_NE(d, nullptr);
  SetAlertIconItem(0, kCautionAlert);
  ShowDialog(d);
  ExpectPicture(d, "dialog_8");
}

TEST_F(DialogPictures, OmitMultiple) {
  ParamText(P(""), P(""), P(""), P(""));
  DialogPtr d = GetNewDialog(515, 0);
  ASSERT_NE(d, nullptr);
  SetEditItemLongRange(3, 12, 1, 999);
  ShowDialog(d);
  ExpectPicture(d, "dialog_515");
}

TEST_F(DialogPictures, ReplaceWithItsParameterTexts) {
  ParamText(P("Name"), P("Smith"), P("12 "), P(""));
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  ExpectPicture(d, "dialog_1500");
}

TEST_F(DialogPictures, TheTabbedPreferences) {
  ParamText(P(""), P(""), P(""), P(""));
  DialogPtr d = GetNewDialog(700, 0);
  ASSERT_NE(d, nullptr);
  TabPanelSet* set = nullptr;
  ASSERT_TRUE(InstallTabPanels(3, &set, 700, 0));
  SetTabPanelProc(set, 0, 0, QuietPanel);
  ShowDialog(d);
  ExpectPicture(d, "dialog_700");
  // A failure inside ExpectPicture returns only from that helper, so both disposals still run. The
  // dialog goes first, while its panel set still exists; TearDown disposes of dialogs only.
  DisposeDialog(&d);
  DisposeTabPanels(&set);
}

}  // namespace
