// Field definition changes on a file with records: creating, duplicating, deleting and
// retyping fields inside a structure change, the data work its end does, the change records,
// and finishing a change that was interrupted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog_paths.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "field_drafts.h"
#include "kind_keys.h"
#include "record_file_fixture.h"
#include "structure_change_fixture.h"
#include "serial_key.h"
#include "sort_orders.h"
#include "tb_memory.h"

namespace {

using recordtest::kContainer;
using recordtest::kNumber;
using recordtest::kText;
using recordtest::P;
using recordtest::StructureChanges;
using recordtest::U;

// Changes fields that already hold data and checks definitions, stored values, indexes, layouts
// and field lists afterwards. Within a structure change, the definition is altered at once and a
// change record notes the work owed; ending the change, or recovering it after an interruption,
// carries that work out on the records. Confirmations arrive through callbacks that append their
// code to this shared list, so a test clears it before counting. Calls into layouts and file
// sharing go to fakes and are checked through their log.
std::vector<int16_t> gErrors;
// Leaves the error set, which the caller takes as a refusal and returns.
void Refuse(int16_t* error, ConstStr255Param, ConstStr255Param) { gErrors.push_back(*error); }
// Records the question and then sets the error to zero, which lets the operation go on.
void Note(int16_t* error, ConstStr255Param, ConstStr255Param) {
  gErrors.push_back(*error);
  *error = 0;
}

TEST_F(StructureChanges, TextBecomingNumberIsMadeOneLineAndCutTo255Characters) {
  int notes = NewField("Notes", kFieldKindStored, kText);
  std::string longText = "first line\rsecond line\r" + std::string(400, 'x');
  AddRecords(notes, {"12\r34", longText, "plain"});
  ASSERT_TRUE(BeginStructureChange(&file));
  Retype(notes, kFieldKindStored, kNumber);
  EndStructureChange(&file);
  EXPECT_EQ(Definition(notes).type, kNumber);
  EXPECT_EQ(Value(0, notes), "12 34");
  // The two lines and their separators take 23 characters, so 232 of the 400 x's remain in the
  // 255. Each return becomes one space, so the conversion itself does not change the length.
  EXPECT_EQ(Value(1, notes), ("first line second line " + std::string(400, 'x')).substr(0, 255));
  EXPECT_EQ(Value(2, notes), "plain");
  EXPECT_FALSE(StructureChangeLevelExists(&file));
}

// The first value has 303 characters and a return, so a conversion done at the first retype would
// have cut it beyond repair. The data work must follow from the type at the end compared with the
// type at the start.
TEST_F(StructureChanges, TextToNumberAndBackWithinOneChangeLeavesTheDataAlone) {
  int notes = NewField("Notes", kFieldKindStored, kText);
  std::string longText = "a\rb" + std::string(300, 'y');
  AddRecords(notes, {longText, "x\ry"});
  ASSERT_TRUE(BeginStructureChange(&file));
  Retype(notes, kFieldKindStored, kNumber);
  Retype(notes, kFieldKindStored, kText);
  EndStructureChange(&file);
  EXPECT_EQ(Value(0, notes), longText);
  EXPECT_EQ(Value(1, notes), "x\ry");
}

TEST_F(StructureChanges, EveryTypeChangeOfAFieldWithData) {
  struct Case {
    uint8_t kind, type;
    std::string before, after;
  };
  // Number, date and time make the text one line and otherwise leave it alone: "1/2/2020\r" keeps
  // a trailing space where the return was. A container cannot keep the text, and an unstored
  // calculation has no stored value, so both lose it.
  const std::vector<Case> cases = {
      {kFieldKindStored, kNumber, "1\r2", "1 2"},
      {kFieldKindStored, recordtest::kDate, "1/2/2020\r", "1/2/2020 "},
      {kFieldKindStored, recordtest::kTime, "10:00", "10:00"},
      {kFieldKindStored, kContainer, "gone", ""},
      {kFieldKindUnstoredCalculation, kText, "recomputed", ""},
  };
  for (const Case& c : cases) {
    // Each pass adds one record, so the size of ids gives a new name every time: F0, F1 and so on.
    int field = NewField("F" + std::to_string(ids.size()), kFieldKindStored, kText);
    // Taken before the record is added, so it is the index that the record will have.
    size_t first = ids.size();
    AddRecords(field, {c.before});
    ASSERT_TRUE(BeginStructureChange(&file));
    Retype(field, c.kind, c.type);
    EndStructureChange(&file);
    EXPECT_EQ(Definition(field).kind, c.kind);
    EXPECT_EQ(Definition(field).type, c.type);
    if (c.kind == kFieldKindStored) EXPECT_EQ(Value(first, field), c.after) << int(c.type);
    // Looks in the store itself rather than reading through a cursor, as the point is that nothing
    // remains stored.
    if (c.kind != kFieldKindStored)
      EXPECT_EQ(Stored(U(ids[first]), recordtest::FieldKey(field)), "missing") << int(c.kind);
  }
}

TEST_F(StructureChanges, ADeletedFieldLosesItsValuesNameAndIndex) {
  int gone = NewField("Gone", kFieldKindStored, kText);
  int kept = NewField("Kept", kFieldKindStored, kText);
  RecordCursor* c = NewRecordCursor();
  Set(c, Ref(gone), "value");
  Set(c, Ref(kept), "other");
  EndRecordEdit(c);
  std::string id(reinterpret_cast<char*>(c->recordId), c->recordId[0] + 1u);
  CloseRecordCursor(&c);
  // Checked beforehand so that the index being absent at the end means it was removed, not that it
  // was never built.
  EXPECT_TRUE(HasValueIndex(gone));
  ASSERT_TRUE(BeginStructureChange(&file));
  gErrors.clear();
  EXPECT_EQ(DeleteField(&file, U(recordtest::FieldKey(gone)), Note), 0);
  // Exactly one confirmation is asked for, and Note lets it pass.
  EXPECT_EQ(gErrors, std::vector<int16_t>{kConfirmDeleteField});
  EndStructureChange(&file);
  EXPECT_EQ(Stored(U(id), recordtest::FieldKey(gone)), "missing");
  EXPECT_NE(Stored(U(id), recordtest::FieldKey(kept)), "missing");
  EXPECT_FALSE(HasValueIndex(gone));
  Str255 name, key;
  std::string folded = P("gone");
  EXPECT_FALSE(LookupFieldNameKey(mainStore, U(folded), key));
  EXPECT_FALSE(GetFieldName(&file, U(recordtest::FieldKey(gone)), name));
  // The layouts are told the name "Gone" even though the name can no longer be read from the file
  // afterwards, so it has to be fetched before the field's records are removed.
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(),
                      "AddFieldToLayouts 1." + std::to_string(gone) + " 0 Gone"),
            fakes::Log().end());
}

