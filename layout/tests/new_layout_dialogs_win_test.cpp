// Under Wine, in-process: New Layout's dialogs (5014, 501, 529 and 5290, the program's own
// templates, found after the resource library's) driven by messages posted while their modal
// loops run. Cancel in the field order dialog cancels the whole new layout; the contents of a
// labels or envelope layout become its merge text, which label_layout_model_test.py judges.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "format_records.h"
#include "label_contents.h"
#include "label_setup_dialog.h"
#include "label_sheets.h"
#include "layout_commands.h"
#include "layout_order.h"
#include "layouts_menu.h"
#include "new_layout_dialog.h"
#include "new_layout_objects.h"
#include "new_layout_scene.h"
#include "open_file_dialog.h"
#include "relationship_fixtures.h"
#include "tb_fonts.h"
#include "tb_resources.h"

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file
// to relate to: none is chosen here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

// The file is this user's alone: nobody to wait for; the sharing state given back is noted.
std::vector<std::string> gSharing;
Boolean WaitForGuestsToClose(FileRecord*) {
  gSharing.push_back("wait");
  return true;
}
void SetFileSharing(Boolean singleUser, FileRecord*) {
  gSharing.push_back(singleUser ? "single" : "shared");
}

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
// More keys as clicks: Home or End in the contents dialog's field list, Return in its text.
constexpr int kHomeInFields = -2, kEndInFields = -3, kReturnInText = -4;
constexpr int kEndInFieldOrder = -5;  // End in the field order dialog's field list
constexpr int kDownInContentsRelationships = -7;
constexpr int kProbeButtons = -6;     // notes OK's and Clear's state and the default button
constexpr int kProbeInMenu = -8;      // notes Set Layout Order's check box (4): checked, enabled
// Control held with Down in Set Layout Order's list (3), then Control let go: the selected
// row moved one place down by the keys.
constexpr int kControlDownInLayouts = -9, kControlUpInLayouts = -10;
const char kAlertTitle[] = "Tessory Dex";  // alerts take the program's name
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
    if (step.title == kAlertTitle)  // its texts
      for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        char said[512] = "";
        GetWindowTextA(c, said, sizeof said);
        if (std::strstr(said, "room for") != nullptr) gSeen.push_back(said);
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
  if (item == kHomeInFields || item == kEndInFields) {
    SetFocus(GetDlgItem(d, kContentsFields));
    PostMessageA(GetDlgItem(d, kContentsFields), WM_KEYDOWN, item == kHomeInFields ? VK_HOME : VK_END, 0);
    return;
  }
  if (item == kProbeButtons) {
    const LRESULT def = SendMessageA(d, DM_GETDEFID, 0, 0);
    gSeen.push_back(std::string("ok ") + (IsWindowEnabled(GetDlgItem(d, 1)) ? "on" : "off") + " clear " +
                    (IsWindowEnabled(GetDlgItem(d, kContentsClear)) ? "on" : "off") + " default " +
                    std::to_string(HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0));
    return;
  }
  if (item == kControlDownInLayouts || item == kControlUpInLayouts) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = item == kControlDownInLayouts ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND list = GetDlgItem(d, 3);
    SetFocus(list);
    if (item == kControlDownInLayouts)
      PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    else
      PostMessageA(list, WM_KEYUP, VK_CONTROL, 0xC0000001);
    return;
  }
  if (item == kProbeInMenu) {
    gSeen.push_back(std::string("in menu ") +
                    (SendDlgItemMessageA(d, 4, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on" : "off") +
                    (IsWindowEnabled(GetDlgItem(d, 4)) ? "" : " disabled"));
    return;
  }
  if (item == kDownInContentsRelationships) {
    SetFocus(GetDlgItem(d, kContentsRelationship));
    PostMessageA(GetDlgItem(d, kContentsRelationship), WM_KEYDOWN, VK_DOWN, 0);
    return;
  }
  if (item == kEndInFieldOrder) {
    SetFocus(GetDlgItem(d, kFieldOrderFields));
    PostMessageA(GetDlgItem(d, kFieldOrderFields), WM_KEYDOWN, VK_END, 0);
    return;
  }
  if (item == kReturnInText) {
    SetFocus(GetDlgItem(d, kContentsText));
    PostMessageA(GetDlgItem(d, kContentsText), WM_KEYDOWN, VK_RETURN, 0);
    return;
  }
  if (item == kDownInRelationships) {
    // The Down key on the pop-up, which has the focus: its next entry, as the user's choice.
    SetFocus(GetDlgItem(d, kFieldOrderRelationship));
    PostMessageA(GetDlgItem(d, kFieldOrderRelationship), WM_KEYDOWN, VK_DOWN, 0);
    return;
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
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
  // The built layout as lines for the model: the window's grid and paper, the line of the
  // font the line limit counts in, the parts, and each object with its text.
  void PrintBuiltLayout(uint8_t kind, const std::string& what) {
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    ML_GetFontMeasures(1, 9, 0, &ascent, &descent, &leading, widths);
    const Rect& paper = ContentStateOf(file)->paperRect;
    std::printf("layout %s kind %d grid %d paper %d %d %d %d fontline %d\n", what.c_str(), kind,
                WindowStateOf(file)->gridSpacing, paper.left, paper.top, paper.right, paper.bottom,
                ascent + descent + leading);
    const PartList* parts = PartListOf(file);
    for (int16_t i = 0; i < parts->count; ++i) {
      const LayoutPart* p = PartAt(parts, i);
      std::printf("part %d %d %d %d\n", p->partType, p->partTop, p->partHeight, p->partFlags);
    }
    for (const LayoutObject& o : Objects()) {
      const TextFormat t = StyleText(o);
      std::printf("object %d %d %d %d %d align %d centred %d merge %d style %d text %s\n", o.objectType,
                  o.bounds.left, o.bounds.top, o.bounds.right, o.bounds.bottom, t.flags & 7,
                  (t.flags & kVerticallyCentred) ? 1 : 0, (o.text.textOptions & kTextHasMergeFields) ? 1 : 0,
                  t.style, Escaped(TextOf(o)).c_str());
    }
    std::printf("end %s\n", what.c_str());
    std::fflush(stdout);
  }
  static inline HMODULE library_ = nullptr;
};

// Set Layout Order over three layouts with the second current: its row is selected and
// checked; unchecking it and OK leaves it out of the layouts menu (the index entry's marker,
// the header copy's bit, its menu item); Cancel stores nothing.
TEST_F(NewLayoutDialogs, UncheckingTheCurrentLayoutLeavesItOutOfTheMenu) {
  unsigned char keys[3][8] = {};
  uint8_t kind = 0;
  for (auto& key : keys) ASSERT_TRUE(NewLayout(file, true, key, &kind));
  SwitchToLayout(file, keys[1]);
  BuildLayoutsMenu(file);
  auto marked = [&]() {
    ScopedFileNumber index, entry;
    unsigned char indexKey[6];
    LayoutIndexKey(indexKey);
    KindKey marker;
    MakeKindKey(marker, 2);
    return DbFindPtr(file->mainFile, indexKey, index.n) && DbFindPtr(index.n, keys[1], entry.n) &&
           DbExists(entry.n, marker);
  };
  auto run = [&](std::deque<Step> script) {
    gScript = std::move(script);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    SetLayoutOrderDialog(file);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
  };
  // Cancel after unchecking: nothing stored.
  gSharing.clear();
  run({{"Set Layout Order", {kProbeInMenu, 4, kProbeInMenu, 2}, {}}});
  EXPECT_EQ(gSeen, (std::vector<std::string>{"Set Layout Order", "in menu on", "in menu off"}));
  EXPECT_FALSE(marked());
  EXPECT_TRUE(LayoutInMenu(2, file));
  EXPECT_EQ(gSharing.size(), 2u);  // the guests waited for, the sharing state given back
  gSeen.clear();
  run({{"Set Layout Order", {4, 1}, {}}});
  EXPECT_TRUE(marked());
  EXPECT_TRUE(LayoutStateOf(file)->header.layoutFlags & kLayoutNotInMenu);
  EXPECT_FALSE(LayoutInMenu(2, file));
  EXPECT_TRUE(LayoutInMenu(1, file));
  EXPECT_EQ(LayoutStateOf(file)->position, 2);  // the order kept
}

// The current layout moved one place down with Control and Down, then OK: the order is
// written again from position 1 and the window's position follows.
TEST_F(NewLayoutDialogs, ALayoutMovedByTheKeysTakesItsNewPlace) {
  unsigned char keys[3][8] = {};
  uint8_t kind = 0;
  for (auto& key : keys) ASSERT_TRUE(NewLayout(file, true, key, &kind));
  SwitchToLayout(file, keys[1]);
  BuildLayoutsMenu(file);
  gScript = {{"Set Layout Order", {kControlDownInLayouts, kControlUpInLayouts, 1}, {}}};
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
  SetLayoutOrderDialog(file);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
  std::vector<std::string> names;
  for (int32_t position = 1; position <= 3; ++position) {
    Str255 name;
    LayoutMenuText(file, nullptr, position, name);
    names.push_back(std::string(reinterpret_cast<char*>(name + 1), name[0]));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Layout #1", "Layout #3", "Layout #2"}));
  EXPECT_EQ(LayoutStateOf(file)->position, 3);
  EXPECT_TRUE(LayoutInMenu(3, file));
}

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

// The field list takes keys: End selects its last field, which Move chooses.
TEST_F(NewLayoutDialogs, AFieldSelectedByKeyIsMoved) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  ASSERT_TRUE(Run({{"New Layout", {7, 1}},
                   {"Specify Field Order", {kEndInFieldOrder, kFieldOrderMove, 1}}}, key, &kind));
  const std::vector<std::string> chosen = ChosenFields(file);
  ASSERT_EQ(chosen.size(), 1u);
  Str255 relationship, field;
  int16_t repetition = 0;
  SplitFieldRefKey(reinterpret_cast<const unsigned char*>(chosen[0].data()), relationship, field, &repetition);
  EXPECT_EQ(field[0], 2);
  EXPECT_EQ(field[2], uint8_t(EveryTypeOfField().size())) << "the last field defined";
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
    std::deque<Step> script{{"New Layout", {9, 1}}, c.setup};
    // A comma inserted, so that OK is enabled.
    if (c.made) script.push_back({"Specify Layout Contents", {kContentsFirstCaption, 1}, {}});
    const bool made = Run(script, key, &kind);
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


// OK and Clear are enabled only while there is a text, OK then being the default button;
// Cancel in the contents dialog cancels the new layout.
TEST_F(NewLayoutDialogs, OkAndClearNeedAText) {
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  const bool made = Run({{"New Layout", {10, 1}},
                         {"Specify Layout Contents",
                          {kProbeButtons, kContentsFirstCaption, kProbeButtons, kContentsClear, kProbeButtons, 2}}},
                        key, &kind);
  EXPECT_FALSE(made);
  EXPECT_EQ(CountStoredLayouts(store.number()), 0);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"New Layout", "name Layout #1", "standard on", "in menu on",
                                             "Specify Layout Contents", "ok off clear off default 2",
                                             "ok on clear on default 1", "ok off clear off default 2"}));
}

