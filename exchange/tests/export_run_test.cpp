// Exporting a real file's found set: the stored order, the delimited formats' bytes, the
// settings, and what is refused.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access_privileges.h"
#include "engine.h"
#include "exchange_fakes.h"
#include "exchange_test_files.h"
#include "export_order.h"
#include "export_records_command.h"
#include "export_run.h"
#include "export_settings.h"
#include "fakes.h"
#include "document_tables.h"
#include "lock_table.h"
#include "field_definition_changes.h"
#include "file_errors.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "script_engine.h"
#include "script_step.h"
#include "structure_catalog.h"
#include "sylk_writer.h"
#include "dbf_writer.h"
#include "export_buffer.h"
#include "exchange_separators.h"

using namespace exchangetest;
using recordtest::U;
using recordtest::kNumber;
using recordtest::kText;

namespace {

constexpr uint16_t kExportStep = 36;

// Packs one column of the export order. The key already carries its length byte, while
// relationship and breakKey are given without one and get it here. With key 02 01 05 and nothing
// else the entry is 04 00 02 01 05: the length, the zero that ends the empty relationship, then
// the key.
std::string Entry(const std::string& key, const std::string& relationship = "",
                  const std::string& breakKey = "") {
  Str255 rel, brk, e;
  rel[0] = uint8_t(relationship.size());
  std::memcpy(rel + 1, relationship.data(), relationship.size());
  brk[0] = uint8_t(breakKey.size());
  std::memcpy(brk + 1, breakKey.data(), breakKey.size());
  EXPECT_TRUE(MakeExportEntry(rel, U(key), brk, e));
  return std::string(reinterpret_cast<char*>(e), e[0] + 1u);
}

// A file with a text field, a number field and a text field of three repetitions, opened with full
// privileges. ScriptLastError and the faked script state are global, so they are reset around each
// test; otherwise an error or a step of one test would show up in the next.
class Export : public recordtest::Records {
 protected:
  std::string name, amount, tags;
  std::string path;

  void SetUp() override {
    Records::SetUp();
    SetCurrentPrivilegeWord(&file, 0xFFFF);
    name = Named("Name", kText);
    amount = Named("Amount", kNumber);
    tags = Named("Tags", kText, 3);
    path = TempPath("export.out");
    ScriptLastError = 0;
  }
  void TearDown() override {
    fakes::SetScriptState(false, 0, 0);
    ScriptLastError = 0;
    std::remove(path.c_str());
    Records::TearDown();
  }
  // Makes the field's records first, because CreateFieldRecords gives the key under which the
  // definition is stored. A field of more than one repetition also needs kEntryRepeating in its
  // entry options. The key comes back with its length byte, ready for Entry and U.
  std::string Named(const std::string& n, uint8_t type, int16_t repetitions = 1, uint8_t access = 1) {
    Str255 p;
    p[0] = uint8_t(n.size());
    std::memcpy(p + 1, n.data(), n.size());
    unsigned char key[256];
    EXPECT_EQ(0, CreateFieldRecords(&file, p, nullptr, key));
    FieldDefinition d{};
    d.kind = kFieldKindStored;
    d.type = type;
    d.access = access;
    d.repetitions = repetitions;
    if (repetitions > 1) d.entryOptions = kEntryRepeating;
    EXPECT_TRUE(StoreFieldDefinition(&file, key, &d));
    return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
  }
  // Adds one record. The strings of a field go to repetitions 1, 2, 3 and so on, and fields not
  // named stay empty. A failed ASSERT leaves just this helper, so the calling test goes on and
  // fails later on its bytes.
  void Add(const std::vector<std::pair<std::string, std::vector<std::string>>>& values) {
    RecordCursor* c = nullptr;
    ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
    ASSERT_EQ(0, NewRecordOrRequest(c, false, false));
    for (const auto& [key, reps] : values)
      for (size_t r = 0; r < reps.size(); ++r) {
        FieldRef ref;
        ASSERT_TRUE(FieldRefFromParts(&file, nullptr, U(key), &ref));
        ASSERT_TRUE(SetFieldRefRepetition(&ref, int16_t(r + 1)));
        ASSERT_EQ(0, Set(c, ref, reps[r]));
      }
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  // Three records that hold what the formats treat differently: quotes, a return and a tab inside
  // a value, an empty repetition between two filled ones, a field with fewer values than
  // repetitions, and a record with two empty fields.
  void Fixture() {
    Add({{name, {"He said \"hi\""}}, {amount, {"1234.5"}}, {tags, {"a", "", "c"}}});
    Add({{name, {"Two\rlines"}}, {amount, {"7"}}, {tags, {"x"}}});
    Add({{name, {"Tab\there"}}});
  }
  // The command as a script step that carries its file and runs without dialog.
  Boolean Run(OSType type, uint32_t options = kStepStoredFile | kStepNoDialog) {
    FileSpec spec{};
    fakes::LocalSpec(path, spec);
    fakes::SetStepFile(spec, type);
    fakes::SetScriptState(true, kExportStep, options);
    return ExportRecords(&file);
  }
  bool Exists() { return OSExists(path.c_str()); }
};

struct FormatCase {
  const char* name;
  OSType type;
  std::string bytes;
};

class Formats : public Export, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Formats, TheFoundSetInItsOrderGivesOneLinePerRecord) {
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name), Entry(amount), Entry(tags)}));
  EXPECT_FALSE(Run(GetParam().type));  // the command's answer is always false
  EXPECT_EQ(0, ScriptLastError);
  EXPECT_EQ(GetParam().bytes, ReadBytes(path));
}

