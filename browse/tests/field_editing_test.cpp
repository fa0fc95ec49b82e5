// A field edited in place over a real local store, with the portable text engine: what an
// entry, a commit and a leave write and lock, validation failures, global fields, reads and
// writes of the edited field from elsewhere, and the clip the renderer draws through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document_tables.h"
#include "edit_session.h"
#include "field_editing.h"
#include "field_validation.h"
#include "editing_records_fixture.h"
#include "record_file_fixture.h"
#include "shared_text_edit.h"
#include "structure_catalog.h"
#include "catalog_paths.h"
#include "fake_record_neighbours.h"
#include "input_neighbour_stubs.h"

namespace {

using recordtest::FieldKey;
using recordtest::kNumber;
using recordtest::kText;
using recordtest::Records;
using recordtest::U;

class FieldEditing : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    // Stores of their own: the record layer's tests run beside these in the same folder.
    mainPath = "field_editing_main.db";
    tempPath = "field_editing_temp.db";
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    StartEditSession();
    // One committed record: Name (1) "Alpha", everything else empty.
    ShowRecord(AddRecord(1, "Alpha"));
  }
  void TearDown() override {
    EndEditSession();
    Records::TearDown();
  }
  void Enter(int n) {
    PlainFieldObject({10, 10, 210, 30});
    ASSERT_EQ(EnterDescribed(n), 0);
    ASSERT_EQ(EditActivity, kEditText);
  }
  int16_t Type(const std::string& text) {
    Handle h = nullptr;
    PtrToHand(text.data(), &h, Size(text.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(text.size()), &v);
    int16_t result = PasteTextIntoField(&v, 0, 1, 0);
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return result;
  }
  // The committed record's stored entry of field n.
  std::string StoredField(int n) { return Stored(recordId_, FieldKey(n)); }
  void MakeFieldLevel(int n) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
  }

};

TEST_F(FieldEditing, EnteringAndLeavingAnEmptyFieldWritesAndLocksNothing) {
  const int16_t sessions = OpenEditSessions;
  Enter(7);
  EXPECT_EQ(EditKind, kEditKindField);
  EXPECT_EQ(EditOwner, &file);
  EXPECT_EQ(ActiveTextEdit, EditingTextRecord);
  EXPECT_TRUE(Edit.wasEmpty);
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);  // nothing changed: nothing written
  EndFieldEditing();
  EXPECT_EQ(EditActivity, kEditNone);
  EXPECT_EQ(ActiveTextEdit, nullptr);
  EXPECT_EQ(EditKind, kEditKindField);  // the partial reset keeps the owner
  EXPECT_FALSE(CursorIsEditing(cursor_));
  EXPECT_FALSE(CursorRecordModified(cursor_));
  EXPECT_EQ(OpenEditSessions, sessions);
  EXPECT_EQ(StoredField(7), "missing");
  EXPECT_EQ(QTEGetTextLen(EditingTextRecord), 0);
  EXPECT_EQ(file.readHook, nullptr);
  EXPECT_EQ(file.writeHook, nullptr);
  // Typing nothing into it and committing still writes nothing: empty stays empty.
  Enter(7);
  EXPECT_EQ(Type(""), 0);
  EXPECT_TRUE(Edit.changed);
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_FALSE(CursorIsEditing(cursor_));
}

TEST_F(FieldEditing, TheValueIsLoadedAndTheEditCommitted) {
  Enter(1);
  EXPECT_FALSE(Edit.wasEmpty);
  EXPECT_EQ(EditText(), "Alpha");
  EXPECT_EQ(Type("Beta"), 0);
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_FALSE(Edit.changed);
  EXPECT_TRUE(CursorIsEditing(cursor_));  // the record's own commit comes later
  EndFieldEditing();
  EndRecordEdit(cursor_);
  EXPECT_EQ(Get(cursor_, Ref(1)), "Beta");
}

TEST_F(FieldEditing, ClearingANonEmptyFieldStoresEmpty) {
  Enter(1);
  EXPECT_EQ(Type(""), 0);
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EndFieldEditing();
  EndRecordEdit(cursor_);
  EXPECT_EQ(Get(cursor_, Ref(1)), "");
  EXPECT_EQ(StoredField(1), "missing");  // an empty value has no entry
}

TEST_F(FieldEditing, AValidationFailureKeepsTheTextAndChanged) {
  Define(20, kFieldKindStored, kNumber);
  MakeFieldLevel(20);
  FieldDefinition d;
  ReadFieldDefinition(&file, U(FieldKey(20)), &d);
  d.validation = kValidateInRange | kValidateStrict;
  ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(20)), &d));
  EntryOptions options{};
  options.validationType = 2;
  ASSERT_TRUE(PutFieldEntryOptions(&file, U(FieldKey(20)), &options));
  std::string range(130, '\0');
  range[0] = char(129);
  range[1] = 1;
  range[2] = '1';
  range[65] = 2;
  range[66] = '1', range[67] = '0';
  ASSERT_TRUE(PutFieldValidation(&file, U(FieldKey(20)), U(range)));

  Enter(20);
  EXPECT_EQ(Type("11"), 0);
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 503);
  EXPECT_TRUE(Edit.changed);
  EXPECT_EQ(EditText(), "11");
  EXPECT_EQ(file.writeHook != nullptr, true);  // back on after the commit
  // A second attempt validates again; a silent one is cancelled without the alert.
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 503);
  EXPECT_EQ(CommitFieldEdit(1, 0, 1), 1);
  EXPECT_EQ(Type("7"), 0);
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_FALSE(Edit.changed);
}

