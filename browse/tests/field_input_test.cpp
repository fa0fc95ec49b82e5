// Keys and clicks in an active field over a real local store with the portable text engine:
// the check-box grid, type-select, choosing value-list items (lines added and removed, the
// extend modifier, "Edit..." and its privilege), and container fields on recording fakes of
// movies, OLE objects and sounds (emptying, recording, file references, a movie in a script).
#include <gtest/gtest.h>

#include "text_input.h"
#include "text_typing.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "container_input.h"
#include "container_paths.h"
#include "document_tables.h"
#include "edit_scrolling.h"
#include "edit_session.h"
#include "field_context_menu.h"
#include "field_editing.h"
#include "field_input.h"
#include "file_font_table.h"
#include "portal_rows.h"
#include "tb_menus.h"
#include "field_input_fakes.h"
#include "password_records.h"
#include "popup_menus.h"
#include "editing_records_fixture.h"
#include "record_file_fixture.h"
#include "script_engine.h"
#include "shared_text_edit.h"
#include "tb_desktop.h"
#include "tb_qte.h"
#include "test_resources.h"
#include "value_list_choice.h"
#include "value_list_fixture.h"
#include "value_list_keys.h"
#include "value_list_popup.h"
#include "fake_record_neighbours.h"

// A global of the program that the movie test sets to 1 before it makes the host report Escape;
// TearDown puts it back to 0 so that the next test starts from the same state.
extern Boolean StartupFinished;

#include "input_neighbour_stubs.h"

namespace {

using recordtest::Records;
using recordtest::U;

// --- the grid and type-select, apart from any field ------------------------------------

struct GridItems {
  std::vector<std::string> texts;  // item n is texts[n - 1]
};
// The predicate MoveInCheckBoxGrid asks for each candidate. Items count from 1, so 0 and numbers
// past the end are rejected before the vector is indexed; an empty text or a lone "-" is a slot
// the highlight may not rest on.
bool Usable(int16_t item, void* context) {
  const auto* items = static_cast<const GridItems*>(context);
  if (item < 1 || item > int16_t(items->texts.size())) return false;
  const std::string& t = items->texts[size_t(item - 1)];
  return !t.empty() && t != "-";
}

constexpr int16_t kLeft = 28, kRight = 29, kUp = 30, kDown = 31;

// The grid is filled column by column, so left and right change the item number by the column
// length and up and down by 1. With 3 to a column, right from 6 reaches slot 9, which is missing,
// and goes on round to 3 in the same row.
TEST(CheckBoxGrid, ArrowsMoveByColumnAndRowWrappingAndSkipping) {
  // 3 to a column, 3 columns: 1 4 7 / 2 5 8 / 3 6 (9 missing).
  const GridItems full{{"a", "b", "c", "d", "e", "f", "g", "h"}};
  // Items 2 and 5 are unusable, one a separator and one empty: down from 1 passes 2 and lands on
  // 3, up from 6 passes 5 and lands on 4.
  const GridItems dashed{{"a", "-", "c", "d", "", "f", "g", "h"}};
  // Only item 1 is usable, so a move has to come back to where it began. In the 2 by 2 grid right
  // from 1 meets the empty item 3 and wraps to 1; down in the 3 by 3 grid passes 2 and 3 first.
  const GridItems lonely{{"a", "-", "", "-"}};
  const CheckBoxGrid grid{3, 3};
  // A grid of zeros stands for one not drawn yet; the highlight must stay at 2 for it.
  const CheckBoxGrid unknown{0, 0};
  const CheckBoxGrid square{2, 2};
  struct Case {
    const char* name;
    const GridItems* items;
    const CheckBoxGrid* grid;
    int16_t start, key, expected;
  } cases[] = {
      {"right to the next column", &full, &grid, 1, kRight, 4},
      {"right from the last column wraps to the first, same row", &full, &grid, 7, kRight, 1},
      {"left from the first column wraps to the last", &full, &grid, 2, kLeft, 8},
      {"down to the next row", &full, &grid, 4, kDown, 5},
      {"down from the last row wraps to the top", &full, &grid, 3, kDown, 1},
      {"up from the top wraps to the last row", &full, &grid, 1, kUp, 3},
      {"right onto a missing item goes on to the first column", &full, &grid, 6, kRight, 3},
      {"down onto a separator skips it", &dashed, &grid, 1, kDown, 3},
      {"up onto an empty item skips it", &dashed, &grid, 6, kUp, 4},
      {"right over a missing item and a separator", &lonely, &square, 1, kRight, 1},
      {"nothing else usable: back at the start", &lonely, &grid, 1, kDown, 1},
      {"an unknown grid moves nothing", &full, &unknown, 2, kRight, 2},
      {"no highlight moves nothing", &full, &grid, 0, kRight, 0},
      {"another key moves nothing", &full, &grid, 2, 'x', 2},
  };
  // The context parameter is a plain void pointer, hence the const_cast; Usable casts it back to
  // const and writes nothing through it.
  for (const Case& c : cases)
    EXPECT_EQ(MoveInCheckBoxGrid(c.start, c.key, c.grid, Usable, const_cast<GridItems*>(c.items)),
              c.expected)
        << c.name;
}

// The buffer's text is a Pascal string: the length is in text[0] and the characters start at text
// + 1, with no terminator to rely on.
std::string Prefix(const TypeSelectBuffer& b) { return std::string(reinterpret_cast<const char*>(b.text + 1), b.text[0]); }

// A key joins the prefix while the gap since the previous key is within the limit, here 30 ticks.
// The gap is measured from the last key and not from the first: 100 to 110 joins, 110 to 141 does
// not.
TEST(TypeSelect, KeysWithinTheDoubleClickTimeMakeOnePrefix) {
  TypeSelectBuffer b{};
  AddTypeSelectKey(&b, 'a', 100, 30);
  AddTypeSelectKey(&b, 'p', 110, 30);
  EXPECT_EQ(Prefix(b), "ap");
  AddTypeSelectKey(&b, 'p', 141, 30);  // 31 ticks later: a new prefix
  EXPECT_EQ(Prefix(b), "p");
  // Eighteen keys one tick apart follow the "p", which makes 19 characters. The next key comes at
  // 161, only 2 ticks after the last one at 159, so it is the full buffer and not the pause that
  // starts the new prefix.
  for (int i = 0; i < 18; ++i) AddTypeSelectKey(&b, 'x', 142 + uint32_t(i), 30);
  EXPECT_EQ(Prefix(b).size(), 19u);
  AddTypeSelectKey(&b, 'y', 161, 30);  // a 20th character starts again
  EXPECT_EQ(Prefix(b), "y");
}

// The search begins at the item after the highlight, wraps past the end and reaches the
// highlighted item last. From 1, "AP" passes PEAR and stops at APEX, item 3; from 4 it wraps to
// APPLE, item 1.
TEST(TypeSelect, SearchesAfterTheHighlightThenFromTheStart) {
  // Pascal strings with the length byte in a literal of its own: written as one literal,
  // "\x05APPLE" would take the A as a further hex digit. Keys and prefixes are both in capitals
  // here.
  const unsigned char apple[] = "\x05" "APPLE", apricot[] = "\x07" "APRICOT", pear[] = "\x04" "PEAR",
                      apex[] = "\x04" "APEX";
  const unsigned char* keys[] = {apple, pear, apex, apricot};
  const unsigned char ap[] = "\x02" "AP", p[] = "\x01" "P", q[] = "\x01" "Q";
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 1, ap), 3) << "the first after the highlight";
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 3, ap), 4);
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 4, ap), 1) << "wraps to the first item";
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 1, p), 2);
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 2, q), 2) << "no match: the highlight stays";
  EXPECT_EQ(FindTypeSelectItem(keys, 4, 2, p), 2) << "only itself matches: it stays";
}

