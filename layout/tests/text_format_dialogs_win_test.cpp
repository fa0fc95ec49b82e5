// Under Wine, in-process: the format dialogs (Text Format 5010, the custom size 5027,
// Paragraph 5023, Tabs 5024, Number 5025, Date 5005, Time 5006) driven by messages posted
// while their modal loops run; each round-trips its format, Cancel changes nothing and OK
// applies the right attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "default_format.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "edit_session.h"
#include "fakes.h"
#include "text_format_dialogs.h"
#include "format_records.h"
#include "layout_click_partners.h"
#include "layout_window_state.h"
#include "menu_setup.h"
#include "new_layout_scene.h"
#include "selection_format.h"
#include "shared_text_edit.h"
#include "size_menu_sizes.h"
#include "tb_fonts.h"
#include "tb_menus.h"
#include "tb_qte.h"
#include "tb_resources.h"
#include "undo.h"

// What the dialogs hand on, recorded.
void ApplyToSelection(FileRecord*, int16_t attribute, Boolean recordUndo) {
  fakes::Log().push_back("ApplyToSelection " + std::to_string(attribute) + " " + std::to_string(int(recordUndo)));
}
void ApplyFormatCommand(FileRecord*, int16_t code, uint32_t) {
  fakes::Log().push_back("ApplyFormatCommand " + std::to_string(code));
}
void UpdateTextRuler(FileRecord*, Boolean) { fakes::Log().push_back("UpdateTextRuler"); }

namespace {

// One step of a script: the dialog it waits for (by title) and what it does there.
struct Step {
  std::string title;
  std::function<void(HWND)> act;
};
std::deque<Step> gScript;
std::vector<std::string> gSeen;  // what the steps noted

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gScript.empty()) return;
  char text[256] = "";
  GetWindowTextA(d, text, sizeof text);
  if (gScript.front().title != text) return;
  Step step = gScript.front();
  gScript.pop_front();
  step.act(d);
}

void Click(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}
// A pop-up's entry chosen as the user chooses it: the entry before it set, then Down.
void ChooseEntry(HWND d, int item, int16_t entry) {
  SetPopupItemValue(int16_t(item), int16_t(entry - 1));
  SetFocus(GetDlgItem(d, item));
  PostMessageA(GetDlgItem(d, item), WM_KEYDOWN, VK_DOWN, 0);
}
void Type(HWND d, int item, const char* text) { SetDlgItemTextA(d, item, text); }
bool Checked(HWND d, int item) { return SendDlgItemMessageA(d, item, BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND d, int item) { return IsWindowEnabled(GetDlgItem(d, item)) != 0; }
std::string ItemText(HWND d, int item) {
  char text[256] = "";
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}
// Notes which of the items are checked, as "item+" or "item-".
void NoteChecks(HWND d, std::initializer_list<int> items) {
  std::string s;
  for (int i : items) s += std::to_string(i) + (Checked(d, i) ? "+ " : "- ");
  gSeen.push_back(s);
}
// Notes the alert's text that contains the words.
void NoteAlertText(HWND d, const char* words) {
  for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    char said[512] = "";
    GetWindowTextA(c, said, sizeof said);
    if (std::strstr(said, words) != nullptr) gSeen.push_back(said);
  }
}
void NoteEnabled(HWND d, std::initializer_list<int> items) {
  std::string s;
  for (int i : items) s += std::to_string(i) + (Enabled(d, i) ? "+ " : "- ");
  gSeen.push_back(s);
}
// A step that notes a thing, then a step that clicks: each message is handled before the next.
Step Do(const std::string& title, std::function<void(HWND)> act) { return Step{title, std::move(act)}; }
Step Press(const std::string& title, int item) {
  return Step{title, [item](HWND d) { Click(d, item); }};
}

const char kText[] = "Default Text Format", kNumber[] = "Default Number Format";
const char kDate[] = "Default Date Format", kTime[] = "Default Time Format";
const char kAlert[] = "Tessory Dex", kCustom[] = "Tessory Dex";