// DeleteField returns the code of the refused confirmation, and the name is still readable, so the
// question has to come before anything is removed.
TEST_F(StructureChanges, DeletingStopsAtTheConfirmationTheUserRefuses) {
  int field = NewField("Stays", kFieldKindStored, kText);
  gErrors.clear();
  EXPECT_EQ(DeleteField(&file, U(recordtest::FieldKey(field)), Refuse), kConfirmDeleteField);
  Str255 name;
  EXPECT_TRUE(GetFieldName(&file, U(recordtest::FieldKey(field)), name));
}

TEST_F(StructureChanges, ADuplicateCopiesTheOptionsUnderAFreeNameWithoutValues) {
  int field = NewField("Amount", kFieldKindStored, kNumber, 0x0004);
  std::string data = P("42");
  PutFieldText(&file, U(recordtest::FieldKey(field)), AutoEnterDataKey, U(data));
  AddRecords(field, {"7"});
  unsigned char copy[16];
  ASSERT_EQ(DuplicateField(&file, U(recordtest::FieldKey(field)), copy), 0);
  unsigned char second[16];
  // Duplicating the original again meets the name "Amount Copy" already in use, so a number is
  // added to it, starting at 2.
  ASSERT_EQ(DuplicateField(&file, U(recordtest::FieldKey(field)), second), 0);
  Str255 name;
  ASSERT_TRUE(GetFieldName(&file, copy, name));
  EXPECT_EQ(Str(name), "Amount Copy");
  ASSERT_TRUE(GetFieldName(&file, second, name));
  EXPECT_EQ(Str(name), "Amount Copy2");
  FieldDefinition d;
  ReadFieldDefinition(&file, copy, &d);
  EXPECT_EQ(d.kind, kFieldKindStored);
  EXPECT_EQ(d.type, kNumber);
  EXPECT_EQ(d.entryOptions, 0x0004);
  Str255 text;
  GetAutoEnterData(&file, copy, text);
  EXPECT_EQ(Str(text), "42");
  // The definition and its options are copied, but the existing record has no value for the new
  // field, while the original keeps its 7.
  EXPECT_EQ(Value(0, copy[2]), "");
  EXPECT_EQ(Value(0, field), "7");
}

