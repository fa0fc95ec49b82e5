// From Index and From Last Record over a real local store with the portable text engine:
// the index's whole values and words in the index's order, a pasted word's one trailing
// space, the check box only for text fields, and the last record's value pasted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "document_tables.h"
#include "edit_session.h"
#include "fake_record_neighbours.h"
#include "field_editing.h"
#include "format_records.h"
#include "list_control.h"
#include "paste_from_index.h"
#include "editing_records_fixture.h"
#include "record_file_fixture.h"
#include "shared_text_edit.h"

// The neighbours of moving between fields that these tests never reach.
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }
void ReportValidationFailure(const FieldRef*, int16_t*) {}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) {}
void ScrollToCurrentRecord(FileRecord*) {}
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
Boolean FirstInTabOrder(FileRecord*, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, int16_t) { return -1; }

namespace {

using recordtest::Records;
using recordtest::U;

class PasteFromIndex : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    mainPath = "paste_index_main.db";
    tempPath = "paste_index_temp.db";
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    StartEditSession();
  }
  void TearDown() override {
    CloseViewIndexWalker();
    EndEditSession();
    ForgetIndexMode(&file);
    Records::TearDown();
  }
  // The field entered on the record (a new empty one when none is given).
  void Enter(int n, const std::string& id = "") {
    ShowRecord(id.empty() ? AddRecord(2, "0") : id);
    PlainFieldObject({10, 10, 210, 30});
    ASSERT_EQ(EnterDescribed(n), 0);
  }
  std::vector<std::string> Rows(int field, bool whole) {
    FieldRef ref = Ref(field);
    EXPECT_EQ(OpenViewIndexWalker(&ref, whole), 0);
    int32_t count = 0;
    EXPECT_EQ(WalkViewIndex(nullptr, nullptr, nullptr, &count), 0);
    std::vector<std::string> rows;
    WalkViewIndex(
        nullptr,
        [](void* context, int32_t, const unsigned char* text) {
          EXPECT_EQ(text[1], kIndexRowMarker);
          static_cast<std::vector<std::string>*>(context)->push_back(
              std::string(reinterpret_cast<const char*>(text) + 2, size_t(text[0] - 1)));
        },
        &rows, &count);
    CloseViewIndexWalker();
    return rows;
  }
};

TEST_F(PasteFromIndex, WholeValuesAreTheDistinctValuesAndWordsTheDistinctWords) {
  const std::vector<std::string> values = {"pear tree", "apple", "pear tree", "fig apple", "apple"};
  for (const std::string& v : values) AddRecord(1, v);
  std::vector<std::string> whole = Rows(1, true);
  std::set<std::string> distinct(values.begin(), values.end());
  EXPECT_EQ(std::set<std::string>(whole.begin(), whole.end()), distinct);
  EXPECT_EQ(whole.size(), distinct.size());  // each value once
  std::vector<std::string> words = Rows(1, false);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()),
            (std::set<std::string>{"apple", "fig", "pear", "tree"}));
  EXPECT_EQ(words.size(), 4u);
  // The index's order is the walk's: ascending.
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

TEST_F(PasteFromIndex, APastedWordGetsOneTrailingSpaceAndAWholeValueNone) {
  Enter(1);
  unsigned char row[] = {5, kIndexRowMarker, 'p', 'e', 'a', 'r'};
  EXPECT_EQ(PasteIndexRow(row, false), 0);
  EXPECT_EQ(EditText(), "pear ");
  EXPECT_EQ(PasteIndexRow(row, true), 0);
  EXPECT_EQ(EditText(), "pear pear");
}

TEST_F(PasteFromIndex, TheWordsBoxIsForTextFieldsAndTheModeIsRememberedPerFile) {
  EXPECT_TRUE(IndexShowsWordsBox(1));
  for (uint8_t type : {2, 3, 4, 5}) EXPECT_FALSE(IndexShowsWordsBox(type)) << int(type);
  EXPECT_TRUE(IndexModeIsWholeValues(&file, 1));
  RememberIndexMode(&file, 1, false);
  EXPECT_FALSE(IndexModeIsWholeValues(&file, 1));  // offered again, for any text field
  EXPECT_TRUE(IndexModeIsWholeValues(&file, 2));   // numbers always whole values
  RememberIndexMode(&file, 2, true);                // not remembered for other types
  EXPECT_FALSE(IndexModeIsWholeValues(&file, 1));
}

TEST_F(PasteFromIndex, FromLastRecordPastesItsValueAndNothingWithoutOne) {
  Enter(1);
  file.lastRecordId[0] = 0;
  PasteFromLastRecord(false);
  EXPECT_EQ(EditText(), "");
  std::string last = AddRecord(1, "from the last");
  std::memcpy(file.lastRecordId, last.data(), last.size());
  PasteFromLastRecord(false);
  EXPECT_EQ(EditText(), "from the last");
}

// The list's font: the field's own for the languages of list 11 item 27 (at most 16 points),
// the program's list font otherwise; the extend modifier inverts the choice.
TEST(IndexListFonts, TheLanguageAndTheExtendModifierChooseTheFieldsFont) {
  const unsigned char languages[] = {3, 0x14, 0x15, 'A'};
  TextFormat format{};
  format.font = 77;
  format.size = 12;
  struct Case {
    uint8_t language;
    bool extend;
    int16_t fieldSize;
    bool own;
    int16_t size;
  };
  const Case cases[] = {
      {0x14, false, 12, true, 12}, {'A', false, 12, true, 12},   {0x00, false, 12, false, 0},
      {0x16, false, 12, false, 0}, {0x14, true, 12, false, 0},   {0x00, true, 12, true, 12},
      {0x15, false, 16, true, 16}, {0x15, false, 17, true, 16},  {0x00, true, 48, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.language));
    format.size = c.fieldSize;
    int16_t font = -1, size = -1;
    IndexListFont(c.language, languages, &format, c.extend, &font, &size);
    EXPECT_EQ(font, c.own ? 77 : ListDefaultFont);
    EXPECT_EQ(size, c.own ? c.size : ListDefaultSize);
  }
}

}  // namespace