class FormatDialogs : public NewLayoutScene {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    NewLayoutScene::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    file->mode = kLayoutMode;
    LayoutStateOf(file)->selectedCount = 0;
    InitDefaultFormat(file, 0);
    fonts_ = ML_NewMenu(kFontMenuId, reinterpret_cast<const unsigned char*>("\x04" "Font"));
    AddResMenu(fonts_, MakeResType('F', 'O', 'N', 'T'));
    sizes_ = ML_GetMenu(kSizeMenuId);
    ASSERT_NE(sizes_, nullptr);
    savedFonts_ = MenuTable[kFontMenuId];
    savedSizes_ = MenuTable[kSizeMenuId];
    MenuTable[kFontMenuId] = fonts_;
    MenuTable[kSizeMenuId] = sizes_;
    fakes::Log().clear();
    gSeen.clear();
  }
  void TearDown() override {
    if (fonts_) {
      MenuTable[kFontMenuId] = savedFonts_;
      MenuTable[kSizeMenuId] = savedSizes_;
      M_DisposeMenu(fonts_);
      M_DisposeMenu(sizes_);
    }
    NewLayoutScene::TearDown();
  }
  // Runs body while the script drives the dialogs it opens; every step must have run.
  void Run(std::deque<Step> script, const std::function<void()>& body) {
    gScript = std::move(script);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    body();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gScript.empty()) << "steps left: " << gScript.size()
                                 << (gScript.empty() ? "" : " waiting for " + gScript.front().title);
    gScript.clear();
  }
  std::vector<std::string> Applied() {
    std::vector<std::string> out;
    for (const std::string& s : fakes::Log())
      if (s.rfind("Apply", 0) == 0 || s == "MarkRulersDirty") out.push_back(s);
    return out;
  }
  static inline HMODULE library_ = nullptr;
  MenuHandle fonts_ = nullptr, sizes_ = nullptr, savedFonts_ = nullptr, savedSizes_ = nullptr;
};

// A record's bytes in hexadecimal, for comparisons that show where they differ.
template <typename T>
std::string Hex(const T& record) {
  std::string out;
  const auto* b = reinterpret_cast<const unsigned char*>(&record);
  char two[4];
  for (size_t i = 0; i < sizeof record; ++i) {
    std::snprintf(two, sizeof two, "%02x ", b[i]);
    out += two;
  }
  return out;
}

TextFormat Format(int16_t size, uint16_t style, uint16_t flags) {
  TextFormat f = gDefaultFormat.text;
  f.size = size;
  f.style = style;
  f.flags = flags;
  f.colour = ColorValue{0x12, 0x34, 0x56, 0};
  return f;
}

}  // namespace