// GS stands between repetitions and VT for a return inside a value. The tags a, empty, c give a GS
// GS c, with both separators kept around the gap, while x alone gives just x: empty repetitions at
// the end are not written.
const std::string GS = "\x1d", VT = "\x0b";
// The same three records show where the formats part. Tabs turns a tab inside a value into a
// space, since a tab ends a field there. Commas and Merge double an inner quote, Basic and DIF
// make it an apostrophe, and SYLK leaves it. Basic and SYLK write a return as a space, the others
// as VT. An empty number is nothing at all in Basic, "0," in DIF and an empty text in SYLK. Merge
// starts with a line of field names.
INSTANTIATE_TEST_SUITE_P(
    Delimited, Formats,
    ::testing::Values(
        FormatCase{"Tabs", kExportTabs,
                   "He said \"hi\"\t1234.5\ta" + GS + GS + "c\r\nTwo" + VT + "lines\t7\tx\r\nTab here\t\t\r\n"},
        FormatCase{"Commas", kExportCommas,
                   "\"He said \"\"hi\"\"\",\"1234.5\",\"a" + GS + GS + "c\"\r\n\"Two" + VT +
                       "lines\",\"7\",\"x\"\r\n\"Tab\there\",\"\",\"\"\r\n"},
        FormatCase{"Basic", kExportBasic,
                   "\"He said 'hi'\",1234.5,\"a\"" + GS + "\"\"" + GS + "\"c\"\r\n\"Two lines\",7,\"x\"\r\n"
                   "\"Tab\there\",,\"\"\r\n"},
        FormatCase{"Sylk", kExportSylk,
                   "ID;PTessory Dex\r\nB;Y00000003;X3\r\n"
                   "C;Y1;X1;K\"He said \"hi\"\"\r\nC;X2;K1234.5\r\nC;X3;K\"a\"\r\n"
                   "C;Y2;X1;K\"Two lines\"\r\nC;X2;K7\r\nC;X3;K\"x\"\r\n"
                   "C;Y3;X1;K\"Tab\there\"\r\nC;X2;K\"\"\r\nC;X3;K\"\"\r\nE\r\n"},
        FormatCase{"Dif", kExportDif,
                   "TABLE\r\n0,1\r\n\"Orders\"\r\nVECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,00000003\r\n\"\"\r\n"
                   "LABEL\r\n1,0\r\n\"Name\"\r\nLABEL\r\n2,0\r\n\"Amount\"\r\nLABEL\r\n3,0\r\n\"Tags\"\r\n"
                   "DATA\r\n0,0\r\n\"\"\r\n"
                   "-1,0\r\nBOT\r\n1,0\r\n\"He said 'hi'\"\r\n0,1234.5\r\nV\r\n1,0\r\n\"a\"" + GS + "\"\"" + GS + "\"c\"\r\n"
                   "-1,0\r\nBOT\r\n1,0\r\n\"Two" + VT + "lines\"\r\n0,7\r\nV\r\n1,0\r\n\"x\"\r\n"
                   "-1,0\r\nBOT\r\n1,0\r\n\"Tab\there\"\r\n0,\r\nV\r\n1,0\r\n\"\"\r\n"
                   "-1,0\r\nEOD\r\n"},
        FormatCase{"Merge", kExportMerge,
                   "Name,Amount,Tags\r\n\"He said \"\"hi\"\"\",\"1234.5\",\"a" + GS + GS +
                       "c\"\r\n\"Two" + VT + "lines\",\"7\",\"x\"\r\n\"Tab\there\",\"\",\"\"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// SYLK text: ';' doubled, cut to 243 bytes and quoted; numbers keep their decimals; a
// repeating field gives its first repetition.
TEST_F(Export, SylkCellsAreCutDoubledAndNumbersRewritten) {
  Add({{name, {std::string(250, 'x')}}, {amount, {"0012.50"}}, {tags, {"a;b", "c"}}});
  // Doubling the last ';' would need bytes 243 and 244, one more than fits. The pair is dropped
  // whole, so 242 y's remain and no half of a doubled ';' is left at the cut.
  Add({{name, {std::string(242, 'y') + ";"}}, {amount, {"-3"}}});
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name), Entry(amount), Entry(tags)}));
  Run(kExportSylk);
  EXPECT_EQ("ID;PTessory Dex\r\nB;Y00000002;X3\r\n"
            "C;Y1;X1;K\"" + std::string(243, 'x') + "\"\r\nC;X2;K12.50\r\nC;X3;K\"a;;b\"\r\n"
            "C;Y2;X1;K\"" + std::string(242, 'y') + "\"\r\nC;X2;K-3\r\nC;X3;K\"\"\r\nE\r\n",
            ReadBytes(path));
}

