// Under Wine, in-process: Layout Setup (5015, the program's own template) driven by messages
// posted while its modal loop runs, over a layout in a real local store: what OK stores in
// the layout's header and name, the margins refused or taken after the warning, Cancel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app_globals.h"
#include "content_areas.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "geometry_test_scene.h"
#include "layout_object_cache.h"
#include "layout_setup.h"
#include "open_file_dialog.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"

// The calculation engine linked here can ask for a file to relate to: none is chosen.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

constexpr int kProbe = -1;  // a step's "click": notes the probed items
constexpr int kInMenu = 5, kDownFirst = 9, kInColumns = 10, kColumns = 11, kFixed = 13,
              kLeftCaption = 16, kRightCaption = 17, kTop = 18, kBottom = 19, kLeft = 20,
              kRight = 21, kUnit = 22, kFacing = 26;
const char kAlertTitle[] = "Tessory Dex";  // alerts take the program's name

struct Step {
  std::string title;
  std::deque<int> clicks;
  std::vector<std::pair<int, std::string>> texts;  // typed before the last click
};
std::deque<Step> gScript;
std::vector<std::string> gSeen;
std::vector<int> gProbed;

// "+" checked, "off" disabled; a negative id: the item's text.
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
  if (step.title == kAlertTitle)  // what it says
    for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      char said[512] = "";
      GetWindowTextA(c, said, sizeof said);
      if (std::strstr(said, "argins") != nullptr) gSeen.push_back(said);
    }
  if (step.clicks.size() == 1)
    for (const auto& [id, text] : step.texts) SetDlgItemTextA(d, id, text.c_str());
  const int item = step.clicks.front();
  step.clicks.pop_front();
  if (step.clicks.empty()) gScript.pop_front();
  if (item == kProbe) {
    std::string line;
    for (int id : gProbed) line += (line.empty() ? "" : " ") + State(d, id);
    gSeen.push_back(line);
    return;
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

class LayoutSetupDialogs : public GeometryScene {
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
    Lay({});
    file->mode = kLayoutMode;
    file->temporaryStore = store.number();
    LayoutStateOf(file)->changed = true;  // the edit lock held
    // A printable page of 540 by 720 points inside a border of 18 on every side.
    WindowContentState* content = ContentStateOf(file);
    content->pageRect = {0, 0, 540, 720};
    content->paperRect = {-18, -18, 558, 738};
    WindowStateOf(file)->sizeUnit = 0;  // inches
    LayoutHeader& h = LayoutStateOf(file)->header;
    h = LayoutHeader{};
    h.length = 15;
    h.layoutWord6 = 1;
    h.margins = {18, 18, 18, 18};
    gSeen.clear();
  }
  void Run(std::deque<Step> script, std::vector<int> probed) {
    gScript = std::move(script);
    gProbed = std::move(probed);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    LayoutSetupCommand(file);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
  }
  // The header and name as the layout's level stores them.
  bool Stored(LayoutHeader* header, std::string* name) {
    ScopedFileNumber level;
    if (!OpenCachedLayoutLevel(level.n, slot_)) return false;
    KindKey nameKey, headerKey;
    MakeKindKey(nameKey, 1);
    MakeKindKey(headerKey, 2);
    Str255 text = {0};
    DbGet(level.n, nameKey, text);
    *name = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    return DbGetLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(header));
  }
  static inline HMODULE library_ = nullptr;
};

TEST_F(LayoutSetupDialogs, ColumnsNameAndTheMenuMarkAreStored) {
  // Three columns, a new name, left out of the layouts menu.
  Run({{"Layout Setup", {kProbe, kInColumns, kInMenu, kProbe, 1}, {{kColumns, "3"}, {4, "Invoices"}}}},
      {kInColumns, kColumns, kDownFirst, kInMenu, kTop, -kUnit});
  EXPECT_EQ(gSeen, (std::vector<std::string>{"10- 11-off 9-off 5+ 18-off 22=in",
                                             "10+ 11- 9- 5- 18-off 22=in"}));
  const LayoutHeader& h = LayoutStateOf(file)->header;
  EXPECT_EQ(h.layoutFlags, kLayoutInColumns | kLayoutNotInMenu);
  EXPECT_EQ(h.layoutWord6, 3);
  EXPECT_EQ(h.layoutWord4, 180);  // 540 / 3
  LayoutHeader stored{};
  std::string name;
  ASSERT_TRUE(Stored(&stored, &name));
  EXPECT_EQ(stored.layoutFlags, h.layoutFlags);
  EXPECT_EQ(stored.layoutWord4, 180);
  EXPECT_EQ(name, "Invoices");
}

TEST_F(LayoutSetupDialogs, MarginsLeavingTooLittleAcrossKeepTheDialogOpen) {
  // 4.2 and 3.6 inches at the sides leave 15 points across: refused; then Cancel.
  Run({{"Layout Setup", {kFixed, 1}, {{kLeft, "4.2"}, {kRight, "3.6"}}},
       {kAlertTitle, {1}},
       {"Layout Setup", {kProbe, 2}}},
      {kFixed, kLeft});
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], "Margins are invalid.");
  EXPECT_EQ(gSeen[1], "13+ 20-");  // still open, as typed
  const LayoutHeader& h = LayoutStateOf(file)->header;
  EXPECT_EQ(h.layoutFlags, 0);
  EXPECT_EQ(h.margins.left, 18);
  LayoutHeader stored{};
  std::string name;
  EXPECT_FALSE(Stored(&stored, &name) && stored.layoutFlags != 0);
}

TEST_F(LayoutSetupDialogs, MarginsInsideTheBorderAreTakenAfterTheWarning) {
  Run({{"Layout Setup", {kFixed, 1}, {{kTop, "0"}, {kBottom, "0"}, {kLeft, "0"}, {kRight, "0.5"}}},
       {kAlertTitle, {1}}},
      {});
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_NE(gSeen[0].find("Some margins are smaller"), std::string::npos) << gSeen[0];
  const LayoutHeader& h = LayoutStateOf(file)->header;
  EXPECT_EQ(h.layoutFlags, kLayoutFixedMargins);
  EXPECT_EQ(std::vector<int16_t>({h.margins.left, h.margins.top, h.margins.right, h.margins.bottom}),
            std::vector<int16_t>({0, 0, 36, 0}));
  EXPECT_EQ(h.layoutWord4, 540 + 18 - 18);  // one column over what the margins leave
}

TEST_F(LayoutSetupDialogs, FacingPagesCaptionTheSidesInsideAndOutside) {
  Run({{"Layout Setup", {kProbe, kFixed, kFacing, kProbe, 2}}}, {-kLeftCaption, -kRightCaption, kFacing});
  EXPECT_EQ(gSeen, (std::vector<std::string>{"16=    &Left 17=    &Right 26-off",
                                             "16=In&side 17=&Outside 26+"}));
  EXPECT_EQ(LayoutStateOf(file)->header.layoutFlags, 0);  // cancelled
}

}  // namespace
