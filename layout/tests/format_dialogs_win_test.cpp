// Under Wine, in-process: the Graphic Format, Field Format, Field Borders and Portal Setup
// dialogs (5008, 5009 and 5011 the program's own templates, 8100 the resource library's),
// driven by a script of item clicks, pop-up choices and typed texts while their modal loops
// run. Each table round-trips the format bits through the items; Cancel changes nothing;
// OK applies the dialog's one attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "apply_to_selection.h"
#include "colors.h"
#include "controls_3d.h"
#include "default_format.h"
#include "menu_setup.h"
#include "tb_menus.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "format_dialogs.h"
#include "format_records.h"
#include "format_swatches.h"
#include "layout_window_state.h"
#include "new_layout_scene.h"
#include "open_file_dialog.h"
#include "relationship_fixtures.h"
#include "selection_format.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }
// Define Value Lists, which the value-list pop-up's last item opens, is not opened here.
Boolean MayDefineValueLists(const FileRecord*) { return 1; }
void DefineValueListsDialog(FileRecord*, unsigned char*) {}
// No text object is being edited.
Boolean ActiveTextObjectRect(Rect*, int16_t* index) {
  *index = -1;
  return 0;
}

namespace {
std::vector<std::string> gApplied;
}  // namespace

// Stands in for the real command and logs the attribute and the mode as text, so that OK in
// Graphic Format shows up as "28 1" and a cancelled dialog as an empty list.
void ApplyToSelection(FileRecord*, int16_t attribute, Boolean mode) {
  gApplied.push_back(std::to_string(attribute) + " " + std::to_string(mode));
}

namespace {

// One action of the script, taken on the dialog whose title it names.
struct Action {
  enum Kind { kClick, kChoose, kType, kLook } kind;
  int item;
  int value = 0;
  std::string text;
  std::function<void(HWND)> look;
  std::string title;  // empty: whatever dialog is up
};
Action Click(int item) { return {Action::kClick, item}; }
Action Pick(int item, int entry) { return {Action::kChoose, item, entry}; }
Action Type(int item, const std::string& text) { return {Action::kType, item, 0, text}; }
Action Look(std::function<void(HWND)> look) { return {Action::kLook, 0, 0, "", std::move(look)}; }
Action ClickIn(const std::string& title, int item) {
  Action a{Action::kClick, item};
  a.title = title;
  return a;
}

// The actions still to be taken, front first. Play fills the queue and Drive empties it from the
// timer.
std::deque<Action> gScript;
std::vector<std::string> gTitles;  // each dialog's title as it came up
// The dialog Drive saw on its last tick, which lets a title be logged once when a dialog comes up
// and not on every tick.
HWND gLastSeen = nullptr;

std::string TitleOf(HWND d) {
  char text[256] = "";
  GetWindowTextA(d, text, sizeof text);
  return text;
}

// The timer callback that plays the script. The dialog's own modal loop dispatches it, so it runs
// while the test's call is still inside the dialog. It takes at most one action per tick, which
// gives the messages posted by one action time to be handled before the next looks at the result.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  // Ticks that arrive before a dialog is up or visible leave the script untouched.
  if (d == nullptr || !IsWindowVisible(d)) return;
  if (d != gLastSeen) {
    gLastSeen = d;
    gTitles.push_back(TitleOf(d));
  }
  if (gScript.empty()) return;
  Action a = gScript.front();
  // An action that names a title stays at the front until that dialog is the current one.
  if (!a.title.empty() && a.title != TitleOf(d)) return;
  // The action was copied and leaves the queue before it runs, so a tick that came in during the
  // action would go on to the next one.
  gScript.pop_front();
  switch (a.kind) {
    case Action::kClick:
      // The dialog manager checks and unchecks the boxes itself, as on the user's click.
      PostMessageA(d, WM_COMMAND, MAKEWPARAM(a.item, BN_CLICKED), LPARAM(GetDlgItem(d, a.item)));
      break;
    case Action::kChoose: {
      // As the user's choice: from the entry beside it, an arrow key onto it.
      const bool first = a.value == 1;
      // The value is first set to a neighbour so that the arrow key makes a real change, with the
      // notices that go with it. Entry 3 is reached from 2 with the down key; entry 1 has nothing
      // above it, so it is reached from 2 with the up key.
      SetPopupItemValue(int16_t(a.item), int16_t(first ? 2 : a.value - 1));
      SetFocus(GetDlgItem(d, a.item));
      PostMessageA(GetDlgItem(d, a.item), WM_KEYDOWN, first ? VK_UP : VK_DOWN, 0);
      break;
    }
    case Action::kType:
      SetDlgItemTextA(d, a.item, a.text.c_str());
      break;
    case Action::kLook:
      a.look(d);
      break;
  }
}