// Sizes of the menu and not, every style bit and the case: filled into the items and read
// back unchanged by OK.
TEST_F(FormatDialogs, TextFormatItemsRoundTripTheFormat) {
  struct Case {
    const char* name;
    int16_t size;
    uint16_t style, flags;
  };
  const Case cases[] = {
      {"12, bold italic", 12, 0x0300, 0x0009},
      {"20 not in the menu, underline superscript, lower case", 20, 0x0424, 0x0049},
      {"72, condense small caps strikeout", 72, 0x2003, 0x0001},
      {"9, plain", 9, 0, 0x0002},
      {"36, word underline subscript title case extend", 36, 0x4078, 0x0004},
      {"48, double underline, upper case", 48, 0x0090, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFormat f = Format(c.size, c.style, c.flags);
    const TextFormat before = f;
    Boolean paragraph = 1;
    Boolean ok = 0;
    Run({Press(kText, 1)}, [&] { ok = TextFormatDialog(file, kTextSample, &paragraph, nullptr, &f, nullptr); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(paragraph);
    EXPECT_EQ(f.font, before.font);
    EXPECT_EQ(f.size, c.size);
    EXPECT_EQ(f.style, c.style);
    EXPECT_EQ(f.flags, c.flags);
    EXPECT_EQ(ColourRefOf(f.colour), ColourRefOf(before.colour));
  }
  Str255 custom;
  GetItem(sizes_, kSizeMenuCustomSizeItem, custom);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(custom + 1), custom[0]), "20 Point");
}

// The exclusive groups and Plain, and the case pop-up; Cancel puts the format back.
TEST_F(FormatDialogs, StyleBoxesKeepTheirGroupsAndCancelChangesNothing) {
  TextFormat f = Format(12, 0x2100, 1);  // bold, condense
  const TextFormat before = f;
  Boolean ok = 1;
  Run({Press(kText, 14),  // Extend clears Condense
       Do(kText, [](HWND d) { NoteChecks(d, {7, 8, 13, 14}); Click(d, 10); }),
       Press(kText, 12),  // Double Underline clears Underline
       Do(kText, [](HWND d) { NoteChecks(d, {10, 11, 12}); Click(d, 8); }),
       Press(kText, 14),
       Press(kText, 12),  // the last box unchecked: Plain
       Do(kText, [](HWND d) { NoteChecks(d, {7, 8, 12, 14}); ChooseEntry(d, 37, 3); }),
       Do(kText, [](HWND d) { NoteChecks(d, {7, 19}); Click(d, 7); }),
       Do(kText, [](HWND d) { NoteChecks(d, {7, 19}); Click(d, 9); }),
       Press(kText, 2)},
      [&] { ok = TextFormatDialog(file, kTextSample, nullptr, nullptr, &f, nullptr); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Hex(f), Hex(before));
  EXPECT_EQ(gSeen, (std::vector<std::string>{"7- 8+ 13- 14+ ", "10- 11- 12+ ", "7+ 8- 12- 14- ",
                                             "7- 19+ ", "7+ 19- "}));
}

// "Custom..." runs the custom size dialog: 0 and 501 are refused, 16 is taken; a cancelled
// custom size leaves the pop-up on the item chosen before.
TEST_F(FormatDialogs, ACustomSizeComesFromTheCustomSizeDialog) {
  TextFormat f = Format(12, 0, 1);
  Boolean ok = 0;
  Run({Do(kText, [](HWND d) { ChooseEntry(d, 4, kSizeMenuCustomItem); }),
       Do(kCustom, [](HWND d) {
         gSeen.push_back("starts " + ItemText(d, 3));
         Type(d, 3, "501");
         Click(d, 1);
       }),
       Do(kCustom, [](HWND d) { Type(d, 3, "0"); Click(d, 1); }),
       Do(kCustom, [](HWND d) { Type(d, 3, "16"); Click(d, 1); }),
       Do(kText, [](HWND d) {
         gSeen.push_back("size " + std::to_string(GetPopupItemValue(4)));
         ChooseEntry(d, 4, 7);  // 18
       }),
       Do(kText, [](HWND d) { ChooseEntry(d, 4, kSizeMenuCustomItem); }),
       Press(kCustom, 2),
       Do(kText, [](HWND d) {
         gSeen.push_back("size " + std::to_string(GetPopupItemValue(4)));
         ChooseEntry(d, 4, kSizeMenuCustomItem);
       }),
       Do(kCustom, [](HWND d) { Type(d, 3, "16"); Click(d, 1); }),
       Press(kText, 1)},
      [&] { ok = TextFormatDialog(file, kTextSample, nullptr, nullptr, &f, nullptr); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.size, 16);
  EXPECT_TRUE(f.flags & kSizeNotInMenu);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"starts 16", "size 14", "size 7"}));
  Str255 custom;
  GetItem(sizes_, kSizeMenuCustomSizeItem, custom);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(custom + 1), custom[0]), "16 Point");
}

// The Paragraph button is offered with a paragraph style and no number, date or time field.
TEST_F(FormatDialogs, TheParagraphButtonAndItsRequest) {
  ParaStyle para{};
  QTEDefaultParaStyle(&para);
  TextFormat f = Format(12, 0, 1);
  Boolean paragraph = 0, ok = 0;
  gSelectionSummary.resultTypeMask = 0x02;
  Run({Do(kText, [](HWND d) { NoteEnabled(d, {6}); Click(d, 6); })},
      [&] { ok = TextFormatDialog(file, kTextSample, &paragraph, &para, &f, &para); });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(paragraph);
  gSelectionSummary.resultTypeMask = 0x04;
  Run({Do(kText, [](HWND d) { NoteEnabled(d, {6}); Click(d, 2); })},
      [&] { TextFormatDialog(file, kTextSample, &paragraph, &para, &f, &para); });
  Run({Do(kText, [](HWND d) { NoteEnabled(d, {6}); Click(d, 2); })},
      [&] { TextFormatDialog(file, kTextSample, &paragraph, nullptr, &f, nullptr); });
  gSelectionSummary.resultTypeMask = 0;
  EXPECT_EQ(gSeen, (std::vector<std::string>{"6+ ", "6- ", "6- "}));
}

