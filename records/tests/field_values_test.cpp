// Field values and record storage over real local stores: stored forms, styles, repetitions,
// global values, creating, committing and reopening records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "lock_table.h"
#include "locked_items.h"
#include "order_tree.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "serial_key.h"
#include "stored_byte_order.h"
#include "tb_memory.h"
#include "structure_catalog.h"
#include "test_strings.h"
#include "record_file_fixture.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;
using recordtest::U;
using recordtest::kText;
using recordtest::kNumber;

// The two lengths lie on either side of what one length byte can count: 255 is 0xFF and still
// fits, while 256 does not and forces the long form.
TEST_F(Records, A255CharacterValueIsStoredShortAnd256Long) {
  RecordCursor* c = NewRecordCursor();
  std::string s255(255, 'a'), s256(255, 'b');
  // The last character differs from the rest so that a lost end shows: Get must return all 256
  // characters with the Z, GetText the 255 before it.
  s256 += 'Z';
  ASSERT_EQ(Set(c, Ref(1), s255), 0);
  ASSERT_EQ(Set(c, Ref(7, 2), s256), 0);
  // Stored looks at the store itself, and values set during an edit session stay in the working
  // copy, so the commit has to come before the checks.
  EndRecordEdit(c);
  Str255 id;
  GetCursorRecordId(c, id);
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(0, 2), std::string("\xFF" "a", 2));  // short
  std::string repetitionKey = FieldKey(7);
  // A repetition has an entry of its own, whose key is the field's key extended in place by the
  // repetition number.
  AppendRepetition(reinterpret_cast<unsigned char*>(repetitionKey.data()), 2);
  EXPECT_EQ(Stored(id, repetitionKey).substr(0, 2), std::string("\x00\x02", 2));  // long
  EXPECT_EQ(Get(c, Ref(1)), s255);
  EXPECT_EQ(Get(c, Ref(7, 2)), s256);
  EXPECT_EQ(GetText(c, Ref(7, 2)), s256.substr(0, 255));
  EXPECT_EQ(Get(c, Ref(7, 1)), "");  // never written
  EXPECT_EQ(Get(c, Ref(7, 3)), "");
  CloseRecordCursor(&c);
}

TEST_F(Records, StyledTextRoundTripsWithItsRunsAndMask) {
  RecordCursor* c = NewRecordCursor();
  // Two runs in memory order: start, height, ascent, font, face, pad, size, colour.
  std::vector<unsigned char> runs(2 + 2 * kStyleRunSize, 0);
  int16_t count = 2;
  // The block opens with a 2-byte count, which is why run i begins at 2 + i * kStyleRunSize.
  std::memcpy(runs.data(), &count, 2);
  for (int i = 0; i < 2; i++) {
    unsigned char* r = runs.data() + 2 + i * kStyleRunSize;
    // The runs start at characters 0 and 3, so "styled" is split into "sty" and "led".
    int32_t start = i * 3;
    int16_t font = int16_t(20 + i), size = int16_t(12 + i);
    // The offsets follow the order given above: start takes bytes 0 to 3, height and ascent 4 to
    // 7, font 8 and 9, face 10, the pad byte 11, size 12 and 13, and the colour begins at 14.
    std::memcpy(r, &start, 4);
    std::memcpy(r + 8, &font, 2);
    r[10] = uint8_t(1 + i);
    std::memcpy(r + 12, &size, 2);
    r[14] = 0xAB;
  }
  Handle runHandle = nullptr;
  PtrToHand(runs.data(), &runHandle, Size(runs.size()));
  Str255 text;
  // Seven bytes are copied, the length byte 6 and the six letters; InitFieldValue gets the same 6
  // as the length.
  std::memcpy(text, "\x06" "styled", 7);
  FieldValue v;
  InitFieldValue(text, nullptr, 6, &v);
  // From here v holds the handle, and disposing v below is the one release the test makes for it.
  v.styleRuns = runHandle;
  v.styleMask = 0x0005;
  FieldRef ref = Ref(1);
  ASSERT_EQ(SetFieldValue(c, &ref, &v, false, nullptr), 0);
  DisposeFieldValue(&v);
  EndRecordEdit(c);
  // This handle stays the test's own: DisposeFieldValue on r leaves it alive, so it serves both
  // reads and is disposed separately at the end.
  Handle back = NewHandle(0);
  FieldValue r;
  InitFieldValue(nullptr, back, 0, &r);
  ASSERT_EQ(GetFieldValue(c, &ref, &r), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*back), size_t(r.length)), "styled");
  EXPECT_EQ(r.styleMask, 0x0005);
  ASSERT_NE(r.styleRuns, nullptr);
  ASSERT_EQ(GetHandleSize(r.styleRuns), Size(runs.size()));
  // The whole block is compared, with its count, pad bytes and colour, so the runs must come back
  // in memory order whatever order they are stored in.
  EXPECT_EQ(std::memcmp(*r.styleRuns, runs.data(), runs.size()), 0);
  DisposeFieldValue(&r);
  // Plain text written over it drops the style entries.
  ASSERT_EQ(Set(c, ref, "plain"), 0);
  EndRecordEdit(c);
  // Sets r up afresh, since the styles it held were disposed above and nothing from the first read
  // may carry over into the null check.
  InitFieldValue(nullptr, back, 0, &r);
  ASSERT_EQ(GetFieldValue(c, &ref, &r), 0);
  EXPECT_EQ(r.styleRuns, nullptr);
  EXPECT_EQ(r.styleMask, 0);
  DisposeFieldValue(&r);
  DisposeHandle(back);
  CloseRecordCursor(&c);
}