// Removing a line takes two steps: FindLineInText gives the range of the line alone, then
// LineRemovalRange widens it by one adjoining Return. For "Blue" in "Red\rGreen\rBlue" the range
// 10 to 14 becomes 9 to 14, which leaves "Red\rGreen"; a sole line has no Return to take and
// leaves the text empty.
TEST(FieldLines, RemovingALineTakesTheReturnThatJoinedIt) {
  struct Case {
    std::string text, line, after;
  } cases[] = {
      {"Red\rGreen\rBlue", "Red", "Green\rBlue"},
      {"Red\rGreen\rBlue", "Green", "Red\rBlue"},
      {"Red\rGreen\rBlue", "Blue", "Red\rGreen"},
      {"Red", "Red", ""},
      {"Red\rGreen\rBlue", "green", "Red\rBlue"},  // case folded
      {"Redder\rRed", "Red", "Redder"},            // whole lines only
  };
  // In "Redder\rRed" the match at offset 0 must be passed over because the line goes on after
  // "Red"; the line found starts at 7, and the removal at 6 with its Return.
  for (const Case& c : cases) {
    Str255 line;
    line[0] = uint8_t(c.line.size());
    std::memcpy(line + 1, c.line.data(), c.line.size());
    int32_t start = 0, end = 0;
    ASSERT_TRUE(FindLineInText(U(c.text), int32_t(c.text.size()), line, &start, &end)) << c.text;
    LineRemovalRange(int32_t(c.text.size()), &start, &end);
    std::string after = c.text;
    // The end is exclusive, so the count to erase is the plain difference.
    after.erase(size_t(start), size_t(end - start));
    EXPECT_EQ(after, c.after) << c.text << " - " << c.line;
  }
  const unsigned char missing[] = "\x04" "Pink";
  // The two result pointers may be null when the caller only asks whether the line is there. The
  // temporary string lives until the whole call has ended, so its text stays valid for the search.
  EXPECT_FALSE(FindLineInText(U(std::string("Red\rGreen")), 9, missing, nullptr, nullptr));
}

// Three verdicts: refused for device names in either case, with a folder or an extension, for
// device prefixes, for folders and for files that do not exist; ask for a network path, with
// either kind of slash; open for a regular local file.
TEST(ContainerPaths, OnlyExistingRegularLocalFilesOpen) {
  // A real file is needed for the one path that may open. It is written in a scope of its own, so
  // the stream is flushed and closed before any path is judged.
  const std::string file = "container_path_probe.mov";
  { std::ofstream(file) << "movie"; }
  struct Case {
    const char* path;
    ContainerPathVerdict verdict;
  } cases[] = {
      {"CON", ContainerPathVerdict::kRefused},
      {"nul", ContainerPathVerdict::kRefused},
      {"C:\\movies\\NUL.mov", ContainerPathVerdict::kRefused},
      {"COM1", ContainerPathVerdict::kRefused},
      {"lpt9.txt", ContainerPathVerdict::kRefused},
      {"\\\\.\\PhysicalDrive0", ContainerPathVerdict::kRefused},
      {"\\\\?\\C:\\x.mov", ContainerPathVerdict::kRefused},
      {"", ContainerPathVerdict::kRefused},
      {"no_such_movie.mov", ContainerPathVerdict::kRefused},
      {".", ContainerPathVerdict::kRefused},  // a folder
      {"\\\\server\\share\\film.mov", ContainerPathVerdict::kAsk},
      {"//server/share/film.mov", ContainerPathVerdict::kAsk},
      {file.c_str(), ContainerPathVerdict::kOpen},
      {"CONSOLE.mov", ContainerPathVerdict::kRefused},  // no device, but no such file either
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeContainerPath(c.path), c.verdict) << c.path;
  // The verdict above cannot tell a device name from a missing file, since both are refused, so
  // the name check is asked directly: beginning with CON does not make a name a device.
  EXPECT_FALSE(IsDeviceName("CONSOLE.mov"));
  EXPECT_TRUE(IsDeviceName("clock$"));
  std::remove(file.c_str());
}

// --- fields of a real record ---------------------------------------------------------

uint8_t gKeys[16];
// Stands in for the keyboard: a test presses a key by setting bytes of gKeys. The size is taken
// from gKeys because the array parameter is really a pointer, whose sizeof would be the pointer's.
void FakeKeys(KeyMap keys) { std::memcpy(keys, gKeys, sizeof gKeys); }