// Number Format: every record field filled and read back; the notation's enabling.
TEST_F(FormatDialogs, NumberFormatRoundTripsAndApplies) {
  NumberFormat& n = gDefaultFormat.number;
  n = NumberFormat{};
  n.flags = 0x0004 | 0x0800 | 0x0008 | 0x0002 | 0x1000;  // currency first, digits, thousands, colour
  n.negativeStyle = 2;
  std::memcpy(n.currency, "\x01$", 2);
  n.thousands = ',';
  n.decimal = '.';
  n.negativeColour = ColorValue{0xFF, 0, 0, 0};
  n.digits = 2;
  std::memcpy(n.trueText, "\x03Yes", 4);
  std::memcpy(n.falseText, "\x02No", 3);
  const NumberFormat before = n;
  Run({Do(kNumber, [](HWND d) {
         NoteEnabled(d, {7, 9, 11, 12, 14, 15, 20, 24, 39});
         Click(d, 13);  // notation off
       }),
       Do(kNumber, [](HWND d) {
         NoteEnabled(d, {14, 15, 39});
         Click(d, 13);  // on again
       }),
       Press(kNumber, 1)},
      [&] { FormatCommandForResult(file, 2); });
  EXPECT_EQ(Hex(n), Hex(before));
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 25 1"}));
  EXPECT_EQ(gSeen, (std::vector<std::string>{"7- 9- 11+ 12+ 14+ 15+ 20+ 24+ 39+ ", "14- 15- 39- "}));

  // Boolean, with its texts; percent; Cancel then applies nothing.
  fakes::Log().clear();
  Run({Press(kNumber, 5),
       Do(kNumber, [](HWND d) { NoteEnabled(d, {7, 9, 10, 11, 18}); Type(d, 9, "Ja"); Click(d, 2); })},
      [&] { DoNumberFormat(file); });
  EXPECT_EQ(Hex(n), Hex(before));
  EXPECT_TRUE(Applied().empty());
  fakes::Log().clear();
  Run({Press(kNumber, 5), Do(kNumber, [](HWND d) { Type(d, 9, "Ja"); ChooseEntry(d, 14, 1); }),
       Press(kNumber, 1)},
      [&] { DoNumberFormat(file); });
  EXPECT_EQ(n.flags, 0x0020 | 0x0004 | 0x0010 | 0x0008 | 0x0002 | 0x1000);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(n.trueText + 1), n.trueText[0]), "Ja");
  EXPECT_EQ(gSeen.back(), "7+ 9+ 10+ 11- 18- ");
}

// The Text Format button: the text format it accepts is applied after the number format,
// without an undo step of its own.
TEST_F(FormatDialogs, TheTextFormatButtonChangesTheTextFormatToo) {
  gDefaultFormat.text.style = 0;
  Run({Press(kNumber, 3), Press(kText, 8), Press(kText, 1), Press(kNumber, 1)},
      [&] { DoNumberFormat(file); });
  EXPECT_EQ(gDefaultFormat.text.style, 0x0100);
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 25 1", "ApplyToSelection 24 0"}));
}

// Date Format: a custom date's components and separators, a style, and a separator chosen
// from its list ("- " gives "-").
TEST_F(FormatDialogs, DateFormatRoundTripsAndTakesSeparatorChoices) {
  DateFormat& date = gDefaultFormat.date;
  date = DateFormat{};
  date.kind = 1;
  date.components[0] = 3, date.components[1] = 6, date.components[2] = 1, date.components[3] = 8;
  std::memcpy(date.separators[1], "\x02, ", 3);
  std::memcpy(date.separators[2], "\x01 ", 2);
  std::memcpy(date.separators[3], "\x02, ", 3);
  date.separator = '/';
  date.dayLead = 1;
  date.monthLead = 2;
  const DateFormat before = date;
  Run({Do(kDate, [](HWND d) { NoteEnabled(d, {7, 9, 15, 20, 23, 26}); Click(d, 1); })},
      [&] { FormatCommandForResult(file, 3); });
  EXPECT_EQ(Hex(date), Hex(before));
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 26 1"}));
  EXPECT_EQ(gSeen.back(), "7- 9- 15+ 20+ 23+ 26+ ");

  Run({Do(kDate, [](HWND d) { ChooseEntry(d, 16, 4); }),
       Do(kDate, [](HWND d) { gSeen.push_back("separator " + ItemText(d, 16)); Click(d, 1); })},
      [&] { DoDateFormat(file); });
  EXPECT_EQ(gSeen.back(), "separator -");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(date.separators[1] + 1), date.separators[1][0]), "-");

  Run({Press(kDate, 5), Do(kDate, [](HWND d) { NoteEnabled(d, {7, 9, 15, 26}); ChooseEntry(d, 7, 3); }),
       Press(kDate, 1)},
      [&] { DoDateFormat(file); });
  EXPECT_EQ(date.kind, 4);
  EXPECT_EQ(gSeen.back(), "7+ 9+ 15- 26+ ");
  EXPECT_EQ(date.dayLead, 1);
  EXPECT_EQ(date.monthLead, 2);
}

