// Words of an imported text file read in blocks, the text-file probe, and paths shortened to
// fit a width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sp_short_path.h"
#include "sp_word_import.h"

namespace {

// The last slice may be shorter than blockSize. Finish is what hands over a word that runs to the
// very end of the text with no separator after it. The callback captures nothing, so the vector
// reaches it through the context pointer.
std::vector<std::string> ImportInBlocks(const std::string& text, int32_t blockSize) {
  std::vector<std::string> words;
  WordImport import([](const char* w, void* c) { static_cast<std::vector<std::string>*>(c)->push_back(w); },
                    &words);
  for (size_t at = 0; at < text.size(); at += size_t(blockSize)) {
    const std::string block = text.substr(at, size_t(blockSize));
    import.Feed(reinterpret_cast<const uint8_t*>(block.data()), int32_t(block.size()));
  }
  import.Finish();
  return words;
}

TEST(WordImport, SeparatorsEndWordsAndCutWordsAreCarried) {
  // 0x01 ends a word just as the punctuation and white space do, but 0x7F does not and stays on
  // the last word. Size 1 cuts the words after every byte; 2048 takes the whole text in one block.
  const std::string text = "colour\r\nfavour,honour:labour;neighbour\\theatre\tcentre metre\x01litre\x7f";
  const std::vector<std::string> expected = {"colour", "favour", "honour", "labour", "neighbour",
                                             "theatre", "centre", "metre", "litre\x7f"};
  for (int32_t size : {1, 2, 3, 7, 2048}) EXPECT_EQ(ImportInBlocks(text, size), expected) << size;
}

TEST(WordImport, AWordOnABlockBoundaryArrivesWhole) {
  // The run of spaces must not yield empty words.
  std::string text(2045, ' ');
  text += "splitword next";  // "spl" ends the first 2048-byte block
  EXPECT_EQ(ImportInBlocks(text, kImportBlockSize), (std::vector<std::string>{"splitword", "next"}));
}

TEST(WordImport, AnOverlongWordIsSkippedWhole) {
  // The longest word kept is 255 bytes. In blocks of 100 the x run covers offsets 7 to 262, so the
  // skipping has to last over three blocks.
  const std::string text = "before " + std::string(256, 'x') + " after " + std::string(255, 'y');
  const auto words = ImportInBlocks(text, 100);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "before");
  EXPECT_EQ(words[1], "after");
  EXPECT_EQ(words[2], std::string(255, 'y'));
}

TEST(WordImport, OnlyTheBytesPresentAreProbed) {
  const uint8_t text[] = "short\r\n";
  EXPECT_TRUE(LooksLikeText(text, 7));
  std::string late(60, 'a');
  late[50] = '\0';  // past the probe: read as a separator later
  EXPECT_TRUE(LooksLikeText(reinterpret_cast<const uint8_t*>(late.data()), int32_t(late.size())));
  // The NUL at 50 passed but a tab at 47 is refused, so the probe reaches offset 47 and stops
  // before 50.
  late[47] = '\t';
  EXPECT_FALSE(LooksLikeText(reinterpret_cast<const uint8_t*>(late.data()), int32_t(late.size())));
  EXPECT_TRUE(LooksLikeText(text, 0));
}

// One unit a character.
int Characters(const std::string& text, void*) { return int(text.size()); }

TEST(ShortPath, FoldersGoFirstThenTheExtensionThenTheEnd) {
  // The path is 35 characters long. Dropping Data gives 34, dropping Spelling as well gives 25,
  // which is why widths 33 and 25 show the same text. Width 3 shows the shortest form, 10
  // characters, although it does not fit.
  const std::string path = "C:\\Data\\Spelling\\Lists\\personal.usp";
  struct Case {
    int width;
    const char* shown;
  } cases[] = {
      {100, "C:\\Data\\Spelling\\Lists\\personal.usp"},
      {34, "C:\\...\\Spelling\\Lists\\personal.usp"},
      {33, "C:\\...\\Lists\\personal.usp"},
      {25, "C:\\...\\Lists\\personal.usp"},
      {19, "C:\\...\\personal.usp"},
      {15, "C:\\...\\personal"},
      {14, "C:\\...\\pers..."},
      {3, "C:\\...\\..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPathToFit(path, c.width, Characters, nullptr), c.shown) << c.width;
}

}  // namespace