// Fixture for the tests on a real record. Each starts with an open edit session and a shown record
// whose field 1 holds "Red\rBlue"; field 5 is the container. Two logs are read: fakes::Log() for
// undo steps and alerts, FieldInputLog() for the pop-up, menu, movie, sound and OLE calls.
class FieldInput : public browsetest::EditingRecords {
 protected:
  // The fakes are reset and their log emptied before the session starts, and the keyboard is
  // replaced while no key is down, so that neither real keys nor an earlier test can change a
  // result.
  void SetUp() override {
    mainPath = "field_input_main.db";
    tempPath = "field_input_temp.db";
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    fakes::ResetFieldInputFakes();
    fakes::Log().clear();
    StartEditSession();
    std::memset(gKeys, 0, sizeof gKeys);
    ReadKeyMap = FakeKeys;
    // This word includes the privilege to define value lists; the test of "Edit..." masks that bit
    // out.
    SetCurrentPrivilegeWord(&file, 0x07FF);
    ShowRecord(AddRecord(1, "Red\rBlue"));
  }
  // Puts back the globals that tests change, here and not at the end of each test, because a
  // failed ASSERT leaves the test body early while TearDown still runs. The edit session ends
  // before the base class tears down the record it works on.
  void TearDown() override {
    EndEditSession();
    ScriptEngine.running = 0;
    StartupFinished = 0;
    SetEscapeKeyForHost(0);
    ReadKeyMap = GetKeys;
    Records::TearDown();
  }
  // Describes a plain field of the given style and enters it as field n. An ASSERT in a helper
  // returns from the helper only, so tests that depend on the entry check EditActivity or the
  // flags themselves.
  void Enter(int n, uint8_t style, uint16_t options = 0) {
    PlainFieldObject({10, 10, 210, 70}, style, options);
    ASSERT_EQ(EnterDescribed(n), 0);
  }
  // Replaces the text straight in the text record, without passing through FieldKeyDown. It serves
  // check boxes too, since their ticked lines are kept in the same text record.
  void SetEditText(const std::string& text) {
    QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
    QTESetSelect(te, 0, QTEGetTextLen(te));
    QTEDelete(te);
    QTEInsert(te, U(text), int32_t(text.size()), nullptr);
  }
  // Reads the stored record, whereas EditText() gives the text being edited; comparing the two
  // shows whether a change was committed.
  std::string Value(int n) { return Get(cursor_, Ref(n)); }
  // The message holds the character alone, with no key code above it. That matters for character
  // 27, which then counts as Clear and not as the Escape key; tests that need the code build the
  // event themselves.
  EventRecord Key(int16_t character, uint32_t when = 0, uint16_t modifiers = 0) {
    return EventRecord{kKeyDownEvent, character, when, {0, 0}, modifiers};
  }
  // A press on the top left corner of the active field's frame, so a field must have been entered
  // first. The time, in ticks, decides whether two clicks make a double click.
  EventRecord Click(uint32_t when) {
    return EventRecord{kMouseDownEvent, 0, when, {Edit.frame.left, Edit.frame.top}, 0};
  }
  // Compares whole lines, arguments included, so "ShowValueListPopup 0" and "ShowValueListPopup 1"
  // are different calls.
  bool Logged(const std::string& line) {
    for (const std::string& l : fakes::FieldInputLog())
      if (l == line) return true;
    return false;
  }
  int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : fakes::FieldInputLog()) n += l == line;
    return n;
  }
  // Looks through everything logged since the log was last cleared. The kind is the number that
  // the edit passed when it recorded its undo step.
  bool UndoRecorded(int kind) {
    for (const std::string& l : fakes::Log())
      if (l == "RecordUndoAction " + std::to_string(kind)) return true;
    return false;
  }
  // Stores a container value of the given parts into field 5 of the record.
  void StoreContainer(const std::vector<std::pair<std::string, std::string>>& parts) {
    ContainerValue v;
    ClearContainerValue(&v);
    for (const auto& [type, data] : parts) {
      // PtrToHand makes a new handle with a copy of the bytes. The container value takes the
      // handle over, which is why it is not disposed of here but by DisposeContainerParts after
      // the value has been stored.
      Handle h = nullptr;
      PtrToHand(data.data(), &h, Size(data.size()));
      ASSERT_TRUE(AddContainerPart(&v, type.c_str(), h, false));
    }
    // The header is finished once the parts are in and before the value is written.
    FinishContainerHeader(&v);
    // Receives the key under which the value was stored, as a Pascal string. The field itself
    // holds this key and not the data, so the Set below writes key[0] characters from key + 1.
    unsigned char key[8] = {};
    ASSERT_TRUE(StoreMultiPart(&file, kContainerFieldClass, key, &v, true, false, true));
    DisposeContainerParts(&v);
    // A record is written between BeginRecordEdit and EndRecordEdit; the other tests that set
    // field 5 directly keep the same bracket.
    BeginRecordEdit(cursor_, 0);
    ASSERT_EQ(Set(cursor_, Ref(5), std::string(reinterpret_cast<char*>(key + 1), key[0])), 0);
    EndRecordEdit(cursor_);
  }
};

// Choosing an item whose line is already in the text unticks it. The line goes together with one
// Return, so that no empty line is left behind, and the result is committed to the record at once.
TEST_F(FieldInput, ChoosingATickedBoxRemovesExactlyItsLine) {
  struct Case {
    const char* name;
    int16_t item;
    std::string after;
  } cases[] = {
      {"the first line and the Return after it", 1, "Green\rBlue"},
      {"a middle line and the Return before it", 2, "Red\rBlue"},
      {"the last line and the Return before it", 3, "Red\rGreen"},
  };
  for (const Case& c : cases) {
    Enter(1, kStyleCheckBoxes);
    ASSERT_EQ(EditActivity, kEditButtons);
    UseList({"Red", "Green", "Blue"});
    SetEditText("Red\rGreen\rBlue");
    ChooseValueListItem(c.item);
    EXPECT_EQ(EditText(), c.after) << c.name;
    EXPECT_EQ(Value(1), c.after) << c.name << ": committed";
    EXPECT_TRUE(UndoRecorded(1)) << c.name;
    // Leaves the field so that the next case enters it afresh; the text it finds there is replaced
    // by SetEditText.
    EndFieldEditing();
  }
}

// A newly ticked value goes at the end of the text and not at its place in the list: with
// "Red\rBlue" stored, Green is item 2 but becomes the last line.
TEST_F(FieldInput, ChoosingAnUntickedBoxAddsItsLine) {
  Enter(1, kStyleCheckBoxes);
  UseList({"Red", "Green", "Blue"});
  ChooseValueListItem(2);
  EXPECT_EQ(Value(1), "Red\rBlue\rGreen");
  // An empty field takes the value without a Return.
  SetEditText("");
  ChooseValueListItem(3);
  EXPECT_EQ(Value(1), "Blue");
}

// Without the modifier the choice replaces the whole text, so both lines of "Red\rBlue" give way
// to "Green". With it the new value is added as a further line, as with a check box.
TEST_F(FieldInput, ARadioChoiceReplacesUnlessTheExtendModifierIsHeld) {
  Enter(1, kStyleRadioButtons);
  UseList({"Red", "Green", "Blue"});
  ChooseValueListItem(2);
  EXPECT_EQ(Value(1), "Green");
  gKeys[1] = 1;  // Shift: the extend modifier
  ChooseValueListItem(3);
  EXPECT_EQ(Value(1), "Green\rBlue");
}