// A dBASE table: the widths measured over the found set, numbers right-justified with the
// column's decimals, the first repetition only, no end-of-file byte.
TEST_F(Export, ADbaseTableIsSizedByItsValues) {
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name), Entry(amount), Entry(tags)}));
  // Taken just before the run, because the header carries the day of the export.
  const std::time_t now = std::time(nullptr);
  Run(kExportDbf);
  const std::tm* t = std::localtime(&now);
  // Version byte 3, then year, month and day; tm_year counts from 1900, so minus 100 gives the
  // years since 2000. Three records follow as a 32-bit number, low byte first. The header length
  // is 0x81 = 129 = 32 + 3 * 32 + 1, and the record length 0x14 = 20 = 1 + 12 + 6 + 1: the
  // deletion flag and the three widths.
  std::string head = std::string("\x03", 1) + char(t->tm_year - 100) + char(t->tm_mon + 1) +
                     char(t->tm_mday) + std::string("\x03\x00\x00\x00\x81\x00\x14\x00", 8) +
                     std::string(20, '\0');
  // One 32-byte column descriptor: the name padded with zeros to 11 bytes, the type, 4 zeros,
  // width, decimals and 14 zeros.
  auto descriptor = [](const std::string& n, char type, int width, int decimals) {
    std::string d = n + std::string(11 - n.size(), '\0') + type + std::string(4, '\0');
    return d + char(width) + char(decimals) + std::string(14, '\0');
  };
  // Each record starts with a space, the mark of a record that is not deleted. Texts are padded on
  // the right and numbers on the left: 7 becomes 7.0 for the column's one decimal and fills 6
  // bytes. Between "lines" and "7.0" stand 3 spaces of the name and 3 of the amount. The return
  // stays in the text, but the tab becomes a space.
  const std::string expected = head + descriptor("NAME", 'C', 12, 0) + descriptor("AMOUNT", 'N', 6, 1) +
                               descriptor("TAGS", 'C', 1, 0) + "\r" + " He said \"hi\"1234.5a" +
                               " Two\rlines      7.0x" + " Tab here" + std::string(4 + 6 + 1, ' ');
  EXPECT_EQ(expected, ReadBytes(path));
}