// Runs of the previous storage form under a committed long value's storage key + {0}, with
// mask bytes as given (none for an empty string); the styles then loaded as that form.
struct PreviousFormCase {
  std::string maskBytes;
  // The mask expected after loading: the stored bits inverted, with nothing kept above the low
  // three. For 0x05 0x00 the inverse within 0x0007 is 0x0002; for 0x07 0xFF nothing is left; with
  // no mask bytes all three bits are set.
  uint16_t styleMask;
};

// Plants the older entries by hand beside a normally committed value and then calls
// LoadValueStyles directly, because saving through Set does not produce that form.
TEST_F(Records, StylesOfThePreviousStorageFormLoadWithoutStyleBytesAndTheMaskInverted) {
  const PreviousFormCase cases[] = {
      {"", 0x0007},                   // no mask bytes: font, style and size from the runs
      {std::string("\x01", 1), 0x0006},  // the font was the format's
      {std::string("\x05\x00", 2), 0x0002},
      {std::string("\x07\xFF", 2), 0x0000},
  };
  for (const PreviousFormCase& c : cases) {
    RecordCursor* cursor = NewRecordCursor();
    FieldRef ref = Ref(1);
    // 300 characters are more than the short form's 255, so the value is stored long, the case
    // whose storage key the older style entries extend.
    ASSERT_EQ(Set(cursor, ref, std::string(300, 'p')), 0);
    EndRecordEdit(cursor);
    unsigned char id[16];
    GetCursorRecordId(cursor, id);
    TemporaryNumber records, level;
    // Steps down from the store to the level that holds this record's entries: first
    // ClassItemsKey, then the record id. The value must be committed by now, or its entries would
    // not be there yet.
    ASSERT_TRUE(DbFindPtr(mainStore, ClassItemsKey, records.n));
    ASSERT_TRUE(DbFindPtr(records.n, id, level.n));
    // One run: start 0, font 20, face bold (1), size 12.
    std::vector<unsigned char> runs(2 + kStyleRunSize, 0);
    int16_t count = 1, font = 20, size = 12;
    std::memcpy(runs.data(), &count, 2);
    std::memcpy(runs.data() + 2 + 8, &font, 2);
    runs[2 + 10] = 1;
    std::memcpy(runs.data() + 2 + 12, &size, 2);
    Handle stored = nullptr;
    PtrToHand(runs.data(), &stored, Size(runs.size()));
    // Swaps just the copy in the handle. The runs vector has to stay in memory order, because the
    // loaded result is compared with it below.
    ASSERT_TRUE(SwapStyleRunsHandle(false, stored));
    std::string key = FieldKey(1);
    Str255 runsKey;
    PStrConcat2(runsKey, U(key), SerialCounterKey);
    ASSERT_TRUE(DbBigPut(level.n, runsKey, stored, GetHandleSize(stored)));
    DisposeHandle(stored);
    // An empty string means that no mask entry is written at all, which is a different case from
    // an entry holding zero.
    if (!c.maskBytes.empty()) {
      Str255 maskKey;
      PStrConcat3(maskKey, U(key), DependencyRootKey, SerialCounterKey);
      ASSERT_TRUE(DbPutData(level.n, maskKey, c.maskBytes.data(), int16_t(c.maskBytes.size())));
    }
    Handle back = NewHandle(0);
    FieldValue v;
    InitFieldValue(nullptr, back, 0, &v);
    // The last argument picks the form to read: true for the previous one, false for the current
    // one.
    LoadValueStyles(&v, level.n, U(key), true);
    EXPECT_EQ(v.styleMask, c.styleMask) << c.maskBytes.size();
    ASSERT_NE(v.styleRuns, nullptr);
    ASSERT_EQ(GetHandleSize(v.styleRuns), Size(runs.size()));
    runs[2 + 10] = 0;  // the style byte is cleared
    EXPECT_EQ(std::memcmp(*v.styleRuns, runs.data(), runs.size()), 0);
    EXPECT_EQ(v.paraStyle, nullptr);
    // The same entries read as the current form have no runs: those live elsewhere.
    LoadValueStyles(&v, level.n, U(key), false);
    // v still held the runs of the first load, so a null here also shows that a load replaces what
    // it finds instead of leaving it.
    EXPECT_EQ(v.styleRuns, nullptr);
    DisposeFieldValue(&v);
    // A plain read of the value is whole and in the current form (this engine never marks
    // the previous one).
    EXPECT_EQ(Get(cursor, ref), std::string(300, 'p'));
    DisposeHandle(back);
    CloseRecordCursor(&cursor);
  }
}