// One run of keys in which each step starts from the highlight the last one left: 3, 4, 6 by
// type-select, then 3, 1, 4, 6 by the arrows. The times matter, since 100 and 105 make one prefix
// and 200 starts another.
TEST_F(FieldInput, CheckBoxKeysMoveTypeSelectAndChoose) {
  Enter(1, kStyleCheckBoxes);
  UseList({"Apple", "Pear", "Apex", "Apricot", "-", "Plum"});
  // Nothing is drawn in this test, so the grid is filled in by hand: 3 items to a column, 2
  // columns. With an unknown grid the arrow keys would move nothing.
  Edit.grid = {3, 2};  // as the drawing records it: Apple Pear Apex / Apricot - Plum
  EventRecord e = Key('a', 100);
  FieldKeyDown('a', &e);  // the first key highlights item 1, then type-selects
  EXPECT_EQ(Edit.buttonItem, 3) << "Apex: the first after Apple beginning with a";
  e = Key('p', 105);
  FieldKeyDown('p', &e);
  EXPECT_EQ(Edit.buttonItem, 4) << "ap within the double-click time: Apricot, after Apex";
  e = Key('p', 200);
  FieldKeyDown('p', &e);
  EXPECT_EQ(Edit.buttonItem, 6) << "p alone after a pause: Plum";
  e = Key(kRightArrowKey, 210);
  FieldKeyDown(kRightArrowKey, &e);
  EXPECT_EQ(Edit.buttonItem, 3) << "right from the last column wraps";
  e = Key(kDownArrowKey, 220);
  FieldKeyDown(kDownArrowKey, &e);
  EXPECT_EQ(Edit.buttonItem, 1);
  e = Key(kRightArrowKey, 230);
  FieldKeyDown(kRightArrowKey, &e);
  EXPECT_EQ(Edit.buttonItem, 4);
  e = Key(kDownArrowKey, 240);
  FieldKeyDown(kDownArrowKey, &e);
  EXPECT_EQ(Edit.buttonItem, 6) << "the separator is skipped";
  // Space chooses the highlighted box, Plum, and adds its line. Red and Blue are not in this list,
  // yet they stay: choosing touches only the chosen item's own line.
  e = Key(' ', 250);
  FieldKeyDown(' ', &e);
  EXPECT_EQ(Value(1), "Red\rBlue\rPlum");
  // Backspace does not untick one box but empties the field, and records undo kind 4, as it does
  // for a container.
  e = Key(8, 260);
  FieldKeyDown(8, &e);
  EXPECT_EQ(Value(1), "");
  // The event carries the Escape key's whole message, because character 27 also comes from the
  // Clear key and the character alone would not tell them apart.
  e = Key(int16_t(kEscapeKeyMessage), 270);
  FieldKeyDown(0x1B, &e);
  EXPECT_EQ(Edit.buttonItem, 0) << "Escape removes the highlight";
  EXPECT_TRUE(UndoRecorded(4));
}