// Column widths and decimals measured, numbers right-justified, names made valid.
TEST(DbfWriter, WidthsDecimalsAndNames) {
  const std::string path = TempPath("widths.dbf");
  ResetSeparators();
  ExportCharacterSet = 2;
  static uint8_t point[50] = {49, 0, ',', ',', '.'};
  // The length byte is a literal of its own because a hex escape takes in all hex digits that
  // follow; joined, the 1 of "1st" would become part of it.
  const unsigned char quarter[] = "\x11" "1st Quarter Total";
  const unsigned char related[] = "\x10" "Invoices::Amount";
  // Sizing comes before the header, which must state the widths. The first column needs 4 digits
  // before the point and 3 after it, from 1234.567, so its width is 4 + 1 + 3 = 8. The second
  // needs 3 for 123 and has no decimals; the empty value does not widen it.
  BeginDbfSizing({{2, 1, quarter, point}, {2, 1, related, point}});
  const std::vector<std::vector<std::string>> rows = {{"12.5", "5"}, {"7", "123"}, {"1234.567", ""}};
  for (const auto& r : rows)
    for (size_t c = 0; c < r.size(); ++c)
      MeasureDbfValue(int32_t(c), reinterpret_cast<const uint8_t*>(r[c].data()), int32_t(r[c].size()));
  BeginExport(path);
  EXPECT_EQ(2, WriteDbfHeader(3, 2001, 3, 3));
  for (const auto& r : rows) {
    WriteDbfBeginRecord();
    for (size_t c = 0; c < r.size(); ++c)
      WriteDbfValue(int32_t(c), reinterpret_cast<const uint8_t*>(r[c].data()), int32_t(r[c].size()));
  }
  EndDbfColumns();
  const std::string bytes = FinishExport(path);
  std::remove(path.c_str());
  // The header, two descriptors and the closing return make 97 bytes; a record is 1 + 8 + 3 = 12.
  ASSERT_EQ(size_t(32 + 64 + 1 + 3 * 12), bytes.size());
  EXPECT_EQ(std::string("\x03\x01\x03\x03", 4), bytes.substr(0, 4));
  // A name is put in capitals, with other characters as underscores, and cut to 10 bytes. One that
  // starts with a digit gets an X in front, which counts towards the 10. Descriptors start at 32
  // and 64, and the width lies 16 bytes into each, at 48 and 80.
  EXPECT_EQ(std::string("X1ST_QUART\0N", 12), bytes.substr(32, 12));
  EXPECT_EQ(std::string("\x08\x03", 2), bytes.substr(48, 2));
  EXPECT_EQ(std::string("INVOICES__\0N", 12), bytes.substr(64, 12));
  EXPECT_EQ(std::string("\x03\x00", 2), bytes.substr(80, 2));
  EXPECT_EQ("   12.500  5    7.000123 1234.567   ", bytes.substr(97));
}

