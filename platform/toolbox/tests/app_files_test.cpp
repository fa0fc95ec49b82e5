// The command line's documents: quoted paths with blanks, "/p", clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tb_app_files.h"

namespace {
// One command line with the message and the paths expected from it, in their order on the line; a
// nil line is a case too.
struct Case {
  const char* line;
  int16_t message;
  std::vector<std::string> paths;
};

// Quotes are dropped wherever they stand in a word, and blanks inside them do not split it. An
// empty pair of quotes yields no path, and "/px" is a path because only the whole word "/p", in
// either case, asks for printing.
TEST(AppFiles, SplitsTheLine) {
  const Case cases[] = {
      {nullptr, kAppFilesOpen, {}},
      {"   ", kAppFilesOpen, {}},
      {"x.KPL y.KPL", kAppFilesOpen, {"x.KPL", "y.KPL"}},
      {"/p x.KPL", kAppFilesPrint, {"x.KPL"}},
      {"x.KPL /P", kAppFilesPrint, {"x.KPL"}},
      {"\"C:\\My Files\\a b.KPL\" c.KPL", kAppFilesOpen, {"C:\\My Files\\a b.KPL", "c.KPL"}},
      {"\t\"unclosed name", kAppFilesOpen, {"unclosed name"}},
      {"\"\" /px", kAppFilesOpen, {"/px"}},
      {"C:\\\"Odd\"\\f.KPL", kAppFilesOpen, {"C:\\Odd\\f.KPL"}},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that both results are written, even for a nil or blank line.
    int16_t message = -1, count = -1;
    ML_CountAppFiles(c.line, &message, &count);
    SCOPED_TRACE(c.line ? c.line : "(nil)");
    EXPECT_EQ(message, c.message);
    ASSERT_EQ(count, int16_t(c.paths.size()));
    for (size_t i = 0; i < c.paths.size(); ++i) {
      AppFile file;
      // Entries are numbered from 1, hence i + 1.
      ML_GetAppFiles(int16_t(i + 1), &file);
      EXPECT_EQ(std::string(file.path), c.paths[i]);
    }
  }
}

TEST(AppFiles, ClearedAndOutOfRangeEntriesAreEmpty) {
  int16_t message, count;
  ML_CountAppFiles("a b", &message, &count);
  ASSERT_EQ(count, 2);
  // Clearing empties the entry but does not move the later ones up: entry 2 is still "b" below.
  ClrAppFiles(1);
  ClrAppFiles(7);  // ignored
  AppFile file;
  ML_GetAppFiles(1, &file);
  EXPECT_STREQ(file.path, "");
  ML_GetAppFiles(2, &file);
  EXPECT_STREQ(file.path, "b");
  ML_GetAppFiles(0, &file);
  EXPECT_STREQ(file.path, "");
  ML_GetAppFiles(3, &file);
  EXPECT_STREQ(file.path, "");
  // A new count starts a new round.
  ML_CountAppFiles("a b", &message, &count);
  ML_GetAppFiles(1, &file);
  EXPECT_STREQ(file.path, "a");
}

// A path too long for the entry still counts as a document, but it reads back as empty and not as
// a shortened name that could match another file.
TEST(AppFiles, APathTooLongIsEmpty) {
  std::string line(400, 'x');
  int16_t message, count;
  ML_CountAppFiles(line.c_str(), &message, &count);
  ASSERT_EQ(count, 1);
  AppFile file;
  ML_GetAppFiles(1, &file);
  EXPECT_STREQ(file.path, "");
}
}  // namespace