TEST_F(FieldEditing, AGlobalFieldCommitsWithoutALock) {
  const int16_t sessions = OpenEditSessions;
  Enter(6);
  EXPECT_EQ(Type("shared"), 0);
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_FALSE(CursorIsEditing(cursor_));
  EXPECT_EQ(OpenEditSessions, sessions);
  EndFieldEditing();
  EXPECT_EQ(Get(cursor_, Ref(6)), "shared");
}

TEST_F(FieldEditing, ACalculationReadingTheEditedFieldSeesTheEditText) {
  // Field 8 = field 2, as byte code.
  MakeFieldLevel(8);
  const std::string code = std::string("\x07\x02\x01\x02", 4);
  Handle compiled = nullptr;
  ASSERT_EQ(PtrToHand(code.data(), &compiled, Size(code.size())), noErr);
  {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(8)), level.n);
  }
  ASSERT_TRUE(PutFieldFormula(&file, U(FieldKey(8)), nullptr, CalculationFormulaKey, nullptr, compiled));
  DisposeHandle(compiled);
  Enter(2);
  EXPECT_EQ(Type("42"), 0);
  EXPECT_EQ(Get(cursor_, Ref(2)), "42");  // a read of the field itself
  EXPECT_EQ(Get(cursor_, Ref(8)), "42");  // and through the calculation
  EXPECT_EQ(Get(cursor_, Ref(1)), "Alpha");  // other fields read normally
  EndFieldEditing();  // not committed: the stored value is read again
  EXPECT_EQ(Get(cursor_, Ref(2)), "");
  EXPECT_EQ(Get(cursor_, Ref(8)), "");
}

TEST_F(FieldEditing, AWriteIntoTheEditedFieldReplacesTheTextAndCommits) {
  Enter(1);
  EXPECT_EQ(Type("typed"), 0);
  EXPECT_EQ(Set(cursor_, Ref(1), "from a script"), 0);
  EXPECT_EQ(EditText(), "from a script");
  EXPECT_FALSE(Edit.changed);  // committed at once
  // A write into another field of the record goes through the edit cursor.
  EXPECT_EQ(Set(cursor_, Ref(7), "other"), 0);
  EndFieldEditing();
  EndRecordEdit(cursor_);
  EXPECT_EQ(Get(cursor_, Ref(1)), "from a script");
  EXPECT_EQ(Get(cursor_, Ref(7)), "other");
}

TEST_F(FieldEditing, AFailedStoreDropsTheTypedTextAndKeepsTheStoredValue) {
  Enter(1);
  EXPECT_EQ(Type("lost"), 0);
  // The field became read-only under the editor (another user's change of access).
  Edit.field.definition.access = 2;
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 201);
  EXPECT_EQ(EditText(), "");
  EXPECT_FALSE(Edit.changed);
  EndFieldEditing();
  while (CursorIsEditing(cursor_)) EndRecordEdit(cursor_);
  EXPECT_EQ(Get(cursor_, Ref(1)), "Alpha");
}

TEST_F(FieldEditing, AReadOnlySessionRefusesPastes) {
  file.privilegeFlags = 0;  // may not edit records
  Enter(1);
  EXPECT_TRUE(Edit.flags & kEditReadOnly);
  EXPECT_EQ(Type("x"), 200);
  EXPECT_EQ(EditText(), "Alpha");
}

TEST_F(FieldEditing, ResetsKeepOrClearTheOwner) {
  Enter(1);
  Edit.portal.objectIndex = 2;
  EndFieldEditing();
  EXPECT_EQ(EditOwner, &file);
  EXPECT_EQ(EditKind, kEditKindField);
  ClearEditState();
  EXPECT_EQ(EditOwner, nullptr);
  EXPECT_EQ(EditKind, kEditKindNone);
  EXPECT_EQ(Edit.objectIndex, -1);
  EXPECT_EQ(Edit.portal.objectIndex, -1);
  EXPECT_EQ(Edit.portal.currentRow, 0);
  // A layout's OLE object in place: activity 5 with kind 2, its key and rectangle copied.
  LayoutObject object{};
  object.bounds = {5, 6, 50, 60};
  object.dataKey[0] = 2, object.dataKey[1] = 'o', object.dataKey[2] = 'k';
  int ole = 0;
  BeginLayoutOleSession(&file, &ole, 4, &object);
  EXPECT_EQ(EditActivity, kEditLayoutOle);
  EXPECT_EQ(EditKind, kEditKindLayout);
  EXPECT_EQ(Edit.containerKey[0], 2);
  EXPECT_EQ(Edit.flags, kEditOleLoaded);
  EXPECT_EQ(Edit.oleObject, &ole);
  EndTextEditSession();
  EXPECT_EQ(EditOwner, nullptr);
  EXPECT_EQ(Edit.oleObject, nullptr);
}

}  // namespace
