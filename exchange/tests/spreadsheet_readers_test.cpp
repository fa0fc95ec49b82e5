// The SYLK, DIF and WKS readers: files made here, read value by value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dif_reader.h"
#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "exchange_test_files.h"
#include "import_source.h"
#include "import_types.h"
#include "intl_formats.h"

using namespace exchangetest;

namespace {

// Builds small sheets as byte strings, writes them to a temporary file and imports them, then
// compares what the import reports. The header scan gives the described flag and the field and
// record counts; the cells follow as values of record, field, repetition and text, the first three
// counted from 1. SYLK sheets are written out as text, DIF files come from one template, and WKS
// sheets are put together from nested record builders. The system formats are loaded before each
// test because dates and currency are shown through them.
class SpreadsheetReaders : public ::testing::Test {
 protected:
  void SetUp() override { LoadSystemFormats(); }
};

Import Read(const std::string& bytes, OSType type, uint8_t charset = 2) {
  std::string path = TempPath("sheet.bin");
  WriteBytes(path, bytes);
  return ReadAll(path, type, charset);
}

// Keeps the texts in order of delivery and drops their places, which is enough where each row
// holds one cell; tests that care about places compare whole values.
std::vector<std::string> Texts(const Import& in) {
  std::vector<std::string> texts;
  for (const Value& v : in.values) texts.push_back(v.text);
  return texts;
}

// --- SYLK ---

TEST_F(SpreadsheetReaders, SylkHeaderScan) {
  Import withBounds = Read("ID;PTessory Dex\r\nB;Y00000002;X3\r\nC;Y1;X1;K1\r\nE\r\n", kImportSylk);
  EXPECT_TRUE(withBounds.described);
  // The B record decides the size, Y for rows and X for columns, although the only cell is in row
  // 1, column 1.
  EXPECT_EQ(3, withBounds.fields);
  EXPECT_EQ(2, withBounds.records);
  // Without a B record the size is the largest cell's.
  Import withoutBounds = Read("\r\nID;PX\nC;Y2;X4;K1\nC;Y5;X1;K2\nE\n", kImportSylk);
  EXPECT_TRUE(withoutBounds.described);
  // The two largest numbers come from different cells, X4 from the first and Y5 from the second.
  // The file also shows that an empty first line and bare LF line ends are accepted.
  EXPECT_EQ(4, withoutBounds.fields);
  EXPECT_EQ(5, withoutBounds.records);
  // A good cell is not enough: without the ID record the file is refused.
  EXPECT_FALSE(Read("C;Y1;X1;K1\r\nE\r\n", kImportSylk).described);
  EXPECT_FALSE(Read("", kImportSylk).described);
}

TEST_F(SpreadsheetReaders, SylkCellsTextsAndNumbers) {
  Import in = Read(
      "ID;PTessory Dex\r\nB;Y00000002;X2\r\n"
      "C;Y1;X1;K\"Widget\"\r\nC;X2;K19.50\r\n"
      "C;Y2;X1;K\"a;;b\";ER1C1\r\nC;X2;K1.5E3\r\nF;X1;Y3;P0\r\nE\r\n",
      kImportSylk);
  // A C record without Y stays in the row of the one before. The doubled semicolon stands for one,
  // the E expression adds nothing to the text, 19.50 keeps its zero while 1.5E3 is written out,
  // and the F record makes no value.
  std::vector<Value> expected = {{1, 1, 1, "Widget"}, {1, 2, 1, "19.50"}, {2, 1, 1, "a;b"}, {2, 2, 1, "1500"}};
  EXPECT_EQ(expected, in.values);
}

TEST_F(SpreadsheetReaders, SylkEscapes) {
  // ESC N H u, ESC N !, a code the table lacks, a Windows byte by its two halves (0xE9).
  Import in = Read("ID;P\r\nC;Y1;X1;K\"\x1bNHu\x1bN!\x1bN%\x1bNJ \x1bNZ\x1b.9\"\r\nE\r\n", kImportSylk);
  ASSERT_EQ(1u, in.values.size());
  // The expected bytes are Mac Roman. In the last escape the low halves of '.' (0x2E) and '9'
  // (0x39) give 0xE9, the Windows é, which is 0x8E here. The unknown code leaves a single question
  // mark.
  EXPECT_EQ(std::string("\x9F\xC1\xB4\xA1?\x8E"), in.values[0].text);
}

TEST_F(SpreadsheetReaders, SylkDatesAndTimes) {
  Import in = Read(
      "ID;P\r\nP;Pm/d/yy\r\nP;Phh:mm:ss\r\nP;Pd\\-mmm\\-yyyy\r\nP;PGeneral\r\n"
      "C;Y1;X1;P0;K35065\r\n"
      "C;Y2;X1;P0;KEDATE(96,1,2)\r\n"
      "C;Y3;X1;P1;K0.75\r\n"
      "C;Y4;X1;P1;K0.999999\r\n"
      "C;Y5;X1;P2;K35065\r\n"
      "C;Y6;X1;P3;K35065\r\n"
      "C;Y7;X1;P9;K35065\r\n"
      "C;Y8;X1;P0;K61\r\n"
      "E\r\n",
      kImportSylk);
  // P numbers the pictures from 0 in file order, so P9 names none and the number stays as it is,
  // as with General. 0.999999 of a day is 86399.9 seconds, which rounds to 24:00:00 and does not
  // wrap to midnight. Serial 61 is March 1 because the 1900 date system counts a February 29, 1900
  // as day 60.
  std::vector<std::string> expected = {"1/1/1996", "1/2/1996", "18:00:00", "24:00:00",
                                       "1-Jan-1996", "35065", "35065", "3/1/1900"};
  EXPECT_EQ(expected, Texts(in));
  // The last date's month, day and year stay beside the value.
  EXPECT_EQ(3, CurrentImportRecord.reserved[0]);
  EXPECT_EQ(1, CurrentImportRecord.reserved[1]);
  EXPECT_EQ(1900, CurrentImportRecord.reserved[2]);
}

TEST_F(SpreadsheetReaders, SylkHugeRowNumbersAreNotRead) {
  Import in = Read("ID;P\r\nC;Y1;X1;Ka\r\nC;Y999999999;X1;Kb\r\nC;Y2;X99999999999;Kc\r\nC;Y3;X2;Kd\r\nE\r\n",
                   kImportSylk);
  // The refused row does not raise the record count, which comes from row 3, and the cell after a
  // refused one is read as usual.
  EXPECT_EQ(3, in.records);
  std::vector<Value> expected = {{1, 1, 1, "a"}, {3, 2, 1, "d"}};
  EXPECT_EQ(expected, in.values);
}

TEST_F(SpreadsheetReaders, SylkDamagedFilesEndQuietly) {
  const char* damaged[] = {"ID", "ID\r\nC;K", "ID\r\nC;Y1;X1;K\x1b", "ID\r\nC;Y1;X1;K\x1bN",
                           "ID\r\nC;Y1;X1;K\x1bNH", "ID\r\nP;P", "ID\r\nP;Pddddmmmmyyyyhhh;;\r\nC;P0;K1",
                           "ID\r\nC;Y-5;X-2;K1", "ID\r\nC;P99999;KEDATE(1,2", "ID\r\nP;Ph\r\nC;P0;K-4"};
  for (const char* bytes : damaged) {
    Import in = Read(bytes, kImportSylk);
    // The ID record alone makes the file a SYLK file, whatever is broken after it.
    EXPECT_TRUE(in.described) << bytes;
    // Which values a damaged file still yields is left open; the rule is that none has a place
    // below 1, as Y-5 and X-2 would give.
    for (const Value& v : in.values) {
      EXPECT_GE(v.record, 1) << bytes;
      EXPECT_GE(v.field, 1) << bytes;
    }
  }
}

// --- DIF ---

std::string DifFile(const std::string& title, int vectors, int tuples, const std::string& data) {
  // VECTORS becomes the field count and TUPLES the record count. Neither is worked out from the
  // data, so a test can make them disagree. The title brings its own quotes and the data its own
  // BOT marks; the closing EOD is added here.
  return "TABLE\r\n0,1\r\n" + title + "\r\nVECTORS\r\n0," + std::to_string(vectors) + "\r\n\"\"\r\nTUPLES\r\n0," +
         std::to_string(tuples) + "\r\n\"\"\r\nLABEL\r\n1,0\r\n\"Name\"\r\nLABEL\r\n2,0\r\n\"Qty\"\r\nDATA\r\n0,0\r\n\"\"\r\n" +
         data + "-1,0\r\nEOD\r\n";
}

const char kTwoTuples[] =
    "-1,0\r\nBOT\r\n1,0\r\n\"Bolt\"\r\n0,5\r\nV\r\n"
    "-1,0\r\nBOT\r\n1,0\r\n\"Nut\"\r\n0,12.5\r\nV\r\n";

TEST_F(SpreadsheetReaders, DifHeaderAndValues) {
  Import in = Read(DifFile("\"Parts\"", 2, 2, kTwoTuples), kImportDif);
  EXPECT_TRUE(in.described);
  EXPECT_EQ(2, in.fields);
  EXPECT_EQ(2, in.records);
  std::vector<Value> expected = {{1, 1, 1, "Bolt"}, {1, 2, 1, "5"}, {2, 1, 1, "Nut"}, {2, 2, 1, "12.5"}};
  EXPECT_EQ(expected, in.values);
}

TEST_F(SpreadsheetReaders, DifExcelTitleWithExchangedCounts) {
  const std::string threeTuples = std::string(kTwoTuples) + "-1,0\r\nBOT\r\n1,0\r\n\"Pin\"\r\n0,1\r\nV\r\n";
  // The header claims 3 fields and 2 records, but the data hold three tuples of two values, so the
  // counts have to be exchanged.
  Import exchanged = Read(DifFile("\"EXCEL\"", 3, 2, threeTuples), kImportDif);
  EXPECT_EQ(2, exchanged.fields);
  EXPECT_EQ(3, exchanged.records);
  // The same counts under another title stand as written.
  Import plain = Read(DifFile("\"Parts\"", 3, 2, threeTuples), kImportDif);
  EXPECT_EQ(3, plain.fields);
  EXPECT_EQ(2, plain.records);
  // A right "EXCEL" header is left as it is.
  Import right = Read(DifFile("\"EXCEL\"", 2, 3, threeTuples), kImportDif);
  // The title alone does not cause the exchange: these counts already fit the tuples.
  EXPECT_EQ(2, right.fields);
  EXPECT_EQ(3, right.records);
}

TEST_F(SpreadsheetReaders, DifRepetitionsAfterGs) {
  // The literal is split before the 3 because \x1d3 would be read as one hex escape.
  Import in = Read(DifFile("\"R\"", 2, 1,
                           "-1,0\r\nBOT\r\n0,1\x1d\x1d" "3\r\nV\r\n1,0\r\n\"a\"\x1d\"b\"\r\n"),
                   kImportDif);
  // Two separators in a row leave an empty second repetition, which keeps the 3 in third place.
  std::vector<Value> expected = {{1, 1, 1, "1"}, {1, 1, 2, ""}, {1, 1, 3, "3"}, {1, 2, 1, "a"}, {1, 2, 2, "b"}};
  EXPECT_EQ(expected, in.values);
}

TEST_F(SpreadsheetReaders, DifLabelsAndRefusals) {
  std::string path = TempPath("labels.dif");
  WriteBytes(path, DifFile("\"Parts\"", 2, 2, kTwoTuples));
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  CurrentImport = {};
  ASSERT_EQ(noErr, OpenExchangeReader(spec));
  // The labels are read without going through Read, so the test resets the import state, opens,
  // rewinds and closes the reader itself.
  RewindImportSource(kImportDif);
  std::vector<std::string> names;
  EXPECT_TRUE(ReadDifLabels(&names));
  EXPECT_EQ((std::vector<std::string>{"Name", "Qty"}), names);
  CloseExchangeReader();

  // Refused in turn: a file that does not begin with TABLE, a table marked 0,2 that also has no
  // DATA, and a header of no vectors.
  EXPECT_FALSE(Read("VECTORS\r\n0,2\r\n", kImportDif).described);
  EXPECT_FALSE(Read("TABLE\r\n0,2\r\n\"\"\r\nVECTORS\r\n0,1\r\n\"\"\r\nTUPLES\r\n0,1\r\n\"\"\r\n", kImportDif).described);
  EXPECT_FALSE(Read(DifFile("\"x\"", 0, 2, kTwoTuples), kImportDif).described);
  // An item after EOD is never read; a damaged item ends the data.
  Import after = Read(DifFile("\"x\"", 2, 2, kTwoTuples) + "-1,0\r\nBOT\r\n1,0\r\n\"late\"\r\n", kImportDif);
  // Two tuples of two values make four; the late item would be a fifth.
  EXPECT_EQ(4u, after.values.size());
  Import damaged = Read(DifFile("\"x\"", 2, 2, "-1,0\r\nBOT\r\n7,0\r\n\"x\"\r\n"), kImportDif);
  EXPECT_TRUE(damaged.values.empty());
}

// --- WKS ---

std::string Word(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// The length word counts the data alone, without the four bytes of type and length.
std::string Rec(int type, const std::string& data) { return Word(type) + Word(int(data.size())) + data; }
// Column comes before row and both count from 0, so column 1, row 0 arrives as record 1, field 2.
std::string Cell(int format, int column, int row) { return std::string(1, char(format)) + Word(column) + Word(row); }
std::string Double(double x) {
  std::string s(8, 0);
  std::memcpy(s.data(), &x, 8);  // the test hosts are little-endian, as the format is
  return s;
}
// The range record runs from column 0, row 0 to column 2, row 3, which makes 3 fields and 4
// records whatever cells follow. The default format goes into byte 4 of record 7.
std::string Header(int defaultFormat = 0x71) {
  std::string window1(32, 0);
  window1[4] = char(defaultFormat);
  return Rec(0, Word(0x0406)) + Rec(6, Word(0) + Word(0) + Word(2) + Word(3)) + Rec(7, window1);
}
std::string NumberCell(int format, int column, int row, double x) { return Rec(0x0E, Cell(format, column, row) + Double(x)); }
// The stored result x comes first, then the formula's length and its bytes: three 16-bit
// constants, each after a 0x05, then the operator and the end mark 0x03.
std::string Formula(int format, int column, int row, double x, int a, int b, int c, int op) {
  std::string f = "\x05" + Word(a) + "\x05" + Word(b) + "\x05" + Word(c) + char(op) + "\x03";
  return Rec(0x10, Cell(format, column, row) + Double(x) + Word(int(f.size())) + f);
}

TEST_F(SpreadsheetReaders, WksCellsByFormat) {
  // A cell of format 0x7F takes the header's 0x72, the date format that the first formula cell has
  // as 0xF2; the top bit does not change the text. The label literal stops at its own zero when
  // appended, so the added one-byte string supplies the terminator.
  std::string sheet = Header(0x72) +
                      NumberCell(0xA2, 0, 0, 1234.5) +   // currency 2
                      NumberCell(0xC1, 1, 0, -123.4) +   // comma 1
                      NumberCell(0x82, 2, 0, 9.996) +    // fixed 2
                      Rec(0x0D, Cell(0xF1, 0, 1) + Word(-3 & 0xFFFF)) +  // general
                      NumberCell(0x71, 1, 1, -0.25) +
                      Rec(0x0F, Cell(0xFF, 2, 1) + "'Hello\0" + std::string(1, 0)) +
                      NumberCell(0x7F, 0, 2, 35065) +    // the sheet's default: a date
                      Formula(0xF2, 1, 2, 35065, 96, 1, 1, 0x36) +
                      Formula(0xF7, 2, 2, 0.75, 18, 0, 0, 0x40) +
                      Rec(0x0E, Cell(0x71, 0, 3) + std::string(6, 0) + "\xF0\xFF") +
                      Rec(0x0E, Cell(0x71, 1, 3) + std::string(6, 0) + "\xF0\x7F") +
                      Rec(0x0C, Cell(0x71, 2, 3)) + Rec(1, "");
  Import in = Read(sheet, kImportWks);
  EXPECT_TRUE(in.described);
  EXPECT_EQ(3, in.fields);
  EXPECT_EQ(4, in.records);
  // 9.996 rounds up to 10.00 at two places, and the label loses its leading apostrophe. The
  // formula cells show the date and the time their stored results stand for. Negative infinity is
  // shown as NA and positive infinity as ERR; the blank cell still gives an empty value.
  std::vector<std::vector<std::string>> expected = {{"$1,234.50", "-123.4", "10.00"},
                                                    {"-3", "-0.25", "Hello"},
                                                    {"1/1/1996", "1/1/1996", "18:00:00"},
                                                    {"NA", "ERR", ""}};
  EXPECT_EQ(expected, Rows(in.values));
}

TEST_F(SpreadsheetReaders, WksCutOffAndShortCells) {
  // The last cell is cut off by the end of the file: it is not delivered.
  std::string cut = Header() + NumberCell(0x82, 0, 0, 1.5) + NumberCell(0x82, 1, 0, 2.5).substr(0, 12);
  // A number cell takes 17 bytes: 4 of record header, 5 of cell and 8 of double. The 12 kept here
  // end three bytes into the double.
  Import in = Read(cut, kImportWks);
  EXPECT_EQ((std::vector<Value>{{1, 1, 1, "1.50"}}), in.values);
  // A NUMBER record too short for its double never reads into the next record.
  std::string shortCell = Header() + Rec(0x0E, Cell(0x82, 0, 0) + "\x01\x02") + NumberCell(0x82, 1, 0, 2.5) + Rec(1, "");
  Import shortIn = Read(shortCell, kImportWks);
  // The short cell is dropped but its record length still leads to the next one, whose column 1
  // becomes field 2.
  EXPECT_EQ((std::vector<Value>{{1, 2, 1, "2.50"}}), shortIn.values);
}

TEST_F(SpreadsheetReaders, WksRefusals) {
  // Refused in turn: another version word, no range record before the end, and a range of 6 bytes
  // where 8 are needed.
  EXPECT_FALSE(Read(Rec(0, Word(0x0400)) + Rec(6, std::string(8, 0)), kImportWks).described);
  EXPECT_FALSE(Read(Rec(0, Word(0x0406)) + Rec(1, ""), kImportWks).described);
  EXPECT_FALSE(Read(Rec(0, Word(0x0406)) + Rec(6, std::string(6, 0)), kImportWks).described);
  EXPECT_FALSE(Read("", kImportWks).described);
  Import empty = Read(Rec(0, Word(0x0406)) + Rec(6, Word(-1 & 0xFFFF) + Word(0) + Word(-1 & 0xFFFF) + Word(0)), kImportWks);
  EXPECT_TRUE(empty.described);
  // Rows 0 to 0 would otherwise count as one record; the column -1 marks the sheet as empty.
  EXPECT_EQ(0, empty.records);
}

}  // namespace