TEST_F(StructureChanges, ChangeRecordsRoundTripAndADamagedOneReadsAsFresh) {
  int field = NewField("Flagged", kFieldKindStored, kText);
  const std::string keyText = recordtest::FieldKey(field);
  const unsigned char* key = U(keyText);
  FieldChangeRecord r;
  DeleteFieldChange(&file, key);  // the one its creation left
  // Without a stored record the call returns false and builds a fresh one, taking the old kind and
  // type from the current definition.
  EXPECT_FALSE(ReadFieldChange(&file, key, &r));
  EXPECT_EQ(r.bytes[0], kChangeRecordLength);
  EXPECT_EQ(r.bytes[kChangeOldKind], kFieldKindStored);
  EXPECT_EQ(r.bytes[kChangeOldType], kText);
  EXPECT_FALSE(FieldChangeHasFlags(&r));
  // Flags are set one after another on the same record, and each is read back from the store
  // before the next is set.
  for (int flag = kChangeRemoveValues; flag <= kChangeDeleted; flag++) {
    SetFieldChangeFlag(&file, key, flag);
    FieldChangeRecord back;
    ASSERT_TRUE(ReadFieldChange(&file, key, &back));
    EXPECT_EQ(back.bytes[flag], 1) << flag;
  }
  Str255 walk;
  // An empty key starts the walk. NextFieldChange then replaces it with the key it found, which is
  // also where the next call continues from.
  walk[0] = 0;
  FieldChangeRecord next;
  std::vector<std::string> keys;
  MarkStructureChanged(&file);
  while (NextFieldChange(&file, walk, &next)) keys.emplace_back(reinterpret_cast<char*>(walk), walk[0] + 1u);
  EXPECT_EQ(keys, std::vector<std::string>{recordtest::FieldKey(field)});
  // A flag byte other than 0 or 1 is damage.
  catalog::ScopedNumber level;
  unsigned char k[4];
  MakeKindKey(k, 253);
  ASSERT_TRUE(DbFindPtr(mainStore, k, level.n));
  // The length byte is 18 and the rest of the array is zero, so the 7 in the fifth byte after it
  // is what makes the record unacceptable.
  unsigned char bad[19] = {18, 1, 1, 0, 0, 7};
  DbPut(level.n, key, bad);
  EXPECT_FALSE(ReadFieldChange(&file, key, &r));
  // The damaged contents must not leak into the result: the caller gets a record without flags, as
  // if none had been stored.
  EXPECT_FALSE(FieldChangeHasFlags(&r));
}

TEST_F(StructureChanges, AnInterruptedChangeIsFinishedAtTheNextOpening) {
  int picture = NewField("Picture", kFieldKindStored, kText);
  int notes = NewField("Notes", kFieldKindStored, kText);
  AddRecords(picture, {"a", "b", "c"});
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, U(ids[0]), AllRecordsKey, false, &c));
  // Only the first record gets a value here, so the recovery meets records with and without data
  // for this field.
  Set(c, Ref(notes), "line\rline");
  EndRecordEdit(c);
  CloseRecordCursor(&c);
  ASSERT_TRUE(BeginStructureChange(&file));
  Retype(picture, kFieldKindStored, kContainer);
  Retype(notes, kFieldKindStored, kNumber);
  // The program stops here: the definitions are changed, the data is not.
  DbFlushBuffers();
  Reopen();
  // The level outlives the reopening, and its presence is the sign that a change was left
  // unfinished. Recovery removes it once the data work is done.
  EXPECT_TRUE(StructureChangeLevelExists(&file));
  RecoverStructureChange(&file);
  EXPECT_FALSE(StructureChangeLevelExists(&file));
  for (size_t i = 0; i < ids.size(); i++)
    EXPECT_EQ(Stored(U(ids[i]), recordtest::FieldKey(picture)), "missing") << i;
  EXPECT_EQ(Value(0, notes), "line line");
  EXPECT_TRUE(DbVerify(mainStore));
}

