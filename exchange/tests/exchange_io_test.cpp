// The byte layer of exports and imports: the output block, line ends, blocks and lines of
// the reader, and the scanning primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "delimited_text.h"
#include "engine.h"
#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "exchange_test_files.h"
#include "export_buffer.h"
#include "fakes.h"
#include "file_errors.h"
#include "file_paths.h"
#include "import_source.h"
#include "import_types.h"

using namespace exchangetest;

namespace {

// What has reached the file while the export is open shows which writes were made.
TEST(ExportBuffer, WritesGatheredInBlocksAndLargeOnesDirect) {
  // The size in inFileBeforeClose is taken while the export is still open, and waiting is the
  // block's fillCount at that moment. The block holds 4096 bytes: 10 then 4090 would make 4100, so
  // the 10 go out first and the 4090 wait, while exactly 4096 stay in the block until the next
  // write.
  struct Case {
    const char* what;
    std::vector<int32_t> writes;
    size_t inFileBeforeClose;
    int32_t waiting;
  } cases[] = {
      {"4000 then 200: 4000 written, 200 waiting", {4000, 200}, 4000, 200},
      {"5000 at once: direct", {5000}, 5000, 0},
      {"100 then 5000: the waiting bytes first, then direct", {100, 5000}, 5100, 0},
      {"4096 fits exactly", {4096}, 0, 4096},
      {"4096 then 1", {4096, 1}, 4096, 1},
      {"10 then 4090: the block is full after the first", {10, 4090}, 10, 4090},
  };
  for (const Case& c : cases) {
    std::string path = TempPath("block.out");
    BeginExport(path);
    std::string expected;
    // Each write gets its own letter, so bytes that reach the file in the wrong order fail the
    // prefix comparison below.
    char fill = 'a';
    for (int32_t n : c.writes) {
      std::string bytes(size_t(n), fill++);
      expected += bytes;
      EXPECT_EQ(noErr, ExportWrite(bytes.data(), n));
    }
    // Read before FinishExport, which writes out the waiting bytes and would hide what was still
    // in the block.
    std::string inFile = ReadBytes(path);
    EXPECT_EQ(c.inFileBeforeClose, inFile.size()) << c.what;
    EXPECT_EQ(expected.substr(0, inFile.size()), inFile) << c.what;
    EXPECT_EQ(c.waiting, CurrentExport.fillCount) << c.what;
    EXPECT_EQ(expected, FinishExport(path)) << c.what;
  }
}

TEST(ExportBuffer, AFailedWriteIsOneFullDisk) {
  std::string path = TempPath("full.out");
  WriteBytes(path, "");
  fakes::Reset();
  ClearFileErrorReports();
  // The reference is set by hand instead of through BeginExport, so the test also closes it itself
  // with OSClose.
  OSOpen(path.c_str(), 1, &CurrentExport.fileRef);  // read-only: every write fails
  ASSERT_TRUE(OpenExportBuffer());
  // 5000 bytes exceed the block and go straight to the file, so the error comes back at once. The
  // later 100 only enter the block, and their failure shows when closing flushes them.
  std::string big(5000, 'x');
  EXPECT_NE(noErr, ExportWrite(big.data(), 5000));
  size_t reported = fakes::Log().size();
  EXPECT_TRUE(ExchangeDiskFull);
  EXPECT_EQ(noErr, ExportWrite(big.data(), 100));  // waits in the block
  EXPECT_NE(noErr, CloseExportBuffer());
  EXPECT_EQ(reported, fakes::Log().size());  // no second alert
  OSClose(CurrentExport.fileRef);
  EXPECT_EQ("", ReadBytes(path));
  ClearFileErrorReports();
}

TEST(ExportBuffer, LineEndsPaddingNumbersAndSeek) {
  std::string path = TempPath("prims.out");
  BeginExport(path);
  ExportWriteString((const unsigned char*)"\3abc");
  ExportWriteLineEnd();
  ExportWriteWord(0x1234);
  ExportWriteLong(0x89ABCDEF);
  // The length byte 4 counts hex digits; they come out as the two bytes C0 FF.
  ExportWriteHex((const unsigned char*)"\4C0FF");
  Str255 count = {2, '4', '2'};
  ZeroPadText(count, 8);
  ExportWriteString(count);
  // The waiting bytes must land at their own place before the position moves to 0. The 'A' then
  // replaces the first 'a' and the length stays 21.
  ExportFlushAndSeek(0);
  ExportWriteByte('A');
  // The word and the long are written low byte first. The literal is split after \xFF because the
  // zeros that follow would otherwise be read as part of the hex escape.
  EXPECT_EQ(std::string("Abc\r\n\x34\x12\xEF\xCD\xAB\x89\xC0\xFF" "00000042", 21), FinishExport(path));
}

// A reader over the bytes: the lines it delivers, each as it came.
std::vector<std::string> Lines(const std::string& bytes) {
  std::string path = TempPath("lines.txt");
  WriteBytes(path, bytes);
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  ImportCharacterSet = 2;
  EXPECT_EQ(noErr, OpenExchangeReader(spec));
  // Starts with one open line and opens another after each line's last character, so an empty one
  // may be left over at the end; it is dropped below. An empty file thus gives no lines.
  std::vector<std::string> lines(1);
  for (;;) {
    ReaderNextChar();
    if (CurrentReader.endOfFile) break;
    lines.back() += char(CurrentReader.current);
    // The line is length-prefixed: once linePos is past line[0], its last character has been
    // delivered.
    if (CurrentReader.linePos > CurrentReader.line[0]) lines.emplace_back();
  }
  CloseExchangeReader();
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(ExchangeReader, LinesAndTheirEnds) {
  std::string split = std::string(4095, 'a') + "\r\nb";  // CR the last byte of a block
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR", "a\rb\r", {"a\r", "b\r"}},
      {"CR LF", "a\r\nb\r\n", {"a\r", "b\r"}},
      {"LF alone ends a line as CR", "a\nb\n", {"a\r", "b\r"}},
      {"CR CR is an empty line", "a\r\r\nb", {"a\r", "\r", "b"}},
      {"LF CR", "a\n\rb", {"a\r", "\r", "b"}},
      {"300 bytes: 255 and 45", std::string(300, 'x'), {std::string(255, 'x'), std::string(45, 'x')}},
      {"Ctrl-Z at a line start ends the file", "a\r\n\x1a" "b\r\nc", {"a\r"}},
      {"Ctrl-Z inside a line is a character", "a\x1a" "b\r\n", {"a\x1a" "b\r"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, Lines(c.bytes)) << c.what;
  // The LF opens the second block and must still count as part of the CR before it; otherwise an
  // empty line would come before "b". 16 lines of 255 take 4080 of the 4095 letters, leaving 15.
  auto lines = Lines(split);
  ASSERT_EQ(18u, lines.size());  // 16 lines of 255, one of 15 with its CR, then "b"
  EXPECT_EQ(std::string(15, 'a') + "\r", lines[16]);
  EXPECT_EQ("b", lines[17]);
}

TEST(ExchangeReader, IntegerAndMatch) {
  std::string path = TempPath("scan.txt");
  WriteBytes(path, "  -12,5\r\nTABLE\r\n");
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  ASSERT_EQ(noErr, OpenExchangeReader(spec));
  ReaderNextChar();
  // The leading spaces are passed over, and reading stops on the comma, which the next call gets
  // past to reach 5.
  EXPECT_EQ(-12, ReaderInteger());
  EXPECT_EQ(',', CurrentReader.current);
  EXPECT_EQ(5, ReaderInteger());
  ReaderSkipTo('T');
  EXPECT_TRUE(ReaderMatch((const unsigned char*)"\5TABLE"));
  // The line ends after TABLE, so the longer pattern fails. Matching consumes nothing, whether it
  // succeeds or not: the reader is still on the 'T' afterwards.
  EXPECT_FALSE(ReaderMatch((const unsigned char*)"\6TABLES"));
  EXPECT_TRUE(ReaderMatch((const unsigned char*)"\1T"));
  EXPECT_EQ('T', CurrentReader.current);
  ReaderSkipSpaces();
  EXPECT_EQ('T', CurrentReader.current);
  CloseExchangeReader();
}

TEST(ExchangeReader, RawBytesAndWords) {
  std::string path = TempPath("raw.bin");
  WriteBytes(path, std::string("\x01\x02\x03", 3));
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  ASSERT_EQ(noErr, OpenExchangeReader(spec));
  // Low byte first: 01 02 gives 0x0201.
  EXPECT_EQ(0x0201, ReaderWord());
  EXPECT_EQ(3, ReaderByte());
  EXPECT_EQ(0, ReaderByte());  // past the end
  CloseExchangeReader();
}

TEST(ExchangeReader, AMissingFileIsItsError) {
  FileSpec spec;
  fakes::LocalSpec("no_such_folder/none.txt", spec);
  EXPECT_NE(noErr, OpenExchangeReader(spec));
  // A failed open leaves no block behind, so no close follows here.
  EXPECT_EQ(nullptr, CurrentReader.block);
}

TEST(ExchangeReader, ALongValueKeepsItsFirst64000Bytes) {
  std::string path = TempPath("long.tab");
  WriteBytes(path, "a\t" + std::string(70000, 'v') + "\tz\r\n");
  Import in = ReadAll(path, kImportTabs);
  ASSERT_EQ(3u, in.values.size());
  // The limit is kImportValueLimit. The other 6000 bytes are skipped up to the tab instead of
  // becoming a further value, so "z" is still the third field.
  EXPECT_EQ(64000u, in.values[1].text.size());
  EXPECT_EQ("z", in.values[2].text);
  EXPECT_EQ(3, in.fields);
}

}  // namespace