// A worksheet: labels for texts (and numbers without a layout format), @DATE and @TIME
// formulas with the serial day and the day's fraction; no cell for an empty value.
TEST_F(Export, AWorksheetHasLabelsAndDateAndTimeFormulas) {
  const std::string born = Named("Born", recordtest::kDate), at = Named("At", recordtest::kTime);
  Add({{name, {"Ada"}}, {amount, {"12.5"}}, {born, {"1/1/1996"}}, {at, {"13:05:09"}}});
  Add({{name, {"Kurt"}}});
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name), Entry(amount), Entry(born), Entry(at)}));
  // Stored beforehand because a step without dialog takes its character set from the file's
  // settings.
  ExportSettings s{6, 0, {'W', 'K', 'S', ' '}, 2};
  ASSERT_TRUE(StoreExportSettings(s, file.userStateStore));
  Run(kExportWks);
  const std::string bytes = ReadBytes(path);
  // Reads a 16-bit number, low byte first. The cast to uint8_t keeps a byte above 127 from turning
  // negative.
  auto word = [&](size_t at) { return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8; };
  ASSERT_GT(bytes.size(), 30u);
  // The first record is type 0 with 2 bytes of data, so the next one starts at 6. Its data starts
  // at 10 with the first column and row; the last column and row follow at 14 and 16.
  EXPECT_EQ(std::string("\x00\x00\x02\x00\x06\x04", 6), bytes.substr(0, 6));
  EXPECT_EQ(6, word(6));  // RANGE: columns 0..3, rows 0..1
  EXPECT_EQ(3, word(14));
  EXPECT_EQ(1, word(16));
  // The cells, after the preamble.
  std::vector<std::string> cells;
  // A record is a type, a length and that many bytes of data. A cell's data begins with one format
  // byte, then column and row. In a label an alignment character comes next and a zero ends the
  // text, so the text is 7 bytes shorter than the data. A formula has its value as an 8-byte
  // double at 9 and the size of its code at 17.
  for (size_t at = 0; at + 4 <= bytes.size();) {
    const int type = word(at), length = word(at + 2);
    if (type == 0x0F) cells.push_back("label " + std::to_string(word(at + 5)) + "," +
                                      std::to_string(word(at + 7)) + " " +
                                      bytes.substr(at + 10, size_t(length - 7)));
    if (type == 0x10) {
      double v = 0;
      std::memcpy(&v, bytes.data() + at + 9, 8);
      cells.push_back("formula " + std::to_string(word(at + 5)) + "," + std::to_string(word(at + 7)) +
                      " " + std::to_string(v).substr(0, 8) + " " + std::to_string(word(at + 17)));
    }
    if (type == 0x01) cells.push_back("eof");
    at += 4 + size_t(length);
  }
  // Cells are listed as column,row from 0. 13:05:09 is 47109 seconds, and 47109 / 86400 =
  // 0.545243. The second record has a name only, so its row has one cell.
  const std::vector<std::string> expected = {
      "label 0,0 Ada", "label 1,0 12.5", "formula 2,0 35065.00 11", "formula 3,0 0.545243 11",
      "label 0,1 Kurt", "eof"};
  EXPECT_EQ(expected, cells);
}

