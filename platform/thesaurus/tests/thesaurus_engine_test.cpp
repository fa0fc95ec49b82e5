// The thesaurus reader over small files made here (and damaged on purpose), lookups, and
// the engine's commands on a caller's block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "th_commands.h"
#include "th_file.h"

namespace {

// Highest byte first whatever the host's order: 5 becomes 00 00 00 05.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

// A file of (headword, answer) entries in the order given.
std::vector<uint8_t> MakeFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Index offsets count from the start of the text, so both parts grow together: Apple's key is at
  // 0, its answer at 5 with length 14, and the next key at 19.
  std::vector<uint8_t> index, text;
  for (const auto& [key, answer] : entries) {
    Put32(index, uint32_t(text.size()));
    Put16(index, uint16_t(key.size()));
    Put32(index, uint32_t(text.size() + key.size()));
    Put16(index, uint16_t(answer.size()));
    text.insert(text.end(), key.begin(), key.end());
    text.insert(text.end(), answer.begin(), answer.end());
  }
  std::vector<uint8_t> file = {'H', 'V', 'T', 'H', 'E', 'S', '0', '1'};
  Put32(file, uint32_t(entries.size()));
  Put32(file, uint32_t(text.size()));
  file.insert(file.end(), index.begin(), index.end());
  file.insert(file.end(), text.begin(), text.end());
  return file;
}

// Already in folded order, which ReadThesaurus demands; MakeFile does not sort.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"Apple", "4\x04pome, fruit."}, {"glad", "1\x04happy, pleased; willing."}, {"happy", "1\x04glad; felicitous."},
    {"house", "4\x04home; family.5\x04shelter."}, {"sad", "1\x04unhappy."}};

TEST(ThesaurusFile, LooksUpFoldedWordsAndNamesTheNeighboursOfOthers) {
  ThesaurusFile f;
  ASSERT_EQ(ReadThesaurus(MakeFile(kEntries), f), kThesaurusOk);
  std::string answer;
  EXPECT_EQ(LookUpSynonyms(f, "happy", 18, &answer), kThesaurusOk);
  EXPECT_EQ(answer, "1\x04glad; felicitous.");
  EXPECT_EQ(LookUpSynonyms(f, "APPLE", 18, &answer), kThesaurusOk);
  // "hat" would stand at position 3, between happy and house. Half of 2 neighbours is 1, so the
  // window is entries 2 and 3.
  EXPECT_EQ(LookUpSynonyms(f, "hat", 2, &answer), kThesaurusNotFound);
  EXPECT_EQ(answer, "happy, house");
  // Past the last key, at position 5, the window would hold sad alone; it is moved back to keep
  // two words.
  EXPECT_EQ(LookUpSynonyms(f, "zebra", 2, &answer), kThesaurusNotFound);
  EXPECT_EQ(answer, "house, sad");
  // A prefix sorts before the longer word, so "a" would stand at 0 and the window starts there.
  EXPECT_EQ(LookUpSynonyms(f, "a", 3, &answer), kThesaurusNotFound);
  EXPECT_EQ(answer, "Apple, glad, happy");
}

TEST(ThesaurusFile, DamagedFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = MakeFile(kEntries);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Each change is made to a fresh copy of the good file, so a case has just its own damage.
  auto damaged = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, b});
  };
  damaged("magic", [](auto& b) { b[0] = 'X'; });
  damaged("short", [](auto& b) { b.resize(10); });
  // The low byte of the entry count: 200 entries would need 2400 bytes of index.
  damaged("count past the file", [](auto& b) { b[11] = 200; });
  damaged("trailing bytes", [](auto& b) { b.push_back(0); });
  damaged("key offset past the text", [](auto& b) { b[16] = 0x7F; });
  // The high byte of the first answer's length, making 14 into 65294.
  damaged("answer length past the text", [](auto& b) { b[16 + 10] = 0xFF; });
  damaged("empty key", [](auto& b) { b[16 + 4] = 0, b[16 + 5] = 0; });
  cases.push_back({"out of order", MakeFile({{"sad", "1\x04x."}, {"glad", "1\x04y."}})});
  for (const Case& c : cases) {
    ThesaurusFile f;
    EXPECT_EQ(ReadThesaurus(c.bytes, f), kThesaurusDamaged) << c.what;
    // A refused file must leave no entries behind, even those that passed before the fault.
    EXPECT_EQ(f.entries, 0u) << c.what;
  }
  // A header with no entries and no text is a valid file, and lookups in it give an empty list.
  ThesaurusFile empty;
  EXPECT_EQ(ReadThesaurus(MakeFile({}), empty), kThesaurusOk);
  std::string answer;
  EXPECT_EQ(LookUpSynonyms(empty, "x", 18, &answer), kThesaurusNotFound);
  EXPECT_EQ(answer, "");
}

// The caller's block as raw bytes. Numbers are in the host's order, unlike the file's, and are
// copied with memcpy. Command and Result share offset 0, so the command must be set again before
// every call.
struct Block {
  uint8_t bytes[kThesaurusBlockSize] = {};
  void Command(int16_t c) { std::memcpy(bytes, &c, 2); }
  int16_t Result() const {
    int16_t r;
    std::memcpy(&r, bytes, 2);
    return r;
  }
  // The terminator is copied too, so a shorter text fully replaces a longer one; the caller must
  // keep within the field.
  void Text(size_t at, const std::string& s) { std::strcpy(reinterpret_cast<char*>(bytes + at), s.c_str()); }
  void Buffer(char* p, int32_t size) {
    std::memcpy(bytes + 284, &p, sizeof p);
    std::memcpy(bytes + 288, &size, 4);
  }
  int32_t Open() const {
    int32_t v;
    std::memcpy(&v, bytes + 292, 4);
    return v;
  }
};

TEST(WordFinder, OpensLooksUpAndClosesThroughTheBlock) {
  const std::string folder = ::testing::TempDir(), name = "thesaurus_engine_test.mth";
  {
    const auto bytes = MakeFile(kEntries);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine opens it.
    std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  Block b;
  char answer[64] = {};
  b.Command(kCommandSynonyms);
  b.Text(2, "happy");
  b.Buffer(answer, sizeof answer);
  // Needs a process in which no thesaurus has been left open.
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusNotOpen);
  EXPECT_EQ(b.Result(), kThesaurusNotOpen);

  b.Command(kCommandOpen);
  // The folder ends in a separator because the engine joins the two texts as they are.
  b.Text(2, folder + "no such folder/");
  b.Text(130, name);
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusNoFile);
  b.Command(kCommandOpen);
  // The file name at 130 is still there from the failed open.
  b.Text(2, folder);
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusOk);
  EXPECT_EQ(b.Open(), 1);

  b.Command(kCommandSynonyms);
  b.Text(2, "House");
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusOk);
  EXPECT_STREQ(answer, "4\x04home; family.5\x04shelter.");
  b.Command(kCommandSynonyms);
  // A found answer is not cut to fit: with 8 bytes the call fails instead.
  b.Buffer(answer, 8);
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusBufferTooSmall);
  b.Command(kCommandSynonyms);
  b.Text(2, "hat");
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusNotFound);
  EXPECT_STREQ(answer, "Apple, ");  // as many neighbours as fit

  b.Command(99);
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusUnknownCommand);
  // Closing also clears the open flag at 292 and drops the process's thesaurus, so later tests
  // start without one.
  b.Command(kCommandClose);
  EXPECT_EQ(RunWordFinderCommand(b.bytes), kThesaurusOk);
  EXPECT_EQ(b.Open(), 0);
  std::remove((folder + name).c_str());
}

}  // namespace
