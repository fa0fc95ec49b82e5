// Importing text files into a real file: adding, replacing, the mapping orders and a new
// file's fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "access_privileges.h"
#include "password_records.h"
#include "structure_catalog.h"
#include "converted_file_name.h"
#include "database_source.h"
#include "document_tables.h"
#include "exchange_fakes.h"
#include "fake_referenced_files.h"
#include "fake_transports.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "exchange_test_files.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "file_errors.h"
#include "field_drafts.h"
#include "foreign_file_conversion.h"
#include "formula_completion.h"
#include "formula_text.h"
#include "import_order.h"
#include "import_records_command.h"
#include "import_run.h"
#include "import_scan.h"
#include "import_settings.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "preferences.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "tb_memory.h"

using namespace exchangetest;
using recordtest::U;

namespace {

// Turns a length-prefixed string into a std::string: byte 0 is the count and the text starts at
// byte 1, so the bytes 4, C, i, t, y give "City". No terminator is looked for, and a count of 0
// gives an empty string.
std::string P(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Fixture for runs against a real record file. A test makes fields with AddNamed, stores an import
// order, writes a text file and hands it to OpenSource, which fills the globals CurrentImport and
// CurrentImportRecord; RunImport then works from those globals and takes just the target file.
// Rows reads the outcome back through the keys AddNamed collected. The fields must exist before
// the order is built, and the source must be open before the run.
class Import : public recordtest::Records {
 protected:
  // A key is kept with its length byte in front, ready to be copied into an order entry or passed
  // through U. Rows makes one column per entry in this order, so a test whose fields are made by
  // the import itself has to push their keys here before it calls Rows.
  std::vector<std::string> keys;  // of the named fields, in creation order

  void SetUp() override {
    Records::SetUp();
    // Every privilege bit is set, so a test that is about a missing privilege clears just that bit
    // and the others cannot be the cause of a refusal.
    SetCurrentPrivilegeWord(&file, 0xFFFF);
    file.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
  }
  void TearDown() override {
    CurrentFile = nullptr;  // a converted file the fakes made current
    CloseExchangeReader();
    // The handle is disposed before the record is cleared; the other way round its only reference
    // would be lost. Clearing afterwards keeps a disposed handle from being disposed again by the
    // next OpenSource.
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = {};
    Records::TearDown();
  }
  // Makes a field in two steps: CreateFieldRecords enters the name and hands back a key, then the
  // definition is stored under that key. In these tests type 1 is a text, 2 a number and 5 a
  // container. The name's length goes into one byte, so a name may have at most 255 characters.
  std::string AddNamed(const std::string& name, uint8_t kind = kFieldKindStored, uint8_t type = 1) {
    Str255 n;
    n[0] = uint8_t(name.size());
    std::memcpy(n + 1, name.data(), name.size());
    unsigned char key[256];
    EXPECT_EQ(0, CreateFieldRecords(&file, n, nullptr, key));
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.access = 1;
    d.repetitions = 1;
    EXPECT_TRUE(StoreFieldDefinition(&file, key, &d));
    // The length byte counts the bytes after it, so the whole key is key[0] + 1 bytes long.
    keys.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1));
    return keys.back();
  }
  // Opens and describes the file as type, as the command does before the mapping.
  void OpenSource(const std::string& path, OSType type, uint8_t mode) {
    fakes::LocalSpec(path, ExchangeFileSpec);
    // A fresh state drops the counts and the open mode of an earlier import. The fields below are
    // set after this reset, since it would wipe them.
    CurrentImport = ImportState{};
    CurrentImport.type = type;
    CurrentImport.target = &file;
    CurrentImport.mode = mode;
    CurrentImport.quiet = true;
    DisposeHandle(CurrentImportRecord.value);
    // The old buffer is released first, then the record is cleared and given a new buffer of
    // kImportValueLimit bytes. Clearing after the allocation would leave value empty and leak the
    // handle.
    CurrentImportRecord = ImportRecord{};
    CurrentImportRecord.value = NewHandle(kImportValueLimit);
    // The character set and the separators are globals outside CurrentImport, so resetting the
    // state above does not touch them. They are put back here, before the source is opened and
    // read.
    ImportCharacterSet = 0;
    ResetSeparators();
    // A failed ASSERT in a helper leaves the helper alone, and the calling test goes on.
    // Describing follows opening because it reads the open source; afterwards
    // CurrentImport.recordCount can be used, as the SYLK and scan tests do.
    ASSERT_TRUE(OpenImportSource());
    ASSERT_TRUE(DescribeImportSource(CurrentImport, type));
  }
  // Every record of the file in creation order, the named fields' values as a row.
  std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    RecordCursor* c = nullptr;
    // AllRecordsKey is walked and not the found set, so a record shows up here even if the import
    // left it out of the found set.
    EXPECT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
    RecordWalk walk;
    if (BeginRecordWalk(c, true, &walk)) {
      for (;;) {
        // Set anew on each pass, because WalkRecords gets its address and is free to change it.
        // The loop ends when the walk can go no further.
        int32_t step = 1;
        if (!WalkRecords(c, &step, false)) break;
        std::vector<std::string> row;
        for (const std::string& k : keys) {
          FieldRef ref;
          EXPECT_TRUE(FieldRefFromParts(&file, nullptr, U(k), &ref));
          row.push_back(Get(c, ref));
        }
        rows.push_back(row);
      }
      // Ends the walk just when BeginRecordWalk succeeded. With no record to walk, the result is
      // an empty list, and the cursor is closed below on both paths.
      EndRecordWalk(c);
    }
    CloseRecordCursor(&c);
    return rows;
  }
  // Compares whole log lines, so "ShowDialog 152" would not be found in "ShowDialog 1522".
  bool Logged(const std::string& line) {
    for (const std::string& l : fakes::Log())
      if (l == line) return true;
    return false;
  }
  // Searches from the newest line back, so the latest alert counts when several were shown. The 10
  // characters cut off are "ParamText " with its blank. A log without such a line gives the same
  // empty string as an alert without text, so the callers compare with a text that is not empty.
  std::string Param() {
    for (auto it = fakes::Log().rbegin(); it != fakes::Log().rend(); ++it)
      if (it->rfind("ParamText ", 0) == 0) return it->substr(10);
    return "";
  }
};

TEST_F(Import, AddModeMakesOneRecordPerLineWithEveryValue) {
  AddNamed("A");
  AddNamed("B");
  AddNamed("C");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  std::string path = TempPath("add.csv");
  // The three lines cover a comma inside quotes, which stays part of the value, plain values, and
  // an empty value between two commas. Quotes around 7 are dropped and do not become data.
  WriteBytes(path, "1,\"two, three\",x\r\n4,5,6\r\n\"7\",,9\r\n");
  OpenSource(path, kImportCommas, kImportAddMode);
  RunImport(&file);
  std::vector<std::vector<std::string>> expected = {
      {"1", "two, three", "x"}, {"4", "5", "6"}, {"7", "", "9"}};
  EXPECT_EQ(expected, Rows());
  EXPECT_EQ(3, file.recordCount);
}