TEST_F(Records, ValuesOfEveryTypeSurviveClosingAndReopening) {
  struct Case {
    int field;
    int16_t repetition;
    std::string value;
  } cases[] = {{1, 1, "Hild"},       {2, 1, "1234.5"}, {3, 1, "12/24/1996"}, {4, 1, "13:45:10"},
               {5, 1, "\x02\x01\x07"}, {7, 3, "third"},  {7, 1, std::string(2000, 'q')}};
  RecordCursor* c = NewRecordCursor();
  for (const Case& k : cases) ASSERT_EQ(Set(c, Ref(k.field, k.repetition), k.value), 0) << k.field;
  EndRecordEdit(c);
  // The global is set after the record's session has ended, so it has to reach the store by itself
  // to survive the reopening.
  ASSERT_EQ(Set(c, Ref(6), "global"), 0);
  Str255 id;
  GetCursorRecordId(c, id);
  std::string recordId = Str(id);
  CloseRecordCursor(&c);
  Reopen();
  // Str gave the id without its length byte; the byte is put back in front because OpenFileCursor
  // takes a length-prefixed string.
  std::string fullId = std::string(1, char(recordId.size())) + recordId;
  RecordCursor* again = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, U(fullId), AllRecordsKey, false, &again));
  for (const Case& k : cases) EXPECT_EQ(Get(again, Ref(k.field, k.repetition)), k.value) << k.field;
  EXPECT_EQ(Get(again, Ref(6)), "global");
  CloseRecordCursor(&again);
}

