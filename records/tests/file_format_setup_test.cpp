// Setting up a file's formats: the window's choice of formats, the language a freshly opened
// file's fields adopt, and the words and fonts loaded at start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_record.h"
#include "intl_formats.h"
#include "local_store.h"
#include "open_files.h"
#include "structure_catalog.h"
#include "tb_fonts.h"
#include "tb_menus.h"
#include "tb_time.h"
#include "test_resources.h"

namespace {

std::string S(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class FormatSetUp : public ::testing::Test {
 protected:
  EngineSession engine;
  std::unique_ptr<LocalStore> store;
  FileRecord file{};
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    FreshStore();
    LoadSystemFormats();
  }
  // A new empty file, its one store serving every role.
  void FreshStore() {
    store.reset();
    store = std::make_unique<LocalStore>("format_setup.db");
    ASSERT_TRUE(store->created());
    file.mainFile = file.settingsStore = file.temporaryStore = file.settingsWriteStore =
        store->number();
  }
  void TearDown() override {
    ReleaseFileFormats(&file);
    fakes::ChooseSystemFormats(false);
  }
  // The field {2, 1, n} with its own level and the given index language.
  void AddField(uint8_t n, uint8_t language) {
    unsigned char key[4] = {3, 2, 1, n};
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(store->number(), 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, key + 1, level.n);
    FieldDefinition definition{};
    definition.kind = kFieldKindStored;
    definition.type = 1;
    definition.indexLanguage = language;
    definition.access = 1;
    definition.repetitions = 1;
    ASSERT_TRUE(StoreFieldDefinition(&file, key + 1, &definition));
  }
  uint8_t LanguageOf(uint8_t n) {
    unsigned char key[3] = {2, 1, n};
    FieldDefinition definition{};
    ReadFieldDefinition(&file, key, &definition);
    return definition.indexLanguage;
  }
  // Stores a block whose index language is the given one, as a file made elsewhere has.
  void StoreBlockWithLanguage(uint8_t language) {
    uint8_t block[kFileFormatBlockSize];
    std::memcpy(block, SystemFormatBlock(), sizeof block);
    block[kFormatIndexLanguage] = language;
    catalog::ScopedNumber settings;
    unsigned char key[4] = {2, 1, 2};
    DbGetOrPutPtr(store->number(), key, settings.n);
    key[2] = 13;
    ASSERT_TRUE(DbPutData(settings.n, key, block, kFileFormatBlockSize));
  }
};

}  // namespace

TEST_F(FormatSetUp, TheWindowMayAskOnlyInModesZeroAndFour) {
  const struct {
    uint8_t mode;
    const char* logged;
  } cases[] = {{0, "ApplyFileFormats 1"}, {1, "ApplyFileFormats 0"},
               {2, "ApplyFileFormats 0"}, {3, "ApplyFileFormats 0"},
               {4, "ApplyFileFormats 1"}};
  for (const auto& c : cases) {
    fakes::Log().clear();
    ASSERT_EQ(SetUpFileFormats(&file, c.mode), 0);
    EXPECT_EQ(fakes::Log(), std::vector<std::string>{c.logged}) << int(c.mode);
    EXPECT_EQ(FileFormatBlockOf(&file), file.formatBlock);
    ReleaseFileFormats(&file);
  }
}

// After a settings change every open file whose formats are set up chooses again, without
// being allowed to ask; a file not set up yet is left alone.
TEST_F(FormatSetUp, ReloadingTheSystemFormatsMakesEachOpenFilesChoiceAgain) {
  ASSERT_EQ(SetUpFileFormats(&file, 0), 0);
  FileRecord notSetUp{};
  FileRecord* const before = OpenFileList;
  OpenFileList = &notSetUp;
  notSetUp.nextOpenFile = &file;
  file.nextOpenFile = nullptr;
  fakes::Log().clear();
  fakes::ChooseSystemFormats(true);
  ReloadSystemFormats();
  EXPECT_EQ(fakes::Log(), std::vector<std::string>{"ApplyFileFormats 0"});
  EXPECT_EQ(file.formatsInUse, SystemFormatBlock());
  EXPECT_EQ(notSetUp.formatsInUse, nullptr);
  EXPECT_EQ(SystemFormatBlock()[0], kFileFormatBlockSize - 1);
  OpenFileList = before;
}