// An item the dialog does not have gives a null window, which also reads as not enabled.
bool Enabled(HWND d, int item) { return IsWindowEnabled(GetDlgItem(d, item)) != 0; }
bool Checked(HWND d, int item) { return SendDlgItemMessageA(d, item, BM_GETCHECK, 0, 0) == BST_CHECKED; }

class FormatDialogs : public NewLayoutScene {
 protected:
  // The resource library is loaded once for the whole suite; SetUp then hands it to the resource
  // code before each test.
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    NewLayoutScene::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    gApplied.clear();
    gTitles.clear();
    gLastSeen = nullptr;
    // One selected object and an empty selection summary, hence no field: the dialog titles end in
    // "for selected objects".
    LayoutStateOf(file)->selectedCount = 1;
    ClearSelectionFormat();
    // The swatches' palette menus: the display's colours, eight patterns, eleven widths.
    LoadColorTables(1);
    InitControls3D();
    // The counts are in the order of the menu ids: 16 has the eleven widths, 17 the eight patterns
    // and 18 the display's colours. The items' texts do not matter here, just how many there are.
    const int16_t counts[3] = {11, 8, PaletteMenuColorCount()};
    for (int16_t id = 16; id <= 18; ++id) {
      MenuTable[id] = ML_NewMenu(id, reinterpret_cast<const unsigned char*>("\x01P"));
      for (int i = 0; i < counts[id - 16]; ++i)
        M_AppendMenu(MenuTable[id], reinterpret_cast<const unsigned char*>("\x01x"));
    }
  }
  void TearDown() override {
    for (int16_t id = 16; id <= 18; ++id) {
      // TearDown also runs when SetUp stopped early, for want of the library or a display, so a
      // menu may never have been made.
      if (MenuTable[id]) M_DisposeMenu(MenuTable[id]);
      MenuTable[id] = nullptr;
    }
    CloseControls3D();
    NewLayoutScene::TearDown();
  }
  // Runs body while the script is played; every action must have been taken.
  template <typename Body>
  auto Play(std::deque<Action> script, Body body) {
    // The script must end with a click that closes the dialog. Once the queue is empty Drive does
    // nothing more, and the body would stay in its modal loop. The body must also return a value,
    // which is why the callers of void commands return 0.
    gScript = std::move(script);
    // A timer without a window belongs to the thread, so whichever modal loop is running
    // dispatches it, that of a message shown over the dialog included.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    auto result = body();
    KillTimer(nullptr, timer);
    // Actions left over mean that the dialog closed sooner than the script expected.
    EXPECT_TRUE(gScript.empty()) << "actions left: " << gScript.size();
    gScript.clear();
    return result;
  }
  static inline HMODULE library_ = nullptr;
};

