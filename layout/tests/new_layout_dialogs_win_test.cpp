// Under Wine, in-process: New Layout's dialogs (5014 and 501, the program's own templates,
// found after the resource library's) driven by messages posted while their modal loops run.
// Cancel in the field order dialog cancels the whole new layout.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "label_sheets.h"
#include "layout_commands.h"
#include "new_layout_dialog.h"
#include "new_layout_scene.h"
#include "open_file_dialog.h"
#include "relationship_fixtures.h"
#include "tb_resources.h"

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file
// to relate to: none is chosen here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

// One step of the script: the dialog it expects (by title), the items it clicks in order.
struct Step {
  std::string title;
  std::deque<int> clicks;
  std::vector<std::pair<int, std::string>> texts;  // typed before the last click
  bool seen = false;
};
std::deque<Step> gScript;
constexpr int kDownInRelationships = -1;  // a step's "click": Down on the relationship pop-up
std::vector<std::string> gSeen;  // titles, and item 4's text of dialog 5014
std::vector<bool> gInMenuBeforeClicks;  // New Layout's "include in menu" box before each click

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gScript.empty()) return;
  char text[256] = "";
  GetWindowTextA(d, text, sizeof text);
  Step& step = gScript.front();
  if (step.title != text) return;
  if (!step.seen) {
    step.seen = true;
    gSeen.push_back(text);
    if (step.title == "New Layout") {
      char name[256] = "";
      GetDlgItemTextA(d, kNewLayoutName, name, sizeof name);
      gSeen.push_back(std::string("name ") + name);
      gSeen.push_back(std::string("standard ") +
                      (SendDlgItemMessageA(d, kNewLayoutFirstKind, BM_GETCHECK, 0, 0) ? "on" : "off"));
      gSeen.push_back(std::string("in menu ") +
                      (SendDlgItemMessageA(d, kNewLayoutInMenu, BM_GETCHECK, 0, 0) ? "on" : "off"));
    }
  }
  if (step.clicks.empty()) return;
  if (step.title == "New Layout")
    gInMenuBeforeClicks.push_back(SendDlgItemMessageA(d, kNewLayoutInMenu, BM_GETCHECK, 0, 0) != 0);
  if (step.clicks.size() == 1)
    for (const auto& [id, text] : step.texts) SetDlgItemTextA(d, id, text.c_str());
  const int item = step.clicks.front();
  step.clicks.pop_front();
  if (step.clicks.empty()) gScript.pop_front();
  if (item == kDownInRelationships) {
    // The Down key on the pop-up, which has the focus: its next entry, as the user's choice.
    SetFocus(GetDlgItem(d, kFieldOrderRelationship));
    PostMessageA(GetDlgItem(d, kFieldOrderRelationship), WM_KEYDOWN, VK_DOWN, 0);
    return;
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

class NewLayoutDialogs : public NewLayoutScene {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    NewLayoutScene::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    Define(EveryTypeOfField());
    gSeen.clear();
    gInMenuBeforeClicks.clear();
  }
  bool Run(std::deque<Step> script, unsigned char* key, uint8_t* kind) {
    gScript = std::move(script);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    const bool made = NewLayout(file, false, key, kind);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
    return made;
  }
  bool LevelExists(uint8_t kind) {
    KindKey key;
    MakeKindKey(key, kind);
    return DbExists(file->settingsWriteStore, key);
  }
  static inline HMODULE library_ = nullptr;
};

TEST_F(NewLayoutDialogs, CancelInTheFieldOrderCancelsTheNewLayout) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  // A columnar report (item 7), OK; in the field order dialog a field moved, then Cancel.
  const bool made = Run({{"New Layout", {7, 1}}, {"Specify Field Order", {9, 2}}}, key, &kind);
  EXPECT_FALSE(made);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"New Layout", "name Layout #1", "standard on", "in menu on",
                                             "Specify Field Order"}));
  EXPECT_EQ(CountStoredLayouts(store.number()), 0);
  EXPECT_FALSE(LevelExists(kFieldOrderWorkKind)) << "the working list outlives the dialog";
  EXPECT_FALSE(LevelExists(kNewLayoutHandOverKind));
}

