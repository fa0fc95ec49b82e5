// Under Wine, in-process: the Part Definition dialog (5030) of the resource library over a
// file with fields of every type, driven by messages posted while its modal loop runs; the
// part list it leaves, its alerts and the placement question.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "new_layout_scene.h"
#include "open_file_dialog.h"
#include "part_definition_dialog.h"
#include "part_setup_dialog.h"
#include "undo.h"

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file
// to relate to: none is chosen here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

const char kAlertTitle[] = "Tessory Dex";  // alerts take the program's name
constexpr int kProbe = -1;                 // notes the type radios' states
constexpr int kFirstRowOfFields = -2;      // Home in the field list
constexpr int kDownInFields = -3;          // Down in the field list
constexpr int kHomeInParts = -4;           // Home in Part Setup's list of parts

struct Step {
  std::string title;
  std::deque<int> clicks;
  std::vector<std::pair<int, std::string>> texts;  // typed before the last click
  bool seen = false;
};
std::deque<Step> gScript;
std::vector<std::string> gSeen;

std::string Radios(HWND d) {
  std::string out;
  for (int id = 3; id <= 10; ++id) {
    const bool checked = SendDlgItemMessageA(d, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
    out += (out.empty() ? "" : " ") + std::to_string(id) + (checked ? "+" : "") +
           (IsWindowEnabled(GetDlgItem(d, id)) ? "" : "off");
  }
  return out;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gScript.empty()) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  Step& step = gScript.front();
  if (step.title != title) return;
  if (!step.seen) {
    step.seen = true;
    if (step.title == kAlertTitle)  // the message
      for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        char said[512] = "";
        GetWindowTextA(c, said, sizeof said);
        if (std::strlen(said) > 12 && std::strchr(said, '&') == nullptr) gSeen.push_back(said);  // not a button
      }
  }
  if (step.clicks.empty()) return;
  if (step.clicks.size() == 1)
    for (const auto& [id, text] : step.texts) SetDlgItemTextA(d, id, text.c_str());
  const int item = step.clicks.front();
  step.clicks.pop_front();
  if (step.clicks.empty()) gScript.pop_front();
  if (item == kProbe) {
    gSeen.push_back(Radios(d));
    return;
  }
  if (item == kHomeInParts) {
    SetFocus(GetDlgItem(d, 5));
    PostMessageA(GetDlgItem(d, 5), WM_KEYDOWN, VK_HOME, 0);
    return;
  }
  if (item == kFirstRowOfFields || item == kDownInFields) {
    SetFocus(GetDlgItem(d, 11));
    PostMessageA(GetDlgItem(d, 11), WM_KEYDOWN, item == kFirstRowOfFields ? VK_HOME : VK_DOWN, 0);
    return;
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

struct Kept {
  uint8_t type;
  uint16_t flags;
  int16_t every;
  std::string field;
  bool operator==(const Kept&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Kept& k) {
  return o << "{" << int(k.type) << " " << k.flags << " " << k.every << " " << k.field.size() << "}";
}

class PartDefinitionDialogs : public NewLayoutScene {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    NewLayoutScene::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    keys = Define(EveryTypeOfField());
    ShowEmptyLayout();
    file->mode = kLayoutMode;
    gSeen.clear();
  }
  // The window's parts are exactly these, 40 units each.
  void SetParts(std::vector<uint8_t> types, std::vector<std::string> fields = {}) {
    PartList* list = PartListOf(file);
    if (list->parts != nullptr) DisposeLayoutParts(file);
    list = PartListOf(file);
    list->parts = NewHandle(Size(sizeof(LayoutPart) * types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
      LayoutPart p{};
      InitPartRecord(&p);
      p.partType = types[i];
      p.partHeight = 40;
      p.objectListSlot = -1;
      if (i < fields.size() && !fields[i].empty()) std::memcpy(p.breakField, fields[i].data(), fields[i].size());
      std::memcpy(PartAt(list, int16_t(i)), &p, sizeof p);
    }
    list->count = int16_t(types.size());
    list->selected = -1;
    RecomputePartTops(file);
  }
  Kept PartKept(int16_t index) {
    const LayoutPart* p = PartAt(PartListOf(file), index);
    return {p->partType, p->partFlags, p->breakEvery,
            std::string(reinterpret_cast<const char*>(p->breakField), size_t(p->breakField[0]) + 1)};
  }
  std::string Bytes() {
    const PartList* list = PartListOf(file);
    std::string out;
    for (int16_t i = 0; i < list->count; ++i)
      out.append(reinterpret_cast<const char*>(PartAt(list, i)), kPartStoredSize);
    return out;
  }
  // A field reference key of the file itself for field key k.
  std::string Ref(const std::string& k) {
    const unsigned char none[1] = {0};
    Str255 ref;
    MakeFieldRefKey(none, reinterpret_cast<const unsigned char*>(k.data()), 1, ref);
    return std::string(reinterpret_cast<const char*>(ref), size_t(ref[0]) + 1);
  }
  template <typename F>
  void Run(std::deque<Step> script, F dialog) {
    gScript = std::move(script);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    dialog();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size();
  }
  std::vector<std::string> keys;
  static inline HMODULE library_ = nullptr;
};

// Changing a header: only the types between the top and the body below it can be chosen;
// each choice's effect on the part, OK.
TEST_F(PartDefinitionDialogs, EachChoiceFitsBetweenTheNeighbours) {
  struct Case {
    std::vector<uint8_t> layout;
    int16_t index;
    std::string radios;
    std::deque<int> clicks;
    Kept kept;
  } cases[] = {
      // Header above the body: title header, header, leading grand summary, sub-summary.
      {{kPartHeader, kPartBody, kPartFooter}, 0, "3 4+ 5 6off 7 8off 9off 10off", {kProbe, 3, 15, 1},
       {kPartTitleHeader, kPartRestartPageNumbers, 0, std::string(1, '\0')}},
      // The footer below the body: trailing grand summary, footer, title footer.
      {{kPartHeader, kPartBody, kPartFooter}, 2, "3off 4off 5off 6off 7 8 9+ 10", {kProbe, 10, 1},
       {kPartTitleFooter, 0, 0, std::string(1, '\0')}},
      // The body between header and footer, made a trailing grand summary paging every 4.
      {{kPartHeader, kPartBody, kPartFooter}, 1, "3off 4off 5 6+ 7 8 9off 10off", {kProbe, 8, 14, 17, 1},
       {kPartTrailingGrandSummary, kPartBreakEvery | kPartMayBreak, 1, std::string(1, '\0')}},
  };
  for (const Case& c : cases) {
    SetParts(c.layout);
    gSeen.clear();
    Run({{"Part Definition", c.clicks}}, [&] { EditPartDefinition(file, c.index); });
    EXPECT_EQ(gSeen, std::vector<std::string>{c.radios}) << c.index;
    EXPECT_EQ(PartKept(c.index), c.kept) << c.index;
    EXPECT_EQ(LayoutStateOf(file)->undoKind, kUndoNone) << "the change cannot be undone";
  }
}

TEST_F(PartDefinitionDialogs, CancelChangesNothing) {
  SetParts({kPartHeader, kPartBody, kPartFooter});
  const std::string before = Bytes();
  Run({{"Part Definition", {5, 14, 15, 2}}}, [&] { EditPartDefinition(file, 1); });
  EXPECT_EQ(Bytes(), before);
}

// Part Setup's Create in a layout of every single-occurrence type: only the sub-summary.
TEST_F(PartDefinitionDialogs, CreatingWhenEveryOnceTypeExistsLeavesTheSubSummary) {
  SetParts({kPartTitleHeader, kPartHeader, kPartLeadingGrandSummary, kPartBody, kPartTrailingGrandSummary,
            kPartFooter, kPartTitleFooter});
  LayoutPart part{};
  InitPartRecord(&part);
  Run({{"Part Definition", {kProbe, 2}}}, [&] { EXPECT_FALSE(PartDefinitionDialog(file, kCreatePartMode, &part, -1)); });
  EXPECT_EQ(gSeen, std::vector<std::string>{"3off 4off 5off 6off 7+ 8off 9off 10off"});
}

// A leading grand summary paging every 3: the count goes back to 1 with message 3753.
TEST_F(PartDefinitionDialogs, AGrandSummaryOccursOnce) {
  SetParts({kPartHeader, kPartBody, kPartFooter});
  Run({{"Part Definition", {5, 14, 12}, {{12, "3"}}}, {kAlertTitle, {1}}, {"Part Definition", {1}}},
      [&] { EditPartDefinition(file, 0); });
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_NE(gSeen[0].find("can occur only once"), std::string::npos) << gSeen[0];
  EXPECT_EQ(PartKept(0), (Kept{kPartLeadingGrandSummary, kPartBreakEvery, 1, std::string(1, '\0')}));
}

// A global field is refused with 3058 and the dialog stays; the first field is taken, and
// above the body the sub-summary leads without a question.
TEST_F(PartDefinitionDialogs, AGlobalBreakFieldIsRefused) {
  SetParts({kPartHeader, kPartBody, kPartFooter});
  std::deque<int> clicks{7, kFirstRowOfFields};
  for (int i = 0; i < 7; ++i) clicks.push_back(kDownInFields);  // "Today", a global field
  clicks.push_back(11);
  clicks.push_back(1);
  Run({{"Part Definition", clicks}, {kAlertTitle, {1}}, {"Part Definition", {kFirstRowOfFields, 11, 1}}},
      [&] { EditPartDefinition(file, 0); });
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_NE(gSeen[0].find("must be a Text, Number, Date, Time or Calculation"), std::string::npos) << gSeen[0];
  EXPECT_EQ(PartKept(0), (Kept{kPartLeadingSubSummary, 0, 0, Ref(keys[0])}));
}

// A second leading sub-summary on the same field is refused with 3751.
TEST_F(PartDefinitionDialogs, OneSubSummaryPerField) {
  SetParts({kPartHeader, kPartLeadingSubSummary, kPartBody}, {"", Ref(keys[0])});
  const std::string before = Bytes();
  Run({{"Part Definition", {7, kFirstRowOfFields, 11, 1}}, {kAlertTitle, {1}}, {"Part Definition", {2}}},
      [&] { EditPartDefinition(file, 0); });
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_NE(gSeen[0].find("already exists"), std::string::npos) << gSeen[0];
  EXPECT_EQ(Bytes(), before);
}

// A new sub-summary above the footer of a layout without body or neighbouring sub-summary:
// the placement question decides (Print Above: leading; Cancel keeps the dialog open).
TEST_F(PartDefinitionDialogs, WithoutABodyThePlacementIsAsked) {
  SetParts({kPartHeader, kPartFooter});
  LayoutPart part{};
  InitPartRecord(&part);
  Boolean ok = false;
  Run({{"Part Definition", {7, kFirstRowOfFields, 11, 1}}, {kAlertTitle, {2}}, {"Part Definition", {1}},
       {kAlertTitle, {3}}},
      [&] { ok = PartDefinitionDialog(file, kPlacePartMode, &part, 1); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(part.partType, kPartLeadingSubSummary);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(part.breakField), part.breakField[0] + 1u), Ref(keys[0]));
  EXPECT_EQ(PartListOf(file)->count, 2) << "the caller adds the part";
}

}  // namespace

namespace {

// A new sub-summary in a layout with a body: above the body it leads, below the last part it
// trails, without a question.
TEST_F(PartDefinitionDialogs, WithABodyTheSubSummarySideNeedsNoQuestion) {
  const struct {
    int16_t index;
    uint8_t type;
  } cases[] = {{1, kPartLeadingSubSummary}, {-1, kPartTrailingSubSummary}};
  for (const auto& c : cases) {
    SetParts({kPartHeader, kPartBody});
    LayoutPart part{};
    InitPartRecord(&part);
    gSeen.clear();
    Run({{"Part Definition", {kProbe, 7, kFirstRowOfFields, 11, 1}}},
        [&] { EXPECT_TRUE(PartDefinitionDialog(file, kPlacePartMode, &part, c.index)); });
    // Above the body only the leading types fit; below it the trailing ones.
    EXPECT_EQ(gSeen, std::vector<std::string>{c.index == 1 ? "3off 4off 5+ 6off 7 8off 9off 10off"
                                                            : "3off 4off 5off 6off 7+ 8 9 10"})
        << c.index;
    EXPECT_EQ(part.partType, c.type) << c.index;
  }
}

// Part Setup: Create makes the first type the layout still lacks at its own place, 19 units
// high, with the parts below moved down; Delete takes the selected part away for good.
TEST_F(PartDefinitionDialogs, PartSetupCreatesAndDeletesParts) {
  SetParts({kPartHeader, kPartBody, kPartFooter});
  Run({{"Part Setup", {2}}, {"Part Definition", {1}}, {"Part Setup", {1}}}, [&] { PartSetupDialog(file); });
  const PartList* list = PartListOf(file);
  ASSERT_EQ(list->count, 4);
  EXPECT_EQ(PartAt(list, 0)->partType, kPartTitleHeader);
  EXPECT_EQ(PartAt(list, 0)->partHeight, 19);
  EXPECT_EQ(PartAt(list, 1)->partTop, 19);
  EXPECT_EQ(PartAt(list, 3)->partTop, 99);
  // Cancel in Part Definition adds nothing.
  Run({{"Part Setup", {2}}, {"Part Definition", {2}}, {"Part Setup", {1}}}, [&] { PartSetupDialog(file); });
  EXPECT_EQ(PartListOf(file)->count, 4);
  // The first row (the new title header) deleted: the three are back where they were.
  Run({{"Part Setup", {kHomeInParts, 4, 1}}}, [&] { PartSetupDialog(file); });
  list = PartListOf(file);
  ASSERT_EQ(list->count, 3);
  EXPECT_EQ(PartAt(list, 0)->partType, kPartHeader);
  EXPECT_EQ(PartAt(list, 0)->partTop, 0);
  EXPECT_EQ(PartAt(list, 2)->partTop, 80);
  EXPECT_EQ(LayoutStateOf(file)->undoKind, 0) << "nothing done in Part Setup can be undone";
}

}  // namespace