// A new database file: a field per column with the source's type and repetitions, a record
// per row; a column whose name the new file refuses is left out.
TEST_F(Export, ANewDatabaseFileGetsAFieldPerColumnAndARecordPerRow) {
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name), Entry(amount), Entry(tags)}));
  FileRecord target{};
  FileNumber stores[2] = {kNoFileNumber, kNoFileNumber};
  const char* paths[2] = {"export_target_main.db", "export_target_temp.db"};
  for (int i = 0; i < 2; ++i) {
    OSDelete(paths[i]);
    NewFileNumber(&stores[i]);
    Str255 n;
    n[0] = uint8_t(std::strlen(paths[i]));
    std::memcpy(n + 1, paths[i], n[0]);
    ASSERT_TRUE(DbCreateFile(stores[i], n, 0));
  }
  // One store plays all the lasting roles of the new file, and a second one holds its temporary
  // data. The lock context below is set up by hand too, as the target is not opened through the
  // normal path.
  target.mainFile = target.settingsStore = target.userStateStore = target.settingsWriteStore = stores[0];
  target.temporaryStore = stores[1];
  target.fileLockLevel = kFileLockNotHeld;
  target.privilegeFlags = kMayCreateRecords | kMayEditRecords;
  SetCurrentPrivilegeWord(&target, 0xFFFF);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &target, nullptr, stores[0]);
  target.localLockContext = local;
  // A field of the new file already named Amount: that column cannot be made.
  unsigned char taken[256];
  const unsigned char amountName[] = "\x06" "Amount";
  ASSERT_EQ(0, CreateFieldRecords(&target, amountName, nullptr, taken));
  // The export is handed this prepared file as the one it has created. The pointer is taken back
  // after the run because target lives on this test's stack.
  fakes::SetCreatedFile(&target);
  Run(kExportDatabase);
  fakes::SetCreatedFile(nullptr);
  CurrentFile = nullptr;
  std::vector<std::string> got;
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&target, nullptr, AllRecordsKey, false, &c));
  RecordWalk walk;
  FieldRef nameRef{}, tagsRef{};
  unsigned char nameText[] = "\x04" "Name", tagsText[] = "\x04" "Tags";
  Str255 key, rel;
  FileRecord* related = nullptr;
  // The fields are looked up by name, since the new file gave them keys of its own.
  ASSERT_TRUE(FindFieldByName(&target, nameText, &related, rel, key));
  ASSERT_TRUE(FieldRefFromParts(&target, nullptr, key, &nameRef));
  ASSERT_TRUE(FindFieldByName(&target, tagsText, &related, rel, key));
  ASSERT_TRUE(FieldRefFromParts(&target, nullptr, key, &tagsRef));
  EXPECT_EQ(3, tagsRef.definition.repetitions);
  if (BeginRecordWalk(c, true, &walk)) {
    for (int32_t step = 1; WalkRecords(c, &step, false); step = 1) {
      std::string row = Get(c, nameRef);
      for (int16_t r = 1; r <= 3; ++r) {
        FieldRef t = tagsRef;
        SetFieldRefRepetition(&t, r);
        row += "|" + Get(c, t);
      }
      got.push_back(row);
    }
    EndRecordWalk(c);
  }
  CloseRecordCursor(&c);
  // Each row is the name and then the three repetitions, so the gap in a, empty, c keeps its
  // place. Return and tab arrive unchanged: nothing is replaced on the way into a database file.
  EXPECT_EQ((std::vector<std::string>{"He said \"hi\"|a||c", "Two\rlines|x||", "Tab\there|||"}), got);
  for (int i = 0; i < 2; ++i) {
    DbCloseFile(stores[i]);
    FreeFileNumber(stores[i]);
    OSDelete(paths[i]);
  }
}

// Fewer rows than the header announced: the bounds record's count is rewritten in place.
TEST(SylkWriter, TheCountCorrectionRewritesTheBoundsRecord) {
  const std::string path = TempPath("count.slk");
  ResetSeparators();
  BeginExport(path);
  WriteSylkHeader(5, 12);
  const uint8_t a[] = {'a'};
  WriteSylkCell(1, 1, a, 1, false, nullptr);
  WriteSylkTrailer();
  // The row count is written with a fixed eight digits, so 00000005 can become 00000001 without
  // moving the bytes after it. The correction comes after the trailer but before FinishExport,
  // while the file is still open.
  CorrectSylkCount(1);
  EXPECT_EQ("ID;PTessory Dex\r\nB;Y00000001;X12\r\nC;Y1;X1;K\"a\"\r\nE\r\n", FinishExport(path));
  std::remove(path.c_str());
}

TEST_F(Export, TheStoredOrderChoosesTheColumnsAndAGoneFieldIsDropped) {
  Fixture();
  const std::string gone = std::string("\x02\x01\x63", 3);
  // A well-formed key that belongs to no field of this file. Its entry leaves no empty column
  // behind: the lines have two cells, amount first as stored. The third starts with a tab because
  // its amount is empty.
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(amount), Entry(gone), Entry(name)}));
  Run(kExportTabs);
  EXPECT_EQ("1234.5\tHe said \"hi\"\r\n7\tTwo" + VT + "lines\r\n\tTab here\r\n", ReadBytes(path));
}

TEST_F(Export, AFieldThePasswordMayNotSeeIsNotExported) {
  const std::string secret = Named("Secret", kText);
  Add({{name, {"Ada"}}, {secret, {"hidden"}}});
  FieldDefinition d{};
  ASSERT_TRUE(ReadFieldDefinition(&file, U(secret), &d));
  d.access = 0;  // the password's groups see it no more
  ASSERT_TRUE(StoreFieldDefinition(&file, U(secret), &d));
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(secret), Entry(name)}));
  // Narrowed from the full privileges of SetUp, so that the field's own access decides. The hidden
  // field is first in the order, yet the line has neither its value nor an empty cell for it.
  SetCurrentPrivilegeWord(&file, kPrivilegeBrowse | kPrivilegeExport);
  Run(kExportCommas);
  EXPECT_EQ("\"Ada\"\r\n", ReadBytes(path));
}

