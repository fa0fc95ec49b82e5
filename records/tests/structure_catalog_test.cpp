// Field reference keys, field names and definitions over a real local store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine_record_layer.h"
#include "relationship_fixtures.h"
#include "file_record.h"
#include "local_store.h"
#include "pstring.h"
#include "field_values.h"
#include "structure_catalog.h"
#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "kind_keys.h"
#include "tb_memory.h"
#include "serial_key.h"
#include "test_resources.h"

namespace {

// Exercises field reference keys, name lookup, display names, definitions and option records,
// checking results byte by byte where layout matters. Keys and texts are Pascal strings, a length
// byte followed by the contents, so small helpers convert between them and std::string. The
// reference key tests need no file, while the rest run on a fixture with two file records, each
// backed by its own local store. Its AddField writes the name index and the field's own level
// directly, so reads are checked against entries the functions under test did not create.
// Relationships come from a fake that outlives a single test and is therefore reset before and
// after.
std::string S(ConstStr255Param p) {
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}
// Keeps the length byte, unlike S, so a comparison also catches a key whose contents are right but
// whose length is wrong.
std::string B(ConstStr255Param p) {
  return std::string(reinterpret_cast<const char*>(p), p[0] + 1);
}
// The text must be at most 255 characters, because the length goes into one byte while the copy
// takes the full size. No terminator is written.
void P(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}
// Appending byte by byte keeps embedded zeros, which a C string literal would end at. Values from
// 0x80 up go through char in the same way as the bytes B reads back, so they compare equal.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}
// The pointer lives only as long as the string. U(Bytes(...)) is therefore written directly inside
// a call, where the temporary lasts until the full expression ends.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// An input together with the exact key it must produce. The same row then serves as the expected
// result of splitting that key.
struct RefCase {
  std::string relationship;  // with length byte, or empty
  std::string field;
  int16_t repetition;
  std::string key;
};

}  // namespace

TEST(FieldRefKey, RepetitionSuffixesAndRelationshipPartsRoundTrip) {
  InitSerialKeyBounds();
  const std::string field = Bytes({2, 1, 7});
  const std::string longField = Bytes({3, 2, 0x80, 0x05});
  const std::string relationship = Bytes({2, 1, 3});
  // Repetition 1 adds nothing, 2 to 127 add one byte, and from 128 the value less 128 is stored in
  // two bytes with the top bit set. For 384 that is 256, giving 0x81 0x00; for 1000 it is 872, or
  // 0x368, giving 0x83 0x68. Both the outer and the inner length count the suffix. {3, 2, 7, 2}
  // and {3, 2, 0x80, 0x05} have equal lengths but split differently, so the split must look at the
  // byte values. With a relationship, a zero byte comes after the inner length, then the two parts
  // without their outer lengths.
  const RefCase cases[] = {
      {"", field, 1, Bytes({2, 1, 7})},
      {"", field, 2, Bytes({3, 2, 7, 2})},
      {"", field, 127, Bytes({3, 2, 7, 127})},
      {"", field, 128, Bytes({4, 3, 7, 0x80, 0x00})},
      {"", field, 129, Bytes({4, 3, 7, 0x80, 0x01})},
      {"", field, 384, Bytes({4, 3, 7, 0x81, 0x00})},
      {"", field, 32767, Bytes({4, 3, 7, 0xFF, 0x7F})},
      {"", longField, 1, Bytes({3, 2, 0x80, 0x05})},
      {"", longField, 5, Bytes({4, 3, 0x80, 0x05, 5})},
      {"", longField, 300, Bytes({5, 4, 0x80, 0x05, 0x80, 0xAC})},
      {relationship, field, 1, Bytes({6, 5, 0, 1, 3, 1, 7})},
      {relationship, field, 127, Bytes({7, 6, 0, 1, 3, 1, 7, 127})},
      {relationship, field, 128, Bytes({8, 7, 0, 1, 3, 1, 7, 0x80, 0x00})},
      {relationship, longField, 1000, Bytes({9, 8, 0, 1, 3, 2, 0x80, 0x05, 0x83, 0x68})},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.repetition);
    Str255 key, relationshipOut, fieldOut;
    // A key without a relationship is requested with a null pointer, not with an empty string.
    MakeFieldRefKey(c.relationship.empty() ? nullptr : U(c.relationship), U(c.field), c.repetition,
                    key);
    EXPECT_EQ(B(key), c.key);
    int16_t repetition = 0;
    SplitFieldRefKey(key, relationshipOut, fieldOut, &repetition);
    EXPECT_EQ(B(fieldOut), c.field);
    EXPECT_EQ(repetition, c.repetition);
    // B of an empty Pascal string is one zero byte, not an empty std::string, so the
    // no-relationship result is mapped by hand before comparing.
    EXPECT_EQ(relationshipOut[0] == 0 ? std::string() : B(relationshipOut), c.relationship);
    EXPECT_EQ(HasRelationshipPart(key), !c.relationship.empty());
  }
}

