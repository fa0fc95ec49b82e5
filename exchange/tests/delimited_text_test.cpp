// The four delimited formats: the bytes written, and the values read back.
#include <gtest/gtest.h>

#include <cstring>

#include "delimited_text.h"
#include "fakes.h"
#include "import_source.h"
#include "exchange_separators.h"
#include "exchange_test_files.h"
#include "export_buffer.h"
#include "import_types.h"

using namespace exchangetest;

namespace {

// English number settings: '.' decimal, ',' thousands; and a comma-decimal block.
uint8_t gPoint[50] = {49, 0, ',', ',', '.'};
// Index 3 holds the thousands separator and index 4 the decimal one, the reverse of gPoint, so
// "1.234,5" means 1234.5 here and "1,234.5" there.
uint8_t gComma[50] = {49, 0, ';', '.', ','};

// One field of a record. A plain field has one repetition, and number tells the writer to treat
// the text as a number if it can be read as one.
struct Cell {
  std::vector<std::string> repetitions;
  bool number = false;
};

// One export run as the export driver calls the writer operations.
std::string Export(OSType type, const std::vector<std::vector<Cell>>& records, bool formatOutput = false,
                   const uint8_t* formats = gPoint, std::vector<std::string> names = {}) {
  // Separators and character set are globals, set on every run so that a test does not depend on
  // the one before.
  ResetSeparators();
  ExportCharacterSet = 2;
  std::string path = TempPath("out.txt");
  BeginExport(path);
  // Sized once, before pointers into it are collected. Growing it afterwards could move the texts
  // and leave namePointers dangling.
  std::vector<Str255> nameTexts(names.size());
  std::vector<ConstStr255Param> namePointers;
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are Pascal strings with a one-byte length, so a name here can have at most 255 bytes.
    nameTexts[i][0] = uint8_t(names[i].size());
    std::memcpy(nameTexts[i] + 1, names[i].data(), names[i].size());
    namePointers.push_back(nameTexts[i]);
  }
  // Called for every format; with merge it writes the name line, while the others write none even
  // when names are given.
  WriteDelimitedHeader(type, namePointers.data(), int16_t(names.size()));
  for (const auto& record : records) {
    for (size_t f = 0; f < record.size(); ++f) {
      // Separators go before every field but the first, and likewise for repetitions, so a record
      // never ends in a stray one.
      if (f > 0) WriteDelimitedFieldSeparator(type);
      WriteDelimitedBeginValue(type);
      DelimitedEntry entry{record[f].number, formatOutput, formats};
      for (size_t r = 0; r < record[f].repetitions.size(); ++r) {
        if (r > 0) WriteDelimitedRepetitionSeparator(type);
        const std::string& v = record[f].repetitions[r];
        WriteDelimitedValue(type, reinterpret_cast<const uint8_t*>(v.data()), int32_t(v.size()), entry);
      }
      WriteDelimitedEndValue(type);
    }
    WriteDelimitedEndRecord(type);
  }
  return FinishExport(path);
}

Cell Text(std::string s) { return {{std::move(s)}, false}; }
Cell Number(std::string s) { return {{std::move(s)}, true}; }

TEST(DelimitedWriter, TheBytesOfEachFormat) {
  std::vector<std::vector<Cell>> said = {{Text("He said \"hi\""), Number("1234.5")}};
  // The formats differ in how they protect a quote. Commas and merge double it and quote numbers
  // too, Basic turns it into an apostrophe and leaves numbers bare, and tabs write the text
  // without quotes.
  EXPECT_EQ("\"He said \"\"hi\"\"\",\"1234.5\"\r\n", Export(kImportCommas, said));
  EXPECT_EQ("\"He said 'hi'\",1234.5\r\n", Export(kImportBasic, said));
  EXPECT_EQ("He said \"hi\"\t1234.5\r\n", Export(kImportTabs, said));
  // The name line has no quotes, so spaces and commas in names become underscores; a comma left in
  // would shift the columns after it.
  EXPECT_EQ("First_Name,Zip_Code\r\n\"He said \"\"hi\"\"\",\"1234.5\"\r\n",
            Export(kImportMerge, said, false, gPoint, {"First Name", "Zip,Code"}));
  // An empty name still takes up its column, and the name line is written even when there are no
  // records.
  EXPECT_EQ(",x\r\n", Export(kImportMerge, {}, false, gPoint, {"", "x"}));

  Cell repeated{{"a", "", "c"}, false};
  // Commas and tabs keep all repetitions in one value with 1D between them, while Basic quotes
  // each by itself. The literal is split before "c" because c is a hex digit and would be read as
  // part of the \x1d escape.
  EXPECT_EQ("\"a\x1d\x1d" "c\"\r\n", Export(kImportCommas, {{repeated}}));
  EXPECT_EQ("\"a\"\x1d\"\"\x1d\"c\"\r\n", Export(kImportBasic, {{repeated}}));
  EXPECT_EQ("a\x1d\x1d" "c\r\n", Export(kImportTabs, {{repeated}}));

  // A return inside a value would end the record and a tab would end the field, so they are
  // written as VT and a space. Basic writes the return as a space as well.
  EXPECT_EQ("two\x0blines\tand a tab\r\n", Export(kImportTabs, {{Text("two\rlines"), Text("and\ta tab")}}));
  EXPECT_EQ("\"two\x0blines\"\r\n", Export(kImportCommas, {{Text("two\rlines")}}));
  EXPECT_EQ("\"two lines\"\r\n", Export(kImportBasic, {{Text("two\rlines")}}));
  // Basic holds at most 255 characters in a value: of the 300 given, 45 are dropped.
  EXPECT_EQ("\"" + std::string(255, 'b') + "\"\r\n", Export(kImportBasic, {{Text(std::string(300, 'b'))}}));
}