// A pop-up-menu field's menu carries the field's own font at the window's zoom, with the
// style's bold, italic, underline and strike-out; the font goes when the menu is made anew.
TEST_F(FieldInput, APopUpMenuFieldsMenuTakesTheFieldsFont) {
  // The menu size is the field's size times the zoom over 100: 12 at 200 gives 24, 18 at 50 gives
  // 9. Of the style bits, 0x01 and 0x86 pass through, while those of 0x0078 are dropped and leave
  // a plain menu.
  struct Case {
    int16_t zoom, size;
    uint16_t style;
    int16_t menuSize, menuStyle;
  } cases[] = {{100, 12, 0x0001, 12, 0x01}, {200, 12, 0x0086, 24, 0x86}, {50, 18, 0x0078, 9, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    file.zoom = c.zoom;
    // Enter is not used here, since the size, style and font have to be set between describing the
    // object and entering it.
    PlainFieldObject({10, 10, 210, 70}, kStylePopUpMenu);
    description_.format.size = c.size;
    description_.format.style = c.style;
    description_.format.font = 2;
    ASSERT_EQ(EnterDescribed(1), 0);
    UseList({"Red", "Green"});
    BuildFieldPopupMenu();
    auto menu = static_cast<MenuHandle>(Edit.popUpMenu);
    ASSERT_NE(menu, nullptr);
    int16_t font = 0, size = 0, style = 0;
    ML_GetMenuFontInfo(menu, &font, &size, &style);
    // The field's font is a number in the file's own font table, so the menu must carry the number
    // FileFontNumber translates it to.
    EXPECT_EQ(font, FileFontNumber(2, &file));
    EXPECT_EQ(size, c.menuSize);
    EXPECT_EQ(style, c.menuStyle);
    for (int16_t i = 1; i <= CountMItems(menu); ++i) EXPECT_TRUE(ML_IsCustomPopup(menu, i)) << i;
    EndFieldEditing();
  }
  file.zoom = 100;
}

// With two values in the list, item 3 is "Edit...". Choosing it without the privilege returns
// false, shows an alert, opens no dialog and leaves the record's text alone.
TEST_F(FieldInput, EditIsOfferedAndRunOnlyWithThePrivilege) {
  Enter(1, kStylePopUpMenu);
  UseList({"Red", "Green"}, false, true);
  // Taken away after the list was set up with its "Edit..." item, so the refusal comes from the
  // check made on choosing and not from the item being absent.
  SetCurrentPrivilegeWord(&file, 0x07FF & ~kPrivilegeDefineValueLists);
  fakes::Log().clear();
  EXPECT_FALSE(ChooseValueListItem(3));
  EXPECT_FALSE(Logged("EditValueListDialog"));
  EXPECT_EQ(Value(1), "Red\rBlue") << "nothing changed";
  bool alerted = false;
  for (const std::string& l : fakes::Log()) alerted |= l.rfind("AlertBeep", 0) == 0;
  EXPECT_TRUE(alerted) << "200 was shown";
  EXPECT_FALSE(MayEditValueLists());
  SetCurrentPrivilegeWord(&file, 0x07FF);
  EXPECT_TRUE(MayEditValueLists());
}

// Entering check boxes puts the highlight on item 1 and leaving clears it. A pop-up list opens
// during the entry itself, unless a script runs; then only the pending flag is set and the list is
// left closed.
TEST_F(FieldInput, EnteringFromTheKeyboardHighlightsTheFirstBoxAndOpensAPopUpList) {
  Enter(1, kStyleCheckBoxes);
  EXPECT_EQ(Edit.buttonItem, 1);
  EndFieldEditing();
  EXPECT_EQ(Edit.buttonItem, 0) << "left: no highlight";
  Enter(1, kStylePopUpList);
  EXPECT_TRUE(Logged("ShowValueListPopup 1")) << "opened at once with all text selected";
  EXPECT_FALSE(Edit.flags & kEditPopUpPending);
  EndFieldEditing();
  // Empties the log, which still holds the opening from the entry before; otherwise the check
  // below would find that line.
  fakes::ResetFieldInputFakes();
  ScriptEngine.running = 1;
  Enter(1, kStylePopUpList);
  EXPECT_FALSE(Logged("ShowValueListPopup 1")) << "a script runs: left to the idle pass";
  EXPECT_TRUE(Edit.flags & kEditPopUpPending);
}

// The file is claimed for editing but no field is entered, so the key has no text, buttons or
// container to go to and ends in an alert.
TEST_F(FieldInput, KeysWhereNothingTakesThemShowTheAlert) {
  ClaimFieldEditing(&file);
  fakes::Log().clear();
  EventRecord e = Key('x');
  FieldKeyDown('x', &e);
  bool alerted = false;
  for (const std::string& l : fakes::Log()) alerted |= l.rfind("AlertBeep", 0) == 0;
  EXPECT_TRUE(alerted);
}

// All text is selected first, so the first character replaces "Red\rBlue" and the rest are added
// after it.
TEST_F(FieldInput, TypingIntoATextFieldChangesTheRecord) {
  Enter(1, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditText);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  QTESetSelect(te, 0, QTEGetTextLen(te));
  for (char c : std::string("Pink")) {
    EventRecord e = Key(c);
    FieldKeyDown(c, &e);
  }
  EXPECT_EQ(EditText(), "Pink");
  // Value reads the stored record, so the typed text has to be committed before it is compared; 0
  // means that the commit succeeded.
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_EQ(Value(1), "Pink");
  EXPECT_TRUE(UndoRecorded(1));
}

// The key's code reaches the text record with its character: the Escape key itself types
// nothing and starts no undo step, the Clear character of another key clears the selection,
// and an ordinary key types.
TEST_F(FieldInput, TheTextRecordHearsTheKeysCode) {
  Enter(1, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditText);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  struct Case {
    int16_t character;
    uint8_t keyCode;
    const char* left;
    int undoKind;  // 0: no step recorded
  } cases[] = {{27, 0x35, "Red\rBlue", 0}, {27, 0x47, "", 8}, {'x', 0x07, "x", 1}};
  // The same character 27 appears with two key codes. Code 0x35 leaves the text and the undo log
  // alone, 0x47 clears the selection with undo kind 8, and "x" replaces the selection with kind 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.keyCode));
    SetEditText("Red\rBlue");
    QTESetSelect(te, 0, QTEGetTextLen(te));
    ClickInActiveText({Edit.text.left, Edit.text.top}, 1);  // a click: the next key is a new step
    // The click that ends the previous undo step also sets a new insertion point, so everything is
    // selected again; Clear needs a selection to have something to remove.
    QTESetSelect(te, 0, QTEGetTextLen(te));
    fakes::Log().clear();
    // The key code sits in the byte above the character: Escape is 0x35 shifted up by 8 with 27
    // below it, which gives 0x351B.
    EventRecord e{kKeyDownEvent, int32_t((c.keyCode << 8) | uint8_t(c.character)), 0, {0, 0}, 0};
    FieldKeyDown(c.character, &e);
    EXPECT_EQ(EditText(), c.left);
    int steps = 0;
    for (const std::string& l : fakes::Log()) steps += l.rfind("RecordUndoAction ", 0) == 0;
    EXPECT_EQ(steps, c.undoKind != 0 ? 1 : 0);
    if (c.undoKind != 0) {
      EXPECT_TRUE(UndoRecorded(c.undoKind));
    }
  }
  EXPECT_FALSE(Logged("ShowValueListPopup 0")) << "only a pop-up list opens on Escape";
  EndFieldEditing();
  Enter(1, kStylePopUpList);
  // Entering the pop-up list has already opened it once, with argument 1; the log is emptied so
  // that only the opening caused by Escape is looked for.
  fakes::ResetFieldInputFakes();
  EventRecord escape{kKeyDownEvent, int32_t((0x35 << 8) | 27), 0, {0, 0}, 0};
  FieldKeyDown(27, &escape);
  EXPECT_TRUE(Logged("ShowValueListPopup 0"));
}

// A click on the bar of the portal the active field sits in is the bar's: the down arrow
// scrolls the portal by 12 pixels and the field's text is not clicked.
uint32_t gBarNow = 0;
// Reports the button as released at the first question, so tracking ends after one step and cannot
// loop. Each question also moves the clock of BarTicks on by one, which keeps the test independent
// of real time.
Boolean BarReleasedAtOnce(Point* where) {
  ++gBarNow;
  *where = {305, 80};
  return 0;
}
uint32_t BarTicks() { return gBarNow; }
Boolean NoFineModifier() { return 0; }

// The click must reach the bar before the text. The content is 80 pixels high with rows of 20. The
// arrow scrolls to 12, inside row 1 with an offset of -12; a page adds 80 and gives 92, which is
// four whole rows further, so row 5 is the first visible.
TEST_F(FieldInput, AClickOnThePortalsBarScrollsThePortal) {
  Enter(1, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditText);
  PortalEditState& p = Edit.portal;
  p.objectIndex = 3;
  p.hasScrollBar = 1;
  p.content = {220, 10, 300, 90};
  p.scrollBar = {299, 9, 312, 91};
  p.rowHeight = 20;
  p.scrollValue = 0;
  p.scrollMaximum = 100;
  // This input lives on the test's stack, so the global pointer set to it has to be put back
  // before the test returns.
  const ScrollTrackInput input = {BarReleasedAtOnce, BarTicks, NoFineModifier, nullptr};
  const ScrollTrackInput* was = PortalClickInput;
  PortalClickInput = &input;
  EventRecord e{kMouseDownEvent, 0, 0, {305, 80}, 0};  // the down arrow
  EXPECT_TRUE(FieldClick(&e));
  EXPECT_EQ(p.scrollValue, 12);
  EXPECT_EQ(p.firstVisibleRow, 1);
  EXPECT_EQ(p.rowOffset, -12);
  e.where = {305, 40};  // page down, below the thumb
  EXPECT_TRUE(FieldClick(&e));
  EXPECT_EQ(p.scrollValue, 92);
  EXPECT_EQ(p.firstVisibleRow, 5);
  PortalClickInput = was;
  // An object index of -1 means that the field sits in no portal; the edit goes back to that
  // before the fixture ends the session.
  p.objectIndex = -1;
  p.hasScrollBar = 0;
}