TEST_F(StructureChanges, NewFieldsGoOnTheLayoutsWhenTheChangeEnds) {
  ASSERT_TRUE(BeginStructureChange(&file));
  NewField("Fresh", kFieldKindStored, kText);
  EndStructureChange(&file);
  const auto& log = fakes::Log();
  // The fixture used up twenty serial keys, so the fields built for the layouts are those after
  // key 20 of kind 1.
  EXPECT_NE(std::find(log.begin(), log.end(), "BuildNewLayoutObjects after 1.20"), log.end());
  // Cleared so that the line from the first change cannot be mistaken for one from the second,
  // which adds no field and must build nothing.
  fakes::Log().clear();
  ASSERT_TRUE(BeginStructureChange(&file));
  EndStructureChange(&file);
  for (const std::string& line : fakes::Log()) EXPECT_EQ(line.find("BuildNewLayoutObjects"), std::string::npos);
}

TEST_F(StructureChanges, ASharedFileIsHadAloneAndSharedAgain) {
  // A shared file must have its guests gone and its sharing off during the change. The flag is 1
  // again afterwards, so the earlier state is restored, not merely switched off.
  file.shared = 1;
  ASSERT_TRUE(BeginStructureChange(&file));
  EndStructureChange(&file);
  const auto& log = fakes::Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "WaitForGuestsToClose"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "SetFileSharing 0"), log.end());
  EXPECT_EQ(file.shared, 1);
}

TEST_F(StructureChanges, ChangingToContainerDropsCalculationLookupAndIndex) {
  int field = NewField("Photo", kFieldKindStored, kText, 0x0008 | 0x0400 | 0x0100);
  unsigned char key[16];
  std::memcpy(key, recordtest::FieldKey(field).data(), 3);
  FieldDraft draft;
  OpenFieldDraft(&file, key, &draft);
  LoadFieldDraftOptions(&draft);
  LoadFieldDraftFormula(false, &draft);
  draft.definition.indexState = 1;
  draft.definition.validation = 0x0001 | 0x0200 | 0x0008;
  // Stored once while still text, so the options and the index state are really in place. The
  // second store changes nothing but the type, so what disappears afterwards is due to that.
  StoreFieldDraft(&draft);
  draft.definition.type = kContainer;
  StoreFieldDraft(&draft);
  DisposeFieldDraft(&draft);
  FieldDefinition d = Definition(field);
  EXPECT_EQ(d.entryOptions & (0x0008 | 0x0400), 0);
  EXPECT_EQ(d.validation & (0x0001 | 0x0200), 0);
  EXPECT_EQ(d.indexState & 1, 0);
  EXPECT_EQ(d.entryOptions & 0x0100, 0);  // prohibit-modification needs a value source
  FieldChangeRecord r;
  ASSERT_TRUE(ReadFieldChange(&file, key, &r));
  // The values and the index are not touched at this point; the change record notes what has to be
  // done when the change ends.
  EXPECT_EQ(r.bytes[kChangeRemoveValues], 1);
  EXPECT_EQ(r.bytes[kChangeEmptyIndex], 1);
  EXPECT_EQ(r.bytes[kChangeLists], 1);
}

TEST_F(StructureChanges, TypeChangesAskForTheConfirmationThatApplies) {
  struct Case {
    uint8_t oldKind, oldType, kind, type;
    int16_t error;
  };
  // The question depends on both the old and the new definition. Text to number asks, since long
  // or multi-line text would be cut, but number to date asks nothing. An unstored calculation
  // becoming global asks nothing either, while a stored number field doing the same does.
  const std::vector<Case> cases = {
      {kFieldKindStored, kText, kFieldKindStoredCalculation, kNumber, kConfirmStoredResult},
      {kFieldKindStored, kNumber, kFieldKindGlobal, kNumber, kConfirmGlobalChange},
      {kFieldKindStored, kNumber, kFieldKindStored, kContainer, kConfirmContainerChange},
      {kFieldKindStored, kText, kFieldKindStored, kNumber, kConfirmTextChange},
      {kFieldKindStored, kNumber, kFieldKindStored, recordtest::kDate, 0},
      {kFieldKindUnstoredCalculation, kNumber, kFieldKindGlobal, kNumber, 0},
  };
  for (const Case& c : cases) {
    // All four values go into the name so that the cases do not compete for one.
    int field = NewField("T" + std::to_string(c.kind) + std::to_string(c.type) + std::to_string(c.oldKind) +
                             std::to_string(c.oldType),
                         c.oldKind, c.oldType);
    unsigned char key[16];
    std::memcpy(key, recordtest::FieldKey(field).data(), 3);
    FieldDraft draft;
    OpenFieldDraft(&file, key, &draft);
    draft.definition.kind = c.kind;
    draft.definition.type = c.type;
    // With Refuse the code stays set, so the return value shows which confirmation was reached.
    // The draft is only checked and not stored, so the field itself stays as created.
    draft.callback = Refuse;
    gErrors.clear();
    EXPECT_EQ(CheckFieldTypeChange(&draft), c.error) << int(c.kind) << "/" << int(c.type);
  }
}