TEST_F(Records, AnEmptyValueDeletesTheEntryAndGlobalsNeedNoRecord) {
  RecordCursor* c = NewRecordCursor();
  ASSERT_EQ(Set(c, Ref(1), "x"), 0);
  EndRecordEdit(c);
  Str255 id;
  GetCursorRecordId(c, id);
  EXPECT_NE(Stored(id, FieldKey(1)), "missing");
  // No session is open here, so this write commits at once, and the store can be checked without
  // another EndRecordEdit.
  ASSERT_EQ(Set(c, Ref(1), ""), 0);
  EXPECT_EQ(Stored(id, FieldKey(1)), "missing");
  RecordCursor* none = nullptr;
  // A null id opens a cursor that stands on no record. It can still reach the global field 6, but
  // reading or writing the ordinary field 1 through it gives 101.
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &none));
  ASSERT_EQ(Set(none, Ref(6), "g"), 0);
  // Written through one cursor and read through another: the value belongs to the file, not to a
  // cursor or a record.
  EXPECT_EQ(Get(c, Ref(6)), "g");
  int16_t error = 0;
  Get(none, Ref(1), &error);
  EXPECT_EQ(error, 101);
  EXPECT_EQ(Set(none, Ref(1), "no record"), 101);
  CloseRecordCursor(&none);
  CloseRecordCursor(&c);
}

TEST_F(Records, CalculationsAreEvaluatedOnEveryReadBehindTheStackGuard) {
  RecordCursor* c = NewRecordCursor();
  // No formula stored: -1.
  int16_t error = 0;
  EXPECT_EQ(Get(c, Ref(8), &error), "");
  EXPECT_EQ(error, -1);
  // 1+2*3, compiled: three number constants, multiply, add.
  const unsigned char code[] = {0x06, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0, 0x06, 0x40, 0, 0, 0, 0, 0, 0, 0,
                                0x06, 0x40, 0x08, 0, 0, 0, 0, 0, 0, 0x02, 0x00};
  Handle compiled = nullptr;
  ASSERT_EQ(PtrToHand(code, &compiled, Size(sizeof code)), noErr);
  std::string key = FieldKey(8);
  {  // the field's level, which defining a field makes
    // PutFieldFormula stores below the field's level, so the level is made first. The inner block
    // ends the life of both numbers before the formula is put.
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(key), level.n);
  }
  ASSERT_TRUE(PutFieldFormula(&file, U(key), nullptr, CalculationFormulaKey, nullptr, compiled));
  DisposeHandle(compiled);
  // The multiplication comes before the addition, so 2*3 gives 6 and adding 1 gives 7; adding
  // first would give 9. The compiled handle is already disposed, so the formula must come from the
  // store.
  EXPECT_EQ(Get(c, Ref(8), &error), "7");
  EXPECT_EQ(error, 0);
  // Too little stack left: 2, and no value.
  fakes::SetStackSpace(0x17FF);
  // The same read gave 7 a moment ago, so the empty result shows that no earlier value is handed
  // out when the guard refuses.
  EXPECT_EQ(Get(c, Ref(8), &error), "");
  EXPECT_EQ(error, 2);
  // Gives the fake enough stack again, so that the guard does not act on what follows.
  fakes::SetStackSpace(0x7FFF);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