TEST_F(FormatDialogs, GraphicFormatRoundTripsTheWord) {
  struct Case {
    const char* what;
    GraphicFormat start;
    std::deque<Action> actions;
    GraphicFormat ok;
  };
  // The bits can be read off the cases: 0x01 reduce, 0x02 enlarge, 0x04 keep proportions, 0x08
  // left, 0x20 right, 0x10 top, 0x80 bottom. 0x00AB has both left and right, and OK drops right:
  // 0xAB - 0x20 = 0x8B. Reduce or enlarge with proportions is 1 + 2 + 4 = 7. Crop has neither
  // fitting bit and loses the proportions bit too, so 0x0005 becomes 0.
  const Case cases[] = {
      {"reduce, kept proportions, centred both ways", 0x0005, {}, 0x0005},
      {"left wins over right, bottom alone", 0x00AB, {}, 0x008B},
      {"top and enlarge", 0x0012, {}, 0x0012},
      {"crop ignores kept proportions", 0x0005, {Pick(kGraphicFitting, 1)}, 0x0000},
      {"right and top chosen", 0x0000, {Pick(kGraphicHorizontal, 3), Pick(kGraphicVertical, 1)}, 0x0030},
      {"reduce or enlarge, proportions checked", 0x0000,
       {Pick(kGraphicFitting, 4), Click(kGraphicProportions)}, 0x0007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicFormat word = c.start;
    std::deque<Action> script = c.actions;
    // Item 1 is OK and item 2 is Cancel in these dialogs.
    script.push_back(Click(1));
    EXPECT_TRUE(Play(script, [&] { return GraphicFormatDialog(&word); }));
    EXPECT_EQ(word, c.ok);
    // Cancel after the same changes leaves the word.
    word = c.start;
    script = c.actions;
    script.push_back(Click(2));
    EXPECT_FALSE(Play(script, [&] { return GraphicFormatDialog(&word); }));
    EXPECT_EQ(word, c.start);
  }
}

TEST_F(FormatDialogs, KeepProportionsIsEnabledOnlyWithoutCrop) {
  std::vector<bool> enabled;
  auto look = [&](HWND d) { enabled.push_back(Enabled(d, kGraphicProportions)); };
  GraphicFormat word = 0x0000;  // crop
  // The box is looked at as the dialog opens with crop, after entry 2 and after going back to crop
  // at entry 1, so both directions of the change are covered.
  Play(std::deque<Action>{Look(look), Pick(kGraphicFitting, 2), Look(look), Pick(kGraphicFitting, 1), Look(look),
                          Click(2)},
       [&] { return GraphicFormatDialog(&word); });
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(FormatDialogs, TheCommandsApplyTheirAttributeOnOkOnly) {
  gDefaultFormat.graphic = 0x0005;
  Play(std::deque<Action>{Pick(kGraphicHorizontal, 1), Click(1)}, [&] {
    DoGraphicFormat(file);
    return 0;
  });
  // Choosing left adds 0x08 to the 0x0005 set above and keeps the fitting bits: 0x000D.
  EXPECT_EQ(gDefaultFormat.graphic, 0x000D);
  EXPECT_EQ(gApplied, std::vector<std::string>{"28 1"});
  EXPECT_EQ(gTitles, std::vector<std::string>{"Graphic Format for selected objects"});
  gApplied.clear();
  Play(std::deque<Action>{Pick(kGraphicHorizontal, 3), Click(2)}, [&] {
    DoGraphicFormat(file);
    return 0;
  });
  EXPECT_EQ(gDefaultFormat.graphic, 0x000D);
  EXPECT_TRUE(gApplied.empty());

  const DefaultFormat before = gDefaultFormat;
  Play(std::deque<Action>{Click(kBorderTop), Click(1)}, [&] {
    DoFieldBorders(file);
    return 0;
  });
  // The click toggles the box, so the expected flags are the earlier ones with the top bit
  // flipped, whatever the default format held.
  EXPECT_EQ(gDefaultFormat.borderFlags, uint8_t(before.borderFlags ^ kBordersTop));
  EXPECT_EQ(gApplied, std::vector<std::string>{"11 1"});
  gApplied.clear();
  const DefaultFormat borders = gDefaultFormat;
  Play(std::deque<Action>{Click(kBorderTop), Click(kBorderLeft), Click(2)}, [&] {
    DoFieldBorders(file);
    return 0;
  });
  // The whole format is compared, so a Cancel that let any other field of it change would fail
  // too.
  EXPECT_EQ(std::memcmp(&gDefaultFormat, &borders, sizeof borders), 0);
  EXPECT_TRUE(gApplied.empty());
}

TEST_F(FormatDialogs, FieldBordersRoundTripsEachBorderBit) {
  struct Case {
    int16_t item;
    uint8_t bit;
  } cases[] = {{kBorderTop, kBordersTop},       {kBorderLeft, kBordersLeft},         {kBorderBottom, kBordersBottom},
               {kBorderRight, kBordersRight},   {kBorderBetween, kBordersBetween},   {kBorderBaselines, kBordersBaselines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DefaultFormat f{};
    // From no borders, one click must set exactly the bit of that box. The second half starts from
    // 0xFF, where the same click must clear that bit and no other.
    f.borderFlags = 0;
    EXPECT_TRUE(Play(std::deque<Action>{Click(c.item), Click(1)}, [&] { return FieldBordersDialog(&f); }));
    EXPECT_EQ(f.borderFlags, c.bit);
    // Every box shows its bit; clearing one keeps the bits no box shows (bit 5, bit 7).
    f.borderFlags = 0xFF;
    std::vector<bool> shown;
    EXPECT_TRUE(Play(std::deque<Action>{Look([&](HWND d) {
                                           for (const Case& k : cases) shown.push_back(Checked(d, k.item));
                                         }),
                                        Click(c.item), Click(1)},
                     [&] { return FieldBordersDialog(&f); }));
    EXPECT_EQ(shown, std::vector<bool>(6, true));
    EXPECT_EQ(f.borderFlags, uint8_t(0xFF & ~c.bit));
  }
}

TEST_F(FormatDialogs, FieldBordersSwatchesShowTheKindChosen) {
  DefaultFormat f{};
  std::vector<int> kinds;
  std::vector<bool> widths;
  auto look = [&](HWND d) {
    // The dialog keeps its swatch set in the reference constant, so the look reads the kind from
    // there; -1 stands for a dialog without a set.
    auto* set = reinterpret_cast<FormatSwatchSet*>(intptr_t(GetDialogRefCon(reinterpret_cast<DialogPtr>(d))));
    kinds.push_back(set ? set->formatKind : -1);
    widths.push_back(Enabled(d, kBorderWidth));
  };
  // The dialog opens on the first line's format; entry 1 of the pop-up turns the swatches to the
  // fill and entry 3 to the second line.
  Play(std::deque<Action>{Look(look), Pick(kBorderKind, 1), Look(look), Pick(kBorderKind, 3), Look(look), Click(2)},
       [&] { return FieldBordersDialog(&f); });
  EXPECT_EQ(kinds, (std::vector<int>{kSwatchFirstLine, kSwatchFill, kSwatchSecondLine}));
  EXPECT_EQ(widths, (std::vector<bool>{true, false, true}));  // a fill has no width
}

TEST_F(FormatDialogs, FieldBordersSampleRepetitions) {
  const Rect item{0, 0, 300, 100};
  // Three is the largest count among the cases: 5 repetitions and 4 across both show three
  // samples.
  Rect r[3];
  struct Case {
    int16_t repetitions, dpi, count, width, height;
    // A negative count runs across and a positive one down; 0 still shows one sample. A dpi of 0
    // leaves the sample at 70 by 25, while 96 scales it by 96/72 to 93 by 33. Two of those take 66
    // of the 88 high; a third would need 99.
    bool across;
  } cases[] = {{-4, 0, 3, 70, 25, true}, {0, 0, 1, 70, 25, false}, {5, 0, 3, 70, 25, false},
               {2, 0, 2, 70, 25, false}, {3, 96, 2, 93, 33, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repetitions);
    // The loop below reads as many rectangles as the case expects, so a wrong count stops the test
    // here.
    ASSERT_EQ(FieldBordersSampleRects(item, c.repetitions, c.dpi, r), c.count);
    for (int16_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(r[i].right - r[i].left, c.width);
      EXPECT_EQ(r[i].bottom - r[i].top, c.height);
      // The samples touch: each starts where the one before it ends, along one axis, and the other
      // axis stays the same.
      EXPECT_EQ(r[i].left, r[0].left + (c.across ? i * c.width : 0));
      EXPECT_EQ(r[i].top, r[0].top + (c.across ? 0 : i * c.height));
    }
    // Centred in the item inset by 8 and 6.
    const int total = c.across ? c.width * c.count : c.width, tall = c.across ? c.height : c.height * c.count;
    // The inset leaves 300 - 16 = 284 across and 100 - 12 = 88 down. Three samples across are 210
    // wide, so the first starts at 8 + 37 = 45, and at 6 + 31 = 37 from the top with the halves
    // rounded down.
    EXPECT_EQ(r[0].left, 8 + (284 - total) / 2);
    EXPECT_EQ(r[0].top, 6 + (88 - tall) / 2);
  }
}

TEST_F(FormatDialogs, PortalSetupRoundTripsItsItems) {
  // A key with its length byte first: 2, then two bytes. The explicit size 3 takes in the length
  // byte, which the copies and comparisons below need as well.
  const std::string self("\x02\x01\x21", 3);
  fakes::AddRelationshipTo(file, "Self", self, file);
  auto withSelf = [&](DefaultFormat* f) { std::memcpy(f->portalRelationship, self.data(), self.size()); };
  struct Case {
    const char* what;
    uint16_t flags;
    int16_t rows;
    std::deque<Action> actions;
    uint16_t okFlags;
    int16_t okRows;
  };
  // The deletion flag is worth 4, as clearing it turns 7 into 3; the scroll bar and the alternate
  // fill make up the other 3. A row count of 0 comes back as 1 even though nothing was touched.
  const Case cases[] = {
      {"a new format's 0 rows become 1", 0, 0, {}, 0, 1},
      {"every flag kept", 7, 5, {}, 7, 5},
      {"deletion cleared", 7, 5, {Click(kPortalDeletion)}, 3, 5},
      {"scroll bar and alternate set", 0, 9, {Click(kPortalScrollBar), Click(kPortalAlternate)}, 3, 9},
      {"rows typed", 0, 4, {Type(kPortalRows, "12")}, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefaultFormat f{};
    withSelf(&f);
    f.portalFlags = c.flags;
    f.portalRows = c.rows;
    // The alternate fill must come through OK unchanged, also in the cases whose flags leave it
    // switched off.
    f.alternateFill = FillFormat{5, 0, {1, 2, 3, 0}};
    std::deque<Action> script = c.actions;
    script.push_back(Click(1));
    EXPECT_TRUE(Play(script, [&] { return PortalSetupDialog(file, &f); }));
    EXPECT_EQ(f.portalFlags, c.okFlags);
    EXPECT_EQ(f.portalRows, c.okRows);
    EXPECT_EQ(std::memcmp(f.portalRelationship, self.data(), self.size()), 0);
    EXPECT_EQ(f.alternateFill.pattern, 5);
    EXPECT_EQ(f.alternateFill.colour.blue, 3);
  }
}

TEST_F(FormatDialogs, PortalSetupNeedsARelationship) {
  const std::string self("\x02\x01\x21", 3);
  fakes::AddRelationshipTo(file, "Self", self, file);
  // The format starts with an empty relationship key, the state in which the dialog has nothing to
  // set up.
  DefaultFormat f{};
  f.portalRows = 3;
  struct Seen {
    bool ok, deletion, rows, colour;
  };
  std::vector<Seen> seen;
  auto look = [&](HWND d) {
    seen.push_back({Enabled(d, 1), Enabled(d, kPortalDeletion), Enabled(d, kPortalRows), Enabled(d, kPortalColour)});
  };
  // The first click on OK is posted straight to the dialog, so the disabled button does not hold
  // it back. The dialog itself has to ignore it, or it would close here and the rest of the script
  // would be left over.
  EXPECT_TRUE(Play(std::deque<Action>{Look(look), Click(1), Pick(kPortalRelationship, 1), Look(look),
                                      Click(kPortalAlternate), Look(look), Click(1)},
                   [&] { return PortalSetupDialog(file, &f); }));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].ok || seen[0].deletion || seen[0].rows || seen[0].colour);
  EXPECT_TRUE(seen[1].ok && seen[1].deletion && seen[1].rows);
  EXPECT_FALSE(seen[1].colour);  // the alternate fill's swatches follow its box
  EXPECT_TRUE(seen[2].colour);
  EXPECT_EQ(std::memcmp(f.portalRelationship, self.data(), self.size()), 0);
  EXPECT_EQ(f.portalFlags, kPortalAlternateFlag);

  // DoPortalSetup: Cancel applies nothing and answers false; OK applies 29.
  gDefaultFormat = f;
  EXPECT_FALSE(Play(std::deque<Action>{Click(kPortalScrollBar), Click(2)}, [&] { return DoPortalSetup(file); }));
  EXPECT_EQ(gDefaultFormat.portalFlags, kPortalAlternateFlag);
  EXPECT_TRUE(gApplied.empty());
  // The same click on the scroll bar as in the cancelled run; with OK its flag joins the alternate
  // fill's, and the one attribute 29 is applied.
  EXPECT_TRUE(Play(std::deque<Action>{Click(kPortalScrollBar), Click(1)}, [&] { return DoPortalSetup(file); }));
  EXPECT_EQ(gDefaultFormat.portalFlags, kPortalAlternateFlag | kPortalScrollBarFlag);
  EXPECT_EQ(gApplied, std::vector<std::string>{"29 1"});
}

TEST_F(FormatDialogs, FieldFormatRoundTripsTheFieldGroup) {
  struct Case {
    const char* what;
    uint8_t style;
    uint16_t entry;
    int16_t repetitions;
    std::deque<Action> actions;
    uint8_t okStyle;
    uint16_t okEntry;
    int16_t okRepetitions;
  };
  // Which entry flags survive depends on the style: style 1 drops Other, style 3 drops Edit, style
  // 2 keeps both. Switching entry off replaces select-all by the no-entry flag. A negative count
  // means across, so -3 stays -3, and choosing orientation entry 1 with 5 typed gives 5. A typed
  // 40 is cut to 10, the largest count passed to the dialog.
  const Case cases[] = {
      {"a standard field", 0, 0, 1, {}, 0, 0, 1},
      {"the scroll bar", 0, 0, 1, {Click(kFieldScrollBar)}, kScrollBarStyle, 0, 1},
      {"a scroll bar kept", kScrollBarStyle, 0, 1, {}, kScrollBarStyle, 0, 1},
      {"a pop-up menu with Other and Edit", 2, kEntryOtherItem | kEntryEditItem, 1, {}, 2,
       kEntryOtherItem | kEntryEditItem, 1},
      {"a pop-up list takes no Other", 1, kEntryOtherItem | kEntryEditItem, 1, {}, 1, kEntryEditItem, 1},
      {"check boxes take no Edit", 3, kEntryOtherItem | kEntryEditItem, 1, {}, 3, kEntryOtherItem, 1},
      {"radio buttons chosen from the style pop-up", 0, 0, 1, {Pick(kFieldStyle, 4)}, 4, 0, 1},
      {"no entry", 0, kEntrySelectAll, 1, {Click(kFieldAllowEntry)}, 0, kEntryNoEntry, 1},
      {"select all kept", 0, kEntrySelectAll, 1, {}, 0, kEntrySelectAll, 1},
      {"three across", 0, 0, -3, {}, 0, 0, -3},
      {"five down, typed", 0, 0, 1, {Type(kFieldRepetitions, "5"), Pick(kFieldOrientation, 1)}, 0, 0, 5},
      {"above the largest is the largest", 0, 0, 2, {Type(kFieldRepetitions, "40")}, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefaultFormat f{};
    f.displayStyle = c.style;
    f.entryFlags = c.entry;
    f.repetitions = c.repetitions;
    std::deque<Action> script = c.actions;
    script.push_back(Click(1));
    EXPECT_TRUE(Play(script, [&] { return FieldFormatDialog(file, &f, 10, 10); }));
    EXPECT_EQ(f.displayStyle, c.okStyle);
    EXPECT_EQ(f.entryFlags, c.okEntry);
    EXPECT_EQ(f.repetitions, c.okRepetitions);
    // The starting values built again, because f now holds what OK stored; the cancelled run must
    // end equal to them.
    const DefaultFormat kept = [&] {
      DefaultFormat k{};
      k.displayStyle = c.style;
      k.entryFlags = c.entry;
      k.repetitions = c.repetitions;
      return k;
    }();
    DefaultFormat g = kept;
    script = c.actions;
    script.push_back(Click(2));
    EXPECT_FALSE(Play(script, [&] { return FieldFormatDialog(file, &g, 10, 10); }));
    EXPECT_EQ(std::memcmp(&g, &kept, sizeof g), 0);
  }
}

TEST_F(FormatDialogs, FieldFormatEnablesByItsRules) {
  DefaultFormat f{};
  f.repetitions = 1;
  struct Seen {
    bool scrollBar, list, other, edit, repetitions, orientation, selectAll;
  };
  std::vector<Seen> seen;
  auto look = [&](HWND d) {
    seen.push_back({Enabled(d, kFieldScrollBar), Enabled(d, kFieldList), Enabled(d, kFieldOther),
                    Enabled(d, kFieldEdit), Enabled(d, kFieldRepetitions), Enabled(d, kFieldOrientation),
                    Enabled(d, kFieldSelectAll)});
  };
  // Four states in one run: as opened, with style entry 2, with style entry 3, and then with two
  // repetitions typed and entry switched off. The limits passed are 1 and 3, so the typed 2 is not
  // cut down.
  Play(std::deque<Action>{Look(look), Pick(kFieldStyle, 2), Look(look), Pick(kFieldStyle, 3), Look(look),
                          Type(kFieldRepetitions, "2"), Click(kFieldAllowEntry), Look(look), Click(2)},
       [&] { return FieldFormatDialog(file, &f, 1, 3); });
  ASSERT_EQ(seen.size(), 4u);
  // A standard field: the scroll bar, no list; one repetition shows no orientation.
  EXPECT_TRUE(seen[0].scrollBar && seen[0].repetitions && seen[0].selectAll);
  EXPECT_FALSE(seen[0].list || seen[0].other || seen[0].edit || seen[0].orientation);
  // A pop-up menu: the list, Other and Edit.
  EXPECT_TRUE(seen[1].list && seen[1].other && seen[1].edit);
  EXPECT_FALSE(seen[1].scrollBar);
  // Check boxes: Other, no Edit.
  EXPECT_TRUE(seen[2].other);
  EXPECT_FALSE(seen[2].edit);
  // Two repetitions show the orientation; no entry leaves no select-all.
  EXPECT_TRUE(seen[3].orientation);
  EXPECT_FALSE(seen[3].selectAll);
}

TEST_F(FormatDialogs, FieldFormatWarnsAndAppliesAllTheSame) {
  // Two fields of 3 and 10 repetitions, one a container: a pop-up menu of 5 repetitions.
  gSelectionSummary.fieldCount = 2;
  // Bit 5 of the result types marks the container among the selected fields; it is what brings up
  // the warning about the style.
  gSelectionSummary.resultTypeMask = 1 << 5;
  DefaultFormat f{};
  f.repetitions = 1;
  std::vector<std::string> said;
  auto note = [&](HWND d) {
    for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      char text[512] = "";
      GetWindowTextA(c, text, sizeof text);
      // The message is picked out by its length: buttons and short labels have 20 characters or
      // fewer.
      if (std::strlen(text) > 20) said.push_back(text);
    }
  };
  // After the first OK each message becomes the current dialog in turn, so the later looks and
  // clicks on item 1 go to the messages and not to Field Format. The first is about the style; the
  // second comes because 5 is above the 3 repetitions of the smaller field.
  EXPECT_TRUE(Play(std::deque<Action>{Pick(kFieldStyle, 2), Type(kFieldRepetitions, "5"), Click(1), Look(note),
                                      Click(1), Look(note), Click(1)},
                   [&] { return FieldFormatDialog(file, &f, 3, 10); }));
  EXPECT_EQ(f.displayStyle, 2);
  // 5 lies within the larger field's 10, so it is stored as typed, in spite of the warning.
  EXPECT_EQ(f.repetitions, 5);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("container or summary field"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("Pop-up menu"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("exceeds the maximum"), std::string::npos) << said[1];

  // A standard summary field of two repetitions: only that a summary cannot repeat.
  gSelectionSummary.fieldCount = 1;
  gSelectionSummary.resultTypeMask = 1 << 2;
  // Here the field is marked as a summary by its kind as well as by its result type.
  gSelectionSummary.fieldKindMask = 1 << 3;
  said.clear();
  f = DefaultFormat{};
  f.repetitions = 1;
  EXPECT_TRUE(Play(std::deque<Action>{Type(kFieldRepetitions, "2"), Click(1), Look(note), Click(1)},
                   [&] { return FieldFormatDialog(file, &f, 2, 2); }));
  EXPECT_EQ(f.repetitions, 2);
  // Two repetitions do not exceed the limit of 2 and the standard style suits a summary, so
  // neither of the earlier warnings may appear beside this one.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("Summary fields cannot be formatted as repeating"), std::string::npos) << said[0];
}

}  // namespace