TEST_F(Export, WhatIsRefusedLeavesNoFile) {
  Fixture();
  // No stored order: 410, and the file made for the export is deleted again.
  Run(kExportTabs);
  EXPECT_EQ(410, ScriptLastError);
  EXPECT_FALSE(Exists());
  // Without the export privilege nothing is asked or made.
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name)}));
  // Clears the export bit alone, so the refusal can come from nothing else. The order stored just
  // before rules out 410.
  SetCurrentPrivilegeWord(&file, 0xFFFF & ~kPrivilegeExport);
  ScriptLastError = 0;
  Run(kExportTabs);
  EXPECT_EQ(200, ScriptLastError);
  EXPECT_FALSE(Exists());
  // A format without a writer or translator here: 711.
  SetCurrentPrivilegeWord(&file, 0xFFFF);
  ScriptLastError = 0;
  Run(MakeResType('X', 'Y', 'Z', ' '));
  EXPECT_EQ(711, ScriptLastError);
  EXPECT_FALSE(Exists());
  // The file dialog cancelled (natively it always is): nothing is made.
  ScriptLastError = 0;
  fakes::SetScriptState(false, 0, 0);
  ExportRecords(&file);
  EXPECT_FALSE(Exists());
}

TEST_F(Export, AnExistingFileIsReplacedButAReadOnlyOneIsKept) {
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(amount)}));
  // Longer than the new export, so bytes left over from the old file would show at the end.
  WriteBytes(path, std::string(100, 'z'));
  Run(kExportTabs);
  EXPECT_EQ("1234.5\r\n7\r\n\r\n", ReadBytes(path));
  // A name that cannot be opened for writing: the probe's error, and it stays as it was.
  namespace fs = std::filesystem;
  std::remove(path.c_str());
  // A folder under the export's name stands in for a file that cannot be opened for writing.
  ASSERT_TRUE(fs::create_directory(path));
  ScriptLastError = 0;
  Run(kExportTabs);
  EXPECT_NE(0, ScriptLastError);
  EXPECT_TRUE(fs::is_directory(path));
  fs::remove(path);
  // A read-only file, where the system refuses to write it (the superuser writes anyway).
  WriteBytes(path, "kept");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Opening for append tests the permission without changing the content. If it succeeds, the
  // refusal cannot be shown and the check is passed over.
  if (!std::ofstream(path, std::ios::app)) {
    ScriptLastError = 0;
    Run(kExportTabs);
    EXPECT_NE(0, ScriptLastError);
    EXPECT_EQ("kept", ReadBytes(path));
  }
  // Made writable again so that TearDown can remove it on systems that will not delete a read-only
  // file.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

// A stored file whose folder is gone: the same name in the database file's folder.
TEST_F(Export, AFileThatCannotBeMadeWhereNamedGoesBesideTheDatabaseFile) {
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(amount)}));
  // TempPath puts "exchange_" in front, so this is the very name asked for in the missing folder.
  // It is relative to the working directory, where the export is expected to land.
  const std::string beside = TempPath("moved.tab");
  const std::string folder = TempPath("gone_folder");
  FileSpec spec{};
  fakes::LocalSpec(folder + "/exchange_moved.tab", spec);
  fakes::SetStepFile(spec, kExportTabs);
  fakes::SetScriptState(true, kExportStep, kStepStoredFile | kStepNoDialog);
  ExportRecords(&file);
  EXPECT_EQ("1234.5\r\n7\r\n\r\n", ReadBytes(beside));
  EXPECT_EQ(0, ScriptLastError);
  std::remove(beside.c_str());
}