TEST_F(FormatSetUp, TheFileCopyLivesInTheFileRecordAndTheChoiceDecidesWhichIsUsed) {
  StoreBlockWithLanguage(3);
  ASSERT_EQ(SetUpFileFormats(&file, kLayoutMode), 0);
  EXPECT_EQ(file.formatsLoaded, 1);
  EXPECT_EQ(file.formatBlock[kFormatIndexLanguage], 3);
  EXPECT_EQ(FileFormatBlockOf(&file)[kFormatIndexLanguage], 3);
  ReleaseFileFormats(&file);
  EXPECT_EQ(FileFormatBlockOf(&file), SystemFormatBlock());

  fakes::ChooseSystemFormats(true);
  ASSERT_EQ(SetUpFileFormats(&file, kBrowseMode), 0);
  EXPECT_EQ(FileFormatBlockOf(&file), SystemFormatBlock());
  EXPECT_EQ(file.formatBlock[kFormatIndexLanguage], 3);  // the stored copy is kept
}

// Country codes of the language table: 0 English, 1 French, 2 English (United Kingdom, read
// as English through the menu), 3 German.
TEST_F(FormatSetUp, AFreshFilesFieldsTakeItsLanguageWhenTheyReadAsTheCommonestOne) {
  const struct {
    uint8_t fileLanguage;
    std::vector<uint8_t> fields, expected;
  } cases[] = {
      // Two of three read as English: both become German, the German one stays.
      {3, {2, 0, 3}, {3, 3, 3}},
      // Most read as German, already the file's: nothing to change; the English one stays.
      {3, {3, 3, 0}, {3, 3, 0}},
      // A tie between English and German goes to the higher code, German.
      {1, {0, 3}, {0, 1}},
      // The file's own language wins: the one that reads as it but differs takes it.
      {0, {2, 2, 3}, {0, 0, 3}},
  };
  for (const auto& c : cases) {
    FreshStore();
    StoreBlockWithLanguage(c.fileLanguage);
    for (size_t i = 0; i < c.fields.size(); i++) AddField(uint8_t(i + 1), c.fields[i]);
    ASSERT_EQ(SetUpFileFormats(&file, kLayoutMode), 0);
    for (size_t i = 0; i < c.fields.size(); i++)
      EXPECT_EQ(LanguageOf(uint8_t(i + 1)), c.expected[i]) << int(c.fileLanguage) << " " << i;
    ReleaseFileFormats(&file);
  }
}

TEST_F(FormatSetUp, AFileOpenedBeforeOrAGuestKeepsItsFieldsLanguages) {
  enum Mark { kStoredRecord, kRootRecord13, kRootLevel5, kGuest };
  for (Mark mark : {kStoredRecord, kRootRecord13, kRootLevel5, kGuest}) {
    FreshStore();
    StoreBlockWithLanguage(3);
    AddField(1, 0);
    unsigned char key[4];
    if (mark == kStoredRecord) {
      IntlFormatRecord record;
      ReadFileFormats(&file, &record);
    } else if (mark == kRootRecord13) {
      MakeKindKey(key, 13);
      const unsigned char value[2] = {1, 0};
      ASSERT_TRUE(DbPut(store->number(), key, value));
    } else if (mark == kRootLevel5) {
      catalog::ScopedNumber level;
      MakeKindKey(key, 5);
      DbGetOrPutPtr(store->number(), key, level.n);
      const unsigned char entry[3] = {2, 1, 9}, value[2] = {1, 0};
      ASSERT_TRUE(DbPut(level.n, entry, value));
    }
    LocalStore local{"format_setup_guest.db"};
    if (mark == kGuest) file.mainFile = local.number();
    ASSERT_EQ(SetUpFileFormats(&file, kLayoutMode), 0);
    EXPECT_EQ(LanguageOf(1), 0) << int(mark);
    ReleaseFileFormats(&file);
    file.mainFile = store->number();
  }
}