TEST_F(StructureChanges, ADeletedFieldLeavesTheSortOrderFindRequestsImportAndExportOrders) {
  int gone = NewField("Gone", kFieldKindStored, kText);
  int kept = NewField("Kept", kFieldKindStored, kText);
  const std::string goneKey = recordtest::FieldKey(gone), keptKey = recordtest::FieldKey(kept);
  catalog::ScopedNumber order, requests, items, request, import;
  // The sort order: both fields.
  DbGetOrPutPtr(mainStore, SortOrderKey, order.n);
  for (int i = 0; i < 2; i++) {
    uint8_t entry[20] = {0, 1};
    // The field key sits at offset 2 of the 20-byte entry, and the bytes after it stay zero.
    std::memcpy(entry + 2, (i == 0 ? goneKey : keptKey).data(), 3);
    unsigned char k[4];
    MakeKindKey(k, uint8_t(i + 1));
    DbPutData(order.n, k, entry, 20);
  }
  // A find request naming both.
  DbGetOrPutPtr(mainStore, FindRequestsKey, requests.n);
  DbGetOrPutPtr(requests.n, ClassItemsKey, items.n);
  unsigned char id[4];
  MakeKindKey(id, 1);
  // A request is its own level, three steps below the store, and holds its criteria under the keys
  // of the fields they apply to.
  DbGetOrPutPtr(items.n, id, request.n);
  std::string a = P("=x"), b = P("=y");
  DbPut(request.n, U(goneKey), U(a));
  DbPut(request.n, U(keptKey), U(b));
  // The import order, with both fields appended.
  DbGetOrPutPtr(mainStore, ImportFieldOrderKey, import.n);
  AppendFieldToLists(&file, U(goneKey));
  AppendFieldToLists(&file, U(keptKey));
  // The export order: the field itself, the kept one, and a related field with the same key
  // (another file's field), each a relationship id, a zero byte and the key.
  catalog::ScopedNumber exportOrder;
  DbGetOrPutPtr(mainStore, ExportFieldOrderKey, exportOrder.n);
  // The field's own entry has an empty relationship id, so it is a zero followed by the key, 4
  // bytes in all. The related one puts 0x07 in front and has 5. Appending '\0' as a character
  // keeps the zero, which a literal would lose.
  const std::string exported[] = {std::string(1, '\0') + goneKey, std::string(1, '\0') + keptKey,
                                  std::string("\x07") + '\0' + goneKey};
  for (int i = 0; i < 3; i++) {
    unsigned char k[4];
    MakeKindKey(k, uint8_t(i + 1));
    const std::string entry = P(exported[i]);
    DbPut(exportOrder.n, k, U(entry));
  }

  EXPECT_EQ(DeleteField(&file, U(goneKey), Note), 0);
  // An empty relationship id, meaning the file's own fields.
  const unsigned char none[1] = {0};
  EXPECT_FALSE(FindSortOrderField(mainStore, none, U(goneKey), false));
  EXPECT_TRUE(FindSortOrderField(mainStore, none, U(keptKey), false));
  EXPECT_FALSE(DbExists(request.n, U(goneKey)));
  EXPECT_TRUE(DbExists(request.n, U(keptKey)));
  std::vector<std::string> listed;
  unsigned char key[256], value[256];
  // Rewound because DbNext continues from the current position. Entries whose key is not a serial
  // key are skipped, and the field key is taken from offset 2 of the value with its length byte.
  DbRewind(import.n);
  while (DbNext(import.n, key, value))
    if (IsValidSerialKey(key)) listed.emplace_back(reinterpret_cast<char*>(value + 2), value[2] + 1u);
  EXPECT_EQ(listed, std::vector<std::string>{keptKey});
  std::vector<std::string> exportedLeft;
  DbRewind(exportOrder.n);
  while (DbNext(exportOrder.n, key, value))
    if (IsValidSerialKey(key)) exportedLeft.emplace_back(reinterpret_cast<char*>(value + 1), value[0]);
  // The related field's entry ends in the same key as the deleted one yet has to stay, so the
  // relationship must be compared along with the key.
  EXPECT_EQ(exportedLeft, (std::vector<std::string>{exported[1], exported[2]}));
}

}  // namespace
