// File types from extensions and from content, and a database file the engine wrote.
#include <gtest/gtest.h>

#include "engine.h"
#include "exchange_fakes.h"
#include "exchange_test_files.h"
#include "file_paths.h"
#include "file_type_detection.h"
#include "import_types.h"

using namespace exchangetest;

namespace {

// Checks DetectFileType from two sides, its answer from a file's name and its answer from a file's
// bytes. Detect runs the content path: it writes the given bytes to a temporary file, wraps the
// path in a FileSpec and hands back the detected type through Code, which spells the type high
// byte first so that failures print readable letters. Other tests name files in a folder that does
// not exist, so only the name can decide.
std::string Code(OSType t) { return {char(t >> 24), char(t >> 16), char(t >> 8), char(t)}; }

std::string Detect(const std::string& name, const std::string& bytes) {
  std::string path = TempPath(name);
  WriteBytes(path, bytes);
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  return Code(DetectFileType(spec));
}

TEST(DetectFileType, ByContent) {
  // The explicit lengths keep the zero bytes: built from the bare literal, this string would end
  // at its first byte and be empty.
  std::string wks("\x00\x00\x02\x00\x06\x04", 6);
  std::string notDecided("\x00\x05,a,b", 6);
  std::string plexa("\x02xyzBOrest", 10);
  std::string dbf("\x03\x5f\x07\x1a", 4);
  std::string lines600;
  for (int i = 0; i < 600; ++i) lines600 += "a,b\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* type;
  } cases[] = {
      {"tabs on the lines", "a\tb\tc\r\nd\te\tf\r\n", "TABS"},
      {"neither commas nor tabs", "one\r\ntwo\r\n", "TABS"},
      {"commas", "a,b,c\r\n1,2,3\r\n", "COMS"},
      {"every value quoted", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n", "BASC"},
      {"unquoted names, quoted lines", "a,b,c\r\n\"1\",\"2\",\"3\"\r\n\"4\",\"5\",\"6\"\r\n", "MRGE"},
      {"short SYLK", "ID;PWXL;N", "SYLK"},
      {"DIF", "TABLE\r\n0,1\r\n", "DIF "},
      {"WKS", wks, "WKS "},
      {"zero byte without a decision: counts so far", notDecided, "TABS"},
      {"works document", plexa, "PLKS"},
      {"dBASE", dbf, "DBF "},
      {"LF alone ends lines too", "a,b\n\"1\",\"2\"\n\"3\",\"4\"\n", "MRGE"},
      {"only the first four lines count", "a,b\r\nc,d\r\ne,f\r\ng,h\r\na\tb\tc\td\te\r\n", "COMS"},
      {"a chunk past the first is only counted", std::string(255, 'x') + "st\n,,,", "COMS"},
      {"many lines", lines600, "COMS"},
  };
  // The shared name leaves the bytes as the only difference. In the four-line case a fifth line's
  // four tabs would make the count 4 to 4 instead of 4 to 0.
  for (const Case& c : cases) EXPECT_EQ(c.type, Detect("detect.TXT", c.bytes)) << c.what;
}

TEST(DetectFileType, ByExtensionWithoutOpening) {
  struct Case {
    const char* name;
    const char* type;
  } cases[] = {{"a.zt3", "ZTDB"}, {"a.ZT", "ZTDB"},  {"b.tab", "TABS"}, {"b.csv", "COMS"},
               {"c.slk", "SYLK"}, {"c.dif", "DIF "}, {"d.wk1", "WKS "}, {"d.wks", "WKS "},
               {"e.bas", "BASC"}, {"e.mer", "MRGE"}};
  for (const Case& c : cases) {
    FileSpec spec;
    // A file that cannot be opened is reported as ZTDB, so the rows expecting another type are the
    // ones that prove the extension was used.
    fakes::LocalSpec(std::string("no_such_folder/") + c.name, spec);
    EXPECT_EQ(c.type, Code(DetectFileType(spec))) << c.name;
  }
}

TEST(DetectFileType, TranslatorExtensions) {
  // The type comes first, then a 3 ahead of the three letters of the extension. The file below is
  // named in lower case, so the match must ignore case.
  std::vector<uint8_t> record = {'D', 'B', 'F', ' ', 3, 'D', 'B', 'F', 0, 0, 0};
  fakes::SetTranslators({record});
  FileSpec spec;
  fakes::LocalSpec("no_such_folder/people.dbf", spec);
  EXPECT_EQ("DBF ", Code(DetectFileType(spec)));
  fakes::SetTranslators({});
}

TEST(DetectFileType, UnknownOrLongExtensionsAreReadForContent) {
  EXPECT_EQ("COMS", Detect("page.HTML", "a,b\r\n"));
  // "me" is only the start of the known "mer", and must not be taken for it.
  EXPECT_EQ("COMS", Detect("page.me", "a,b\r\n"));
  EXPECT_EQ("COMS", Detect("abc", "a,b\r\n"));  // no dot
}

TEST(DetectFileType, HostSpecAndMissingFileAreDatabases) {
  FileSpec spec;
  fakes::LocalSpec("no_such_folder/x.txt", spec);
  EXPECT_EQ("ZTDB", Code(DetectFileType(spec)));  // cannot be opened
  spec.kind = kRemoteFileSpec;
  EXPECT_EQ("ZTDB", Code(DetectFileType(spec)));
}

TEST(DetectFileType, AFileTheEngineWrote) {
  std::string path = TempPath("engine_file.txt");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  ASSERT_EQ(0, LocalFreeId(id));
  std::string bytes = ReadBytes(path);
  // The substr below reads bytes 525 to 528 and would throw if the file were shorter than 525
  // bytes.
  ASSERT_GT(bytes.size(), 529u);
  EXPECT_EQ(0, bytes[0]);
  EXPECT_EQ("HBAM", bytes.substr(525, 4));
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  EXPECT_EQ("ZTDB", Code(DetectFileType(spec)));
}

}  // namespace