// Drawing at once needs two things, the caller's permission in the first argument and a window
// that shows the edited record. Without permission the scroll runs between one raise and one lower
// of the lock, in that order, so the lock ends balanced.
TEST_F(FieldInput, BringingTheEditIntoViewLocksScrollsUnlessItMayDrawAtOnce) {
  Enter(1, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditText);
  auto locks = [] {
    std::vector<std::string> out;
    for (const std::string& call : fakes::FieldInputLog())
      if (call.find("ScrollLock") != std::string::npos) out.push_back(call);
    return out;
  };
  RecordCursor* wasShown = EditOwner->shownCursor;
  // Borrowed to make OwnerShowsEditedRecord true and restored at the end, since the edit owner
  // outlives this block of checks.
  EditOwner->shownCursor = Edit.cursor;  // the window shows the edited record
  ASSERT_TRUE(OwnerShowsEditedRecord());
  fakes::FieldInputLog().clear();
  ScrollActiveEditIntoView(1, 0);
  EXPECT_TRUE(locks().empty()) << "asked to draw, with the record in view: drawn at once";
  fakes::FieldInputLog().clear();
  ScrollActiveEditIntoView(0, 0);
  EXPECT_EQ(locks(), (std::vector<std::string>{"RaiseScrollLock", "LowerScrollLock"}));
  EditOwner->shownCursor = wasShown;
}

// Typing, Backspace and Delete in a row are one undo step; a click, or Clear after typing,
// starts the next.
TEST_F(FieldInput, TypingBackspaceAndDeleteMakeOneUndoStep) {
  // Steps are counted from a starting value, so whatever the entry logged does not matter.
  // Characters 8 and 127 are Backspace and Delete, and mixed with letters they open no step of
  // their own.
  Enter(1, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditText);
  auto undoSteps = [] {
    int n = 0;
    for (const std::string& l : fakes::Log()) n += l.rfind("RecordUndoAction ", 0) == 0;
    return n;
  };
  auto type = [this](int16_t c) {
    EventRecord e = Key(c);
    FieldKeyDown(c, &e);
  };
  const int before = undoSteps();
  for (int16_t c : {int16_t('a'), int16_t('b'), int16_t(8), int16_t('c'), int16_t(127)}) type(c);
  EXPECT_EQ(undoSteps(), before + 1);
  // The click ends the running step, so "d" opens the second one; the Backspace and the "e" after
  // it still belong to that step.
  ClickInActiveText({Edit.text.left, Edit.text.top}, 0);
  type('d');
  EXPECT_EQ(undoSteps(), before + 2);
  type(8);
  EXPECT_EQ(undoSteps(), before + 2);
  type('e');
  // Key sends no key code, so character 27 acts as Clear and opens the third step although no
  // click came between.
  type(27);  // Clear after typing
  EXPECT_EQ(undoSteps(), before + 3);
  NoteTextChange(kUndoDeleting);  // after Clear the step goes on
  EXPECT_EQ(undoSteps(), before + 3);
}

// The first byte of containerKey is the key's length, so 0 means an empty container. Emptying
// clears the active edit and the stored field alike, and the old value is kept for undo.
TEST_F(FieldInput, BackspaceEmptiesAContainerWithDeleteUndo) {
  StoreContainer({{"snd ", "noise"}});
  Enter(5, kStyleStandard);
  ASSERT_EQ(EditActivity, kEditContainer);
  EXPECT_NE(Edit.containerKey[0], 0);
  EventRecord e = Key(8);
  FieldKeyDown(8, &e);
  EXPECT_EQ(Edit.containerKey[0], 0);
  EXPECT_EQ(Value(5), "");
  EXPECT_TRUE(UndoRecorded(4));
  EXPECT_TRUE(Logged("KeepContainerForUndo"));
}

// The two clicks are 5 ticks apart. The first alone must do nothing; the second records a sound,
// and stores it in the field, only if recording is available and the field is not read-only.
TEST_F(FieldInput, ADoubleClickOnAnEmptyContainerRecordsOnlyWhenItMay) {
  struct Case {
    const char* name;
    bool recording, readOnly, recorded;
  } cases[] = {
      {"recording available, field may change", true, false, true},
      {"no recording", false, false, false},
      {"read-only field", true, true, false},
  };
  for (const Case& c : cases) {
    fakes::ResetFieldInputFakes();
    fakes::Containers().recording = c.recording;
    Enter(5, kStyleStandard);
    if (c.readOnly) Edit.flags |= kEditReadOnly;
    EventRecord first = Click(1000), second = Click(1005);
    FieldClick(&first);
    EXPECT_EQ(Count("ML_RecordSound 50,50 betr"), 0) << c.name << ": a single click";
    FieldClick(&second);
    EXPECT_EQ(Count("ML_RecordSound 50,50 betr"), c.recorded ? 1 : 0) << c.name;
    EXPECT_EQ(Value(5).empty(), !c.recorded) << c.name;
    EndFieldEditing();
    // A recorded sound stays in the record, so it is removed here to let the next case begin with
    // an empty container again.
    if (c.recorded) {
      BeginRecordEdit(cursor_, 0);
      Set(cursor_, Ref(5), "");
      EndRecordEdit(cursor_);
    }
  }
}

// A click is compared with the one just before it. 1000 and 1100 are too far apart, but the click
// at 1100 then counts as the first of a new pair, which the one at 1110 completes.
TEST_F(FieldInput, TwoSlowClicksNeverAct) {
  StoreContainer({{"snd ", "noise"}});
  Enter(5, kStyleStandard);
  EventRecord first = Click(1000), second = Click(1100);
  FieldClick(&first);
  FieldClick(&second);
  EXPECT_EQ(Count("ML_SndPlay 5"), 0);
  EventRecord third = Click(1110);
  FieldClick(&third);
  EXPECT_EQ(Count("ML_SndPlay 5"), 1) << "a quick second click plays the sound";
}