TEST(DelimitedWriter, NumbersNormalisedWithAPoint) {
  // Comma-decimal settings: "1.234,5" is read as 1234.5 and written with '.'.
  EXPECT_EQ("\"1234.5\"\r\n", Export(kImportCommas, {{Number("1.234,5")}}, false, gComma));
  // With formatted output the text is kept as it was entered, decimal comma included. Basic still
  // normalises it, as the next case shows, because its numbers stand without quotes and a comma
  // would split the field.
  EXPECT_EQ("\"1.234,5\"\r\n", Export(kImportCommas, {{Number("1.234,5")}}, true, gComma));
  EXPECT_EQ("1234.5\r\n", Export(kImportBasic, {{Number("1.234,5")}}, true, gComma));
  EXPECT_EQ("-12\r\n", Export(kImportBasic, {{Number("-12")}}));
  // A number field holding no number keeps its text.
  EXPECT_EQ("\"n/a\"\r\n", Export(kImportCommas, {{Number("n/a")}}));
}

// Returns the values; callers that also need the field and record counts pass out.
std::vector<Value> Read(OSType type, const std::string& bytes, Import* out = nullptr) {
  std::string path = TempPath("in.txt");
  WriteBytes(path, bytes);
  Import in = ReadAll(path, type);
  if (out) *out = in;
  return in.values;
}