// With no field key there is no inner length either: repetition 5 gives {1, 5}, and 600 gives 472,
// or 0x1D8, stored as 0x81 0xD8. Splitting must return the repetition and an empty field, not take
// the suffix for a field key.
TEST(FieldRefKey, AnEmptyFieldKeyKeepsTheRepetitionBytesAlone) {
  InitSerialKeyBounds();
  const std::string empty = Bytes({0});
  const std::pair<int16_t, std::string> cases[] = {{5, Bytes({1, 5})},
                                                   {127, Bytes({1, 127})},
                                                   {128, Bytes({2, 0x80, 0x00})},
                                                   {600, Bytes({2, 0x81, 0xD8})}};
  for (const auto& [repetition, expected] : cases) {
    Str255 key, relationship, field;
    MakeFieldRefKey(nullptr, U(empty), repetition, key);
    EXPECT_EQ(B(key), expected);
    int16_t back = 0;
    SplitFieldRefKey(key, relationship, field, &back);
    EXPECT_EQ(back, repetition);
    EXPECT_EQ(field[0], 0);
  }
}

// Keys with a relationship have a zero as their third byte, and so does this one, whose field
// number is zero. The length has to be considered as well, or the key would be split into a
// relationship and a field that it does not hold.
TEST(FieldRefKey, AThirdByteZeroInAShortKeyIsNoRelationship) {
  InitSerialKeyBounds();
  const std::string key = Bytes({2, 1, 0});  // the kind-0 key
  EXPECT_FALSE(HasRelationshipPart(U(key)));
  Str255 relationship, field;
  int16_t repetition = 0;
  SplitFieldRefKey(U(key), relationship, field, &repetition);
  EXPECT_EQ(relationship[0], 0);
  EXPECT_EQ(B(field), key);
  EXPECT_EQ(repetition, 1);
}

TEST(FieldRefKey, DamagedKeysSplitInsideThemselves) {
  InitSerialKeyBounds();
  // Every short byte string, including inner lengths that point past the end.
  for (int length = 0; length <= 6; ++length)
    for (int fill : {0, 1, 2, 0x7F, 0x80, 0xFF}) {
      unsigned char key[256];
      // The whole buffer gets the fill value, so a read beyond the declared length meets known
      // bytes instead of uninitialised ones.
      std::memset(key, fill, sizeof key);
      key[0] = uint8_t(length);
      // The zero makes longer keys look as if they had a relationship part, so the fill bytes
      // after it are read as inner lengths. With length 6 and fill 0xFF, the inner length claims
      // 255 bytes where only a few remain.
      if (length >= 2) key[2] = 0;
      Str255 relationship, field;
      int16_t repetition = 0;
      SplitFieldRefKey(key, relationship, field, &repetition);
      // The bound is on the two output lengths added together: for a key of length 6 they may
      // reach 8. An inner length that was believed unchecked would exceed it.
      EXPECT_LE(relationship[0] + field[0], length + 2);
    }
}

namespace {

// A file whose stores are all one local store holding a small catalog.
class Catalog : public ::testing::Test {
 protected:
  // Declared before the stores, so it is constructed first and destroyed last, and both stores
  // exist entirely within its lifetime.
  EngineSession engine;
  LocalStore store{"catalog_names.db"};
  LocalStore relatedStore{"catalog_related.db"};
  // Value-initialised because SetUp fills in only the store numbers; the remaining members start
  // as zero or null.
  FileRecord file{};
  FileRecord related{};