TEST_F(NewLayoutDialogs, OkInBothMakesTheLayoutWithTheChosenFields) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  // Extended columnar (item 8), and every field moved (item 9) before OK.
  ASSERT_TRUE(Run({{"New Layout", {8, 1}}, {"Specify Field Order", {9, 1}}}, key, &kind));
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(CountStoredLayouts(store.number()), 1);
  EXPECT_FALSE(LevelExists(kFieldOrderWorkKind));
  EXPECT_EQ(ChosenFields(file).size(), EveryTypeOfField().size());
}

// The pop-up's next entry after the file itself is its relationship: the list shows the
// related file's fields, and those chosen carry the relationship.
TEST_F(NewLayoutDialogs, FieldsOfARelatedFileAreChosenWithTheirRelationship) {
  const std::string self("\x02\x01\x21", 3);
  fakes::AddRelationshipTo(file, "Self", self, file);
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  const bool made = Run({{"New Layout", {7, 1}},
                         {"Specify Field Order", {kDownInRelationships, 9, 1}}}, key, &kind);
  fakes::ResetRelationships();
  ASSERT_TRUE(made);
  const std::vector<std::string> chosen = ChosenFields(file);
  EXPECT_EQ(chosen.size(), EveryTypeOfField().size());
  for (const std::string& ref : chosen) {
    Str255 relationship, field;
    int16_t repetition = 0;
    SplitFieldRefKey(reinterpret_cast<const unsigned char*>(ref.data()), relationship, field,
                     &repetition);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(relationship), size_t(relationship[0]) + 1), self);
    EXPECT_EQ(repetition, 1);
  }
}

// The label record a labels layout leaves for its build (kind 254 + kind 0).
LabelLayoutSpec HandedOverLabels(FileRecord* file) {
  LabelLayoutSpec spec{};
  ScopedFileNumber level;
  KindKey handOver, key;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  MakeKindKey(key, 0);
  unsigned char data[64];
  int16_t length = 0;
  if (DbFindPtr(file->settingsWriteStore, handOver, level.n) && DbGetData(level.n, key, data, &length) &&
      length == int16_t(sizeof spec))
    std::memcpy(&spec, data, sizeof spec);
  return spec;
}

// Labels (item 9): the first sheet of the table as it opens, custom measurements typed, or
// Cancel, which makes nothing.
TEST_F(NewLayoutDialogs, TheLabelMeasurementsAreLeftForTheBuild) {
  struct Case {
    const char* what;
    Step setup;
    bool made;
    int16_t width, pitch, top;
  };
  const Case cases[] = {
      {"the first sheet", {"Label Setup", {1}, {}}, true, 342, 180, -1},
      {"custom, 3 across", {"Label Setup", {11, 1}, {{3, "3"}, {4, "2.75"}, {5, "1"}}}, true, 198, 72, -1},
      {"cancelled", {"Label Setup", {2}, {}}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    unsigned char key[8] = {0};
    uint8_t kind = 0;
    const int before = CountStoredLayouts(store.number());
    const bool made = Run({{"New Layout", {9, 1}}, c.setup}, key, &kind);
    EXPECT_EQ(made, c.made) << c.what;
    EXPECT_EQ(CountStoredLayouts(store.number()), before + (c.made ? 1 : 0)) << c.what;
    const LabelLayoutSpec spec = HandedOverLabels(file);
    EXPECT_EQ(spec.width, c.width) << c.what;
    EXPECT_EQ(spec.pitch, c.pitch) << c.what;
    EXPECT_EQ(spec.top, c.top) << c.what;
    DeleteHandOverLevel(file);
  }
}

TEST_F(NewLayoutDialogs, CancelInNewLayoutMakesNothing) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  EXPECT_FALSE(Run({{"New Layout", {2}}}, key, &kind));
  EXPECT_EQ(CountStoredLayouts(store.number()), 0);
}

TEST_F(NewLayoutDialogs, AClickOnTheMenuBoxTurnsItOverOnce) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  EXPECT_FALSE(Run({{"New Layout", {kNewLayoutInMenu, kNewLayoutInMenu, 2}}}, key, &kind));
  EXPECT_EQ(gInMenuBeforeClicks, (std::vector<bool>{true, false, true}));
}

}  // namespace