TEST_F(FieldInput, AFileReferenceToADeviceIsNeverOpened) {
  // The length is given so that the string keeps its closing zero byte, at which the plain
  // constructor would stop. The network path further down is stored without one, so both forms of
  // the part are covered.
  StoreContainer({{"PATH", std::string("NUL\0", 4)}});
  Enter(5, kStyleStandard);
  EXPECT_EQ(Count("OpenContainerMovie NUL"), 0);
  EXPECT_FALSE(Edit.flags & kEditMovieLoaded);
  EndFieldEditing();
  // A network file only with the user's consent.
  StoreContainer({{"PATH", "\\\\server\\films\\a.mov"}});
  fakes::Containers().openNetworkFile = false;
  Enter(5, kStyleStandard);
  // Consent is asked for on entering the field, and a refusal leaves the field active without a
  // movie. Entering again with consent loads it.
  EXPECT_TRUE(Logged("AskOpenNetworkFile \\\\server\\films\\a.mov"));
  EXPECT_FALSE(Edit.flags & kEditMovieLoaded);
  EndFieldEditing();
  fakes::Containers().openNetworkFile = true;
  Enter(5, kStyleStandard);
  EXPECT_TRUE(Edit.flags & kEditMovieLoaded);
}

// While a script runs, FieldKeyDown does not return until the movie has stopped, so the script's
// next step waits for it. The movie's idle calls are counted: 4 when the fake ends it, 1 when
// Escape does.
TEST_F(FieldInput, SpaceInAScriptWaitsUntilTheMovieStopsOrEscape) {
  StoreContainer({{"moov", "frames"}});
  fakes::Containers().movieIdlesUntilStop = 4;
  Enter(5, kStyleStandard);
  ASSERT_TRUE(Edit.flags & kEditMovieLoaded);
  ScriptEngine.running = 1;
  EventRecord e = Key(' ');
  FieldKeyDown(' ', &e);
  EXPECT_EQ(Count("IdleActiveMovie"), 4) << "played to its end";
  EXPECT_FALSE(Edit.flags & kEditMoviePlaying);
  // A movie that never stops ends with Escape.
  fakes::ResetFieldInputFakes();
  fakes::Containers().movieIdlesUntilStop = -1;
  // Escape must be reported before the key is sent: this movie never stops by itself, so without
  // it the call would not come back.
  StartupFinished = 1;
  SetEscapeKeyForHost(1);
  FieldKeyDown(' ', &e);
  EXPECT_EQ(Count("IdleActiveMovie"), 1);
  EXPECT_FALSE(Edit.flags & kEditMoviePlaying);
  // Without a script the movie plays on from the idle pass.
  ScriptEngine.running = 0;
  fakes::ResetFieldInputFakes();
  FieldKeyDown(' ', &e);
  EXPECT_EQ(Count("IdleActiveMovie"), 0);
  EXPECT_TRUE(Edit.flags & kEditMoviePlaying);
}

// The right button opens the field's context menu 2 pixels right of and below the press: a
// text field lends the Format menu's Font, Size, Style and Text Color and gets them back, a
// container offers its own action as the default item, a number field only Cut, Copy and
// Paste; the choice runs as the menu-bar command it stands for (a container's as Select All).
TEST_F(FieldInput, TheRightButtonOpensTheFieldsContextMenu) {
  struct Case {
    const char* name;
    int field;
    std::vector<std::pair<std::string, std::string>> parts;  // field 5's stored value
    bool readOnly, movies;
    int16_t chosen;  // the item picked, 0 for none
    std::vector<std::string> items, calls;
  };
  ASSERT_TRUE(UseTestStringLists());  // list 71: the container's items
  const std::vector<std::string> kClipboard = {"Cut", "Copy", "Paste"};
  // Puts a field's own items before Cut, Copy and Paste, which close the menu in each case.
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), kClipboard.begin(), kClipboard.end());
    return head;
  };
  // An item in parentheses is one shown disabled, as for a read-only field or a machine without
  // movies. In the text case item 2 is Size and runs item 2 of menu 6; the submenus go back even
  // when nothing is chosen. For the number field item 2 is Copy, item 4 of menu 3.
  const Case cases[] = {
      {"text", 1, {}, false, true, 2, with({"Font", "Size", "Style", "Text Color", "-"}),
       {"AppendSharedSubmenus 6", "DoMenuCommand 6 2", "RestoreSharedSubmenus 6"}},
      {"text, nothing chosen", 1, {}, false, true, 0, with({"Font", "Size", "Style", "Text Color", "-"}),
       {"AppendSharedSubmenus 6", "RestoreSharedSubmenus 6"}},
      {"number", 2, {}, false, true, 2, kClipboard, {"DoMenuCommand 3 4"}},
      {"empty container", 5, {}, false, true, 1, with({"Record Sound", "-"}), {"DoMenuCommand 3 10"}},
      {"empty read-only container", 5, {}, true, true, 0, with({"(Record Sound)", "-"}), {}},
      {"sound", 5, {{"snd ", "noise"}}, false, true, 1, with({"Play Sound", "-"}), {"DoMenuCommand 3 10"}},
      {"movie without movies", 5, {{"moov", "frames"}}, false, false, 0, with({"(Play QuickTime)", "-"}), {}},
      {"object", 5, {{"EMBO", "object"}}, false, true, 1, with({"Edit Object", "-"}), {"DoMenuCommand 21 5"}},
  };
  for (const Case& c : cases) {
    EndFieldEditing();
    if (!c.parts.empty()) {
      // StoreContainer may fail an ASSERT of its own, which would only leave that helper; the
      // macro makes the test stop as well.
      ASSERT_NO_FATAL_FAILURE(StoreContainer(c.parts));
    } else if (c.field == 5) {
      // Field 5 may still hold the value of an earlier case, and the empty cases need it really
      // empty.
      BeginRecordEdit(cursor_, 0);
      ASSERT_EQ(Set(cursor_, Ref(5), ""), 0);
      EndRecordEdit(cursor_);
    }
    fakes::Containers().movies = c.movies;
    fakes::Containers().oleLoads = false;
    Enter(c.field, kStyleStandard);
    if (c.readOnly) Edit.flags |= kEditReadOnly;
    // Empties the log so that calls made by the entry are not taken for the menu's; the movie
    // setting is made again after the reset because the menu asks for it.
    fakes::ResetFieldInputFakes();
    fakes::Containers().movies = c.movies;
    // The answer has the form PopUpMenuSelect gives: the menu's ID in the high word and the item
    // in the low word, or 0 when nothing was chosen.
    PopUpMenuAnswer = c.chosen != 0 ? (uint32_t(kFieldContextMenuId) << 16) | uint16_t(c.chosen) : 0;
    EventRecord e = Click(0);
    // The press reaches FieldClick as a mouse-down event with the Control modifier set.
    e.modifiers = kControlModifier;
    EXPECT_TRUE(FieldClick(&e)) << c.name;
    // The event is in window coordinates while the menu is placed on the screen, so the point is
    // converted before the 2 pixels are added.
    Point global = e.where;
    WindowPointToScreen(&file, &global);
    EXPECT_EQ(LastPopUp.items, c.items) << c.name;
    EXPECT_EQ(LastPopUp.flags, 7) << c.name;
    EXPECT_EQ(LastPopUp.button, 1) << c.name;
    EXPECT_EQ(LastPopUp.left, global.h + 2) << c.name;
    EXPECT_EQ(LastPopUp.top, global.v + 2) << c.name;
    // Keeps just the menu calls, in their order: the submenus have to be lent before the command
    // runs and given back after it.
    std::vector<std::string> calls;
    for (const std::string& l : fakes::FieldInputLog())
      if (l.rfind("AppendShared", 0) == 0 || l.rfind("RestoreShared", 0) == 0 || l.rfind("DoMenuCommand", 0) == 0)
        calls.push_back(l);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(ML_GetMHandle(kFieldContextMenuId), nullptr) << c.name << ": menu 127 is gone";
  }
  // A global that TearDown does not touch, so it is cleared here.
  PopUpMenuAnswer = 0;
}

