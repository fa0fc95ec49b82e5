// The Symbols pop-up's choices pasted into an edited field's text (a fake field editor over
// a real styled-text record), with the items read from the built resource library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_alerts.h"
#include "field_values.h"
#include "file_record.h"
#include "pending_services.h"
#include "status_area.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_resources.h"

// Tests PasteSymbol against fakes defined here: the edit state, the alert call and the field paste
// are replaced, so a test reads what was pasted from the styled text and what was reported from
// the list of alert numbers. The resource library is opened once for the suite by its relative
// name. Each test then starts with a fresh record holding "Smith" and with editing marked active.
extern "C" void* LoadResourceFileForHost(const char* path);
extern "C" void ReleaseResourceFileForHost(void* library);

namespace {
std::vector<int> gAlerts;
bool gRefusePaste = false;
}  // namespace

uint8_t EditActivity = 0;
void* ActiveTextEdit = nullptr;
void ShowErrorAlert(ErrorNumber code) { gAlerts.push_back(code); }
// The field editor inserts the text at the selection, as typing would.
int16_t PasteTextIntoField(const FieldValue* value, Boolean, Boolean, uint8_t) {
  // Refuses before touching the text; the same number must come back as the alert.
  if (gRefusePaste) return 201;
  // The first byte of text is skipped, and the count comes from the length field instead.
  QTEInsert(static_cast<QTEHandle>(ActiveTextEdit), value->text + 1, value->length, nullptr);
  return 0;
}

namespace {

class Symbols : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadResourceFileForHost("ZTRSRC.res");
    SetZTToolsResourceInstance(library_);
  }
  static void TearDownTestSuite() {
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library_);
  }
  void SetUp() override {
    // Checked here rather than in the suite set-up, so each test fails with a plain reason when
    // the library is missing.
    ASSERT_NE(library_, nullptr);
    gAlerts.clear();
    gRefusePaste = false;
    te_ = QTENew(nullptr);
    ASSERT_NE(te_, nullptr);
    static const unsigned char kName[] = "Smith";
    QTEInsert(te_, kName, 5, nullptr);
    ActiveTextEdit = te_;
    EditActivity = 1;
  }
  void TearDown() override {
    ActiveTextEdit = nullptr;
    EditActivity = 0;
    QTEDispose(te_);
  }
  std::string Text() {
    Handle text = QTEGetText(te_);
    return std::string(reinterpret_cast<const char*>(*text), size_t(QTEGetTextLen(te_)));
  }
  int32_t Caret() {
    int32_t start = 0, end = 0;
    QTEGetSelect(te_, &start, &end);
    // Equal ends mean an insertion point, so a paste that left its text selected would fail here.
    EXPECT_EQ(start, end);
    return start;
  }

  static inline void* library_ = nullptr;
  QTEHandle te_ = nullptr;
  FileRecord file_{};
};

TEST_F(Symbols, EachItemPastesItsSymbol) {
  struct Case { int16_t item; const char* pasted; };
  const Case cases[] = {{1, "<"},  {2, "<="},  {3, ">"}, {4, ">="}, {5, "="},  {6, "..."},
                        {7, "!"},  {8, "//"},  {9, "?"}, {10, "@"}, {11, "*"}, {12, "\"\""}};
  for (const Case& c : cases) {
    // Empties the text first, so each case compares its own symbol alone.
    QTESetSelect(te_, 0, QTEGetTextLen(te_));
    QTEDelete(te_);
    PasteSymbol(&file_, c.item);
    EXPECT_EQ(Text(), c.pasted) << c.item;
  }
  EXPECT_TRUE(gAlerts.empty());
}

TEST_F(Symbols, TodaysDatePastesTwoCharactersAtTheCaret) {
  PasteSymbol(&file_, 8);
  EXPECT_EQ(Text(), "Smith//");
  // Five letters plus two characters: the caret stands after both.
  EXPECT_EQ(Caret(), 7);
}

TEST_F(Symbols, LiteralTextLeavesTheCaretBetweenTheQuotationMarks) {
  PasteSymbol(&file_, 12);
  EXPECT_EQ(Text(), "Smith\"\"");
  // One less than the text's length of 7, because the caret moves back over the closing mark.
  EXPECT_EQ(Caret(), 6);
}

TEST_F(Symbols, WithNoFieldBeingEditedError3850) {
  // Only values other than 1, the one SetUp uses for an active field, are tried here.
  for (uint8_t activity : {0, 2, 5}) {
    gAlerts.clear();
    EditActivity = activity;
    PasteSymbol(&file_, 8);
    EXPECT_EQ(gAlerts, std::vector<int>{3850}) << int(activity);
    EXPECT_EQ(Text(), "Smith");
  }
}

TEST_F(Symbols, ARefusedPasteShowsError201) {
  gRefusePaste = true;
  PasteSymbol(&file_, 1);
  EXPECT_EQ(gAlerts, std::vector<int>{201});
}

}  // namespace