// Time Format: flags, leads and texts round trip; the clock's radios enable their texts.
TEST_F(FormatDialogs, TimeFormatRoundTripsAndEnablesByClock) {
  TimeFormat& t = gDefaultFormat.time;
  t = TimeFormat{};
  t.flags = 3 | 0x40;  // hours and minutes, 12-hour, the morning text first
  t.hourLead = 1;
  t.minuteLead = 2;
  t.separator = ':';
  std::memcpy(t.morningText, "\x02" "AM", 3);
  std::memcpy(t.eveningText, "\x02" "PM", 3);
  std::memcpy(t.twentyFourText, "\x03" "hrs", 4);
  const TimeFormat before = t;
  Run({Do(kTime, [](HWND d) { NoteEnabled(d, {11, 12, 13, 15, 16, 17}); Click(d, 1); })},
      [&] { FormatCommandForResult(file, 4); });
  EXPECT_EQ(Hex(t), Hex(before));
  Run({Press(kTime, 9), Do(kTime, [](HWND d) { NoteEnabled(d, {11, 12, 13, 15, 16, 17}); Click(d, 1); })},
      [&] { DoTimeFormat(file); });
  EXPECT_EQ(t.flags, 3 | 0x40 | 0x10);
  Run({Press(kTime, 4), Do(kTime, [](HWND d) { NoteEnabled(d, {6, 8, 11, 15}); Click(d, 2); })},
      [&] { DoTimeFormat(file); });
  EXPECT_EQ(t.flags, 3 | 0x40 | 0x10);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"11- 12- 13+ 15+ 16+ 17+ ", "11+ 12+ 13- 15- 16- 17- ",
                                             "6- 8- 11- 15- "}));
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 27 1", "ApplyToSelection 27 1"}));
}

// Paragraph: a first-line indent beyond the left one is refused (3602) and the dialog stays;
// a height of 1 line becomes 16 pixels with its unit; OK stores and applies attribute 23.
TEST_F(FormatDialogs, ParagraphRefusesABadIndentAndConvertsSpacingUnits) {
  ParaStyle para;
  QTEDefaultParaStyle(&para);
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  gDefaultFormat.text.flags = kAlignLeft | kSingleSpacing;
  Run({Do("Paragraph", [](HWND d) {
         gSeen.push_back(std::string("apply ") + (IsWindowVisible(GetDlgItem(d, 19)) ? "shown" : "hidden"));
         gSeen.push_back("height " + ItemText(d, 15) + " " + std::to_string(GetPopupItemValue(3)));
         Type(d, 27, "0.25");
         Type(d, 29, "-0.5");
         Click(d, 1);
       }),
       Do(kAlert, [](HWND d) { NoteAlertText(d, "first line"); Click(d, 1); }),
       Do("Paragraph", [](HWND d) {
         Type(d, 29, "-0.25");
         ChooseEntry(d, 3, 3);  // pixels
       }),
       Do("Paragraph", [](HWND d) {
         gSeen.push_back("height " + ItemText(d, 15) + " " + std::to_string(GetPopupItemValue(3)));
         Click(d, 8);  // right
       }),
       Press("Paragraph", 1)},
      [&] { DoParagraphFormat(file, 1, 0); });
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  EXPECT_EQ(para.leftIndent, 18 << 16);
  EXPECT_EQ(para.firstIndent, -(18 << 16));
  EXPECT_EQ(para.rightIndent, 0);
  EXPECT_EQ(para.alignment, -1);
  Fixed height = 0;
  int16_t unit = -1;
  QTEGetSpacingInfo(&para, kSpacingLine, &height, &unit);
  EXPECT_EQ(height, 16 << 16);
  EXPECT_EQ(unit, kUnitPixels);
  EXPECT_EQ(gDefaultFormat.text.flags, kAlignRight | kOwnParagraphStyle);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"apply hidden", "height 1.00 1",
                                             "The first line indent cannot be less than the object's boundaries.",
                                             "height 16.00 3"}));
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyFormatCommand 23"}));
}

