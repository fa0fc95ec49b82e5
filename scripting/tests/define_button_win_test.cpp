// Under Wine, in-process: Define Button over a layout of a real local store, its dialog
// (5017, the program's own template) driven by messages posted while its modal loop runs;
// the objects are read back after.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "dialogs.h"
#include "geometry_test_scene.h"
#include "layout_click_partners.h"
#include "list_control.h"
#include "list_window.h"
#include "script_editing_fakes.h"
#include "script_index.h"

// The linked calculation engine can ask for a file to relate to: none is chosen.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }
// The shell's Scripts menu: there is no window here.
MenuHandle FileScriptsMenu(FileRecord*) { return nullptr; }

namespace {

struct Step {
  std::string title;
  std::function<void(HWND)> act;
};
// Consumed from the front, one per timer tick, while DefineButton is still inside its modal loop.
std::deque<Step> gSteps;
std::vector<std::string> gAlerts;

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Posted and not sent, so the step returns to the timer callback before the dialog acts on the
// click.
void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

std::string SelectedText(HWND d, int item) {
  ListHandle list = ListOfItemWindow(GetDlgItem(d, item));
  int32_t row = -1;
  Str255 t;
  if (!list || !ListGetSelection(list, &row) || !ListGetRowText(list, row, t)) return "";
  return Text(t);
}

// A click on the row of a list item that shows text, scrolled into view first.
void ClickText(HWND d, int item, const std::string& text) {
  HWND window = GetDlgItem(d, item);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  int32_t row = -1;
  for (int32_t r = 0; r < ListPtr(list)->rowCount && row < 0; ++r) {
    Str255 t;
    ListGetRowText(list, r, t);
    if (Text(t) == text) row = r;
  }
  ASSERT_GE(row, 0) << "no row " << text;
  // ListScroll takes a distance, not a row: with row 12 wanted and row 4 on top it is 8.
  ListScroll(list, row - ListTopRow(list));
  const ListRecord* r = ListPtr(list);
  // The middle of the row as it now stands, so the top row is read again after scrolling. With
  // bounds.top 0, a row height of 16 and the row two below the top one, y is 32 + 8 = 40.
  const int y = r->bounds.top + r->rowHeight * (row - ListTopRow(list)) + r->rowHeight / 2;
  const LPARAM at = MAKELPARAM(r->bounds.right - 30, y);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

// Plays the user on each timer tick. A dialog other than Specify Button is taken as an alert: its
// texts are recorded and item 1 is pressed. Specify Button gets the next step. With no steps left
// it is not touched, so the last step of a test must close it or Run does not return.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::string(title) != "Specify Button") {
    // An alert can still be up on the next tick, since Press only posts; remembering its window
    // keeps it from being recorded twice.
    static HWND answered = nullptr;
    if (answered != d) {
      std::string shown;
      EnumChildWindows(d, AddChildText, LPARAM(&shown));
      gAlerts.push_back(shown);
      Press(d, 1);
    }
    answered = d;
    return;
  }
  if (gSteps.empty()) return;
  // Taken off the queue before it runs, so that a tick arriving while the step is still at work
  // cannot repeat it.
  Step step = gSteps.front();
  gSteps.pop_front();
  step.act(d);
}

constexpr int16_t kBeep = 93;

class DefineButtonTest : public GeometryScene {
 protected:
  // The library is loaded once for the suite; a null library_ fails each test in SetUp.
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
    script_editing_fakes::Reset();
    gAlerts.clear();
  }
  void Run(std::deque<Step> steps) {
    gSteps = std::move(steps);
    // A timer without a window gets its identifier from SetTimer, and KillTimer needs that value.
    // Its callback is run by the message loop active on this thread, here the dialog's own, which
    // is how steps run before DefineButton has returned.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, Drive);
    DefineButton(file, 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gSteps.empty()) << "steps left: " << gSteps.size();
  }
  // The selection is kept both as a flag on the object and as a count in the layout state, so the
  // two are set together.
  void SelectAll(int16_t count) {
    for (int16_t i = 0; i < count; ++i) At(i).stateFlags |= kObjectSelected;
    LayoutStateOf(file)->selectedCount = count;
  }
  // Each object as its type and, for a marker, its step.
  std::vector<std::string> Objects() {
    int16_t count = 0;
    CachedLayoutObjects(slot_, &count);
    std::vector<std::string> out;
    for (int16_t i = 0; i < count; ++i) {
      const LayoutObject& o = At(i);
      std::string line = std::to_string(o.objectType);
      if (o.objectType == kGroupBeginObject || o.objectType == kGroupEndObject)
        line += " step " + std::to_string(o.group.stepCode);
      out.push_back(line);
    }
    return out;
  }
  static inline HMODULE library_ = nullptr;
};