  // A failed ASSERT here makes the framework skip the test body, so no test runs on a store that
  // was not created.
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    ASSERT_TRUE(store.created() && relatedStore.created());
    for (FileRecord* f : {&file, &related}) {
      FileNumber n = f == &file ? store.number() : relatedStore.number();
      // All four roles share one number, so whatever is written through one of them is seen
      // through the others. A test can then change a single role to simulate a switched store.
      f->mainFile = f->settingsStore = f->temporaryStore = f->settingsWriteStore = n;
    }
    // The fake is handed pointers to this fixture's file records, which are gone after the test,
    // so leftovers from an earlier test must not be looked up.
    fakes::ResetRelationships();
  }
  void TearDown() override { fakes::ResetRelationships(); }

  // Files a field: its name in the name index and on its own level.
  void AddField(FileRecord* f, const std::string& name, const std::string& fieldKey) {
    // The index holds the folded form and the field's level the typed one. FoldNameForCompare
    // changes its buffer in place, which is why the name is written out again further down.
    Str255 folded;
    P(name, folded);
    FoldNameForCompare(folded);
    FileNumber catalog = kNoFileNumber, level = kNoFileNumber, fieldLevel = kNoFileNumber;
    NewFileNumber(&catalog);
    NewFileNumber(&level);
    NewFileNumber(&fieldLevel);
    // DbGetOrPutPtr creates a level when it is absent, so a second field in the same file joins
    // the existing levels.
    DbGetOrPutPtr(f->settingsStore, U(KeyPath({3})), catalog);
    DbGetOrPutPtr(catalog, U(KeyPath({1})), level);
    // The key is a Pascal string whose contents are themselves length-prefixed. "Amount Due" has
    // 10 characters, so its key is 11, 10 and then the folded name.
    std::string nameKey = Bytes({folded[0] + 1, folded[0]}) + S(folded);
    ASSERT_TRUE(DbPut(level, U(nameKey), U(fieldKey)));
    // The number that pointed at the name index is now pointed at the level holding the fields, so
    // the index entry has to be written before this line.
    DbGetOrPutPtr(catalog, U(KeyPath({5})), level);
    DbGetOrPutPtr(level, U(fieldKey), fieldLevel);
    Str255 typed;
    P(name, typed);
    ASSERT_TRUE(DbPut(fieldLevel, U(KeyPath({1})), typed));
    FreeFileNumber(fieldLevel);
    FreeFileNumber(level);
    FreeFileNumber(catalog);
  }
};

}  // namespace