// Tabs: New adds a stop at the position, a second at the same position is refused (3603),
// Set replaces the selected one; OK keeps them in position order and applies attribute 21.
TEST_F(FormatDialogs, TabsAreAddedSetAndKeptInOrder) {
  ParaStyle para;
  QTEDefaultParaStyle(&para);
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  Run({Do("Tabs", [](HWND d) {
         NoteEnabled(d, {4, 20, 23, 15});
         Type(d, 14, "1");
         Click(d, 5);
       }),
       Do("Tabs", [](HWND d) { NoteEnabled(d, {4, 20, 23, 15}); Click(d, 20); }),
       Do("Tabs", [](HWND d) { NoteEnabled(d, {4, 20, 23}); Click(d, 20); }),
       Do(kAlert, [](HWND d) { NoteAlertText(d, "tab stop"); Click(d, 1); }),
       Do("Tabs", [](HWND d) { Click(d, 7); }),
       Do("Tabs", [](HWND d) { Type(d, 14, "2"); Type(d, 15, "."); Click(d, 23); }),
       Do("Tabs", [](HWND d) { Type(d, 14, "0.5"); Click(d, 20); }),
       Press("Tabs", 1)},
      [&] { DoTabsFormat(file, -1, 0); });
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  ASSERT_EQ(para.tabCount, 2);
  EXPECT_EQ(para.tabs[0].kind, 1);
  EXPECT_EQ(para.tabs[0].position, 36 << 16);
  EXPECT_EQ(para.tabs[1].kind, 1);
  EXPECT_EQ(para.tabs[1].position, 144 << 16);
  EXPECT_EQ(para.tabs[1].fillChar, '.');
  EXPECT_TRUE(gDefaultFormat.text.flags & kOwnParagraphStyle);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"4- 20- 23- 15- ", "4- 20+ 23- 15+ ", "4+ 20+ 23+ ",
                                             "There is already a tab stop in this position."}));
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyFormatCommand 21"}));
}

// Twenty stops are the most: New stays disabled; Cancel applies nothing.
TEST_F(FormatDialogs, TheTwentyFirstTabCannotBeAdded) {
  ParaStyle para;
  QTEDefaultParaStyle(&para);
  for (int16_t i = 0; i < 20; ++i) {
    TabStop tab{};
    tab.position = Fixed((i + 1) * 10) << 16;
    ASSERT_GE(QTEAddTab(&para, &tab), 0);
  }
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  Run({Do("Tabs", [](HWND d) { Type(d, 14, "4"); Click(d, 5); }),
       Do("Tabs", [](HWND d) { NoteEnabled(d, {4, 20, 23}); Click(d, 2); })},
      [&] { DoTabsFormat(file, 3, 0); });
  EXPECT_EQ(gSeen, (std::vector<std::string>{"4+ 20- 23+ "}));
  EXPECT_TRUE(Applied().empty());
  EXPECT_EQ(std::memcmp(gDefaultFormat.paraStyle, &para, sizeof para), 0);
}

// The sample is drawn from the work format: a number sample in the text colour shows that
// colour on the screen inside the sample's frame.
TEST_F(FormatDialogs, TheSampleIsDrawnInTheWorkFormatsColour) {
  gDefaultFormat.text.colour = ColorValue{0xFF, 0, 0, 0};
  gDefaultFormat.text.size = 24;
  gDefaultFormat.number = NumberFormat{};
  gDefaultFormat.number.flags = kNumberAsEntered;
  Run({Do(kNumber, [](HWND d) { UpdateDialogNow(d); Click(d, 16); }),
       Do(kNumber, [](HWND d) {
         RECT r;
         GetWindowRect(GetDlgItem(d, 27), &r);
         HDC screen = GetDC(nullptr);
         int red = 0;
         for (int y = r.top; y < r.bottom; ++y)
           for (int x = r.left; x < r.right; ++x)
             if ((GetPixel(screen, x, y) & 0xFFFFFF) == 0x0000FF) ++red;
         ReleaseDC(nullptr, screen);
         gSeen.push_back(red > 10 ? "red text" : "no red text: " + std::to_string(red));
         Click(d, 2);
       })},
      [&] { DoNumberFormat(file); });
  EXPECT_EQ(gSeen, (std::vector<std::string>{"red text"}));
}

