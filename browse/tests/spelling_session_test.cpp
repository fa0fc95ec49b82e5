// Check Record over a real local store with a speller on Debian's word list: the words it
// flags in a record's fields, and replacements that keep the later words at their places.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "layout_field_lists.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "spelling_fakes.h"
#include "spelling_session.h"
#include "spelling_typing.h"
#include "tb_text.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;

fakes::FakeLayoutField FieldShown(int n, int16_t objectIndex, int16_t repetitions = 1) {
  fakes::FakeLayoutField f;
  f.key = FieldKey(n).substr(1);
  f.objectIndex = objectIndex;
  f.object.portalIndex = -1;
  f.object.field.repetitions = repetitions;
  return f;
}

class CheckRecord : public Records {
 protected:
  void SetUp() override {
    mainPath = "check_record_main.db";
    tempPath = "check_record_temp.db";
    Records::SetUp();
    fakes::ResetLayoutFields();
    const unsigned char layout[] = {3, 2, 1, 9};
    std::memcpy(file.currentLayoutKey, layout, sizeof layout);
    fakes::SetLayoutFields({FieldShown(1, 0), FieldShown(2, 1), FieldShown(7, 2, 3)});
  }
  void TearDown() override {
    EndSpellingSession();
    ForgetLayoutFieldLists(&file);
    if (file.recordCursor != nullptr) {
      while (CursorIsEditing(file.recordCursor)) EndRecordEdit(file.recordCursor);
      CloseRecordCursor(&file.recordCursor);
    }
    Records::TearDown();
  }
  void Show(const std::vector<std::pair<int, std::string>>& values) {
    RecordCursor* c = NewRecordCursor();
    for (const auto& [n, text] : values) {
      int field = n > 100 ? n / 100 : n, rep = n > 100 ? n % 100 : 1;
      ASSERT_EQ(Set(c, Ref(field, int16_t(rep)), text), 0);
    }
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    ASSERT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &file.recordCursor));
    file.shownCursor = file.recordCursor;
  }
  bool Next(std::string* word, std::string* context = nullptr, int16_t* place = nullptr) {
    Str255 w, c;
    int16_t offset = -1, instances = 0;
    if (!NextSpellingText(w, c, &offset, &instances, nullptr)) return false;
    *word = std::string(reinterpret_cast<char*>(w) + 1, w[0]);
    if (context) *context = std::string(reinterpret_cast<char*>(c) + 1, c[0]);
    if (place) *place = offset;
    EXPECT_EQ(instances, -1);
    return true;
  }
  SpellingSession session_{};
};

TEST_F(CheckRecord, FlagsTheWordsTheWordListLacksInEveryFieldAndRepetition) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  // The text spelling_hunspell_test.py hands over, or the built-in one.
  std::string text = "Teh quick brown fox jumpd over the lazzy dog\rRecieve the mesage today";
  if (const char* path = std::getenv("TESSORY_SPELL_TEXT")) {
    FILE* f = std::fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    text.clear();
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) text.append(b, n);
    std::fclose(f);
    for (char& ch : text)
      if (ch == '\n') ch = '\r';
  }
  Show({{1, text}, {2, "12"}, {701, "A seperate line"}, {703, "with colour"}});
  ASSERT_TRUE(BeginSpellingSession(&file, kSpellRecord, &session_));
  std::vector<std::string> words;
  std::string word;
  while (Next(&word)) words.push_back(word);
  EXPECT_TRUE(session_.stopped);
  if (const char* out = std::getenv("TESSORY_SPELL_WORDS_OUT")) {
    FILE* f = std::fopen(out, "wb");
    ASSERT_NE(f, nullptr);
    for (const std::string& w : words) std::fprintf(f, "%s\n", w.c_str());
    std::fclose(f);
  } else {
    EXPECT_EQ(words, (std::vector<std::string>{"Teh", "jumpd", "lazzy", "Recieve", "mesage",
                                               "seperate", "colour"}));
  }
}

TEST_F(CheckRecord, ALongerReplacementKeepsTheLaterWordsAtTheirPlaces) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Show({{1, "Teh mesage and lazzy end"}});
  ASSERT_TRUE(BeginSpellingSession(&file, kSpellRecord, &session_));
  std::string word, context;
  int16_t place = -1;
  ASSERT_TRUE(Next(&word, &context, &place));
  EXPECT_EQ(word, "Teh");
  EXPECT_EQ(place, 0);
  const unsigned char longer[] = {9, 'T', 'h', 'e', ' ', 'q', 'u', 'i', 'c', 'k'};
  ReplaceMisspelledWord(longer);
  ASSERT_TRUE(Next(&word, &context, &place));
  EXPECT_EQ(word, "mesage");
  EXPECT_EQ(session_.wordOffset, 10);
  EXPECT_EQ(context.substr(size_t(place), 6), "mesage");
  const unsigned char shorter[] = {7, 'm', 'e', 's', 's', 'a', 'g', 'e'};
  ReplaceMisspelledWord(shorter);
  ASSERT_TRUE(Next(&word));
  EXPECT_EQ(word, "lazzy");
  EXPECT_EQ(session_.wordOffset, 22);
  EXPECT_FALSE(Next(&word));
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "The quick message and lazzy end");
}

}  // namespace