TEST_F(Import, AnEmptyLineOfATabFileIsAnEmptyRecord) {
  AddNamed("A");
  AddNamed("B");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  std::string path = TempPath("gap.tab");
  // The third line holds no tab at all, yet it counts as a record: four lines give four records,
  // the third with both fields empty. Skipping it would shift nothing but would lose a record.
  WriteBytes(path, "a\tb\r\nc\td\r\n\r\ne\tf\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  RunImport(&file);
  std::vector<std::vector<std::string>> expected = {{"a", "b"}, {"c", "d"}, {"", ""}, {"e", "f"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(Import, UnmarkedAndMissingTargetsAreSkipped) {
  std::string a = AddNamed("A");
  std::string b = AddNamed("B");
  std::vector<ImportOrderEntry> order(3);
  order[0].import = false;
  std::memcpy(order[0].fieldKey, a.data(), a.size());
  order[1] = ImportOrderEntry{};  // a row without a field
  order[2].import = true;
  std::memcpy(order[2].fieldKey, b.data(), b.size());
  ASSERT_TRUE(StoreImportOrder(&file, order));
  std::string path = TempPath("skip.csv");
  WriteBytes(path, "1,2,3\r\n");
  OpenSource(path, kImportCommas, kImportAddMode);
  RunImport(&file);
  std::vector<std::vector<std::string>> expected = {{"", "3"}};
  EXPECT_EQ(expected, Rows());
}

// One run in replace mode. The count is what the alert is expected to report, the number of
// records that got new values: the smaller of the two sizes, so 3 rows over 5 records give 3 and 7
// rows over 5 give 5.
struct ReplaceCase {
  int sourceRows;
  int foundRecords;
  // Not compared directly: the test turns it into the dialog it expects, 1522 for 3903 and 1521
  // otherwise.
  ErrorNumber code;
  std::string count;
};

class Replace : public Import, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replace, FewerOrMoreSourceRecordsThanFoundAreReported) {
  const ReplaceCase& c = GetParam();
  AddNamed("A");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  RecordCursor* cursor = nullptr;
  // The records are made through a cursor on the found set, since that is what replace mode
  // overwrites. They start out empty, which makes an untouched record easy to tell from a replaced
  // one.
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &cursor));
  for (int i = 0; i < c.foundRecords; ++i) ASSERT_EQ(0, NewRecordOrRequest(cursor, false, true));
  CloseRecordCursor(&cursor);
  // The test sets the count itself so that it agrees with the records just made.
  file.foundCount = c.foundRecords;
  std::string text;
  for (int i = 1; i <= c.sourceRows; ++i) text += "v" + std::to_string(i) + "\r\n";
  std::string path = TempPath("replace.csv");
  WriteBytes(path, text);
  OpenSource(path, kImportCommas, kImportReplaceMode);
  fakes::Log().clear();
  RunImport(&file);
  std::vector<std::vector<std::string>> rows = Rows();
  // Replacing does not change the number of records. With 7 rows over 5 records, v6 and v7 are
  // left unused; with 3 rows over 5, the last two records keep their old, empty value.
  ASSERT_EQ(size_t(c.foundRecords), rows.size());
  for (int i = 0; i < c.foundRecords; ++i)
    EXPECT_EQ(i < c.sourceRows ? "v" + std::to_string(i + 1) : "", rows[size_t(i)][0]);
  EXPECT_TRUE(Logged("ShowDialog " + std::to_string(c.code == 3903 ? 1522 : 1521)))
      << testing::PrintToString(fakes::Log());
  // The alert's four parts are joined with bars: the source file's name as TempPath builds it, the
  // count, and two that stay empty.
  EXPECT_EQ("exchange_replace.csv|" + c.count + "||", Param());
}

INSTANTIATE_TEST_SUITE_P(Alerts, Replace,
                         ::testing::Values(ReplaceCase{3, 5, 3903, "3"},
                                           ReplaceCase{7, 5, 3902, "5"}));

TEST_F(Import, MatchingNamesPairsFoldedNamesAndFillsTheRest) {
  std::string name = AddNamed("NAME");
  std::string city = AddNamed("City ");
  std::string other = AddNamed("Other");
  std::string picture = AddNamed("Picture", kFieldKindStored, 5);
  // Three source columns against four fields. "Name" finds "NAME" although the case differs,
  // "City" finds "City " although a blank follows, and "Zip" finds nothing. The matched fields
  // take the rows of their source columns, 0 and 2.
  std::vector<SourceField> sources = {{"Name", 1, 1}, {"Zip", 1, 1}, {"City", 1, 1}};
  std::vector<ImportOrderEntry> rows =
      FieldListInOrder(&file, kViewMatchingNames, sources, false, {});
  ASSERT_EQ(4u, rows.size());
  auto key = [](const ImportOrderEntry& e) { return std::string(reinterpret_cast<const char*>(e.fieldKey), e.fieldKey[0] + 1); };
  EXPECT_EQ(name, key(rows[0]));
  EXPECT_TRUE(rows[0].import);
  EXPECT_EQ(other, key(rows[1]));  // the first unmatched field fills the empty row
  EXPECT_FALSE(rows[1].import);
  EXPECT_EQ(city, key(rows[2]));
  EXPECT_TRUE(rows[2].import);
  // No row is left empty for Picture, so it is appended as a fourth row, past the end of the
  // source columns. Like Other it has no arrow, for it matched no name.
  EXPECT_EQ(picture, key(rows[3]));
  EXPECT_FALSE(rows[3].import);
}

TEST_F(Import, TheOrdersOfTheFieldList) {
  // The fields are picked so that the orders differ: creation order is not alphabetical, "Alpha"
  // and "zeta" differ in case, and zeta and calc share type 2. In the order by types zeta stands
  // before calc, so names do not decide between fields of equal type.
  std::string zeta = AddNamed("zeta", kFieldKindStored, 2);
  std::string alpha = AddNamed("Alpha", kFieldKindStored, 1);
  std::string calc = AddNamed("calc", kFieldKindUnstoredCalculation, 2);
  std::string pic = AddNamed("pic", kFieldKindStored, 5);
  struct Case {
    ImportViewOrder order;
    std::vector<std::string> keys;
    std::vector<bool> arrows;
  };
  // The arrows follow the field and not the row: the stored text and number fields have one in
  // every order, the calculation and the container have none.
  const std::vector<Case> cases = {
      {kViewCreationOrder, {zeta, alpha, calc, pic}, {true, true, false, false}},
      {kViewFieldNames, {alpha, calc, pic, zeta}, {true, false, false, true}},
      {kViewFieldTypes, {alpha, zeta, calc, pic}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<ImportOrderEntry> rows = FieldListInOrder(&file, c.order, {}, false, {});
    ASSERT_EQ(c.keys.size(), rows.size()) << c.order;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(c.keys[i], std::string(reinterpret_cast<char*>(rows[i].fieldKey), rows[i].fieldKey[0] + 1))
          << c.order << " row " << i;
      EXPECT_EQ(c.arrows[i], bool(rows[i].import)) << c.order << " row " << i;
    }
  }
  // A container is importable from another database file only; no access drops the arrow.
  std::vector<ImportOrderEntry> fromDatabase = FieldListInOrder(&file, kViewCreationOrder, {}, true, {});
  EXPECT_TRUE(fromDatabase[3].import);
  // A read-only field under a password without the entire file.
  SetCurrentPrivilegeWord(&file, 0xFFFF & ~kPrivilegeEntireFile);
  FieldDefinition definition;
  // The definition is read first and stored back with another access, so kind, type and
  // repetitions stay as they were and the lost arrow can come from the access alone. Row 1 in
  // creation order is Alpha.
  ASSERT_TRUE(ReadFieldDefinition(&file, reinterpret_cast<const unsigned char*>(alpha.data()), &definition));
  definition.access = kGroupReadOnly;
  ASSERT_TRUE(StoreFieldDefinition(&file, reinterpret_cast<const unsigned char*>(alpha.data()), &definition));
  EXPECT_FALSE(FieldListInOrder(&file, kViewCreationOrder, {}, false, {})[1].import);
  // Full privileges return before the stored order is built, so that the arrows checked below do
  // not depend on the narrowed word.
  SetCurrentPrivilegeWord(&file, 0xFFFF);
  // Import Order keeps the rows; Last Order reads the stored order, an empty row padded on.
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  // Five rows against four fields. Import Order hands the five back; Last Order finds four stored
  // entries and adds a row to reach the same length, which is why last[4] has a key of length 0.
  // Row 2 is the calculation.
  std::vector<ImportOrderEntry> current(5);
  EXPECT_EQ(5u, FieldListInOrder(&file, kViewImportOrder, {}, false, current).size());
  std::vector<ImportOrderEntry> last = FieldListInOrder(&file, kViewLastOrder, {}, false, current);
  ASSERT_EQ(5u, last.size());
  EXPECT_TRUE(last[0].import);
  EXPECT_FALSE(last[2].import);  // the calculation's entry has no arrow
  EXPECT_EQ(0, last[4].fieldKey[0]);
}

TEST_F(Import, TheStoredOrderIsRebuiltWhenItDoesNotFit) {
  // A first number of 0 asks for a rebuild. So does 12 against 10 and 8, being above both. 9 is
  // above 8 but not above 10, and 12 does not exceed a third number of 12, so neither asks for
  // one. The flag set to true holds the rebuild back for numbers that would otherwise ask for it.
  EXPECT_TRUE(ImportOrderNeedsRebuild(0, 10, 8, false));
  EXPECT_TRUE(ImportOrderNeedsRebuild(12, 10, 8, false));
  EXPECT_FALSE(ImportOrderNeedsRebuild(12, 10, 8, true));
  EXPECT_FALSE(ImportOrderNeedsRebuild(9, 10, 8, false));
  EXPECT_FALSE(ImportOrderNeedsRebuild(12, 10, 12, false));
}

TEST_F(Import, NoMarkedFieldRefusesTheImport) {
  std::string a = AddNamed("A");
  // The entry names a field, but its import mark is not set, so the order has a row and still
  // nothing to import into.
  std::vector<ImportOrderEntry> order(1);
  std::memcpy(order[0].fieldKey, a.data(), a.size());
  ASSERT_TRUE(StoreImportOrder(&file, order));
  std::string path = TempPath("none.csv");
  WriteBytes(path, "1\r\n");
  OpenSource(path, kImportCommas, kImportAddMode);
  // Set to the one column of the file and the one row of the order, so that the order's length
  // gives no reason for a rebuild, which could put the missing mark back.
  CurrentImport.fieldsPerRecord = 1;
  EXPECT_FALSE(ImportMappingDialog(&file));
  EXPECT_TRUE(Logged("ShowDialog 10000")) << testing::PrintToString(fakes::Log());
}

TEST_F(Import, ANewFileGetsNumberedFieldsAndOneRecordPerLine) {
  std::string path = TempPath("five.tab");
  WriteBytes(path, "a\tb\tc\td\te\r\n1\t2\t3\t4\t5\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  // The file has no fields yet; the conversion makes them from the source's width and then
  // imports. Tab files have no header, so the first line becomes data too: two lines give two
  // records and the fields get the names f1 to f5.
  EXPECT_EQ(2, ConvertIntoNewFile(&file));
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(5u, fields.size());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ("f" + std::to_string(i + 1), P(fields[i].name));
    EXPECT_EQ(1, fields[i].type);
    // AddNamed did not make these fields, so their keys are collected here; without them Rows
    // would return records with no columns.
    keys.push_back(std::string(reinterpret_cast<char*>(fields[i].fieldKey), fields[i].fieldKey[0] + 1));
  }
  std::vector<std::vector<std::string>> expected = {{"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(Import, ANewFileFromAMergeFileIsNamedByItsHeader) {
  std::string path = TempPath("header.mer");
  WriteBytes(path, "Name,City\r\nAda,London\r\nKurt,Brno\r\n");
  OpenSource(path, kImportMerge, kImportAddMode);
  // Three lines give two records, because the header line names the fields and is not imported as
  // data.
  EXPECT_EQ(2, ConvertIntoNewFile(&file));
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(2u, fields.size());
  EXPECT_EQ("Name", P(fields[0].name));
  EXPECT_EQ("City", P(fields[1].name));
}

TEST_F(Import, ANewFileFromADifFileIsNamedByItsLabels) {
  std::string path = TempPath("labels.dif");
  // The header announces two columns and two rows, and the labels are numbered by column, so
  // "Part" names the first field and "Qty" the second. A quoted text and a bare number both arrive
  // as the text of a field: 0,5 gives "5".
  WriteBytes(path,
             "TABLE\r\n0,1\r\n\"Parts\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\n"
             "LABEL\r\n1,0\r\n\"Part\"\r\nLABEL\r\n2,0\r\n\"Qty\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
             "-1,0\r\nBOT\r\n1,0\r\n\"Bolt\"\r\n0,5\r\nV\r\n-1,0\r\nBOT\r\n1,0\r\n\"Nut\"\r\n0,12\r\nV\r\n"
             "-1,0\r\nEOD\r\n");
  OpenSource(path, kImportDif, kImportAddMode);
  EXPECT_EQ(2, ConvertIntoNewFile(&file));
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(2u, fields.size());
  EXPECT_EQ("Part", P(fields[0].name));
  EXPECT_EQ("Qty", P(fields[1].name));
  for (const TargetField& f : fields)
    keys.push_back(std::string(reinterpret_cast<const char*>(f.fieldKey), f.fieldKey[0] + 1));
  std::vector<std::vector<std::string>> expected = {{"Bolt", "5"}, {"Nut", "12"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(Import, SylkRowsBecomeRecords) {
  AddNamed("Name");
  AddNamed("Price");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  std::string path = TempPath("rows.slk");
  // A cell without Y stays on the row last named, so "C;X2" belongs to the row of the cell before
  // it. Row 2 has no cell at all and still becomes an empty record, which makes three records out
  // of the cells of two rows. The doubled semicolon stands for one inside the value: a;;b reads as
  // a;b.
  WriteBytes(path, "ID;PTessory Dex\r\nB;Y00000003;X2\r\nC;Y1;X1;K\"Bolt\"\r\nC;X2;K19.50\r\n"
                   "C;Y3;X1;K\"a;;b\"\r\nC;X2;K2\r\nE\r\n");
  OpenSource(path, kImportSylk, kImportAddMode);
  EXPECT_EQ(3, CurrentImport.recordCount);
  RunImport(&file);
  std::vector<std::vector<std::string>> expected = {{"Bolt", "19.50"}, {"", ""}, {"a;b", "2"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(Import, TheScanKeepsEachRecordShown) {
  AddNamed("A");
  std::string path = TempPath("scan.tab");
  WriteBytes(path, "a1\ta2\r\nb1\tb2\r\nc1\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  std::vector<std::string> names;
  // A tab file offers no names, so there is no record 0 and the scan begins at record 1.
  EXPECT_FALSE(ListSourceFieldNames(&names));
  ImportScan scan;
  ASSERT_TRUE(BeginImportScan(&file, &scan));
  EXPECT_EQ(1, scan.shown);
  // The scan shows what the source holds: both values are there although the target has a single
  // field.
  EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), scan.values);
  EXPECT_FALSE(scan.previousEnabled);
  EXPECT_TRUE(scan.nextEnabled);
  // Refused at the first record. The next call moves on to record 2, so the refused step left the
  // position where it was.
  EXPECT_FALSE(ScanPreviousRecord(&file, &scan));
  ASSERT_TRUE(ScanNextRecord(&file, &scan));
  Str255 text;
  ScanPositionText(scan, CurrentImport.recordCount, text);
  EXPECT_EQ("Record 2 of 3", P(text));
  ASSERT_TRUE(ScanNextRecord(&file, &scan));
  EXPECT_EQ((std::vector<std::string>{"c1"}), scan.values);
  EXPECT_TRUE(scan.previousEnabled);
  EXPECT_FALSE(scan.nextEnabled);  // the known last record
  EXPECT_FALSE(ScanNextRecord(&file, &scan));
  // Going back reads the kept records, not the file.
  CloseExchangeReader();
  ASSERT_TRUE(ScanPreviousRecord(&file, &scan));
  EXPECT_EQ((std::vector<std::string>{"b1", "b2"}), scan.values);
  EXPECT_TRUE(scan.nextEnabled);
  // Going forward over a record already seen works from the kept ones as well, for the reader is
  // still closed here.
  ASSERT_TRUE(ScanNextRecord(&file, &scan));
  EXPECT_EQ((std::vector<std::string>{"c1"}), scan.values);
  ReleaseImportScan(&file, &scan);
  // A total of 0 means that the number of records is not known, and a question mark takes its
  // place.
  ScanPositionText(ImportScan{3}, 0, text);
  EXPECT_EQ("Record 3 of ?", P(text));
}

TEST_F(Import, ASourcesNamesAreRecordZeroOfTheScan) {
  AddNamed("Name");
  std::string path = TempPath("names.mer");
  WriteBytes(path, "Name,City\r\nAda,London\r\n");
  OpenSource(path, kImportMerge, kImportAddMode);
  std::vector<std::string> names;
  // The names must be listed before the scan begins: listing stores them with the target file,
  // where ReadSourceFieldNames finds them, and with names there the scan starts at record 0 and
  // not at 1.
  ASSERT_TRUE(ListSourceFieldNames(&names));
  std::vector<SourceFieldName> kept = ReadSourceFieldNames(&file);
  ASSERT_EQ(2u, kept.size());
  EXPECT_EQ("Name", kept[0].name);
  EXPECT_EQ("City", kept[1].name);
  EXPECT_EQ(1, kept[1].type);
  EXPECT_EQ(1, kept[1].kind);
  ImportScan scan;
  ASSERT_TRUE(BeginImportScan(&file, &scan));
  EXPECT_EQ(0, scan.shown);
  EXPECT_EQ((std::vector<std::string>{"Name", "City"}), scan.values);
  Str255 text;
  ScanPositionText(scan, CurrentImport.recordCount, text);
  EXPECT_EQ("Field Names", P(text));
  EXPECT_FALSE(scan.previousEnabled);
  ASSERT_TRUE(ScanNextRecord(&file, &scan));
  EXPECT_EQ((std::vector<std::string>{"Ada", "London"}), scan.values);
  // The header is not counted as a record, so one step from the names already reaches the last
  // one.
  EXPECT_FALSE(scan.nextEnabled);
  ASSERT_TRUE(ScanPreviousRecord(&file, &scan));
  EXPECT_EQ(0, scan.shown);
  // Names of a database source keep their type and kind; a new list replaces the old.
  ASSERT_TRUE(StoreSourceFieldNames(&file, {{2, 1, "Qty"}, {5, 1, "Photo"}, {1, 5, "Note"}}));
  // The entries stored above are written as type, kind, name: {5, 1, "Photo"} has type 5 and {1,
  // 5, "Note"} has kind 5. Three names and not five show that Name and City are gone.
  kept = ReadSourceFieldNames(&file);
  ASSERT_EQ(3u, kept.size());
  EXPECT_EQ(5, kept[1].type);
  EXPECT_EQ(5, kept[2].kind);
  EXPECT_EQ("Note", kept[2].name);
  ReleaseImportScan(&file, &scan);
}

TEST_F(Import, NumberedReferencesOfFormulasAreCompleted) {
  AddNamed("Price", kFieldKindStored, 2);
  AddNamed("Qty", kFieldKindStored, 2);
  const std::string total = AddNamed("Total", kFieldKindUnstoredCalculation, 2);
  const std::string wrong = AddNamed("Wrong", kFieldKindUnstoredCalculation, 2);
  // A formula as a translator describes it, stored before completion.
  auto store = [&](const std::string& key, const std::string& raw) {
    // The key is copied with its length byte into a buffer of 16 bytes, so this helper suits the
    // short keys of fields, not keys of any length.
    unsigned char k[16];
    std::memcpy(k, key.data(), key.size());
    // The draft is loaded before anything is added to it, and PtrAndHand then appends to its
    // handles. It has to be stored before it is disposed, for disposing gives up the handles that
    // hold the text and the code.
    FieldDraft draft;
    OpenFieldDraft(&file, k, &draft);
    LoadFieldDraftOptions(&draft);
    LoadFieldDraftFormula(true, &draft);
    PtrAndHand(raw.data(), draft.formulaText, Size(raw.size()));
    PtrAndHand("\x01", draft.formulaCode, 1);  // a stand-in code, so that the records are written
    StoreFieldDraft(&draft);
    DisposeFieldDraft(&draft);
  };
  auto formula = [&](const std::string& key) {
    Handle text = nullptr;
    EXPECT_TRUE(GetFieldFormulaText(&file, U(key), &text));
    // A handle's text has no terminator, so its length comes from GetHandleSize. The caller owns
    // the handle and disposes it once the text is copied.
    std::string s(*text, size_t(GetHandleSize(text)));
    DisposeHandle(text);
    return s;
  };
  // Storing the raw formulas and completing them take place inside one structure change, which is
  // ended before the texts are read back.
  ASSERT_TRUE(BeginStructureChange(&file));
  // A reference is the byte 1, a count of digits and the digits. The literals are split because a
  // hex escape takes every hex digit that follows: "\x011" would be one byte and not a marker and
  // a digit. Total asks for fields 1 and 2, Price and Qty; Wrong asks for field 9 where there are
  // four.
  store(total, "\x01\x01" "1*\x01\x01" "2");
  store(wrong, "\x01\x01" "9+\x01\x01" "1");
  EXPECT_EQ(1, CompleteImportedFormulas(&file));
  EndStructureChange(&file);
  // Stored text holds the field as an escape; its display text names it.
  Handle shown = nullptr;
  ASSERT_TRUE(GetFieldFormulaText(&file, U(total), &shown));
  // The text in the handle is rewritten in place, so its size must be asked again afterwards. The
  // first 9 characters are compared, the length of "Price*Qty".
  RegenerateFormulaText(&file, shown, int32_t(GetHandleSize(shown)));
  EXPECT_EQ("Price*Qty", std::string(*shown, size_t(GetHandleSize(shown))).substr(0, 9));
  DisposeHandle(shown);
  EXPECT_EQ(std::string("\x01\x01" "9+\x01\x01" "1"), formula(wrong));  // did not compile: kept
}

TEST_F(Import, ReferencesOutsideTheFieldsReadAsUnknown) {
  AddNamed("A");
  AddNamed("B");
  // Each text is ordinary characters mixed with references: byte 1, a length byte, then that many
  // characters of a field number counted from 1. With A and B in the file, number 2 is B, while 0,
  // 3 and -1 lie outside.
  struct Case {
    std::string text, expected;
  } cases[] = {{"\x01\x01" "2", "B"},
               {"\x01\x01" "0", "???"},
               {"\x01\x01" "3", "???"},
               {"\x01\x02" "-1", "???"},
               {"\x01\x0a" "4294967297", "???"},
               {"x\x01\x05" "1", "x???"},
               {"\x01", "???"},
               {"(\x01\x01" "1)", "(A)"}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, ResolveFieldNumbers(&file, c.text)) << c.expected;
}

TEST_F(Import, ANewFileEnlargesAFieldToTheRepetitionsItsSourceHas) {
  std::string path = TempPath("repeats.tab");
  // The byte 0x1D parts the repetitions within a value. The first line has two in its first column
  // and the second has four, so the field must grow to the largest number met, 4, while the second
  // field stays at 1. The literals are split since b, d, e and f would be read as hex digits.
  WriteBytes(path, "a\x1d" "b\tx\r\nc\x1d" "d\x1d" "e\x1d" "f\ty\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  EXPECT_EQ(2, ConvertIntoNewFile(&file));
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(2u, fields.size());
  EXPECT_EQ(4, GetFieldRepetitions(&file, fields[0].fieldKey));
  EXPECT_EQ(1, GetFieldRepetitions(&file, fields[1].fieldKey));
  std::string key(reinterpret_cast<char*>(fields[0].fieldKey), fields[0].fieldKey[0] + 1);
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
  // The second record is read directly because Rows does not choose a repetition;
  // SetFieldRefRepetition below picks them one by one, counting from 1.
  ASSERT_TRUE(GoToCursorRecord(c, 2));
  std::vector<std::string> values;
  for (int16_t r = 1; r <= 4; ++r) {
    FieldRef ref;
    ASSERT_TRUE(FieldRefFromParts(&file, nullptr, U(key), &ref));
    ASSERT_TRUE(SetFieldRefRepetition(&ref, r));
    values.push_back(Get(c, ref));
  }
  CloseRecordCursor(&c);
  EXPECT_EQ((std::vector<std::string>{"c", "d", "e", "f"}), values);
}

TEST_F(Import, AddingIntoAFileDropsRepetitionsItsFieldDoesNotHave) {
  AddNamed("A");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  std::string path = TempPath("dropped.tab");
  WriteBytes(path, "a\x1d" "b\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  // The field was there before the import, so it keeps its single repetition: "a" is stored and
  // "b" is dropped. A conversion into a new file would have enlarged it instead.
  RunImport(&file);
  EXPECT_EQ(1, GetFieldRepetitions(&file, U(keys[0])));
  std::vector<std::vector<std::string>> expected = {{"a"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(Import, FieldNamesAreMadeValid) {
  AddNamed("Taken");
  AddNamed("_Taken");
  struct Case {
    std::string in, out;
  };
  // A run of colons shrinks to one, and brackets, operators, commas and backslashes each become an
  // underscore, so "a::b(c)" gives "a:b_c_". 70 characters are cut to 60, an empty name becomes a
  // single underscore, and a name that stays taken falls back to a numbered one.
  const std::vector<Case> cases = {
      {"Plain", "Plain"},
      {"a::b(c)", "a:b_c_"},
      {"x:::y", "x:y"},
      {"a+b-c*d/e^f&g=h<i>j,k\\l", "a_b_c_d_e_f_g_h_i_j_k_l"},
      {std::string(70, 'n'), std::string(60, 'n')},
      {"Taken", "f1"},  // "_Taken" and "Taken" with underscores are taken too
      {"", "_"},
  };
  for (const Case& c : cases) {
    Str255 name;
    name[0] = uint8_t(c.in.size());
    std::memcpy(name + 1, c.in.data(), c.in.size());
    // The name is changed in the buffer it came in and may grow, from empty to one character, so
    // the buffer needs room beyond the text.
    MakeFieldNameValid(&file, name);
    EXPECT_EQ(c.out, P(name)) << c.in;
  }
}

TEST_F(Import, AReadErrorKeepsTheRecordsAndIsReported) {
  AddNamed("A");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  std::string text;
  // The numbers run from 1000 to 3999, so every line is 7 characters and a line end, 27000 bytes
  // in all: enough for the reader to need the file again after its first block. The fixed width
  // also makes a line that was cut short show up as a wrong value.
  for (int i = 0; i < 3000; ++i) text += "row" + std::to_string(1000 + i) + "\r\n";
  std::string path = TempPath("broken.csv");
  WriteBytes(path, text);
  OpenSource(path, kImportCommas, kImportAddMode);
  // The file goes away under the reader once the first record is made: the rest of the
  // block it holds is read, the next read fails.
  fakes::SetProgressIdleHook([] {
    OSClose(CurrentImport.fileRef);
    // The hook takes itself out, so the file is closed once however often the progress is updated
    // afterwards.
    fakes::SetProgressIdleHook(nullptr);
  });
  fakes::Log().clear();
  RunImport(&file);
  std::vector<std::vector<std::string>> rows = Rows();
  // The bounds need at least one record and fewer than 3000: an import that undid its work would
  // fail the first, one that missed the error the second.
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.size(), 3000u);
  // Every record made is whole: the line the failed read cut off is not one of them.
  for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ("row" + std::to_string(1000 + i), rows[i][0]);
  EXPECT_NE(noErr, ImportReadError());
  EXPECT_TRUE(Logged("ShowDialog 9999")) << testing::PrintToString(fakes::Log());
}

TEST_F(Import, TheCommandTurnsReplaceIntoAddWhenTheFileHasNoRecords) {
  AddNamed("A");
  AddNamed("B");
  // Replace mode is stored as the user's last choice while the file is empty. Taken as it stands
  // it would have no record to fill; both source lines are expected as new records.
  ImportSettings settings{7, kImportReplaceMode, {'A', 'L', 'L', ' '}, 0, 0};
  ASSERT_TRUE(StoreImportSettings(settings, file.userStateStore));
  std::string path = TempPath("command.csv");
  WriteBytes(path, "x,y\r\nz,w\r\n");
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  // The fake dialog answers with the file and the type for all files, so the command has to work
  // out itself that this is comma-separated text. The answer is global and is withdrawn at the end
  // for the tests that follow.
  fakes::SetOpenFileAnswer(true, spec, kImportAll);
  EXPECT_TRUE(ImportRecordsCommand(&file));
  std::vector<std::vector<std::string>> expected = {{"x", "y"}, {"z", "w"}};
  EXPECT_EQ(expected, Rows());
  EXPECT_FALSE(ImportRunning);
  fakes::SetOpenFileAnswer(false, spec, 0);
}

TEST_F(Import, TheCommandReadsTheSpreadsheetFormatsByTheirContent) {
  AddNamed("A");
  AddNamed("B");
  std::string wks;
  // Numbers are written low byte first: 0x0406 gives the bytes 06 04. A record is its type, the
  // length of its body and the body, so the lengths given below must agree with the bytes that
  // follow them.
  auto word = [&](int v) { wks += char(v & 0xFF), wks += char((v >> 8) & 0xFF); };
  auto record = [&](int type, int length) { word(type), word(length); };
  record(0, 2), word(0x0406);
  record(6, 8), word(0), word(0), word(1), word(0);
  // The literal holds zero bytes, so its length of 10 is passed along; without it the text would
  // end at the first of them. The last zero is taken off again on the next line, which leaves the
  // 9 bytes the record announces.
  record(0x0F, 9), wks += std::string("\xFF\0\0\0\0'Ann\0", 10);
  wks.pop_back();
  // Five bytes and one word make the announced 7. The value -3 is masked to 0xFFFD and written as
  // FD FF.
  record(0x0D, 7), wks += std::string("\x71\x01\0\0\0", 5), word(-3 & 0xFFFF);
  record(1, 0);
  struct Case {
    std::string name, bytes;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"command.slk", "ID;PTessory Dex\r\nC;Y1;X1;K\"a\"\r\nC;X2;K1.50\r\nE\r\n", {{"a", "1.50"}}},
      {"command.dif",
       "TABLE\r\n0,1\r\n\"t\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
       "-1,0\r\nBOT\r\n1,0\r\n\"b\"\r\n0,2\r\nV\r\n-1,0\r\nEOD\r\n",
       {{"a", "1.50"}, {"b", "2"}}},
      {"command.wk1", wks, {{"a", "1.50"}, {"b", "2"}, {"Ann", "-3"}}},
  };
  // The cases share one target file, and its records are not cleared in between. Each expected
  // list therefore holds the rows of the cases before it, and the order of the cases matters.
  for (const Case& c : cases) {
    std::string path = TempPath(c.name);
    WriteBytes(path, c.bytes);
    FileSpec spec;
    fakes::LocalSpec(path, spec);
    fakes::SetOpenFileAnswer(true, spec, kImportAll);
    EXPECT_TRUE(ImportRecordsCommand(&file)) << c.name;
    EXPECT_EQ(c.rows, Rows()) << c.name;
    // The scratch level went with the import.
    EXPECT_TRUE(ReadSourceFieldNames(&file).empty()) << c.name;
    // A worksheet is read as LICS (3); the others keep Windows (0). The choice is stored.
    ImportSettings settings;
    // Read back from the store and not from ImportCharacterSet, so this checks the choice the next
    // import will start from.
    ReadImportSettings(file.userStateStore, &settings);
    EXPECT_EQ(c.name == "command.wk1" ? 3 : 0, settings.characterSet) << c.name;
    fakes::SetOpenFileAnswer(false, spec, 0);
  }
}

TEST_F(Import, TheCommandNeedsAPrivilegeToImport) {
  AddNamed("A");
  std::string path = TempPath("refused.csv");
  WriteBytes(path, "x\r\n");
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  fakes::SetOpenFileAnswer(true, spec, kImportCommas);
  // Edit alone, and no records to edit: nothing happens, silently.
  file.privilegeFlags = kMayEditRecords;
  fakes::Log().clear();
  // Refused before the file dialog comes up, which the missing "OpenFileDialog 52" shows.
  EXPECT_FALSE(ImportRecordsCommand(&file));
  EXPECT_FALSE(Logged("OpenFileDialog 52"));
  EXPECT_TRUE(Rows().empty());
  // With records to edit, add mode is refused with 205 and then by the run (714).
  file.privilegeFlags = kMayCreateRecords | kMayEditRecords;
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &c));
  // Making the record needs the privilege to create, which is given just for this step and
  // withdrawn again below. What is left is edit alone, now with one record that could be edited.
  ASSERT_EQ(0, NewRecordOrRequest(c, false, true));
  CloseRecordCursor(&c);
  file.privilegeFlags = kMayEditRecords;
  fakes::Log().clear();
  ImportRecordsCommand(&file);
  EXPECT_TRUE(Logged("ShowDialog 10000")) << testing::PrintToString(fakes::Log());
  // Still the one record made above: the refused line was not added.
  EXPECT_EQ(1u, Rows().size());
  fakes::SetOpenFileAnswer(false, spec, 0);
}

// Another file of the record layer, the source of an import: a text field "Name", a text
// field "Tags" of 3 repetitions and a number field "Count".
class DatabaseImport : public Import {
 protected:
  // The source has stores and a lock context of its own, apart from the inherited target file. The
  // members name, tags and count below are keys in this file, while the inherited keys belong to
  // the target; a key must not be used with the other file.
  FileRecord source{};
  FileNumber stores[2] = {kNoFileNumber, kNoFileNumber};
  std::string name, tags, count;

  void SetUp() override {
    Import::SetUp();
    const char* paths[2] = {"source_main.db", "source_temp.db"};
    for (int i = 0; i < 2; ++i) {
      // Files left by a run that broke off are removed, so that each test starts with empty
      // stores.
      OSDelete(paths[i]);
      NewFileNumber(&stores[i]);
      Str255 n;
      CStrToPStrMax(paths[i], 255, n);
      ASSERT_TRUE(DbCreateFile(stores[i], n, 0));
    }
    // One store serves as main file, settings and user state at once; just the temporary data has
    // a store of its own.
    source.mainFile = source.settingsStore = source.userStateStore = source.settingsWriteStore = stores[0];
    SetCurrentPrivilegeWord(&source, 0xFFFF);
    source.temporaryStore = stores[1];
    source.fileLockLevel = kFileLockNotHeld;
    source.privilegeFlags = kMayCreateRecords | kMayEditRecords;
    fakes::AddOpenFile("Source", &source);
    // The lock context is tied to the source both ways: it is entered in the list of local
    // contexts with the source as its file, and the source points back to it. This is done before
    // the first fields are written below.
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &source, nullptr, stores[0]);
    source.localLockContext = local;
    name = Field(&source, "Name", 1, 1);
    tags = Field(&source, "Tags", 1, 3);
    count = Field(&source, "Count", 2, 1);
  }
  void TearDown() override {
    // The import's hold on the source is dropped while the stores are still open. The stores are
    // closed next, and the files are deleted last, after nothing has them open.
    CloseDatabaseSource();
    for (int i = 0; i < 2; ++i) {
      DbCloseFile(stores[i]);
      FreeFileNumber(stores[i]);
    }
    Import::TearDown();
    OSDelete("source_main.db");
    OSDelete("source_temp.db");
  }
  // Like AddNamed, but for a file of choice and with repetitions. It leaves the list of keys
  // alone, so fields of the source do not become columns of Rows. The repeating option is set just
  // for fields with more than one repetition.
  std::string Field(FileRecord* f, const std::string& n, uint8_t type, int16_t repetitions) {
    Str255 p;
    CStrToPStrMax(n.c_str(), 255, p);
    unsigned char key[256];
    EXPECT_EQ(0, CreateFieldRecords(f, p, nullptr, key));
    FieldDefinition d{};
    d.kind = kFieldKindStored;
    d.type = type;
    d.access = 1;
    d.repetitions = repetitions;
    if (repetitions > 1) d.entryOptions = kEntryRepeating;
    EXPECT_TRUE(StoreFieldDefinition(f, key, &d));
    return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
  }
  // A record of the source's found set.
  void SourceRecord(const std::string& n, const std::vector<std::string>& t, const std::string& c) {
    // The record goes into the found set, since that is what a database import reads. It stays
    // open for editing while the values are set, and EndRecordEdit has to come before the cursor
    // is closed.
    RecordCursor* cursor = nullptr;
    ASSERT_TRUE(OpenFileCursor(&source, nullptr, FoundSetKey, false, &cursor));
    ASSERT_EQ(0, NewRecordOrRequest(cursor, false, false));
    auto put = [&](const std::string& key, int16_t r, const std::string& text) {
      FieldRef ref;
      ASSERT_TRUE(FieldRefFromParts(&source, nullptr, U(key), &ref));
      ASSERT_TRUE(SetFieldRefRepetition(&ref, r));
      Set(cursor, ref, text);
    };
    put(name, 1, n);
    // Repetitions count from 1 and the vector from 0, so "red" in t[0] goes to repetition 1.
    for (size_t i = 0; i < t.size(); ++i) put(tags, int16_t(i + 1), t[i]);
    put(count, 1, c);
    EndRecordEdit(cursor);
    CloseRecordCursor(&cursor);
  }
  // Takes the place of OpenSource for a database source. The second target field is "Tag" where
  // the source has "Tags": values are paired by position, not by name. Source records are added
  // before this call, because describing the source counts them. The options travel through the
  // stored settings and have no place in CurrentImport here.
  void Prepare(uint8_t options) {
    AddNamed("Name");
    AddNamed("Tag");
    AddNamed("Count", kFieldKindStored, 2);
    ASSERT_TRUE(BuildImportFieldOrder(&file));
    ImportSettings settings{7, kImportAddMode, {'Z', 'T', 'D', 'B'}, options, 0};
    ASSERT_TRUE(StoreImportSettings(settings, file.userStateStore));
    CurrentImport = ImportState{};
    CurrentImport.type = kImportDatabase;
    CurrentImport.target = &file;
    CurrentImport.mode = kImportAddMode;
    CurrentImport.quiet = true;
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = ImportRecord{};
    CurrentImportRecord.value = NewHandle(kImportValueLimit);
    ASSERT_TRUE(OpenDatabaseSource(&file, &source));
    DescribeDatabaseSource();
  }
};

TEST_F(DatabaseImport, SplittingGivesARecordPerRepetitionWithTheOtherFieldsCopied) {
  SourceRecord("Ada", {"red", "green", "blue"}, "3");
  SourceRecord("Kurt", {"one"}, "1");
  Prepare(kImportSplitRepetitions);
  // Counts source records and not the records to be made: two here, although splitting yields
  // four.
  EXPECT_EQ(2, CurrentImport.recordCount);
  EXPECT_EQ(3, CurrentImport.fieldsPerRecord);
  RunImport(&file);
  std::vector<std::vector<std::string>> expected = {
      {"Ada", "red", "3"}, {"Ada", "green", "3"}, {"Ada", "blue", "3"}, {"Kurt", "one", "1"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(DatabaseImport, KeptRepetitionsGiveOneRecordPerSourceRecord) {
  SourceRecord("Ada", {"red", "green", "blue"}, "3");
  Prepare(0);
  RunImport(&file);
  // Without splitting, the three tags go to one field with a single repetition, so "red" is stored
  // and the other two are dropped.
  std::vector<std::vector<std::string>> expected = {{"Ada", "red", "3"}};
  EXPECT_EQ(expected, Rows());
}

TEST_F(DatabaseImport, TheSourcesThatAreRefused) {
  // A copy with its settings pointed at the source's temporary store, where no field was defined.
  // It shares its other stores with the target, yet it is a different file record, so it is not
  // taken for the target itself.
  FileRecord empty = file;  // a file with no named fields
  empty.settingsStore = stores[1];
  struct Case {
    FileRecord* source;
    uint16_t privileges;
    ErrorNumber error;  // as the script's last error
  };
  const std::vector<Case> cases = {
      {&file, 0xFFFF, 300},                       // into itself: -49, a file error
      {&source, 0xFFFF & ~kPrivilegeExport, 200},  // no export privilege
      {&empty, 0xFFFF, 409},                      // no field: 2007, which a script sees as 409
  };
  fakes::SetScriptState(true, 35, 0);  // a running script records the error shown
  for (const Case& c : cases) {
    SetCurrentPrivilegeWord(c.source, c.privileges);
    // Cleared for each case, so that a code left by the case before cannot pass for this one.
    ScriptLastError = 0;
    EXPECT_FALSE(OpenDatabaseSource(&file, c.source)) << c.error;
    EXPECT_EQ(c.error, ScriptLastError);
  }
  fakes::SetScriptState(false, 0, 0);
  ScriptLastError = 0;
  SetCurrentPrivilegeWord(&source, 0xFFFF);
  // The source that was refused a moment ago opens with its privilege back, so the privilege alone
  // was the reason. It is left open here and closed by TearDown.
  EXPECT_TRUE(OpenDatabaseSource(&file, &source));
}

// Through the command: another open file's found set, split by the options dialog (item 4,
// then OK), stays open afterwards; the file itself, and a source without export privilege,
// are refused and import nothing.
TEST_F(DatabaseImport, TheCommandImportsAnOpenFilesFoundSet) {
  SourceRecord("Ada", {"red", "green", "blue"}, "3");
  // The middle tag is empty and makes no record when split: Kurt gives two, and with Ada's three
  // that is five.
  SourceRecord("Kurt", {"one", "", "two"}, "1");
  AddNamed("Name");
  AddNamed("Tag");
  AddNamed("Count", kFieldKindStored, 2);
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  // The target is entered among the open files as well, because one of the refused cases below
  // chooses it as the source of its own import.
  fakes::AddOpenFile("Target", &file);
  fakes::SetOpenFileAnswer(true, source.spec, kImportDatabase);
  fakes::ModalItems() = {4, 1};
  fakes::Log().clear();
  EXPECT_TRUE(ImportRecordsCommand(&file));
  std::vector<std::vector<std::string>> expected = {{"Ada", "red", "3"},  {"Ada", "green", "3"},
                                                    {"Ada", "blue", "3"}, {"Kurt", "one", "1"},
                                                    {"Kurt", "two", "1"}};
  EXPECT_EQ(expected, Rows());
  // rfind from position 0 returns 0 just when the line begins with the text, so this fails on any
  // closing of a window: a source the user already had open must stay open.
  for (const std::string& l : fakes::Log()) EXPECT_NE(0u, l.rfind("CloseWindowCommand", 0)) << l;
  EXPECT_TRUE(ReadSourceFieldNames(&file).empty());

  struct Case {
    FileSpec spec;
    uint16_t privileges;
    ErrorNumber error;
  };
  const Case cases[] = {{file.spec, 0xFFFF, 300}, {source.spec, 0xFFFF & ~kPrivilegeExport, 200}};
  fakes::SetScriptState(true, 35, 0);
  for (const Case& c : cases) {
    SetCurrentPrivilegeWord(&source, c.privileges);
    fakes::SetOpenFileAnswer(true, c.spec, kImportDatabase);
    ScriptLastError = 0;
    EXPECT_FALSE(ImportRecordsCommand(&file)) << c.error;
    EXPECT_EQ(c.error, ScriptLastError);
    // The five records of the import above are still the whole file, so a refused source added
    // nothing.
    EXPECT_EQ(5u, Rows().size());
  }
  fakes::SetScriptState(false, 0, 0);
  ScriptLastError = 0;
  fakes::SetOpenFileAnswer(false, source.spec, 0);
}

// A source the import had to open is closed again, whether it was read or refused.
TEST_F(DatabaseImport, ASourceOpenedForTheImportIsClosedAgain) {
  SourceRecord("Ada", {"red"}, "3");
  AddNamed("Name");
  ASSERT_TRUE(BuildImportFieldOrder(&file));
  FileSpec elsewhere{};
  // This path belongs to no open file, so the command has to open one, and the fake hands it the
  // source. That is the difference from the test before, where the chosen file was already open.
  fakes::LocalSpec(TempPath("elsewhere.ztd"), elsewhere);
  fakes::SetReferencedFileToOpen(&source);
  for (uint16_t privileges : {uint16_t(0xFFFF), uint16_t(0xFFFF & ~kPrivilegeExport)}) {
    SetCurrentPrivilegeWord(&source, privileges);
    fakes::SetOpenFileAnswer(true, elsewhere, kImportDatabase);
    fakes::Log().clear();
    EXPECT_EQ(privileges == 0xFFFF, ImportRecordsCommand(&file));
    EXPECT_TRUE(Logged("CloseWindowCommand Source")) << privileges;
  }
  // One record from two passes: the first imported it, the second was refused for want of the
  // export privilege. Both had to close the source again.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Ada"}}), Rows());
  fakes::SetReferencedFileToOpen(nullptr);
  fakes::SetOpenFileAnswer(false, elsewhere, 0);
}

// A database source lists its fields in definition order with their type and kind, a field
// the user may not see as "(Access Denied)"; the names are kept for the mapping.
TEST_F(DatabaseImport, TheSourcesFieldNamesAreListedAndKept) {
  FieldDefinition d{};
  ASSERT_TRUE(ReadFieldDefinition(&source, U(count), &d));
  d.access = 0;
  ASSERT_TRUE(StoreFieldDefinition(&source, U(count), &d));
  // Access 0 hides the field from a user without the privilege for the entire file, so both the
  // access and this bit have to change before the source is opened.
  SetCurrentPrivilegeWord(&source, 0xFFFF & ~kPrivilegeEntireFile);
  ASSERT_TRUE(OpenDatabaseSource(&file, &source));
  CurrentImport = ImportState{};
  CurrentImport.type = kImportDatabase;
  CurrentImport.target = &file;
  std::vector<std::string> names;
  EXPECT_TRUE(ListSourceFieldNames(&names));
  EXPECT_EQ((std::vector<std::string>{"Name", "Tags", "(Access Denied)"}), names);
  const std::vector<SourceFieldName> kept = ReadSourceFieldNames(&file);
  ASSERT_EQ(3u, kept.size());
  const uint8_t types[3] = {1, 1, 1};  // the hidden number field is listed as a text
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(names[i], kept[i].name);
    EXPECT_EQ(types[i], kept[i].type) << i;
    EXPECT_EQ(kFieldKindStored, kept[i].kind) << i;
  }
  SetCurrentPrivilegeWord(&source, 0xFFFF);
  d.access = 1;
  ASSERT_TRUE(StoreFieldDefinition(&source, U(count), &d));
  // Opened again because the list is to be made under the restored access. The same field now
  // shows its own name and its number type.
  ASSERT_TRUE(OpenDatabaseSource(&file, &source));
  EXPECT_EQ(2, DatabaseSourceFieldNames()[2].type);
  EXPECT_EQ("Count", DatabaseSourceFieldNames()[2].name);
}


// The converted file's suggested name: the extension replaced by the document's, and
// " Converted" with a number once the plain name is taken in the folder.
TEST_F(Import, TheConvertedFileNameIsFreeInItsFolder) {
  const std::string folder = TempPath("convert_names");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct Case {
    const char* foreign;
    std::vector<const char*> present;
    const char* suggested;
  };
  // The name is cut at its first dot, so "a.b.tab" gives "a.KPL", but a leading dot does not start
  // an extension and ".hidden" stays whole. Once the plain name and " Converted" are both taken,
  // numbering starts at 2 and goes up to the first free number.
  const Case cases[] = {
      {"Sales.csv", {}, "Sales.KPL"},
      {"a.b.tab", {}, "a.KPL"},
      {".hidden", {}, ".hidden.KPL"},
      {"plain", {}, "plain.KPL"},
      {"Sales.csv", {"Sales.KPL"}, "Sales Converted.KPL"},
      {"Sales.csv", {"Sales.KPL", "Sales Converted.KPL"}, "Sales Converted 2.KPL"},
      {"Sales.csv", {"Sales.KPL", "Sales Converted.KPL", "Sales Converted 2.KPL"},
       "Sales Converted 3.KPL"},
  };
  for (const Case& c : cases) {
    // The folder is emptied for each case, so that names made for an earlier one do not count as
    // taken. The foreign file itself is not created; its name is all that is needed.
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e);
    for (const char* name : c.present) WriteBytes(folder + "/" + name, "x");
    FileSpec spec{};
    fakes::LocalSpec(folder + "/" + c.foreign, spec);
    Str255 name;
    SuggestConvertedFileName(spec, name);
    EXPECT_EQ(c.suggested, P(name)) << c.foreign << " with " << c.present.size();
  }
  std::filesystem::remove_all(folder);
}

TEST_F(Import, CancellingTheConvertedFileNameKeepsTheSpec) {
  FileSpec spec{};
  fakes::LocalSpec(TempPath("kept.csv"), spec);
  const FileSpec before = spec;
  fakes::Log().clear();
  EXPECT_FALSE(AskConvertedFileName(&spec));
  EXPECT_EQ(0, std::memcmp(&before, &spec, sizeof spec));
  // The help context is pushed for the dialog and popped again although it was cancelled; left in
  // place, it would stay on top for whatever comes next.
  EXPECT_TRUE(Logged("PushHelpContext 3999"));
  EXPECT_TRUE(Logged("PopHelpContext"));
}

// A foreign file opened as a new file: made at the chosen name, numbered fields laid out
// on its standard layout, one record per line.
TEST_F(Import, AConvertedFileIsMadeLaidOutAndFilled) {
  std::string path = TempPath("converted.tab");
  WriteBytes(path, "a\tb\tc\td\te\r\n1\t2\t3\t4\t5\r\nx\ty\tz\tu\tv\r\n");
  OpenSource(path, kImportTabs, kImportAddMode);
  FileSpec target{};
  fakes::LocalSpec(TempPath("converted.KPL"), target);
  fakes::SetCreatedFile(&file);
  CurrentFile = nullptr;  // another file is in front
  // Turned on so that the check further down can tell whether the preference comes back unchanged.
  // The conversion places the fields itself, and the user's setting must neither place them a
  // second time nor be lost.
  PreferenceFlags |= kPrefAddFieldsToLayout;
  fakes::Log().clear();
  EXPECT_EQ(&file, CreateConvertedFile(&target));
  fakes::SetCreatedFile(nullptr);
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(5u, fields.size());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ("f" + std::to_string(i + 1), P(fields[i].name));
    keys.push_back(std::string(reinterpret_cast<char*>(fields[i].fieldKey), fields[i].fieldKey[0] + 1));
  }
  std::vector<std::vector<std::string>> expected = {
      {"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}, {"x", "y", "z", "u", "v"}};
  EXPECT_EQ(expected, Rows());
  // The fields are defined without reaching the layout, then placed once into the standard
  // layout the file was made with (its parts are there already), with the user's
  // "Add Fields to Layout" on or off.
  const std::vector<std::string> layout = {"EndStructureChange", "SetLayoutViewOption 9 0 1",
                                           "SetLayoutViewOption 11 0 1",
                                           "BuildNewLayoutObjects 0 adding"};
  std::vector<std::string> seen;
  for (const std::string& l : fakes::Log())
    if (l.rfind("SetLayoutViewOption", 0) == 0 || l.rfind("BuildNewLayoutObjects", 0) == 0 ||
        l.rfind("EndStructureChange", 0) == 0)
      seen.push_back(l);
  // The comparison covers order and number at once: the definitions are finished before the layout
  // is touched, and the fields are placed exactly once.
  EXPECT_EQ(layout, seen);
  EXPECT_EQ(kPrefAddFieldsToLayout, PreferenceFlags & kPrefAddFieldsToLayout);
  Str255 name;
  std::memcpy(name, target.name, target.name[0] + 1u);
  EXPECT_TRUE(Logged("CreateNewFile " + P(name) + " 1 2")) << testing::PrintToString(fakes::Log());
}

// A merge file's header names the converted file's fields; the names kept for the import
// do not outlive it.
TEST_F(Import, AConvertedMergeFileIsNamedByItsHeaderAndLeavesNoScratch) {
  std::string path = TempPath("converted.mer");
  WriteBytes(path, "Name,City\r\nAda,London\r\nKurt,Brno\r\n");
  OpenSource(path, kImportMerge, kImportAddMode);
  FileSpec target{};
  fakes::LocalSpec(TempPath("converted_merge.KPL"), target);
  fakes::SetCreatedFile(&file);
  CurrentFile = nullptr;  // another file is in front
  EXPECT_EQ(&file, CreateConvertedFile(&target));
  fakes::SetCreatedFile(nullptr);
  std::vector<TargetField> fields = ReadTargetFields(&file);
  ASSERT_EQ(2u, fields.size());
  EXPECT_EQ("Name", P(fields[0].name));
  EXPECT_EQ("City", P(fields[1].name));
  for (const TargetField& f : fields)
    keys.push_back(std::string(reinterpret_cast<const char*>(f.fieldKey), f.fieldKey[0] + 1));
  std::vector<std::vector<std::string>> expected = {{"Ada", "London"}, {"Kurt", "Brno"}};
  EXPECT_EQ(expected, Rows());
  EXPECT_TRUE(ReadSourceFieldNames(&file).empty());
}

// Nothing is made when the name is not chosen, another import runs, or the file is a
// database file; the source is closed and the import released each time.
TEST_F(Import, AConversionThatDoesNotHappenMakesNothing) {
  std::string path = TempPath("unconverted.tab");
  WriteBytes(path, "a\tb\r\n");
  struct Case {
    OSType type;
    bool running;
    bool asked;  // the name dialog came up and was cancelled
  };
  // A cancelled dialog stops the first two cases. The third is stopped by the running import and
  // the last by its type, both before any question is asked.
  const Case cases[] = {{kImportTabs, false, true}, {kImportAll, false, true},
                        {kImportTabs, true, false}, {kImportDatabase, false, false}};
  fakes::SetCreatedFile(&file);
  for (const Case& c : cases) {
    FileSpec spec{};
    fakes::LocalSpec(path, spec);
    const FileSpec before = spec;
    // Plays the part of another import in progress. A refused conversion must leave the flag as it
    // found it: clearing it would open the way for a second import while the first still runs.
    ImportRunning = c.running;
    fakes::Log().clear();
    EXPECT_EQ(nullptr, ConvertForeignFile(c.type, &spec));
    EXPECT_EQ(c.running, ImportRunning);
    EXPECT_EQ(c.asked, Logged("PushHelpContext 3999"));
    for (const std::string& l : fakes::Log()) EXPECT_NE(0u, l.rfind("CreateNewFile", 0)) << l;
    // The value buffer is released on each way out, including the two where the name dialog was
    // cancelled after the source had been chosen.
    EXPECT_EQ(nullptr, CurrentImportRecord.value);
    EXPECT_EQ(0, std::memcmp(&before, &spec, sizeof spec));
    ImportRunning = false;
  }
  fakes::SetCreatedFile(nullptr);
  // Checked once after the four cases: none of them defined a field in the file the fake stood
  // ready to hand out.
  EXPECT_EQ(0u, ReadTargetFields(&file).size());
}

}  // namespace
