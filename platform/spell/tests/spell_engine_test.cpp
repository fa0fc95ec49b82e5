// The engine's entries over the dictionary built from Debian's word list, and its
// readers over a table of damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "hvspell.h"
#include "sp_dictionaries.h"
#include "sp_errors.h"

namespace {

// Without the environment variable, paths are relative to the current folder.
std::string BuildDir() {
  const char* d = std::getenv("TESSORY_BUILD_DIR");
  return d ? d : ".";
}
std::string MainPath() { return BuildDir() + "/bin/usenglsh.msp"; }
std::string Scratch(const char* name) { return BuildDir() + "/spell_engine_test_" + name; }

// Truncation matters because the damaged-file test reuses one path for each of its rows.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Opens the main dictionary for one test and closes both dictionaries at its end, even when the
// test opened no user dictionary. The zeroed records are the state the engine's calls first see.
// The constructor uses EXPECT because a fatal ASSERT cannot return from a constructor.
struct Session {
  alignas(4) uint8_t context[kSpellContextSize] = {};
  alignas(4) uint8_t user[kUserDictionaryRecordSize] = {};
  Session() { EXPECT_EQ(OpenMainDictionary(context, MainPath().c_str(), 30000), 0); }
  ~Session() { CloseUserDictionary(user); CloseMainDictionary(context); }
};

// The highest byte comes first, as the readers expect: 1000 becomes 0, 0, 3, 232.
std::vector<uint8_t> Big32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The magic arrays have no terminating NUL, so their length of 8 is given explicitly.
const std::vector<uint8_t> kMainMagic(kMainDictionaryMagic, kMainDictionaryMagic + 8);
const std::vector<uint8_t> kUserMagic(kUserDictionaryMagic, kUserDictionaryMagic + 8);

TEST(SpellEngine, DamagedDictionariesGiveTheirCodes) {
  struct Case { const char* what; std::vector<uint8_t> bytes; bool main; int code; };
  // In the good main file the second offset is 3 because the length byte and "ab" fill bytes 0 to
  // 2. The damaged rows aim at different checks: offset 9 lies beyond a two-byte word area, length
  // 5 exceeds the one byte left, and the unordered row keeps valid offsets but swaps the words. In
  // the row with trailing bytes the one word ends at byte 14 of 15.
  const Case cases[] = {
    {"main, good", Cat({kMainMagic, Big32(2), Big32(1), Big32(0), Big32(3), {2, 'a', 'b', 2, 'c', 'd'}}), true, 0},
    {"main, empty file", {}, true, 11},
    {"main, wrong magic", Cat({kUserMagic, Big32(0), Big32(1)}), true, 11},
    {"main, count past the end", Cat({kMainMagic, Big32(1000), Big32(1)}), true, 11},
    {"main, offset past the end", Cat({kMainMagic, Big32(1), Big32(1), Big32(9), {1, 'a'}}), true, 11},
    {"main, length past the end", Cat({kMainMagic, Big32(1), Big32(1), Big32(0), {5, 'a'}}), true, 11},
    {"main, zero length", Cat({kMainMagic, Big32(1), Big32(1), Big32(0), {0}}), true, 11},
    {"main, out of order", Cat({kMainMagic, Big32(2), Big32(1), Big32(0), Big32(3), {2, 'c', 'd', 2, 'a', 'b'}}), true, 11},
    {"user, good", Cat({kUserMagic, Big32(2), {2, 'a', 'b', 1, 'c'}}), false, 0},
    {"user, short", {'H', 'V'}, false, 12},
    {"user, count past the end", Cat({kUserMagic, Big32(5), {1, 'a'}}), false, 12},
    {"user, length past the end", Cat({kUserMagic, Big32(1), {9, 'a'}}), false, 12},
    {"user, trailing bytes", Cat({kUserMagic, Big32(1), {1, 'a', 'x'}}), false, 12},
  };
  for (const Case& c : cases) {
    std::string path = Scratch("damaged");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(c.main ? VerifyMainDictionary(path.c_str(), nullptr) : VerifyUserDictionary(path.c_str()), c.code)
        << c.what;
  }
  EXPECT_EQ(VerifyMainDictionary(MainPath().c_str(), nullptr), 0);
  // A missing file has its own code, distinct from the damage codes, though it shares the number 5
  // with an unknown word.
  EXPECT_EQ(VerifyMainDictionary(Scratch("absent").c_str(), nullptr), kSpellFileNotFound);
}

TEST(SpellEngine, WordsKnownAsWrittenOrLowerCased) {
  Session s;
  struct Case { const char* word; int result; };
  // The rows cover the case rules: "hOuse" is mixed and gets no lower-cased try, "PARIS" is found
  // through "Paris", and "paris" fails because a lower-case word is never raised to match a name.
  const Case cases[] = {
    {"house", 0}, {"House", 0}, {"HOUSE", 0}, {"hOuse", 5}, {"Paris", 0}, {"PARIS", 0},
    {"paris", 5}, {"don't", 0}, {"teh", 5}, {"U.S", 0}, {"NASA", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SpellWord(s.context, c.word, s.user), c.result) << c.word;
  EXPECT_EQ(GetDictLanguage(s.context), 1);
}

TEST(SpellEngine, TextBlockCountsTheWordsBeforeTheQuestionableOne) {
  Session s;
  const char text[] = "The 3 quick 1996 brown fxo jumps";
  int32_t offset = -1, length = -1, state = -1;
  // The size leaves out the final NUL. This must be an ASSERT, since the next line builds a string
  // from offset and length, which are still -1 if nothing was found.
  ASSERT_NE(SpellTextBlock(s.context, text, sizeof text - 1, &offset, &length, &state, s.user), 0);
  EXPECT_EQ(std::string(text + offset, size_t(length)), "fxo");
  EXPECT_EQ(state, 3);  // The, quick, brown: numbers make no word
  const char good[] = "It's a well known fact, e.g. in the U.S.";
  EXPECT_EQ(SpellTextBlock(s.context, good, sizeof good - 1, &offset, &length, &state, s.user), 0);
  // The nine are It's, a, well, known, fact, e.g, in, the and U.S; inner periods and apostrophes
  // do not split a word.
  EXPECT_EQ(state, 9);
}

TEST(SpellEngine, AlternatesKeepTheCaseAndEndWithoutFifteen) {
  Session s;
  struct Case { const char* word; const char* expected; };
  // A null expectation means no particular suggestion is required; that row checks only that the
  // loop ends within the limit.
  const Case cases[] = {{"recieve", "receive"}, {"Recieve", "Receive"}, {"RECIEVE", "RECEIVE"},
                        {"hosue", "house"}, {"qwzxv", nullptr}};
  for (const Case& c : cases) {
    char block[64] = {};
    std::vector<std::string> got;
    // The first call starts the list and later ones continue it with the same word and block; a
    // code other than 15 ends it.
    for (int rc = GetFirstAlternate(s.context, c.word, block, s.user); rc == kSpellAlternateDelivered;
         rc = GetNextAlternate(s.context, c.word, block, s.user))
      got.push_back(block);
    EXPECT_LE(got.size(), 20u);
    if (c.expected) {
      EXPECT_NE(std::find(got.begin(), got.end(), c.expected), got.end()) << c.word;
    }
  }
}

TEST(SpellEngine, UserDictionaryAddsDeletesAndRefusesReadOnly) {
  Session s;
  std::string path = Scratch("user.usp");
  // Removes what an earlier run may have left, so the dictionary is created afresh.
  std::remove(path.c_str());
  ASSERT_EQ(CreateUserDictionary(s.user, path.c_str(), 0, 0), 0);
  // Unknown before the word is added, which shows that the later success comes from the user
  // dictionary.
  EXPECT_EQ(SpellWord(s.context, "Tessory", s.user), kSpellWordNotFound);
  EXPECT_EQ(AddUserWord(s.user, "Tessory", 0, 0, 0), 0);
  EXPECT_EQ(AddUserWord(s.user, "two words", 0, 0, 0), kSpellMultipleWords);
  EXPECT_EQ(AddUserWord(s.user, "bad!", 0, 0, 0), kSpellIllegalCharacters);
  // 70 letters exceed the longest word of 63.
  EXPECT_EQ(AddUserWord(s.user, std::string(70, 'a').c_str(), 0, 0, 0), kSpellWordTooLong);
  EXPECT_EQ(SpellWord(s.context, "Tessory", s.user), 0);
  EXPECT_EQ(DeleteUserWord(s.user, "Plexa"), kSpellWordNotFound);
  CloseUserDictionary(s.user);
  EXPECT_EQ(VerifyUserDictionary(path.c_str()), 0);

  // Opening the file again shows that the added word reached the disk and not just the record in
  // memory.
  ASSERT_EQ(OpenUserDictionary(s.user, path.c_str(), nullptr), 0);
  int32_t position = 0, length = 0, flags = -1;
  char word[64];
  ASSERT_EQ(GetUserWord(s.user, &position, word, &length, &flags, 0), 0);
  EXPECT_STREQ(word, "Tessory");
  // The first call moved position on, so this one finds the end: the refused words were not
  // stored.
  EXPECT_EQ(GetUserWord(s.user, &position, word, &length, &flags, 0), kSpellWordNotFound);
  // The mode changes while the dictionary is open, so it is the add that has to notice it.
  chmod(path.c_str(), 0444);
  if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
    std::fclose(f);  // root writes through the mode bits: nothing to see here
  } else {
    EXPECT_EQ(AddUserWord(s.user, "Plexa", 0, 0, 0), kSpellUserDictionaryReadOnly);
  }
  // Write permission returns before the delete, which has to change the file.
  chmod(path.c_str(), 0644);
  EXPECT_EQ(DeleteUserWord(s.user, "Tessory"), 0);
  // The record still holds the dictionary opened above, so a second open is refused; the Session
  // destructor closes it.
  EXPECT_EQ(OpenUserDictionary(s.user, path.c_str(), nullptr), kSpellUserDictionaryInUse);
}

}  // namespace
