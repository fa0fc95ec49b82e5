// Symbols and merge fields of layout text, over a test file with the real structure catalog and
// the delivered resource library (its string list 100 gives the symbol characters).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "draw_options.h"
#include "fake_catalog.h"
#include "fakes.h"
#include "file_record.h"
#include "layout_text.h"
#include "merge_field_text.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "structure_catalog.h"
#include "test_library.h"
#include "text_symbols.h"

namespace {

// Every test gets this one static record, so whatever a test changes in it stays until SetUp
// resets the catalog and adds the fields again.
FileRecord* TestFile() {
  static FileRecord file{};
  return &file;
}

// A length byte of 2, then the bytes 1 and n: Key(9) is 02 01 09.
std::string Key(uint8_t n) { return std::string{'\x02', '\x01', char(n)}; }

// The merge field of field n.
std::string MergeField(uint8_t n) { return MergeFieldText(Key(n)); }

class TextSymbolsTest : public testing::Test {
 protected:
  // Renderer, DrawCursor and LayoutDrawOptions are globals that outlive a test; without clearing
  // them, a printing option or page number would carry over into the next one.
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    fakes::ResetCatalog();
    fakes::AddField(TestFile(), "Name", Key(1), 1, 1);
    fakes::AddField(TestFile(), "Notes", Key(2), 1, 1);
    Renderer = {};
    DrawCursor = nullptr;
    ClearDrawOptions(&LayoutDrawOptions);
  }
  // The flags choose the direction: both false puts values in place of symbols, both true shows
  // stored keys as names, and showNames alone turns typed names into stored keys. Each call sets
  // up and disposes the shared records, so a test can call it repeatedly.
  std::string Expand(const std::string& text, bool showNames = false, bool keyMode = false) {
    InitSharedTextEdit();
    QTEHandle record = DrawingTextRecord;
    TextFormat format = {};
    format.size = 12;
    format.flags = kAlignLeft;
    Rect rect = {0, 0, 400, 100};
    LoadLayoutText(record, TestFile(), reinterpret_cast<const unsigned char*>(text.data()),
                   int32_t(text.size()), &format, &rect);
    ExpandTextSymbols(TestFile(), record, showNames, keyMode);
    Handle t = QTEGetText(record);
    // Copied out before the records are disposed, with the length asked for separately instead of
    // looking for a terminator.
    std::string expanded(*t, *t + QTEGetTextLen(record));
    DisposeSharedTextEdit();
    return expanded;
  }
};

TEST_F(TextSymbolsTest, ThePageNumberIsAQuestionMarkOnTheScreen) {
  EXPECT_EQ(Expand("Page ##"), "Page ?");
}

TEST_F(TextSymbolsTest, ThePageNumberIsThePrintJobsWhenPrinting) {
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  Renderer.pageNumber = 3;
  EXPECT_EQ(Expand("Page ##"), "Page 3");
}

TEST_F(TextSymbolsTest, SampleDataShowsPageOne) {
  AddDrawOption(&LayoutDrawOptions, kDrawSampleData);
  // SetUp left Renderer.pageNumber at 0, so the 1 cannot come from there.
  EXPECT_EQ(Expand("Page ##"), "Page 1");
}

TEST_F(TextSymbolsTest, ASingleSymbolCharacterStaysAsTyped) {
  for (const char* text : {"#", "#1 and # 2", "a/b", "x:y", "@home", "<a>", "< <"})
    EXPECT_EQ(Expand(text), text);
}

TEST_F(TextSymbolsTest, TheRecordNumberOfABlankRecordIsEmpty) {
  AddDrawOption(&LayoutDrawOptions, kDrawBlankRecord);
  // The spaces on both sides of the symbol stay, hence two in a row.
  EXPECT_EQ(Expand("No. @@ of all"), "No.  of all");
  EXPECT_EQ(Expand("Top\r@@\rEnd"), "Top\rEnd");  // alone on its line: the line goes
}

TEST_F(TextSymbolsTest, ThePrintedRecordNumberComesFromThePrintEngine) {
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  Renderer.printRecordNumber = 12;
  EXPECT_EQ(Expand("@@"), "12");
}

TEST_F(TextSymbolsTest, ALineOfOneEmptyMergeFieldVanishesWithItsReturn) {
  // No record is drawn, so the field's value is empty.
  EXPECT_EQ(Expand("Dear\r" + MergeField(2) + "\rYours"), "Dear\rYours");
  // Not alone on its line: only the merge field goes.
  EXPECT_EQ(Expand("Re: " + MergeField(2) + "\rYours"), "Re: \rYours");
}

TEST_F(TextSymbolsTest, AMergeFieldOfAMissingFieldShowsFieldMissing) {
  // SetUp adds only fields 1 and 2, so key 9 finds nothing.
  EXPECT_EQ(Expand("[" + MergeField(9) + "]"), "[<Field Missing>]");
}

TEST_F(TextSymbolsTest, AMergeFieldOf256CharactersStaysAsTyped) {
  std::string longField = "<<" + std::string(256, 'A') + ">>";
  EXPECT_EQ(Expand(longField), longField);
  std::string notAKey = "<<" + std::string(255, 'A') + ">>";
  EXPECT_EQ(Expand(notAKey), notAKey);
}

TEST_F(TextSymbolsTest, TheScanContinuesAfterTheInsertedText) {
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  Renderer.pageNumber = 44;  // the inserted "44" is never read as a symbol
  Renderer.printRecordNumber = 7;
  // Five characters make two pairs and one left over: 44, 44 and a plain #, then 7 for the record
  // number.
  EXPECT_EQ(Expand("##### @@"), "4444# 7");
}

TEST_F(TextSymbolsTest, LayoutModeShowsMergeFieldsByNameAndLeavesOtherSymbols) {
  EXPECT_EQ(Expand("Page ## " + MergeField(1), true, true), "Page ## <<Name>>");
  // The text holds the key and not the name, so a rename shows at the next expansion.
  fakes::RenameField(TestFile(), Key(1), "Full Name");
  EXPECT_EQ(Expand(MergeField(1), true, true), "<<Full Name>>");
}

TEST_F(TextSymbolsTest, TypedNamesBecomeStoredKeys) {
  EXPECT_EQ(Expand("<<Notes>> <<Nothing>>", true, false), MergeField(2) + " <<Nothing>>");
}

TEST_F(TextSymbolsTest, TheUserNameSymbol) {
  // A length byte and four letters, without a terminator. The literal is split because "\x04A"
  // would be read as one hexadecimal escape.
  std::memcpy(UserName, "\x04" "Anna", 5);
  EXPECT_EQ(Expand("by ||"), "by Anna");
}

}  // namespace