// While a text is edited: indents are checked against its width (3601 for a right indent
// past what the left one leaves), Apply changes the text at once and Cancel undoes it.
TEST_F(FormatDialogs, ParagraphApplyChangesTheEditedTextAndCancelUndoesIt) {
  const bool made = EditingTextRecord == nullptr;
  if (made) InitSharedTextEdit();
  InitUndo();
  QTEHandle te = EditingTextRecord;
  ASSERT_NE(te, nullptr);
  QTESetup setup{};
  setup.rect = Rect{0, 0, 100, 108};  // 1.5 inches wide
  setup.heightLimit = 1000;
  setup.text = reinterpret_cast<const unsigned char*>("Hello there");
  setup.length = 11;
  setup.style = QTETextStyle{};
  setup.style.size = 12;
  setup.lineSpacing = 0x10000;
  ASSERT_EQ(QTESetRecord(te, &setup), noErr);
  QTESetSelect(te, 0, 11);
  EditActivity = kEditText;
  EditKind = kEditKindLayout;
  EditOwner = file;
  ActiveTextEdit = te;
  auto leftIndent = [te] {
    ParaStyle p;
    int32_t mask = 0x80FF;
    QTESetSelect(te, 0, 11);
    QTEContinuousParaStyle(te, &p, &mask);
    return p.leftIndent;
  };
  Run({Do("Paragraph", [](HWND d) {
         gSeen.push_back(std::string("apply ") + (IsWindowVisible(GetDlgItem(d, 19)) ? "shown" : "hidden"));
         Type(d, 27, "1");
         Type(d, 28, "1");
         Click(d, 19);
       }),
       Do(kAlert, [](HWND d) { NoteAlertText(d, "right margin"); Click(d, 1); }),
       Do("Paragraph", [](HWND d) {
         gSeen.push_back("focus " + std::to_string(GetFocusedItem()));
         Type(d, 27, "0.5");
         Type(d, 28, "0");
         Click(d, 19);
       }),
       Do("Paragraph", [&](HWND d) {
         gSeen.push_back("applied " + std::to_string(leftIndent() >> 16));
         Click(d, 2);
       })},
      [&] { DoParagraphFormat(file, 1, 1); });
  EXPECT_EQ(leftIndent(), 0) << "Cancel undid the applied change";
  EXPECT_EQ(gSeen, (std::vector<std::string>{
                       "apply shown",
                       "The right margin cannot be less than the left margin or the object's boundaries.",
                       "focus 28", "applied 36"}));
  EXPECT_EQ(Applied(), std::vector<std::string>{}) << "nothing applied to a selection";
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
  EditOwner = nullptr;
  ActiveTextEdit = nullptr;
  EmptyTextRecord(te);
  if (made) DisposeSharedTextEdit();
}

// The text format command: its format applied (24); "Pa&ragraph..." goes on to Paragraph,
// and its "Tab&s..." to Tabs.
TEST_F(FormatDialogs, TheTextFormatCommandLeadsOnToParagraphAndTabs) {
  gDefaultFormat.text.style = 0;
  Run({Press(kText, 9), Press(kText, 1)}, [&] { FormatCommandForResult(file, 1); });
  EXPECT_EQ(gDefaultFormat.text.style, 0x0200);
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 24 1"}));
  fakes::Log().clear();
  Run({Press(kText, 6), Press("Paragraph", 20), Press("Tabs", 2)}, [&] { DoTextFormat(file); });
  EXPECT_EQ(Applied(), (std::vector<std::string>{"ApplyToSelection 24 1", "ApplyFormatCommand 23"}));
}

// The font pop-up shows the format's font by its name and gives back the file's index of
// the font chosen; a font that is not there shows no item and is kept.
TEST_F(FormatDialogs, TheFontPopUpShowsAndTakesTheFilesFonts) {
  ASSERT_GE(CountMItems(fonts_), 4);
  int16_t first = 0, second = 0;
  Str255 name;
  GetItem(fonts_, 1, name);
  GetFNum(name, &first);
  GetItem(fonts_, 2, name);
  GetFNum(name, &second);
  fakes::FileFonts() = {first, second};
  TextFormat f = Format(12, 0, 1);
  f.font = 1;
  Run({Do(kText, [](HWND d) {
         gSeen.push_back("font item " + std::to_string(GetPopupItemValue(3)));
         ChooseEntry(d, 3, 1);
       }),
       Press(kText, 1)},
      [&] { TextFormatDialog(file, kTextSample, nullptr, nullptr, &f, nullptr); });
  EXPECT_EQ(f.font, 0);
  f.font = 7;  // beyond the file's list: not a font of this machine
  Run({Do(kText, [](HWND d) {
         gSeen.push_back("font item " + std::to_string(GetPopupItemValue(3)));
         Click(d, 1);
       })},
      [&] { TextFormatDialog(file, kTextSample, nullptr, nullptr, &f, nullptr); });
  EXPECT_EQ(f.font, 7);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"font item 2", "font item 0"}));
  fakes::FileFonts().clear();
}