// A value lists record, field and repetition, all from 1, then its text. Quoting differs by
// format: with commas, a quote counts at the start of a value and is an ordinary character later,
// so ab"c,d is two values. In merge a quote starts quoting anywhere, so the comma in ab" c,d"e is
// text.
TEST(DelimitedReader, ValuesWithTheirPlaces) {
  using V = std::vector<Value>;
  struct Case {
    const char* what;
    OSType type;
    std::string bytes;
    V values;
  } cases[] = {
      {"tabs", kImportTabs, "a\tb\r\nc\td\r\n", V{{1, 1, 1, "a"}, {1, 2, 1, "b"}, {2, 1, 1, "c"}, {2, 2, 1, "d"}}},
      {"tabs, VT is a return", kImportTabs, "two\x0blines\r\n", V{{1, 1, 1, "two\rlines"}}},
      {"tabs, LF line ends", kImportTabs, "a\tb\nc\td\n", V{{1, 1, 1, "a"}, {1, 2, 1, "b"}, {2, 1, 1, "c"}, {2, 2, 1, "d"}}},
      {"tabs, repetitions", kImportTabs, "a\x1d" "b\tc\r\n", V{{1, 1, 1, "a"}, {1, 1, 2, "b"}, {1, 2, 1, "c"}}},
      {"tabs, no final CR", kImportTabs, "a\r\nb", V{{1, 1, 1, "a"}, {2, 1, 1, "b"}}},
      {"commas, quoted comma and space after the quote", kImportCommas, " \"a, b\" ,c\r\n",
       V{{1, 1, 1, "a, b "}, {1, 2, 1, "c"}}},
      {"commas, doubled quotes", kImportCommas, "\"He said \"\"hi\"\"\",\"1234.5\"\r\n",
       V{{1, 1, 1, "He said \"hi\""}, {1, 2, 1, "1234.5"}}},
      {"commas, GS inside quotes splits repetitions", kImportCommas, "\"a\x1d" "b\",c\r\n",
       V{{1, 1, 1, "a"}, {1, 1, 2, "b"}, {1, 2, 1, "c"}}},
      {"commas, a quote inside a value is a character", kImportCommas, "ab\"c,d\r\n",
       V{{1, 1, 1, "ab\"c"}, {1, 2, 1, "d"}}},
      {"commas, empty values", kImportCommas, "a,,c\r\n", V{{1, 1, 1, "a"}, {1, 2, 1, ""}, {1, 3, 1, "c"}}},
      {"basic", kImportBasic, "\"He said 'hi'\",1234.5\r\n", V{{1, 1, 1, "He said 'hi'"}, {1, 2, 1, "1234.5"}}},
      {"merge after the name line", kImportMerge, "A,B\r\n\"x\",\"y\"\r\n\"z\",w\r\n",
       V{{1, 1, 1, "x"}, {1, 2, 1, "y"}, {2, 1, 1, "z"}, {2, 2, 1, "w"}}},
      {"merge, a quote mid-value starts quoting", kImportMerge, "A\r\nab\" c,d\"e\r\n", V{{1, 1, 1, "abc,de"}}},
      {"merge, doubled quotes", kImportMerge, "A\r\n\"say \"\"x\"\"\"\r\n", V{{1, 1, 1, "say \"x\""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.values, Read(c.type, c.bytes)) << c.what;
}

TEST(DelimitedReader, Describe) {
  std::string lines600;
  for (int i = 0; i < 600; ++i) lines600 += i == 300 ? "a\tb\tc\td\r\n" : i == 550 ? "a\tb\tc\td\te\tf\r\n" : "a\tb\r\n";
  // Commas inside quotes do not count as separators, but line ends inside them still count as
  // records, hence 3 in the open-quote case. Merge takes its fields from the name line and leaves
  // that line out of the records. An empty file has one field and no records.
  struct Case {
    const char* what;
    OSType type;
    std::string bytes;
    int32_t fields, records;
  } cases[] = {
      {"600 lines: the first 501 say, records unknown", kImportTabs, lines600, 4, 0},
      {"three lines without a final CR", kImportTabs, "a\r\nb\tc\r\nd", 2, 3},
      {"a final CR adds no line", kImportTabs, "a\r\nb\r\n", 1, 2},
      {"LF lines", kImportTabs, "a\tb\nc\n", 2, 2},
      {"commas outside quotes", kImportCommas, "\"a,b\",c\r\nd\r\n", 2, 2},
      {"an open quote runs on", kImportCommas, "\"a,b\r\nc,d,e\r\nf\",g,h\r\n", 3, 3},
      {"merge: fields from the names, records after them", kImportMerge, "A,B,C\r\n1,2\r\n3\r\n", 3, 2},
      {"empty file", kImportCommas, "", 1, 0},
  };
  for (const Case& c : cases) {
    Import in;
    Read(c.type, c.bytes, &in);
    EXPECT_EQ(c.fields, in.fields) << c.what;
    EXPECT_EQ(c.records, in.records) << c.what;
  }
}

TEST(DelimitedText, WhatIsWrittenReadsBack) {
  std::vector<std::vector<Cell>> records = {
      {Text("two\rlines"), Text("x,y"), Cell{{"r1", "r2"}, false}},
      {Text("He said \"hi\""), Number("-3.25"), Text("")}};
  // Basic is left out because it loses information: quotes come back as apostrophes and returns as
  // spaces.
  for (OSType type : {kImportTabs, kImportCommas, kImportMerge}) {
    std::string bytes = Export(type, records, false, gPoint, {"A", "B", "C"});
    std::string path = TempPath("back.txt");
    WriteBytes(path, bytes);
    auto rows = Rows(ReadAll(path, type).values);
    ASSERT_EQ(2u, rows.size());
    // Rows joins the repetitions of a field with 1D again, so the third cell appears as one
    // string.
    EXPECT_EQ((std::vector<std::string>{"two\rlines", "x,y", "r1\x1dr2"}), rows[0]);
    EXPECT_EQ("He said \"hi\"", rows[1][0]);
    EXPECT_EQ("-3.25", rows[1][1]);
  }
}

}  // namespace

namespace {

TEST(DescribeImportSource, UnderTheBusyCursorAndUntranslatableTypesReported) {
  // The log is shared with other tests, so it is emptied before the run that is examined.
  fakes::Reset();
  Import in;
  Read(kImportTabs, "a\tb\r\n", &in);
  std::vector<std::string> cursor;
  for (const std::string& line : fakes::Log())
    if (line.rfind("PushCursor", 0) == 0 || line == "PopCursor") cursor.push_back(line);
  // Comparing the whole list shows that the cursor is pushed once and popped once, in that order;
  // a missing pop would leave the busy cursor showing.
  EXPECT_EQ((std::vector<std::string>{"PushCursor 4", "PopCursor"}), cursor);

  // Starts as zeros, so the -1 in both counts below must have been written by the call even though
  // it fails.
  ImportState info = {};
  fakes::Reset();
  EXPECT_FALSE(DescribeImportSource(info, MakeResType('c', 'l', 'p', 't')));
  EXPECT_TRUE(fakes::Log().empty());  // describes nothing, reports nothing
  EXPECT_EQ(-1, info.fieldsPerRecord);
  EXPECT_EQ(-1, info.recordCount);
}

}  // namespace