// A field of the related file chosen in the pop-up is inserted with its relationship.
TEST_F(NewLayoutDialogs, ARelatedFieldIsInsertedWithItsRelationship) {
  const std::string self("\x02\x01\x21", 3);
  fakes::AddRelationshipTo(file, "Self", self, file);
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  const bool made = Run({{"New Layout", {10, 1}},
                         {"Specify Layout Contents",
                          {kDownInContentsRelationships, kHomeInFields, kContentsInsertField, 1}}},
                        key, &kind);
  fakes::ResetRelationships();
  ASSERT_TRUE(made);
  SwitchToLayout(file, key);
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kind, kindZero);
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(TextOf(objects[0]), "<<Self::Name>>");
}

// Lines typed past the label's room are cut on OK too, with the line limit told.
TEST_F(NewLayoutDialogs, OkCutsTheTypedTextToTheLabelsLines) {
  std::deque<int> clicks{kHomeInFields, kContentsInsertField};
  for (int i = 0; i < 8; ++i) clicks.push_back(kReturnInText);
  clicks.push_back(1);
  unsigned char key[8] = {0};
  uint8_t kind = 0;
  ASSERT_TRUE(Run({{"New Layout", {9, 1}},
                   {"Label Setup", {11, 1}, {{3, "1"}, {4, "2"}, {5, "1"}}},
                   {"Specify Layout Contents", clicks, {}},
                   {kAlertTitle, {1}, {}}},
                  key, &kind));
  const int16_t lines = LabelLineCount(HandedOverLabels(file));
  ASSERT_GT(lines, 0);
  ASSERT_LT(lines, 8);
  SwitchToLayout(file, key);
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kind, kindZero);
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(TextOf(objects[0]), "<<Name>>" + std::string(size_t(lines - 1), '\r'));
}