TEST_F(Records, BadInputGivesErrorNumbers) {
  RecordCursor* c = NewRecordCursor();
  FieldRef ref;
  // A key too long for any field, a missing field, a repetition out of range.
  EXPECT_FALSE(FieldRefFromParts(&file, nullptr, U(std::string("\x09" "123456789", 10)), &ref));
  // Even a reference that could not be built must be harmless to read with: the result is an empty
  // value.
  EXPECT_EQ(Get(c, ref), "");
  EXPECT_FALSE(FieldRefFromParts(&file, nullptr, U(FieldKey(40)), &ref));
  ref = Ref(7);
  // Field 7 has three repetitions, so 4 and 0 lie just outside the range 1 to 3.
  EXPECT_FALSE(SetFieldRefRepetition(&ref, 4));
  EXPECT_FALSE(SetFieldRefRepetition(&ref, 0));
  // Writes the repetition directly, past the check in SetFieldRefRepetition, so Set has to find
  // the bad number itself.
  ref.repetition = 9;
  EXPECT_EQ(Set(c, ref, "x"), 201);
  // A read-only field, a field without access.
  ref = Ref(1);
  // The access is changed in this reference's own definition. Value 2 refuses the write with 201;
  // value 0 refuses even the read, with 202.
  ref.definition.access = 2;
  EXPECT_EQ(Set(c, ref, "x"), 201);
  ref.definition.access = 0;
  int16_t error = 0;
  Get(c, ref, &error);
  EXPECT_EQ(error, 202);
  // A damaged stored value: a level under the field's key that holds no big record.
  FileNumber level = kNoFileNumber, inner = kNoFileNumber;
  // Borrows the number of the level the cursor writes to, so the damage lands where Get will look;
  // it is handed back below before the read.
  ASSERT_TRUE(AcquireCursorPtr(c, kRecordLevelPtr, &level));
  NewFileNumber(&inner);
  DbPutPtr(level, U(FieldKey(2)), inner);
  ASSERT_TRUE(DbPut(inner, U(FieldKey(9)), U(std::string("\x03" "bad", 4))));
  FreeFileNumber(inner);
  ReleaseCursorPtr(c, &level);
  Get(c, Ref(2), &error);
  // Any error will do here; what matters is that the damage is reported and not taken for an empty
  // value.
  EXPECT_NE(error, 0);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
  // Without the edit privilege a committed record of someone else is not modifiable.
  RecordCursor* other = NewRecordCursor();
  // Ends the session so that the record is committed; its creator's open edit would otherwise
  // still cover it.
  EndRecordEdit(other);
  Str255 id;
  GetCursorRecordId(other, id);
  CloseRecordCursor(&other);
  // Creating is still allowed but editing is not, so the write below gets 200. With no privileges
  // left, making a new record gives the same 200.
  file.privilegeFlags = kMayCreateRecords;
  RecordCursor* reader = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &reader));
  EXPECT_EQ(Set(reader, Ref(1), "x"), 200);
  file.privilegeFlags = 0;
  EXPECT_EQ(NewRecordOrRequest(reader, false, false), 200);
  CloseRecordCursor(&reader);
}

TEST_F(Records, HooksHandleReadsAndWritesOfTheirFile) {
  RecordCursor* c = NewRecordCursor();
  // The second argument chooses the hook: true for reads, false for writes. Both return false, and
  // the engine then takes the hook's value or error as the outcome without turning to its own
  // storage.
  SetFieldValueHook(c, true, [](FieldValue* value, const FieldRef*, int16_t* error, RecordCursor*) {
    // The text buffer may be absent, so it is tested first. Six bytes are copied, the length byte
    // and five letters, while the length field counts the letters alone.
    if (value->text != nullptr) std::memcpy(value->text, "\x05typed", 6);
    value->length = 5;
    *error = 0;
    return Boolean(false);
  });
  SetFieldValueHook(c, false, [](FieldValue*, const FieldRef*, int16_t* error, RecordCursor*) {
    *error = 77;
    return Boolean(false);
  });
  EXPECT_EQ(GetText(c, Ref(1)), "typed");
  EXPECT_EQ(Set(c, Ref(1), "x"), 77);
  SetFieldValueHook(c, true, nullptr);
  SetFieldValueHook(c, false, nullptr);
  // With the hooks gone the field reads empty, so neither "typed" nor the refused "x" was stored.
  EXPECT_EQ(GetText(c, Ref(1)), "");
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

TEST_F(Records, NewRecordsAreCountedListedAndCommittedWithAModificationCount) {
  RecordCursor* c = NewRecordCursor();
  // NewRecordCursor has already made a record and opened its edit session, so the counts start at
  // 1 here.
  EXPECT_EQ(file.recordCount, 1);
  EXPECT_EQ(GetCursorRecordNumber(c), 1);
  EXPECT_TRUE(CursorIsEditing(c));
  EXPECT_EQ(OpenEditSessions, 1);
  ASSERT_EQ(Set(c, Ref(1), "first"), 0);
  Str255 id;
  GetCursorRecordId(c, id);
  EXPECT_EQ(Stored(id, FieldKey(1)), "missing");  // only the working copy so far
  EndRecordEdit(c);
  EXPECT_EQ(OpenEditSessions, 0);
  // Skips the length byte in front of the five letters.
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 5), "first");
  // Each write outside a session is a session of its own and commits.
  for (const char* text : {"second", "third"}) ASSERT_EQ(Set(c, Ref(1), text), 0);
  FileNumber records = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&level);
  ASSERT_TRUE(DbFindPtr(mainStore, ClassItemsKey, records));
  ASSERT_TRUE(DbFindPtr(records, id, level));
  // Two more sessions have committed since the record was made, yet the count is 1, so it must not
  // be read as a tally of commits.
  EXPECT_EQ(RecordModificationCount(level), 1);  // created at 0, raised once
  FreeFileNumber(level);
  FreeFileNumber(records);
  RecordCursor* second = NewRecordCursor();
  EXPECT_EQ(GetCursorRecordNumber(second), 2);
  EXPECT_EQ(file.recordCount, 2);
  EndRecordEdit(second);
  RecordCursor* walker = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 2, AllRecordsKey, false, &walker));
  EXPECT_TRUE(CursorsOnSameRecord(walker, second));
  CloseRecordCursor(&walker);
  CloseRecordCursor(&second);
  CloseRecordCursor(&c);
}