TEST_F(Catalog, TypedNamesFindTheirFieldsFoldedAndThroughRelationships) {
  AddField(&file, "Amount Due", Bytes({2, 1, 1}));
  AddField(&related, "Unit Price", Bytes({2, 1, 4}));
  fakes::AddRelationshipTo(&file, "Line Items", Bytes({2, 1, 9}), &related);
  // A name without "::" is searched for in the given file, and a qualified one in the file its
  // relationship leads to. When the relationship is known but the field is not, the related file
  // and the relationship key are still reported. When the relationship is unknown, the file comes
  // back null.
  struct Case {
    std::string typed;
    bool found;
    FileRecord* relatedFile;
    std::string relationship;
    std::string fieldKey;
  } cases[] = {
      {"Amount Due", true, &file, "", Bytes({2, 1, 1})},
      {"amount  due", true, &file, "", Bytes({2, 1, 1})},
      {"AMOUNT DUE ", true, &file, "", Bytes({2, 1, 1})},
      {"Line Items::Unit Price", true, &related, Bytes({2, 1, 9}), Bytes({2, 1, 4})},
      {"line  ITEMS::unit   price", true, &related, Bytes({2, 1, 9}), Bytes({2, 1, 4})},
      {"Line Items::Amount Due", false, &related, Bytes({2, 1, 9}), ""},
      {"Orders::Unit Price", false, nullptr, "", ""},
      {"Unit Price", false, &file, "", ""},
      {"", false, &file, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Str255 name, relationship, fieldKey;
    P(c.typed, name);
    // Starting from a non-null file shows that the call itself sets null for "Orders::Unit Price".
    FileRecord* relatedFile = &file;
    EXPECT_EQ(bool(FindFieldByName(&file, name, &relatedFile, relationship, fieldKey)), c.found);
    EXPECT_EQ(relatedFile, c.relatedFile);
    EXPECT_EQ(relationship[0] == 0 ? "" : B(relationship), c.relationship);
    // The key is compared only after a hit; what a failed search leaves in it is not checked here.
    if (c.found) EXPECT_EQ(B(fieldKey), c.fieldKey);
  }
}

// Sixty characters is the longest accepted name. The tests sit on both sides of that limit, for
// normalising alone and for the full lookup.
TEST_F(Catalog, NamesOfSixtyOneCharactersAreRefusedAndNeverLookedUp) {
  std::string sixty(60, 'N'), sixtyOne(61, 'N');
  AddField(&file, sixty, Bytes({2, 1, 2}));
  Str255 name, relationship, fieldKey;
  P(sixty, name);
  EXPECT_TRUE(NormaliseFieldName(name));
  FileRecord* relatedFile = nullptr;
  // NormaliseFieldName was given the buffer itself, so the name is written again and the lookup
  // starts from the typed form.
  P(sixty, name);
  EXPECT_TRUE(FindFieldByName(&file, name, &relatedFile, relationship, fieldKey));
  P(sixtyOne, name);
  EXPECT_FALSE(NormaliseFieldName(name));
  EXPECT_FALSE(FindFieldByName(&file, name, &relatedFile, relationship, fieldKey));
  // A name of nothing but spaces is refused just as one that is too long.
  P("   ", name);
  EXPECT_FALSE(NormaliseFieldName(name));
  Str255 folded;
  P("MISSING", folded);
  EXPECT_FALSE(LookupFieldNameKey(store.number(), folded, fieldKey));
  // A miss in the name index yields the kind-0 key {2, 1, 0}, not an empty string, so callers must
  // go by the return value and not by the key's length.
  EXPECT_EQ(B(fieldKey), Bytes({2, 1, 0}));
}

TEST_F(Catalog, DisplayNamesQualifyByRelationshipAndNameWhatIsMissing) {
  AddField(&file, "Amount Due", Bytes({2, 1, 1}));
  AddField(&related, "Unit Price", Bytes({2, 1, 4}));
  fakes::AddRelationshipTo(&file, "Line Items", Bytes({2, 1, 9}), &related);
  // A relationship that exists but leads to no file, which is a different case from a file without
  // the wanted field.
  fakes::AddRelationshipTo(&file, "Gone", Bytes({2, 1, 8}), nullptr);
  // A stored name longer than names may be is read as its first 60 characters.
  fakes::AddRelationshipTo(&file, std::string(200, 'R'), Bytes({2, 1, 7}), &related);
  std::string longName(60, 'R');
  std::string field = Bytes({2, 1, 4});
  // The text is filled in on failure too, so it can be shown as it stands. A missing field keeps
  // its relationship's name in front, but a missing file replaces that name as well, so "Gone"
  // does not appear in the result.
  struct Case {
    std::string relationship;
    std::string fieldKey;
    bool found;
    std::string text;
  } cases[] = {
      {"", Bytes({2, 1, 1}), true, "Amount Due"},
      {"", Bytes({2, 1, 3}), false, "<Field Missing>"},
      {Bytes({2, 1, 9}), field, true, "Line Items::Unit Price"},
      {Bytes({2, 1, 9}), Bytes({2, 1, 5}), false, "Line Items::<Field Missing>"},
      {Bytes({2, 1, 8}), field, false, "<File Missing>::<unknown>"},
      {Bytes({2, 1, 7}), field, true, longName + "::Unit Price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Str255 text;
    EXPECT_EQ(bool(FieldDisplayName(&file, c.relationship.empty() ? nullptr : U(c.relationship),
                                    U(c.fieldKey), text)),
              c.found);
    EXPECT_EQ(S(text), c.text);
  }
  // The longest names there can be still fit together.
  AddField(&related, std::string(60, 'F'), Bytes({2, 1, 6}));
  // The full text is 60 + 2 + 60 = 122 characters, well within the 255 that a Str255 can hold.
  Str255 text;
  FieldDisplayName(&file, U(Bytes({2, 1, 7})), U(Bytes({2, 1, 6})), text);
  EXPECT_EQ(S(text), longName + "::" + std::string(60, 'F'));

  Str255 key;
  // The repetition travels inside the key and appears as "-12" after the qualified name.
  MakeFieldRefKey(U(Bytes({2, 1, 9})), U(field), 12, key);
  EXPECT_TRUE(FieldDisplayNameWithRepetition(&file, key, text));
  EXPECT_EQ(S(text), "Line Items::Unit Price-12");
  EXPECT_FALSE(GetFieldName(nullptr, U(field), text));
  EXPECT_EQ(S(text), "<File Missing>");
  // An empty key fails with an empty text, unlike a null file, which fails with a marker.
  EXPECT_FALSE(GetFieldName(&file, U(Bytes({0})), text));
  EXPECT_EQ(text[0], 0);
}

TEST_F(Catalog, FieldReferencesAreNamedInTheirHoldingFileAndComparedByFileKeyAndRepetition) {
  AddField(&file, "Amount Due", Bytes({2, 1, 1}));
  AddField(&related, "Unit Price", Bytes({2, 1, 4}));
  // Zero-initialising the reference leaves zeros behind the copied key. The key is copied with its
  // length byte, so a shorter key is followed by known bytes.
  auto ref = [](FileRecord* holder, FileRecord* base, const std::string& key, int16_t repetition) {
    FieldRef r{};
    r.holder = holder;
    r.base = base;
    std::memcpy(r.fieldKey, key.data(), key.size());
    r.repetition = repetition;
    return r;
  };
  // The name is read from the holder, or from the base when the holder is null. Key {2, 1, 4}
  // exists only in the related file, so it is unknown when the holder is the first file. The
  // kind-0 key gives an empty name instead of the "<unknown>" marker.
  struct Case {
    FieldRef r;
    bool found;
    std::string name;
  } cases[] = {
      {ref(&file, &file, Bytes({2, 1, 1}), 1), true, "Amount Due"},
      {ref(&related, &file, Bytes({2, 1, 4}), 3), true, "Unit Price"},  // the holder's name
      {ref(nullptr, &file, Bytes({2, 1, 1}), 1), true, "Amount Due"},
      {ref(&file, &file, Bytes({2, 1, 4}), 1), false, "<unknown>"},
      {ref(nullptr, nullptr, Bytes({2, 1, 1}), 1), false, "<unknown>"},
      {ref(&file, &file, Bytes({0}), 1), false, "<unknown>"},
      {ref(&file, &file, Bytes({2, 1, 0}), 1), false, ""},  // the record itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Str255 name;
    EXPECT_EQ(bool(GetFieldRefName(&c.r, name)), c.found);
    EXPECT_EQ(S(name), c.name);
  }

  FieldRef a = ref(&related, &file, Bytes({2, 1, 4}), 2);
  // Differs from the first reference in its base alone, which must not count: the holder, the key
  // and the repetition decide.
  FieldRef viaOther = ref(&related, &related, Bytes({2, 1, 4}), 2);  // reached another way
  FieldRef otherRepetition = ref(&related, &file, Bytes({2, 1, 4}), 3);
  FieldRef otherFile = ref(&file, &file, Bytes({2, 1, 4}), 2);
  FieldRef otherKey = ref(&related, &file, Bytes({2, 1, 5}), 2);
  // After the length byte this key reads 1, 4, 0, the same as {2, 1, 4} followed by the zero fill.
  // Only the length byte tells them apart, so a comparison that skipped it would call them equal.
  FieldRef longerKey = ref(&related, &file, Bytes({3, 1, 4, 0}), 2);
  EXPECT_TRUE(SameFieldRef(&a, &a));
  EXPECT_TRUE(SameFieldRef(&a, &viaOther));
  EXPECT_FALSE(SameFieldRef(&a, &otherRepetition));
  EXPECT_FALSE(SameFieldRef(&a, &otherFile));
  EXPECT_FALSE(SameFieldRef(&a, &otherKey));
  EXPECT_FALSE(SameFieldRef(&a, &longerKey));
  EXPECT_FALSE(SameFieldRef(&a, nullptr));
}

TEST_F(Catalog, TheDefinitionsCursorIsKeptForOneFileAndNestedUsesGetTheirOwn) {
  // The cursor belongs to no particular file record and can outlast a test, so the test begins by
  // dropping whatever is kept.
  DropFieldDefinitionsCursor();
  FileNumber none = kNoFileNumber;
  EXPECT_FALSE(OpenFieldDefinitionsCursor(&file, &none));  // no field levels yet
  EXPECT_EQ(none, kNoFileNumber);
  AddField(&file, "Amount Due", Bytes({2, 1, 1}));
  // Both files use the same field key on purpose: reading through a level left on the wrong file
  // would succeed, but with the other file's name.
  AddField(&related, "Unit Price", Bytes({2, 1, 1}));
  FileNumber first = kNoFileNumber, nested = kNoFileNumber, again = kNoFileNumber;
  ASSERT_TRUE(OpenFieldDefinitionsCursor(&file, &first));
  // The first cursor has not been released, so this one must get a number of its own; sharing it
  // would let the nested use disturb the outer one.
  ASSERT_TRUE(OpenFieldDefinitionsCursor(&file, &nested));
  EXPECT_NE(nested, first);
  EXPECT_TRUE(DbExists(nested, U(Bytes({2, 1, 1}))));
  ReleaseFieldDefinitionsCursor(nested);
  ReleaseFieldDefinitionsCursor(first);
  ASSERT_TRUE(OpenFieldDefinitionsCursor(&related, &again));
  EXPECT_EQ(again, first);  // the kept number, pointed at the other file
  ReleaseFieldDefinitionsCursor(again);
  // Reads through the kept number follow whichever file asks.
  Str255 name;
  // Alternating between the files makes each read follow one for the other file, so a level reused
  // without checking its owner would show up as the wrong name.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(GetFieldName(&file, U(Bytes({2, 1, 1})), name));
    EXPECT_EQ(S(name), "Amount Due");
    ASSERT_TRUE(GetFieldName(&related, U(Bytes({2, 1, 1})), name));
    EXPECT_EQ(S(name), "Unit Price");
  }
  // The file's stores changed under the same record: the old level is not used.
  const FileNumber before = file.settingsWriteStore;
  // The record's address stays the same while its store changes, so recognising the file by its
  // pointer alone would not be enough.
  file.settingsWriteStore = related.settingsWriteStore;
  ASSERT_TRUE(GetFieldName(&file, U(Bytes({2, 1, 1})), name));
  EXPECT_EQ(S(name), "Unit Price");
  file.settingsWriteStore = before;
  // AddField writes to the store and leaves the record's flags alone, so hasFields has to be
  // worked out from what the store holds.
  RefreshStructureFlags(&file);
  EXPECT_TRUE(file.hasFields);
  ASSERT_TRUE(GetFieldName(&file, U(Bytes({2, 1, 1})), name));
  EXPECT_EQ(S(name), "Amount Due");
  FlushStructureCaches(&file);
  ASSERT_TRUE(GetFieldName(&file, U(Bytes({2, 1, 1})), name));
  EXPECT_EQ(S(name), "Amount Due");
  // Dropped before the fixture's stores go away, so that no kept number still refers to them.
  DropFieldDefinitionsCursor();
}

TEST_F(Catalog, DefinitionsRoundTripThroughTheEngineAndMissingOnesReadAsDefaults) {
  // Positional values in member order; the last two are the validation bits 0x0010 and the 12
  // repetitions checked below.
  FieldDefinition stored{kFieldKindStored, 2, 1, 0, 0, 1, kEntryRepeating | 0x0001, 0x0010, 12};
  std::string key = Bytes({2, 1, 3});
  ASSERT_TRUE(StoreFieldDefinition(&file, U(key), &stored));
  FieldDefinition read{};
  EXPECT_TRUE(ReadFieldDefinition(&file, U(key), &read));
  EXPECT_EQ(std::memcmp(&read, &stored, sizeof read), 0);
  // A repetition suffix on the key reads the same field.
  Str255 withRepetition;
  // Field key {2, 1, 3} with repetition 7 becomes {3, 2, 3, 7}, and reading it must leave the
  // suffix out of the search.
  MakeFieldRefKey(nullptr, U(key), 7, withRepetition);
  EXPECT_TRUE(ReadFieldDefinition(&file, withRepetition, &read));
  EXPECT_EQ(read.validation, 0x0010);
  EXPECT_EQ(GetFieldRepetitions(&file, U(key)), 12);

  FieldDefinition missing;
  // Filling with 0xEE proves that the defaults are really written: access and repetitions must
  // become 1, and kind and entryOptions 0, even though the call returns false.
  std::memset(&missing, 0xEE, sizeof missing);
  EXPECT_FALSE(ReadFieldDefinition(&file, U(Bytes({2, 1, 4})), &missing));
  EXPECT_EQ(missing.kind, 0);
  EXPECT_EQ(missing.access, 1);
  EXPECT_EQ(missing.repetitions, 1);
  EXPECT_EQ(missing.entryOptions, 0);
  EXPECT_EQ(GetFieldRepetitions(&file, U(Bytes({2, 1, 4}))), 1);
}

// Each kind of option is first read when absent, which returns false or length 0 and gives usable
// defaults, and most are then written and read back. AddField has made the field's level but no
// option records in it.
TEST_F(Catalog, OptionRecordsReadTheirDefaultsAndBackWhatWasWritten) {
  AddField(&file, "Amount", Bytes({2, 1, 9}));
  const std::string key = Bytes({2, 1, 9});
  EntryOptions entry;
  EXPECT_FALSE(GetFieldEntryOptions(&file, U(key), &entry));
  EXPECT_EQ(entry.validationType, 2);
  EXPECT_EQ(entry.serialIncrement, 1);
  Str255 text;
  GetSerialNextValue(&file, U(key), text);
  EXPECT_EQ(S(text), "1");
  EXPECT_FALSE(GetFieldLookup(&file, U(key), text));
  // The default lookup record is 14 bytes as B sees it: a length byte of 13 and thirteen zeros. It
  // is a blank record of full size, not an empty string.
  EXPECT_EQ(B(text), std::string(1, char(13)) + std::string(13, '\0'));
  EXPECT_FALSE(GetFieldValidation(&file, U(key), text));
  EXPECT_EQ(text[0], 129);
  SummaryOptions summary;
  EXPECT_FALSE(GetSummaryOptions(&file, U(key), false, &summary));
  EXPECT_EQ(summary.kind, 1);
  Handle formula = nullptr;
  EXPECT_EQ(GetFieldFormula(&file, U(key), CalculationFormulaKey, &formula), 0);
  EXPECT_EQ(formula, nullptr);

  entry.autoValue = 4;
  // The two bytes differ, so the raw check below can tell their order: 0x12 must come before 0x34
  // whatever the machine's own byte order.
  entry.serialIncrement = 0x1234;
  ASSERT_TRUE(PutFieldEntryOptions(&file, U(key), &entry));
  EntryOptions back;
  ASSERT_TRUE(GetFieldEntryOptions(&file, U(key), &back));
  EXPECT_EQ(std::memcmp(&back, &entry, sizeof entry), 0);
  // Stored big-endian.
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  // Reaches the record beneath the option functions, since a round trip through them would pass
  // with either byte order.
  ASSERT_TRUE(catalog::FindFieldLevel(file.settingsStore, U(key), level));
  unsigned char raw[kMaxRecordData];
  int16_t length = 0;
  ASSERT_TRUE(DbGetData(level, EntryOptionsKey, raw, &length));
  EXPECT_EQ(length, 18);
  EXPECT_EQ(raw[2], 0x12);
  EXPECT_EQ(raw[3], 0x34);
  FreeFileNumber(level);

  // Storing an empty text succeeds, yet reading gives "1", the same as when nothing was stored.
  ASSERT_TRUE(PutSerialNextValue(&file, U(key), U(std::string(1, '\0'))));
  GetSerialNextValue(&file, U(key), text);
  EXPECT_EQ(S(text), "1");
  // The literal is split because a hex escape would otherwise take in the digits after it. The
  // value is kept as text, so the leading zeros of "007" survive.
  ASSERT_TRUE(PutSerialNextValue(&file, U(key), U(std::string("\x03" "007", 4))));
  GetSerialNextValue(&file, U(key), text);
  EXPECT_EQ(S(text), "007");
  ASSERT_TRUE(PutFieldText(&file, U(key), ValidationMessageKey, U(std::string("\x04" "Oops", 5))));
  GetValidationMessage(&file, U(key), text);
  EXPECT_EQ(S(text), "Oops");

  summary.kind = 2;
  // The contents are a whole key including its own length byte, so the bytes here are 3, 2, 1, 7:
  // a Pascal string inside a Pascal string.
  summary.summarisedField[0] = 3;
  std::memcpy(summary.summarisedField + 1, "\x02\x01\x07", 3);
  summary.secondField[0] = 3;
  std::memcpy(summary.secondField + 1, "\x02\x01\x08", 3);
  ASSERT_TRUE(PutSummaryOptions(&file, U(key), &summary));
  SummaryOptions readBack;
  ASSERT_TRUE(GetSummaryOptions(&file, U(key), false, &readBack));
  // Compares the first 22 bytes only; the length of the second field is checked separately on the
  // next line.
  EXPECT_EQ(std::memcmp(&readBack, &summary, 22), 0);
  EXPECT_EQ(readBack.secondField[0], 3);
  // Only the record read with false was written. readBack still holds kind 2 from the previous
  // read, so kind 1 shows that a miss overwrites it with the defaults.
  EXPECT_FALSE(GetSummaryOptions(&file, U(key), true, &readBack));
  EXPECT_EQ(readBack.kind, 1);

  // At 1500 bytes the code cannot fit a Pascal string, so it has to pass through a handle.
  std::string code(1500, 'c');
  Handle codeHandle = nullptr;
  PtrToHand(code.data(), &codeHandle, Size(code.size()));
  ASSERT_TRUE(PutFieldFormula(&file, U(key), FieldPartKeys[4], CalculationFormulaKey, nullptr,
                              codeHandle));
  // Disposed of before reading back, so the formula read next must come from the store and not
  // from this handle.
  DisposeHandle(codeHandle);
  // An ASSERT because the next line dereferences the handle for 1500 bytes, which must not happen
  // after a failed read.
  ASSERT_EQ(GetFieldFormula(&file, U(key), CalculationFormulaKey, &formula), 1500);
  EXPECT_EQ(std::string(*formula, 1500), code);
  DeleteFieldRecord(&file, U(key), CalculationFormulaKey);
  EXPECT_EQ(GetFieldFormula(&file, U(key), CalculationFormulaKey, &formula), 0);
  DisposeHandle(formula);
  // A field that does not exist has nothing written.
  EXPECT_FALSE(PutSerialNextValue(&file, U(Bytes({2, 1, 44})), U(std::string("\x01" "5", 2))));
}

TEST_F(Catalog, FormulaSafeNamesAreOneNameTokenWithoutRelationshipMarks) {
  // The check trims the caller's buffer even when it goes on to refuse the name: three spaces come
  // back as an empty name. Names refused for their characters come back unchanged, as does one
  // that starts with a digit.
  struct Case {
    std::string name;
    bool safe;
    std::string after;
  } cases[] = {{"Amount", true, "Amount"},   {"Amount  ", true, "Amount"}, {"   ", false, ""},
               {"", false, ""},              {"Line::Amount", false, "Line::Amount"},
               {"a+b", false, "a+b"},        {"Total (net)", false, "Total (net)"},
               {"\"quoted\"", false, "\"quoted\""}, {"9lives", false, "9lives"}};
  for (const Case& c : cases) {
    Str255 name;
    name[0] = uint8_t(c.name.size());
    std::memcpy(name + 1, c.name.data(), c.name.size());
    EXPECT_EQ(bool(IsFormulaSafeFieldName(&file, name)), c.safe) << c.name;
    EXPECT_EQ(S(name), c.after) << c.name;
  }
}