// Fields inserted from the list around a caption, more lines typed than a label holds and
// one more insertion (cut, with the line limit told), OK: the labels layout is built with the
// text; an envelope takes its one field.
TEST_F(NewLayoutDialogs, TheContentsBecomeTheLayoutsMergeText) {
  struct Case {
    const char* what;
    int kindItem;
    std::deque<Step> after;  // the steps after New Layout
    uint8_t kind;
  };
  const std::deque<int> eightReturns(8, kReturnInText);
  std::deque<int> labelClicks{kHomeInFields, kContentsInsertField, kContentsFirstCaption, kEndInFields,
                              kContentsInsertField};
  labelClicks.insert(labelClicks.end(), eightReturns.begin(), eightReturns.end());
  labelClicks.push_back(kContentsFirstCaption + 1);
  const Case cases[] = {
      {"labels", 9,
       {{"Label Setup", {11, 1}, {{3, "3"}, {4, "2.75"}, {5, "1"}}},
        {"Specify Layout Contents", labelClicks, {}},
        {kAlertTitle, {1}, {}},
        {"Specify Layout Contents", {1}, {}}},
       kLabelsLayout},
      {"envelope", 10, {{"Specify Layout Contents", {kHomeInFields, kContentsInsertField, 1}, {}}},
       kEnvelopeLayout},
  };
  for (const Case& c : cases) {
    gSeen.clear();
    std::deque<Step> script{{"New Layout", {c.kindItem, 1}}};
    script.insert(script.end(), c.after.begin(), c.after.end());
    unsigned char key[8] = {0};
    uint8_t kind = 0;
    ASSERT_TRUE(Run(script, key, &kind)) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    if (c.kind == kLabelsLayout) {
      const std::string told = "There is only room for " + std::to_string(LabelLineCount(HandedOverLabels(file)));
      bool toldIt = false;
      for (const std::string& seen : gSeen) toldIt |= seen.rfind(told, 0) == 0;
      EXPECT_TRUE(toldIt) << told;
    }
    SwitchToLayout(file, key);
    WindowStateOf(file)->gridSpacing = 6;  // the envelope's text is snapped to it
    const unsigned char kindZero[3] = {2, 1, 0};
    BuildNewLayoutObjects(file, kind, kindZero);
    EXPECT_FALSE(LevelExists(kNewLayoutHandOverKind)) << c.what;
    PrintBuiltLayout(kind, c.what);
  }
}

}  // namespace