TEST_F(Records, ANewRecordInASortedFoundSetLandsAfterTheCurrentRecordsGroup) {
  // Three records in the found set, sorted by field 1 into groups "a" (ids 1, 3) and "b" (2).
  RecordCursor* make = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &make));
  // The ids keep their length bytes, so they can serve as keys in the order tree and be compared
  // byte for byte.
  std::vector<std::string> ids;
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(NewRecordOrRequest(make, false, true), 0);
    Str255 id;
    GetCursorRecordId(make, id);
    ids.push_back(std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1));
  }
  CloseRecordCursor(&make);
  EXPECT_EQ(file.foundCount, 3);
  file.hasFoundSet = 1;
  FileNumber levels = kNoFileNumber, top = kNoFileNumber, entries = kNoFileNumber;
  NewFileNumber(&levels);
  NewFileNumber(&top);
  NewFileNumber(&entries);
  DbPutPtr(mainStore, OrderTreeKey, levels);
  SerialKey rootKey;
  // Builds the order tree by hand: OrderTreeKey, then root 1, then one level for each sort value,
  // with record ids as keys. The records have no value in field 1, so the tree alone decides the
  // order.
  SerialKeyFromValue(1, rootKey);
  std::string root(reinterpret_cast<char*>(rootKey), size_t(rootKey[0]) + 1);
  DbPutPtr(levels, U(root), top);
  DbPutPtr(top, U(std::string("\x02\x01" "a", 3)), entries);
  DbPutKey(entries, U(ids[0]));
  DbPutKey(entries, U(ids[2]));
  // The same number now moves on to group "b", so the ids of group "a" had to be put before this
  // line.
  DbPutPtr(top, U(std::string("\x02\x01" "b", 3)), entries);
  DbPutKey(entries, U(ids[1]));
  // Frees the numbers, not the levels they pointed at; the tree stays in the store for the window
  // cursor to walk.
  FreeFileNumber(entries);
  FreeFileNumber(top);
  FreeFileNumber(levels);
  RecordCursor* window = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &window));
  file.recordCursor = window;
  file.sortState = kSorted;
  ASSERT_TRUE(GoToCursorRecord(window, 1));  // ids[0], first of group "a"
  ASSERT_EQ(NewRecordOrRequest(window, false, true), 0);
  EXPECT_EQ(file.sortState, kSemiSorted);
  EXPECT_EQ(file.foundCount, 4);
  // The order was ids[0], ids[2], ids[1]. The new record goes in behind the second, becomes number
  // 3 and pushes ids[1] to 4.
  EXPECT_EQ(GetCursorRecordNumber(window), 3);  // after ids[2], the end of group "a"
  Str255 newId;
  GetCursorRecordId(window, newId);
  std::vector<std::string> order;
  ASSERT_TRUE(GoToCursorRecord(window, 1));
  // The cursor already stands on record 1, so the id is taken before each move; moving first would
  // skip it.
  do {
    Str255 id;
    GetCursorRecordId(window, id);
    order.push_back(std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1));
  } while (MoveCursorBy(window, 1));
  std::string made(reinterpret_cast<char*>(newId), size_t(newId[0]) + 1);
  EXPECT_EQ(order, (std::vector<std::string>{ids[0], ids[2], made, ids[1]}));
  // Takes the cursor out of the file before closing it, so that the file does not keep a pointer
  // to a closed cursor.
  file.recordCursor = nullptr;
  CloseRecordCursor(&window);
}