// Paragraph: alignment, indents and the three spacings with their units come back as they
// went in (outside Layout mode, where the text format does not decide the alignment).
TEST_F(FormatDialogs, ParagraphItemsRoundTripTheStyle) {
  file->mode = kBrowseMode;
  struct Case {
    int8_t alignment;
    Fixed left, right, first;
    Fixed height;
    int16_t heightUnit;
    Fixed above;
    int16_t aboveUnit;
    Fixed below;
    int16_t belowUnit;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0x10000, kUnitLines, 0, kUnitPixels, 0, kUnitPixels},
      {1, 18 << 16, 36 << 16, -(18 << 16), 20 << 16, kUnitPixels, 0x8000, kUnitInches, 1 << 16, kUnitCentimetres},
      {-1, 36 << 16, 0, 18 << 16, 0x18000, kUnitLines, 4 << 16, kUnitPixels, 0x4000, kUnitInches},
      {2, 72 << 16, 72 << 16, 0, 0x20000, kUnitLines, 0, kUnitLines, 0x8000, kUnitLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.alignment));
    ParaStyle para;
    QTEDefaultParaStyle(&para);
    para.alignment = c.alignment;
    para.leftIndent = c.left, para.rightIndent = c.right, para.firstIndent = c.first;
    QTESetSpacingInfo(&para, kSpacingLine, c.height, c.heightUnit);
    QTESetSpacingInfo(&para, kSpacingAbove, c.above, c.aboveUnit);
    QTESetSpacingInfo(&para, kSpacingBelow, c.below, c.belowUnit);
    const ParaStyle before = para;
    TextFormat f = Format(12, 0, 0);
    Boolean tabs = 1;
    Boolean ok = 0;
    Run({Press("Paragraph", 1)}, [&] { ok = ParagraphDialog(file, 0, 0, &tabs, &para, &f); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(tabs);
    EXPECT_EQ(Hex(para), Hex(before));
    const uint16_t alignBits = c.alignment == 0 ? kAlignLeft : c.alignment == 1 ? kAlignCentre
                               : c.alignment == -1 ? kAlignRight : 0;
    EXPECT_EQ(f.flags & 7, alignBits);
    const bool single = c.heightUnit == kUnitLines && c.height == 0x10000;
    const bool dbl = c.heightUnit == kUnitLines && c.height == 0x20000;
    EXPECT_EQ((f.flags & kSingleSpacing) != 0, single);
    EXPECT_EQ((f.flags & kDoubleSpacing) != 0, dbl);
  }
}

// Tabs: stops of every type with their fill and alignment characters come back unchanged
// by OK, whichever stop is shown first; the list rows give the positions in inches.
TEST_F(FormatDialogs, TabsItemsRoundTripTheStops) {
  ParaStyle para;
  QTEDefaultParaStyle(&para);
  const TabStop stops[] = {{0, 0, '.', 0, 36 << 16}, {1, '.', ',', 0, 72 << 16},
                           {2, '-', '.', 0, 108 << 16}, {3, 0, ',', 0, 144 << 16}};
  for (const TabStop& t : stops) ASSERT_GE(QTEAddTab(&para, &t), 0);
  for (int16_t shown : {-1, 2, 3}) {
    SCOPED_TRACE(shown);
    ParaStyle edited = para;
    TextFormat f = Format(12, 0, kOwnParagraphStyle);
    Boolean ok = 0;
    gSeen.clear();
    Run({Do("Tabs", [](HWND d) {
           gSeen.push_back(ItemText(d, 14) + " " + ItemText(d, 10) + ItemText(d, 15));
           Click(d, 1);
         })},
        [&] { ok = TabsDialog(file, shown, 0, &edited, &f); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex(edited), Hex(para));
    const char* expected = shown == 2 ? "1.500 .-" : shown == 3 ? "2.000 ," : "0.500 .";
    EXPECT_EQ(gSeen, (std::vector<std::string>{expected}));
  }
}

// The negative styles' menu: the sample in each style, the first with a space before its
// minus sign so that it does not become a separator line.
TEST_F(FormatDialogs, TheNegativeStylesMenuShowsEachStyle) {
  MenuHandle menu = NewNegativeStylesMenu(file);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    Str255 text;
    GetItem(menu, i, text);
    items.emplace_back(reinterpret_cast<char*>(text + 1), text[0]);
  }
  M_DisposeMenu(menu);
  EXPECT_EQ(items, (std::vector<std::string>{" -1234", "1234-", "(1234)", "<1234>", "1234 CR"}));
}