const std::string kRect = std::to_string(kRectangleObject);
const std::string kBegin = std::to_string(kGroupBeginObject), kEnd = std::to_string(kGroupEndObject);

TEST_F(DefineButtonTest, OneRectangleBecomesAGroupCarryingTheStep) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 60, 30})});
  SelectAll(1);
  std::string first;
  // The choice and OK are separate steps, so the dialog can process messages between them.
  Run({{"Specify Button",
        [&](HWND d) {
          first = SelectedText(d, 3);
          ClickText(d, 3, "Beep");
        }},
       {"Specify Button", [](HWND d) { Press(d, 1); }}});
  EXPECT_EQ(first, "Do Nothing");
  // The two markers enclose the rectangle, and both carry Beep's step code.
  EXPECT_EQ(Objects(), (std::vector<std::string>{kBegin + " step 93", kRect, kEnd + " step 93"}));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, 0);
}

TEST_F(DefineButtonTest, AButtonGivenNoStepIsOneObjectAgain) {
  Lay({GroupMarker(kGroupBeginObject, {10, 10, 60, 30}, 3, kBeep),
       ShapeObject(kRectangleObject, {10, 10, 60, 30}),
       GroupMarker(kGroupEndObject, {10, 10, 60, 30}, 3, kBeep)});
  // The button counts as three objects: its two markers and the rectangle.
  SelectAll(3);
  std::string first;
  Run({{"Specify Button",
        [&](HWND d) {
          first = SelectedText(d, 3);
          ClickText(d, 3, "Do Nothing");
        }},
       {"Specify Button", [](HWND d) { Press(d, 1); }}});
  EXPECT_EQ(first, "Beep");
  EXPECT_EQ(Objects(), (std::vector<std::string>{kRect}));
}

TEST_F(DefineButtonTest, CancelChangesNothing) {
  Lay({ShapeObject(kRectangleObject, {10, 10, 60, 30})});
  SelectAll(1);
  Run({{"Specify Button", [](HWND d) { ClickText(d, 3, "Beep"); }},
       {"Specify Button", [](HWND d) { Press(d, 2); }}});
  EXPECT_EQ(Objects(), (std::vector<std::string>{kRect}));
}

TEST_F(DefineButtonTest, ALockedObjectIsReportedAfterTheDialog) {
  LayoutObject locked = ShapeObject(kRectangleObject, {10, 10, 60, 30});
  locked.optionFlags = kObjectLocked;
  Lay({locked});
  SelectAll(1);
  Run({{"Specify Button", [](HWND d) { ClickText(d, 3, "Beep"); }},
       {"Specify Button", [](HWND d) { Press(d, 1); }}});
  // The dialog still opens for a locked object; the single alert comes once OK is pressed, and no
  // markers are added.
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("locked"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(Objects(), (std::vector<std::string>{kRect}));
}

TEST_F(DefineButtonTest, ASelectionHoldingAButtonIsRefused) {
  Lay({GroupMarker(kGroupBeginObject, {10, 10, 60, 30}, 3, kBeep),
       ShapeObject(kRectangleObject, {10, 10, 60, 30}),
       GroupMarker(kGroupEndObject, {10, 10, 60, 30}, 3, kBeep),
       ShapeObject(kOvalObject, {70, 10, 90, 30})});
  SelectAll(4);
  // No steps are given because the refusal comes in place of the dialog; Drive answers the alert
  // by itself.
  Run({});
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("previously defined button"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(Objects().size(), 4u);
}

}  // namespace