TEST_F(Records, DuplicatesCopyValuesAndFindRequestsKeepTheirOmitChoice) {
  RecordCursor* c = NewRecordCursor();
  ASSERT_EQ(Set(c, Ref(1), "source"), 0);
  ASSERT_EQ(Set(c, Ref(7, 2), "rep"), 0);
  EndRecordEdit(c);
  // The second argument asks for a duplicate. The cursor moves to the new record, so the reads
  // below show the copy and not the source.
  ASSERT_EQ(NewRecordOrRequest(c, true, true), 0);
  EXPECT_EQ(file.recordCount, 2);
  EXPECT_EQ(Get(c, Ref(1)), "source");
  EXPECT_EQ(Get(c, Ref(7, 2)), "rep");
  CloseRecordCursor(&c);

  RecordCursor* r = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FindRequestItemsKey, true, &r));
  ASSERT_EQ(NewRecordOrRequest(r, false, false), 0);
  EXPECT_EQ(file.requestCount, 1);
  ASSERT_EQ(Set(r, Ref(1), ">10"), 0);
  EXPECT_FALSE(RequestIsOmit(r));
  SetRequestOmit(r, true, false);
  EXPECT_TRUE(RequestIsOmit(r));
  EndRecordEdit(r);
  // Duplicates the request while its omit choice is on, so the copy must start with omit set;
  // switching it off afterwards acts on the copy, where the cursor now stands.
  ASSERT_EQ(NewRecordOrRequest(r, true, true), 0);
  EXPECT_EQ(file.requestCount, 2);
  EXPECT_EQ(GetCursorRecordNumber(r), 2);
  EXPECT_TRUE(RequestIsOmit(r));
  EXPECT_EQ(Get(r, Ref(1)), ">10");
  SetRequestOmit(r, false, false);
  EXPECT_FALSE(RequestIsOmit(r));
  CloseRecordCursor(&r);
}

}  // namespace

namespace {

TEST_F(Records, ASharedFilesCacheOfRecordCopiesNeverHoldsMoreThan151) {
  RecordCursor* c = NewRecordCursor();
  for (int i = 0; i < 200; i++) {
    // NewRecordCursor made the record for round 0, so the loop adds 199 and the file ends with
    // 200.
    if (i > 0) ASSERT_EQ(NewRecordOrRequest(c, false, false), 0);
    ASSERT_EQ(Set(c, Ref(1), "value " + std::to_string(i)), 0);
    EndRecordEdit(c);
  }
  CloseRecordCursor(&c);
  // Shared on the network: records are read from copies in the temporary store.
  file.userStateStore = tempStore;
  file.cachedCopyCount = 0;
  FileNumber all = kNoFileNumber;
  NewFileNumber(&all);
  ASSERT_TRUE(DbFindPtr(mainStore, AllRecordsKey, all));
  Str255 id;
  int i = 0;
  int16_t most = 0;
  // Walks the ids in key order, which is also the order of creation, so the record at step i must
  // hold "value i".
  while (DbNextKey(all, id)) {
    RecordCursor* reader = nullptr;
    ASSERT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &reader));
    EXPECT_EQ(Get(reader, Ref(1)), "value " + std::to_string(i)) << i;
    most = std::max(most, file.cachedCopyCount);
    CloseRecordCursor(&reader);
    i++;
  }
  FreeFileNumber(all);
  EXPECT_EQ(i, 200);
  EXPECT_EQ(most, 151);
  // The cache is emptied as a whole when full, not one copy at a time: the 152nd record starts it
  // again at 1, and records 152 to 200 leave 49 copies.
  EXPECT_EQ(file.cachedCopyCount, 200 - 151);
}

}  // namespace