// A click in the content outside the active container takes its object out of its place
// and counts as handled; without an object active in place the click is left to the view.
TEST_F(FieldInput, AClickElsewhereDeactivatesAnObjectActiveInPlace) {
  StoreContainer({{"EMBO", "object"}});
  Enter(5, kStyleStandard);
  for (bool inPlace : {true, false}) {
    fakes::ResetFieldInputFakes();
    Edit.flags = uint16_t(inPlace ? (Edit.flags | kEditOleLoaded | kEditOleInPlace) : (Edit.flags & ~kEditOleInPlace));
    EventRecord e = Click(0);
    e.where = {int16_t(Edit.frame.right + 40), int16_t(Edit.frame.bottom + 40)};
    EXPECT_EQ(FieldClick(&e) != 0, inPlace) << inPlace;
    EXPECT_EQ(Count("DeactivateFieldOleUI"), inPlace ? 1 : 0) << inPlace;
  }
}

// A package asks before its verb runs. Without consent the question is logged and the verb is not;
// the same key after consent runs it.
TEST_F(FieldInput, APackagedObjectsVerbRunsOnlyAfterTheUserAgrees) {
  StoreContainer({{"EMBO", "object"}});
  fakes::Containers().package = true;
  Enter(5, kStyleStandard);
  ASSERT_TRUE(Edit.flags & kEditOleLoaded);
  EventRecord e = Key(' ');
  FieldKeyDown(' ', &e);
  EXPECT_TRUE(Logged("AskRunPackagedObject"));
  EXPECT_FALSE(Logged("RunContainerPrimaryVerb"));
  fakes::Containers().runPackage = true;
  FieldKeyDown(' ', &e);
  EXPECT_TRUE(Logged("RunContainerPrimaryVerb"));
}

// A read-only field is refused with 201 before anything is stored. The second argument is the undo
// kind, so 7 turns up again in the recorded step.
TEST_F(FieldInput, AWholeValueIsStoredOnlyIntoAFieldThatMayChange) {
  Enter(5, kStyleStandard);
  Edit.flags |= kEditReadOnly;
  ContainerValue v;
  ClearContainerValue(&v);
  EXPECT_EQ(StoreContainerInField(&v, 7), 201);
  Edit.flags &= uint16_t(~kEditReadOnly);
  Handle h = nullptr;
  PtrToHand("sound", &h, 5);
  ASSERT_TRUE(AddContainerPart(&v, "snd ", h, false));
  FinishContainerHeader(&v);
  EXPECT_EQ(StoreContainerInField(&v, 7), 0);
  EXPECT_FALSE(Value(5).empty());
  EXPECT_TRUE(UndoRecorded(7));
  DisposeContainerParts(&v);
}

}  // namespace

namespace {

// --- where the value-list pop-up goes ------------------------------------------------

TEST(ValueListPopupPlacement, UnderTheFieldInsideTheRightEdgeOrAbove) {
  const Rect screen{0, 0, 800, 600};
  // The last two cases choose between moving up and going above. Below the first field the list
  // would end at 618, 18 too low, which is less than 60 - 16, so it moves up by 18. Below the
  // second it would end at 678, 78 too low against 20 - 16, so it ends 3 above the field, at 567.
  struct Case {
    const char* name;
    Rect field;
    int16_t items, widest;
    Rect expected;
  } cases[] = {
      // 2 items still show 5 rows of 16: 80 + 5 high, 3 below the field.
      {"two items, five rows", {100, 100, 300, 120}, 2, 50, {100, 123, 317, 208}},
      {"wide items widen it", {100, 100, 300, 120}, 7, 300, {100, 123, 417, 240}},
      {"at the right edge it ends 2 pixels inside", {700, 100, 790, 120}, 2, 50, {691, 123, 798, 208}},
      {"an overflow within a tall field less a line moves it up", {100, 470, 300, 530}, 2, 50, {100, 515, 317, 600}},
      {"a large overflow puts it above the field", {100, 570, 300, 590}, 2, 50, {100, 482, 317, 567}},
  };
  for (const Case& c : cases) {
    ValueListPopupPlacement in{};
    in.usable = screen;
    in.field = c.field;
    in.lineHeight = 16;
    in.itemCount = c.items;
    in.widestItem = c.widest;
    in.scrollBarWidth = 16;
    const Rect r = PlaceValueListPopup(&in);
    EXPECT_EQ(r.left, c.expected.left) << c.name;
    EXPECT_EQ(r.top, c.expected.top) << c.name;
    EXPECT_EQ(r.right, c.expected.right) << c.name;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
  }
  // The number of rows follows the number of items between two bounds, at least 5 and at most the
  // second argument.
  EXPECT_EQ(ValueListPopupRows(2, 10), 5);
  EXPECT_EQ(ValueListPopupRows(8, 10), 8);
  EXPECT_EQ(ValueListPopupRows(40, 10), 10);
}

}  // namespace
