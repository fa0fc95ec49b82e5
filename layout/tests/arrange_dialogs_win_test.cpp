// Under Wine, in-process: the alignment settings (5012), object options (5018) and ruler
// settings (5016) dialogs, the program's own templates, driven by messages posted while their
// modal loops run, over a layout of a few objects in a real local store.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "document_windows.h"
#include "geometry_test_scene.h"
#include "object_option_dialogs.h"
#include "open_file_dialog.h"
#include "undo.h"

// The calculation engine linked here can ask for a file to relate to: none is chosen.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

constexpr int kProbe = -1;  // a step's "click": notes the items' states
// A step's "click": the grid unit pop-up moved down by the step's entry count.
constexpr int kChooseGridUnit = -2;

struct Step {
  std::string title;
  std::deque<int> clicks;
  std::vector<std::pair<int, std::string>> texts;  // typed before the last click
  int entry = 0;                                    // entries down, for kChooseGridUnit
};
std::deque<Step> gScript;
std::vector<std::string> gSeen;
std::vector<int> gProbed;  // the items a probe reads

// A check box's or radio's state ("+" checked, "off" disabled); a negative id: an item's text.
std::string State(HWND d, int id) {
  char text[64] = "";
  if (id < 0) {
    GetDlgItemTextA(d, -id, text, sizeof text);
    return std::to_string(-id) + "=" + text;
  }
  const LRESULT check = SendDlgItemMessageA(d, id, BM_GETCHECK, 0, 0);
  std::string out = std::to_string(id) + (check == BST_CHECKED ? "+" : "-");
  if (!IsWindowEnabled(GetDlgItem(d, id))) out += "off";
  return out;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gScript.empty()) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  Step& step = gScript.front();
  if (step.title != title || step.clicks.empty()) return;
  if (step.clicks.size() == 1)
    for (const auto& [id, text] : step.texts) SetDlgItemTextA(d, id, text.c_str());
  const int item = step.clicks.front();
  step.clicks.pop_front();
  const int entry = step.entry;
  if (step.clicks.empty()) gScript.pop_front();
  if (item == kProbe) {
    std::string line;
    for (int id : gProbed) line += (line.empty() ? "" : " ") + State(d, id);
    gSeen.push_back(line);
    return;
  }
  if (item == kChooseGridUnit) {
    // The Down key on the focused pop-up: its next entry, as the user's choice.
    HWND popup = GetDlgItem(d, kGridUnitItem);
    SetFocus(popup);
    for (int i = 0; i < entry; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
    return;
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

class ArrangeDialogs : public GeometryScene {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    GeometryScene::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
    LayoutStateOf(file)->changed = true;  // the edit lock held
    gSeen.clear();
  }
  template <typename F>
  void Run(std::deque<Step> script, std::vector<int> probed, F dialog) {
    gScript = std::move(script);
    gProbed = std::move(probed);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    dialog(file);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
  }
  void LayThree(uint16_t options = 0) {
    LayoutObject a = ShapeObject(kRectangleObject, {10, 10, 30, 30});
    LayoutObject b = ShapeObject(kRectangleObject, {50, 40, 90, 60});
    a.optionFlags = b.optionFlags = options;
    Lay({a, b});
    At(0).stateFlags |= kObjectSelected;
    At(1).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = 2;
  }
  std::vector<int16_t> Bounds(int16_t i) {
    const Rect& r = At(i).bounds;
    return {r.left, r.top, r.right, r.bottom};
  }
  static inline HMODULE library_ = nullptr;
};

TEST_F(ArrangeDialogs, TheChosenAlignmentIsKeptAndApplied) {
  LayThree();
  WindowStateOf(file)->alignFirst = 0;
  WindowStateOf(file)->alignSecond = 2;
  // Left edges (9) and bottom edges (6), OK.
  Run({{"Set Alignment", {kProbe, 9, 6, kProbe, 1}}}, {3, 5, 8, 9, 6},
      [](FileRecord* f) { DoSetAlignment(f); });
  EXPECT_EQ(gSeen, (std::vector<std::string>{"3- 5+ 8+ 9- 6-", "3- 5- 8- 9+ 6+"}));
  EXPECT_EQ(WindowStateOf(file)->alignFirst, 1);
  EXPECT_EQ(WindowStateOf(file)->alignSecond, 3);
  EXPECT_EQ(Bounds(0), (std::vector<int16_t>{10, 40, 30, 60}));
  EXPECT_EQ(Bounds(1), (std::vector<int16_t>{10, 40, 50, 60}));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoAlignKind);
}

TEST_F(ArrangeDialogs, CancelKeepsTheChoicesAndTheObjects) {
  LayThree();
  WindowStateOf(file)->alignFirst = 3;
  WindowStateOf(file)->alignSecond = 0;
  Run({{"Set Alignment", {12, 7, 2}}}, {}, [](FileRecord* f) { DoSetAlignment(f); });
  EXPECT_EQ(WindowStateOf(file)->alignFirst, 3);
  EXPECT_EQ(WindowStateOf(file)->alignSecond, 0);
  EXPECT_EQ(Bounds(0), (std::vector<int16_t>{10, 10, 30, 30}));
}

TEST_F(ArrangeDialogs, UncheckingSlideUpClearsItsPartOptionAndChoosesAllAbove) {
  // Slide up, shrinking the part, directly above.
  LayThree(0x0010 | 0x0040 | 0x8000);
  Run({{"Sliding/Printing", {kProbe, 3, kProbe, 4, 5, 1}}}, {3, 4, 5, 7, 8, 9},
      [](FileRecord* f) { DoObjectOptions(f); });
  EXPECT_EQ(gSeen, (std::vector<std::string>{"3+ 4- 5- 7+ 8- 9+", "3- 4- 5- 7-off 8+off 9-off"}));
  // Sliding left and not printed; the locked bit and drawing hints are not the dialog's.
  EXPECT_EQ(At(0).optionFlags, 0x0020 | 0x0200);
  EXPECT_EQ(At(1).optionFlags, 0x0020 | 0x0200);
  EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoFormattingKind);
}

TEST_F(ArrangeDialogs, TheGridSpacingFollowsItsUnit) {
  WindowStateOf(file)->sizeUnit = 0;
  WindowStateOf(file)->gridUnit = 0;
  WindowStateOf(file)->gridSpacing = 72;
  // One inch shown, then in centimetres.
  Run({{"Ruler Settings", {kProbe, kChooseGridUnit, kProbe, 1}, {}, 1}}, {-kGridSpacingItem},
      [](FileRecord* f) { RulerSettingsDialog(f); });
  EXPECT_EQ(gSeen, (std::vector<std::string>{"6=1.000", "6=2.540"}));
  EXPECT_EQ(WindowStateOf(file)->gridUnit, 1);
  EXPECT_EQ(WindowStateOf(file)->gridSpacing, 72);
  // 300 pixels is more than a grid may be.
  WindowStateOf(file)->gridUnit = 2;
  Run({{"Ruler Settings", {1}, {{kGridSpacingItem, "300"}}}}, {}, [](FileRecord* f) { RulerSettingsDialog(f); });
  EXPECT_EQ(WindowStateOf(file)->gridSpacing, 216);
  EXPECT_EQ(WindowStateOf(file)->gridUnit, 2);
}

}  // namespace