TEST_F(Export, TheSettingsAreKeptWithTheFile) {
  ExportSettings s{};
  // With nothing stored the answer is false, but the settings are still filled with usable
  // defaults: length 6, tabs, no formatting, character set 0.
  EXPECT_FALSE(ReadExportSettings(&s, file.userStateStore));
  EXPECT_EQ(6, s.length);
  EXPECT_EQ(kExportTabs, ExportSettingsType(s));
  EXPECT_EQ(0, s.formatOutput);
  EXPECT_EQ(0, s.characterSet);
  Fixture();
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name)}));
  // Only the dialog's Export stores them; a step without dialog leaves them.
  Run(kExportMerge, kStepStoredFile);
  ASSERT_TRUE(ReadExportSettings(&s, file.userStateStore));
  EXPECT_EQ(kExportMerge, ExportSettingsType(s));
  // A wrong length does not survive: 0 goes in and 6 comes back, while the character set is kept
  // as given.
  s.length = 0;
  s.characterSet = 1;
  ASSERT_TRUE(StoreExportSettings(s, file.userStateStore));
  ExportSettings back{};
  ASSERT_TRUE(ReadExportSettings(&back, file.userStateStore));
  EXPECT_EQ(6, back.length);
  EXPECT_EQ(1, back.characterSet);
}

TEST_F(Export, TheDosCharacterSetIsAppliedToEveryValue) {
  Add({{name, {"caf\x8e"}}});  // e acute in the program's character set
  ASSERT_TRUE(StoreExportOrder(&file, {Entry(name)}));
  ExportSettings s{6, 0, {'T', 'A', 'B', 'S'}, 1};
  ASSERT_TRUE(StoreExportSettings(s, file.userStateStore));
  Run(kExportTabs);
  EXPECT_EQ("caf\x82\r\n", ReadBytes(path));  // code page 437
}

// An entry and the parts expected of it. The key is compared with its length byte, the
// relationship and break key without theirs.
struct SplitCase {
  std::string entry;
  bool ok;
  std::string relationship, key, breakKey;
};

// The third entry reads: length 9, a zero ending the empty relationship, key 02 01 05, a zero,
// then the break key's 4 bytes, 1 + 3 + 1 + 4 = 9. When splitting fails, all three parts come back
// empty. In the fifth case the key claims 5 bytes where 1 is left.
TEST(ExportEntry, SplitsIntoItsThreeParts) {
  const std::string k = std::string("\x02\x01\x05", 3);
  const std::vector<SplitCase> cases = {
      {std::string("\x04\x00\x02\x01\x05", 5), true, "", k, ""},
      {std::string("\x07R01\x00\x02\x01\x05", 8), true, "R01", k, ""},
      {std::string("\x09\x00\x02\x01\x05\x00\x03\x02\x01\x07", 10), true, "", k, std::string("\x03\x02\x01\x07", 4)},
      {std::string("\x03" "abc", 4), false, "", std::string("\x00", 1), ""},     // no zero byte
      {std::string("\x03\x00\x05\x01", 4), false, "", std::string("\x00", 1), ""},  // key runs over
      {std::string("\x00", 1), false, "", std::string("\x00", 1), ""},
  };
  for (const SplitCase& c : cases) {
    Str255 rel, key, brk;
    EXPECT_EQ(c.ok, SplitExportEntry(U(c.entry), rel, key, brk) != 0);
    EXPECT_EQ(c.relationship, std::string(reinterpret_cast<char*>(rel + 1), rel[0]));
    EXPECT_EQ(c.key, std::string(reinterpret_cast<char*>(key), key[0] + 1u));
    EXPECT_EQ(c.breakKey, std::string(reinterpret_cast<char*>(brk + 1), brk[0]));
    if (c.ok) {
      // Joining the parts must give back the same bytes, which also shows that an empty break key
      // adds no zero at the end.
      Str255 made;
      ASSERT_TRUE(MakeExportEntry(rel, key, brk, made));
      EXPECT_EQ(c.entry, std::string(reinterpret_cast<char*>(made), made[0] + 1u));
    }
  }
}

}  // namespace