TEST_F(FormatSetUp, TheCurrentMomentReadsAsTheClockDoes) {
  for (int16_t kind : {3, 4}) {
    uint32_t before, after;
    Str255 text, expectBefore, expectAfter;
    GetDateTime(&before);
    CurrentDateTimeText(kind, SystemFormatBlock(), text);
    GetDateTime(&after);
    SecondsToDateTimeText(kind, before, SystemFormatBlock(), expectBefore);
    SecondsToDateTimeText(kind, after, SystemFormatBlock(), expectAfter);
    EXPECT_TRUE(S(text) == S(expectBefore) || S(text) == S(expectAfter)) << S(text);
    EXPECT_GT(text[0], 0);
  }
  Str255 text;
  CurrentDateTimeText(2, SystemFormatBlock(), text);
  EXPECT_EQ(text[0], 0);
}

TEST(LocaleStrings, WordsAndDefaultFontsComeFromTheirLists) {
  ASSERT_TRUE(UseTestStringLists());
  InitLocaleStrings();
  const LocaleStrings* s = GetLocaleStrings();
  EXPECT_EQ(S(s->noWord), "No");
  EXPECT_EQ(S(s->yesWord), "Yes");
  EXPECT_EQ(S(s->falseLetters), "NnFf");
  EXPECT_EQ(S(s->trueLetters), "YyTt");
  EXPECT_EQ(s->openQuote, '"');
  EXPECT_EQ(s->closeQuote, '"');
  int16_t arial = 0;
  GetFNum(reinterpret_cast<const unsigned char*>("\x05" "Arial"), &arial);
  ASSERT_NE(arial, 0);
  EXPECT_EQ(s->textFont, arial);
  EXPECT_EQ(s->textFontSize, 12);
  EXPECT_EQ(s->secondFont, 1);  // an empty name gives 0, which becomes 1
  EXPECT_EQ(s->secondFontSize, 8);
}

TEST(LanguagePopup, TheMenuListsTheLanguagesWithTheCodesItemChecked) {
  ASSERT_TRUE(UseTestStringLists());
  const struct {
    int16_t code, item;
    const char* name;
  } cases[] = {{0, 4, "English"}, {1, 6, "French"},  {3, 7, "German"},
               {4, 10, "Italian"}, {5, 3, "Dutch"}, {13, 4, "English"}};  // 13: no language
  for (const auto& c : cases) {
    MenuHandle menu = nullptr;
    ASSERT_TRUE(BuildIndexLanguagePopup(1, nullptr, &menu, c.code));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CountMItems(menu), 29);
    Str255 text;
    GetItem(menu, c.item, text);
    EXPECT_EQ(S(text), c.name) << c.code;
    for (int16_t i = 1; i <= CountMItems(menu); i++) {
      int16_t mark = 0;
      GetItemMark(menu, i, &mark);
      EXPECT_EQ(mark != 0, i == c.item) << c.code << " item " << i;
    }
    DisposeIndexLanguagePopup(&menu);
    EXPECT_EQ(menu, nullptr);
  }
}

TEST(LanguagePopup, OnlyItemsThatSomeCountryUsesAreLanguageItems) {
  ASSERT_TRUE(UseTestStringLists());
  const struct {
    int16_t item;
    bool language;
  } cases[] = {{4, true}, {6, true}, {7, true}, {16, false}, {23, false}, {0, false}, {40, false}};
  for (const auto& c : cases) EXPECT_EQ(bool(IsLanguageItem(c.item)), c.language) << c.item;
}
