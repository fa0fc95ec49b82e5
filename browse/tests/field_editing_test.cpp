// A field edited in place over a real local store, with the portable text engine: what an
// entry, a commit and a leave write and lock, validation failures, global fields, reads and
// writes of the edited field from elsewhere, the clip the renderer draws through, and a
// field loaded in its object's format, font and zoom on the background it is edited on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document_tables.h"
#include "edit_session.h"
#include "field_editing.h"
#include "field_validation.h"
#include "editing_records_fixture.h"
#include "record_file_fixture.h"
#include "shared_text_edit.h"
#include "structure_catalog.h"
#include "catalog_paths.h"
#include "file_font_table.h"
#include "format_records.h"
#include "tb_events.h"
#include "tb_port_log.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_regions.h"
#include "fake_record_neighbours.h"
#include "input_neighbour_stubs.h"
#include "field_follow_ups.h"
#include "relationship_fixtures.h"
#include "pstring.h"
#include "relookup_command.h"
#include "fakes.h"
#include "kind_keys.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "field_dependencies.h"
#include "browse_fakes.h"
#include "content_drawing.h"
#include "field_input_fakes.h"
#include "portal_rows.h"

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
  // A strictly validated number field n that takes 1 to 10 only.
  void DefineRangeField(int n) {
    Define(n, kFieldKindStored, kNumber);
    MakeFieldLevel(n);
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(n)), &d);
    d.validation = kValidateInRange | kValidateStrict;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &d));
    EntryOptions options{};
    options.validationType = 2;
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(FieldKey(n)), &options));
    std::string range(130, '\0');
    range[0] = char(129);
    range[1] = 1;
    range[2] = '1';
    range[65] = 2;
    range[66] = '1', range[67] = '0';
    ASSERT_TRUE(PutFieldValidation(&file, U(FieldKey(n)), U(range)));
  }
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
  DefineRangeField(20);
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

// A field the calculation reads is changed in a sorted found set whose order uses the
// calculation: its dependents come from the dependency table, and the set is semi-sorted.
TEST_F(FieldEditing, AFieldsDependentsInTheSortOrderMakeTheSetSemiSorted) {
  MakeFieldLevel(8);
  const std::string code = std::string("\x07\x02\x01\x02", 4);  // field 8 = field 2
  Handle compiled = nullptr;
  ASSERT_EQ(PtrToHand(code.data(), &compiled, Size(code.size())), noErr);
  {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(file.settingsStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(8)), level.n);
  }
  ASSERT_TRUE(PutFieldFormula(&file, U(FieldKey(8)), nullptr, CalculationFormulaKey, nullptr, compiled));
  DisposeHandle(compiled);
  RebuildDependencies(&file);
  fakes::SetSortFields({FieldKey(8)});
  struct Case {
    int changed;
    uint8_t sortState;
  } cases[] = {{1, kSorted}, {2, kSemiSorted}};
  for (const Case& c : cases) {
    file.sortState = kSorted;
    EXPECT_FALSE(MarkDependentFieldObjects(&file, U(FieldKey(c.changed)), 0));  // no window: nothing marked
    EXPECT_EQ(file.sortState, c.sortState) << "field " << c.changed;
  }
  fakes::SetSortFields({});
  file.sortState = kUnsorted;
}

// A changed embedded object goes through the record layer's update for the container field
// that holds it (seen here as the sorted set turning semi-sorted, the field being in the
// sort order); another object, or an entry naming no container field, changes nothing. The
// record's edit is opened and closed again.
TEST_F(FieldEditing, AChangedEmbeddedObjectUpdatesTheContainerFieldThatHoldsIt) {
  Define(5, kFieldKindStored, recordtest::kContainer);
  auto entry = [](int field) {
    Str255 refKey;
    MakeFieldRefKey(nullptr, U(FieldKey(field)), 1, refKey);
    EmbeddedObjectEntry e{};
    e.objectKey[0] = 2, e.objectKey[1] = 'O', e.objectKey[2] = '1';
    std::memcpy(e.fieldRefKey, refKey, size_t(refKey[0]) + 1);
    return e;
  };
  const unsigned char object[] = {2, 'O', '1'}, other[] = {2, 'O', '2'};
  struct Case {
    const char* name;
    int field;
    const unsigned char* key;
    uint8_t sortState;
  } cases[] = {
      {"the container holding it", 5, object, kSemiSorted},
      {"another object", 5, other, kSorted},
      {"a text field's entry", 1, object, kSorted},
  };
  for (const Case& c : cases) {
    fakes::SetSortFields({FieldKey(5), FieldKey(1)});
    fakes::Containers().embedded = {entry(c.field)};
    file.sortState = kSorted;
    RefreshObjectFields(&file, c.key);
    EXPECT_EQ(file.sortState, c.sortState) << c.name;
    EXPECT_FALSE(CursorIsEditing(cursor_)) << c.name;
    EXPECT_EQ(Get(cursor_, Ref(1)), "Alpha") << c.name;
  }
  fakes::Containers().embedded.clear();
  fakes::SetSortFields({});
  file.sortState = kUnsorted;
}

// A scroll-bar field's page step is the height of its visible text.
TEST_F(FieldEditing, AScrollBarFieldsPageStepIsItsVisibleTextHeight) {
  PlainFieldObject({10, 10, 210, 110}, kStyleScrollBar);
  ASSERT_EQ(EnterDescribed(1), 0);
  ASSERT_TRUE(Edit.flags & kEditScrollBarField);
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += std::to_string(i) + "\r";
  ASSERT_EQ(Type(lines), 0);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  Rect dest, view;
  QTEGetDestRect(te, &dest);
  QTEGetViewRect(te, &view);
  const int32_t height = view.bottom - view.top;
  const int32_t maximum = int32_t(QTEGetHeight(te, kQTESizeLimit)) - height;
  ASSERT_GT(maximum, 2 * height);
  // From the bottom: one page up, let go at once.
  QTEPinScroll(te, 0, int16_t(-(maximum - (view.top - dest.top))));
  QTEGetDestRect(te, &dest);
  const int32_t start = view.top - dest.top;
  ASSERT_EQ(start, maximum);
  DrawOrTrackScrollBar(kBarRecord, Point{0, 0}, start, maximum, 1, 1);
  static const ScrollTrackInput released = {[](Point*) -> Boolean { return 0; }, [] { return uint32_t(0); },
                                            [] { return Boolean(0); }, nullptr};
  ScrollBarTrackInput = &released;
  const Point onTrack = {int16_t(Edit.frame.right - 5), 50};  // above the thumb at the bottom
  EXPECT_EQ(DrawOrTrackScrollBar(kBarTrack, onTrack, 0, 0, 1, 1), kPartPageUp);
  QTEGetDestRect(te, &dest);
  EXPECT_EQ(view.top - dest.top, start - height);
  EXPECT_EQ(Edit.fieldScrollValue, start - height);
  ScrollBarTrackInput = nullptr;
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

// Enter, Tab and a click elsewhere all end the field through the deactivation: the typed text
// and its record are committed and the session is over.
TEST_F(FieldEditing, DeactivatingWithCommitStoresTheTextAndEndsTheRecordsEdit) {
  const int16_t sessions = OpenEditSessions;
  Enter(1);
  EXPECT_EQ(Type("Beta"), 0);
  EXPECT_TRUE(DeactivateFieldEditor(&file, 1));
  EXPECT_EQ(EditKind, kEditKindNone);
  EXPECT_EQ(EditActivity, kEditNone);
  EXPECT_EQ(EditOwner, nullptr);
  EXPECT_EQ(file.readHook, nullptr);
  EXPECT_EQ(file.writeHook, nullptr);
  EXPECT_FALSE(CursorIsEditing(cursor_));
  EXPECT_EQ(OpenEditSessions, sessions);
  EXPECT_EQ(QTEGetTextLen(EditingTextRecord), 0);
  EXPECT_EQ(Get(cursor_, Ref(1)), "Beta");
  // Read back through a cursor of its own: what the file holds now.
  RecordCursor* other = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, recordId_, AllRecordsKey, false, &other));
  EXPECT_EQ(Get(other, Ref(1)), "Beta");
  CloseRecordCursor(&other);
}

TEST_F(FieldEditing, AFailedValidationKeepsTheFieldActiveUntilTheValueIsMended) {
  DefineRangeField(20);
  Enter(20);
  EXPECT_EQ(Type("11"), 0);
  EXPECT_FALSE(DeactivateFieldEditor(&file, 1)) << "the user stays in the field";
  EXPECT_EQ(EditKind, kEditKindField);
  EXPECT_EQ(EditActivity, kEditText);
  EXPECT_EQ(EditOwner, &file);
  EXPECT_TRUE(Edit.changed);
  EXPECT_EQ(EditText(), "11");
  EXPECT_EQ(file.writeHook != nullptr, true);
  EXPECT_EQ(Get(cursor_, Ref(20)), "11") << "reads of the field still see the edit";
  // Asked again, it validates again; a mended value is stored and the field left.
  EXPECT_FALSE(DeactivateFieldEditor(&file, 1));
  EXPECT_EQ(Type("7"), 0);
  EXPECT_TRUE(DeactivateFieldEditor(&file, 1));
  EXPECT_EQ(EditKind, kEditKindNone);
  EXPECT_FALSE(CursorIsEditing(cursor_));
  EXPECT_EQ(Get(cursor_, Ref(20)), "7");
}

TEST_F(FieldEditing, DeactivatingWithoutCommitLeavesAFieldAsItIs) {
  Enter(1);
  EXPECT_EQ(Type("pending"), 0);
  EXPECT_TRUE(DeactivateFieldEditor(&file, 0));
  EXPECT_EQ(EditKind, kEditKindField);
  EXPECT_EQ(EditActivity, kEditText);
  EXPECT_TRUE(Edit.changed);
  EXPECT_EQ(EditText(), "pending");
  EXPECT_TRUE(DeactivateFieldEditor(&file, 1));
  EXPECT_EQ(Get(cursor_, Ref(1)), "pending");
}

TEST_F(FieldEditing, EnteringAnEmptyFieldAndDeactivatingWritesAndLocksNothing) {
  const int16_t sessions = OpenEditSessions;
  Enter(7);
  EXPECT_TRUE(DeactivateFieldEditor(&file, 1));
  EXPECT_EQ(EditKind, kEditKindNone);
  EXPECT_FALSE(CursorIsEditing(cursor_));
  EXPECT_FALSE(CursorRecordModified(cursor_));
  EXPECT_EQ(OpenEditSessions, sessions);
  EXPECT_EQ(StoredField(7), "missing");
}

// The other owners' edits are always ended, and the answer is always true.
TEST_F(FieldEditing, DeactivatingEndsTheOtherKindsOfEdit) {
  struct Case {
    const char* what;
    uint8_t kind;
    bool layoutAsked;
  };
  const Case cases[] = {{"nothing edited", kEditKindNone, false},
                        {"a layout's object", kEditKindLayout, true},
                        {"a tab-order number", kEditKindTabOrder, false},
                        {"a Size palette value", kEditKindSizePalette, false},
                        {"another small text", kEditKindSmallText, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullEditReset();
    LayoutObjectEditingEnded = 0;
    if (c.kind != kEditKindNone) BeginTextEditSession(&file, EditingTextRecord, c.kind, 0);
    for (Boolean commit : {Boolean(0), Boolean(1)}) {
      if (c.kind != kEditKindNone && c.kind != kEditKindLayout)
        BeginTextEditSession(&file, EditingTextRecord, c.kind, 0);
      EXPECT_TRUE(DeactivateFieldEditor(&file, commit));
      if (c.kind != kEditKindLayout) {
        EXPECT_EQ(EditKind, kEditKindNone);
        EXPECT_EQ(ActiveTextEdit, nullptr);
        EXPECT_EQ(EditOwner, nullptr);
      }
    }
    EXPECT_EQ(LayoutObjectEditingEnded, c.layoutAsked ? 2 : 0) << "Layout mode ends its own";
  }
  FullEditReset();
}

// Select the entire contents on entry: from the keyboard always; a click only while it is
// quick, and a press that dragged out a selection of its own keeps it.
TEST(SelectAllOnEntry, ByHowTheFieldWasEntered) {
  struct Case {
    const char* what;
    uint16_t flags;
    int16_t event;
    bool leftSelection;
    uint32_t ticks;
    bool selectsAll;
  };
  const uint32_t dbl = 30;
  const Case cases[] = {
      {"not asked", 0, 0, false, 0, false},
      {"other entry flags only", 0x0005, 0, false, 0, false},
      {"tab or script", kSelectAllOnEntry, 0, false, 0, true},
      {"a key", kSelectAllOnEntry, kKeyDownEvent, false, 0, true},
      {"a quick click", kSelectAllOnEntry, kMouseDownEvent, false, 3, true},
      {"a click held to half the double-click time", kSelectAllOnEntry, kMouseDownEvent, false, 15, false},
      {"a drag selection", kSelectAllOnEntry, kMouseDownEvent, true, 0, false},
      {"a release", kSelectAllOnEntry, kMouseUpEvent, false, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bool(SelectAllOnEntry(c.flags, c.event, c.leftSelection, c.ticks, dbl)), c.selectsAll) << c.what;
}

TEST_F(FieldEditing, TheEntryOptionSelectsAllWhenTheFieldIsEnteredByTab) {
  PlainFieldObject({10, 10, 210, 30}, 0, kSelectAllOnEntry);
  description_.object.optionFlags = 0;  // a locked object says nothing about selecting
  ASSERT_EQ(EnterDescribed(1), 0);
  int32_t start = -1, end = -1;
  QTEGetSelect(EditingTextRecord, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5) << "all of \"Alpha\"";
  EndFieldEditing();
  PlainFieldObject({10, 10, 210, 30});
  description_.object.optionFlags = kSelectAllOnEntry;
  ASSERT_EQ(EnterDescribed(1), 0);
  QTEGetSelect(EditingTextRecord, &start, &end);
  EXPECT_EQ(start, end) << "the object's own options do not select";
}

TEST_F(FieldEditing, TheSelectionRegionIsTheSelectedTextOrTheFrame) {
  Enter(1);
  EXPECT_EQ(Type("ab\rcd\ref"), 0);
  const Rect place{10, 20, 210, 200};
  QTESetDestRect(EditingTextRecord, &place);
  QTESetViewRect(EditingTextRecord, &place);
  QTECalText(EditingTextRecord);
  ASSERT_EQ(QTENumLines(EditingTextRecord), 3);
  RgnHandle region = ML_NewRgn();
  ASSERT_NE(region, nullptr);
  // From inside the first line to inside the second: the first line's rest and the second's
  // start; the third line is not touched.
  QTESetSelect(EditingTextRecord, 1, 4);
  EXPECT_TRUE(SelectionRegion(region, 1));
  Rect bounds{};
  ML_GetRegionBounds(region, &bounds);
  const int16_t first = QTELineHeight(EditingTextRecord, 0), second = QTELineHeight(EditingTextRecord, 1);
  EXPECT_EQ(bounds.top, place.top);
  EXPECT_EQ(bounds.bottom, place.top + first + second);
  EXPECT_EQ(bounds.left, place.left);
  EXPECT_EQ(bounds.right, place.right);
  EXPECT_FALSE(ML_PtInRgn(Point{int16_t(QTEOffsetToPoint(EditingTextRecord, 1).h - 1), int16_t(place.top + 2)}, region))
      << "the first line before the selection's start";
  EXPECT_TRUE(ML_PtInRgn(Point{int16_t(place.right - 1), int16_t(place.top + 2)}, region));
  EXPECT_TRUE(ML_PtInRgn(Point{place.left, int16_t(place.top + first + 2)}, region));
  // No selection: nothing to carry as text; the frame otherwise.
  QTESetSelect(EditingTextRecord, 2, 2);
  SelectionRegion(region, 1);
  EXPECT_TRUE(ML_EmptyRgn(region));
  Rect view{}, frame{};
  ASSERT_TRUE(ActiveEditBounds(&view, &frame));
  SelectionRegion(region, 0);
  ML_GetRegionBounds(region, &bounds);
  EXPECT_EQ(bounds.left, frame.left);
  EXPECT_EQ(bounds.top, frame.top);
  EXPECT_EQ(bounds.right, frame.right);
  EXPECT_EQ(bounds.bottom, frame.bottom);
  ML_DisposeRgn(region);
}

// Relookup over a real store: Copy (23) looks Price (22) up through "Prices", the file to
// itself, where Code (20) here matches Item (21) there.
class Relookup : public FieldEditing {
 protected:
  const std::string kPrices = std::string("\x02\x01\x07", 3);
  void SetUp() override {
    FieldEditing::SetUp();
    fakes::ResetRelationships();
    for (int n : {20, 21, 22, 23}) Define(n, kFieldKindStored, kText);
    Name(1, "Name");
    Name(20, "Code");
    MakeFieldLevel(23);
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(23)), &d);
    d.entryOptions = uint16_t(d.entryOptions | 0x0400);
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(23)), &d));
    fakes::AddRelationshipTo(&file, "Prices", kPrices, &file);
    fakes::SetRelationshipMatch(&file, kPrices, FieldKey(20), FieldKey(21), 0);
    std::string lookup(14, '\0');
    lookup[0] = 13;
    const std::string source = FieldKey(22);
    std::memcpy(&lookup[2], source.data(), source.size());
    std::memcpy(&lookup[8], kPrices.data(), kPrices.size());
    ASSERT_TRUE(PutFieldLookup(&file, U(FieldKey(23)), U(lookup)));
    RebuildDependencies(&file);
    priceA_ = Add({{21, "A"}, {22, "1.50"}});
    priceB_ = Add({{21, "B"}, {22, "2.00"}});
    other_ = Add({{20, "B"}, {23, "2.00"}});
    shown_ = Add({{1, "Beta"}, {20, "A"}, {23, "1.50"}});
    // The prices change after the copies were made.
    Change(priceA_, 22, "1.75");
    Change(priceB_, 22, "2.25");
    ShowRecord(shown_);
    fakes::Reset();
  }
  void TearDown() override {
    FieldEditing::TearDown();
    fakes::ResetRelationships();
  }
  void Name(int n, const std::string& name) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
    unsigned char nameRecord[4];
    MakeKindKey(nameRecord, 1);
    ASSERT_TRUE(DbPut(level.n, nameRecord, U(std::string(1, char(name.size())) + name)));
  }
  std::string Add(const std::vector<std::pair<int, std::string>>& values) {
    RecordCursor* c = NewRecordCursor();
    for (const auto& [n, text] : values) EXPECT_EQ(Set(c, Ref(n), text), 0);
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1] = {};
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }
  void Change(const std::string& id, int n, const std::string& text) {
    RecordCursor* c = nullptr;
    ASSERT_TRUE(OpenFileCursor(&file, U(id), AllRecordsKey, false, &c));
    EXPECT_EQ(Set(c, Ref(n), text), 0);
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  std::string Copied(const std::string& id) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, U(id), AllRecordsKey, false, &c));
    std::string value = Get(c, Ref(23));
    CloseRecordCursor(&c);
    return value;
  }
  // The alerts and questions shown (the progress dialog is none of them).
  std::vector<std::string> Dialogs() {
    std::vector<std::string> shown;
    for (const std::string& line : fakes::Log())
      if (line.rfind("GetNewDialog ", 0) == 0 && line.rfind("GetNewDialog 287", 0) != 0)
        shown.push_back(line.substr(13, line.find(' ', 13) - 13));
    return shown;
  }
  std::string priceA_, priceB_, other_, shown_;
};

TEST_F(Relookup, TheEditedRecordAndTheFoundSetCopyThePricesTheirCodesHaveNow) {
  ASSERT_EQ(Copied(shown_), "1.50");
  ASSERT_EQ(Copied(other_), "2.00");
  Enter(20);
  RelookupCommand(&file, 0);
  EXPECT_EQ(Copied(shown_), "1.75");
  EXPECT_EQ(Copied(other_), "2.25");
  EXPECT_EQ(Copied(priceA_), "") << "a record without a code keeps its empty copy";
  EXPECT_EQ(Dialogs(), std::vector<std::string>{});
  EXPECT_FALSE(CursorIsEditing(cursor_));
}

TEST_F(Relookup, ARecordThePasswordMayNotChangeIsReportedAndTheOthersGoOn) {
  // Without the right to edit records only those created in this session may change.
  file.privilegeFlags = uint8_t(file.privilegeFlags & ~kMayEditRecords);
  unsigned char marker[256];
  PStrConcat2(marker, U(shown_), SessionCreatedRecordsKey);
  DbPutKey(file.temporaryStore, marker);
  Enter(20);
  RelookupCommand(&file, 0);
  EXPECT_EQ(Copied(shown_), "1.75");
  EXPECT_EQ(Copied(other_), "2.00");
  EXPECT_EQ(Dialogs(), std::vector<std::string>{"1561"});
  EXPECT_EQ(fakes::ParamText0(), "1");
}

TEST_F(Relookup, TheQuestionNamesTheFieldAndTheRecordsAndCancelChangesNothing) {
  Enter(20);
  fakes::ModalItems().push_back(2);
  RelookupCommand(&file, 1);
  EXPECT_EQ(Dialogs(), std::vector<std::string>{"1532"});
  EXPECT_EQ(fakes::ParamText0(), "Code");
  const std::vector<std::string>& log = fakes::Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ParamText Code||" + std::to_string(file.recordCount) + "|"), log.end());
  EXPECT_EQ(file.recordCount, 5);
  EXPECT_EQ(Copied(shown_), "1.50");
  EXPECT_EQ(Copied(other_), "2.00");
  // Inside a script step performed without dialog nothing is asked.
  fakes::Reset();
  FieldRef code = Ref(20);
  fakes::SetScriptState(true, 40, 0x20);
  EXPECT_TRUE(ConfirmRelookup(&code, &file));
  fakes::SetScriptState(false, 0, 0);
  EXPECT_EQ(Dialogs(), std::vector<std::string>{});
}

TEST_F(Relookup, InAFieldNoLookupMatchesOnTheAlertNamesTheField) {
  Enter(1);
  RelookupCommand(&file, 1);
  EXPECT_EQ(Dialogs(), std::vector<std::string>{"1533"});
  EXPECT_EQ(fakes::ParamText0(), "Name");
  EXPECT_EQ(Copied(shown_), "1.50");
  EXPECT_EQ(Copied(other_), "2.00");
}

}  // namespace

// Entering a field loads it through the shared loading: stored runs keep what differs from
// the format (size and face here), the rest is the format's, fonts are the file's, and runs
// and format grow with the window's zoom.
class FieldLoading : public FieldEditing {
 protected:
  // Field 1 holds "Alpha Beta": "Alpha " 18-point bold, "Beta" 10-point plain, both in a
  // font number the format does not name; the stored word says size and face differ.
  void StoreStyledName() {
    const std::string text = "Alpha Beta";
    Handle h = nullptr;
    PtrToHand(text.data(), &h, Size(text.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(text.size()), &v);
    QTEStyleRun runs[2] = {};
    runs[0].startChar = 0, runs[0].font = 9, runs[0].face = 1, runs[0].size = 18;
    runs[1].startChar = 6, runs[1].font = 9, runs[1].face = 0, runs[1].size = 10;
    const int16_t count = 2;
    v.styleRuns = NewHandle(2 + sizeof runs);
    std::memcpy(*v.styleRuns, &count, 2);
    std::memcpy(*v.styleRuns + 2, runs, sizeof runs);
    v.runsInMemoryOrder = 1;
    v.styleMask = kQTEDoFace | kQTEDoSize;
    BeginRecordEdit(cursor_, 0);
    FieldRef ref = Ref(1);
    ASSERT_EQ(SetFieldValue(cursor_, &ref, &v, 0, nullptr), 0);
    EndRecordEdit(cursor_);
    DisposeFieldValue(&v);
    DisposeHandle(h);
  }
  QTETextStyle StyleAt(int32_t offset) {
    QTETextStyle s{};
    int16_t height = 0, ascent = 0;
    QTEGetStyle(EditingTextRecord, offset, &s, &height, &ascent);
    return s;
  }
  void EnterIn(uint16_t font, ColorValue colour) {
    PlainFieldObject({10, 10, 210, 60});
    description_.format.font = int16_t(font);
    description_.format.colour = colour;
    ASSERT_EQ(EnterDescribed(1), 0);
  }
};

TEST_F(FieldLoading, StoredRunsKeepWhatDiffersAndTakeTheRestFromTheFormat) {
  StoreStyledName();
  EnterIn(3, ColorValue{0xFF, 0, 0, 0});
  ASSERT_EQ(EditText(), "Alpha Beta");
  struct Case {
    int32_t offset;
    int16_t size;
    uint8_t face;
  };
  for (const Case c : {Case{0, 18, 1}, Case{7, 10, 0}}) {
    SCOPED_TRACE(c.offset);
    const QTETextStyle s = StyleAt(c.offset);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.face, c.face);
    EXPECT_EQ(s.font, FileFontNumber(3, &file)) << "the format's font, by the file's list";
    EXPECT_EQ(s.color.red, 0xFFFF);
    EXPECT_EQ(s.color.green, 0);
  }
}

TEST_F(FieldLoading, APlainValueTakesTheFormatInTheFilesFontAtTheZoom) {
  struct Case {
    int16_t zoom;
    int16_t size;
  };
  for (const Case c : {Case{100, 12}, Case{200, 24}, Case{50, 6}}) {
    SCOPED_TRACE(c.zoom);
    file.zoom = c.zoom;
    EnterIn(3, ColorValue{0, 0, 0xFF, 0});
    const QTETextStyle s = StyleAt(0);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.font, FileFontNumber(3, &file));
    EXPECT_EQ(s.color.blue, 0xFFFF);
    EndFieldEditing();
  }
  file.zoom = 100;
}

TEST_F(FieldLoading, StoredRunsGrowWithTheZoom) {
  StoreStyledName();
  file.zoom = 200;
  EnterIn(0, ColorValue{});
  EXPECT_EQ(StyleAt(0).size, 36);
  EXPECT_EQ(StyleAt(7).size, 20);
  EndFieldEditing();
  file.zoom = 100;
}

// Entering a text field hands the session's background to the editing record before it is
// drawn: a solid fill erases in its colour, no fill in the fill of the part under the
// field's top edge, or without one in the window's own background.
TEST_F(FieldLoading, EnteringPassesTheFieldsBackgroundToTheRecord) {
  GrafPort window{};
  const Rect bounds{0, 0, 300, 400};
  ASSERT_TRUE(ML_OpenPort(&window, nullptr, kScreenPortKind, &bounds));
  // The fixture's file has no window: focusing it draws into this port.
  file.secondaryPort = &window;
  CurrentPort = &window;
  RGBColor own{0xEEEE, 0xDDDD, 0xCCCC};
  ML_RGBBackColor(CurrentPort, &own);
  // A part from 0 to 40 filled light grey, and one below it without a fill.
  LayoutPart partList[2] = {};
  InitPartRecord(&partList[0]);
  InitPartRecord(&partList[1]);
  partList[0].partFill[0] = kSolidPattern;
  partList[0].partFill[2] = partList[0].partFill[3] = partList[0].partFill[4] = 0xC0;
  partList[1].partTop = 40;
  PartList& parts = LayoutStateOf(&file)->parts;
  const PartList savedParts = parts;
  ASSERT_EQ(PtrToHand(partList, &parts.parts, Size(sizeof partList)), noErr);
  parts.count = 2;
  struct Case {
    uint8_t pattern;
    int16_t top;
    const char* erasedIn;
  };
  for (const Case c : {Case{kSolidPattern, 10, "BackColor 1010 2020 3030"},
                       Case{kTransparentPattern, 50, "BackColor EEEE DDDD CCCC"},
                       Case{kTransparentPattern, 10, "BackColor C0C0 C0C0 C0C0"}}) {
    SCOPED_TRACE(testing::Message() << int(c.pattern) << " at " << c.top);
    PlainFieldObject({10, c.top, 210, int16_t(c.top + 20)});
    description_.fillPattern = c.pattern;
    description_.fill = ColorValue{0x10, 0x20, 0x30, 0};
    tb::PortRecord().clear();
    ASSERT_EQ(EnterDescribed(1), 0);
    const auto& log = tb::PortRecord();
    const auto erase = std::find_if(log.begin(), log.end(),
                                    [](const std::string& l) { return l.rfind("EraseRect", 0) == 0; });
    ASSERT_NE(erase, log.end());
    const auto back = std::find_if(std::make_reverse_iterator(erase), log.rend(),
                                   [](const std::string& l) { return l.rfind("BackColor", 0) == 0; });
    ASSERT_NE(back, log.rend());
    EXPECT_EQ(*back, c.erasedIn);
    EndFieldEditing();
  }
  DisposeHandle(parts.parts);
  parts = savedParts;
  file.secondaryPort = nullptr;
  CurrentPort = nullptr;
  ML_ClosePort(&window);
}

// Committing keeps the runs that differ from the format, back in layout units, and stores
// a text all in the format plain, also at zooms where a size does not round back.
class FieldStoring : public FieldLoading {
 protected:
  void AppendAndCommit(const std::string& more) {
    BeginFieldChange();
    const int32_t end = QTEGetTextLen(EditingTextRecord);
    QTESetSelect(EditingTextRecord, end, end);
    QTEInsert(EditingTextRecord, reinterpret_cast<const unsigned char*>(more.data()),
              int32_t(more.size()), nullptr);
    EndFieldChange();
    ASSERT_EQ(CommitFieldEdit(1, 0, 0), 0);
    EndFieldEditing();
    EndRecordEdit(cursor_);
  }
  // The stored field 1: its text and its run sizes (none: stored plain).
  std::pair<std::string, std::vector<int16_t>> StoredName(uint16_t* mask = nullptr) {
    Handle h = NewHandle(0);
    FieldValue v;
    InitFieldValue(nullptr, h, 0, &v);
    FieldRef ref = Ref(1);
    GetFieldValue(cursor_, &ref, &v);
    std::vector<int16_t> sizes;
    if (v.styleRuns != nullptr) {
      int16_t count = 0;
      std::memcpy(&count, *v.styleRuns, 2);
      for (int16_t i = 0; i < count; ++i) {
        QTEStyleRun run;
        std::memcpy(&run, *v.styleRuns + 2 + i * int32_t(sizeof run), sizeof run);
        sizes.push_back(run.size);
      }
    }
    if (mask != nullptr) *mask = v.styleMask;
    const std::string text(*h, size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return {text, sizes};
  }
};

TEST_F(FieldStoring, StyledRunsAreKeptInLayoutUnits) {
  for (int16_t zoom : {100, 200, 75, 150}) {
    SCOPED_TRACE(zoom);
    StoreStyledName();
    file.zoom = zoom;
    EnterIn(0, ColorValue{});
    AppendAndCommit("!");
    file.zoom = 100;
    uint16_t mask = 0;
    const auto stored = StoredName(&mask);
    EXPECT_EQ(stored.first, "Alpha Beta!");
    EXPECT_EQ(stored.second, (std::vector<int16_t>{18, 10}));
    EXPECT_EQ(mask & kStyleRunMask, kQTEDoFace | kQTEDoSize);
  }
}

TEST_F(FieldStoring, TextInTheFormatIsStoredPlain) {
  for (int16_t zoom : {100, 75, 150}) {
    SCOPED_TRACE(zoom);
    file.zoom = zoom;
    PlainFieldObject({10, 10, 210, 60});
    description_.format.size = 11;  // 8 at 75 %, which would come back as 10
    ASSERT_EQ(EnterDescribed(1), 0);
    AppendAndCommit("!");
    file.zoom = 100;
    const auto stored = StoredName();
    EXPECT_EQ(stored.first.back(), '!');
    EXPECT_TRUE(stored.second.empty()) << stored.second.size() << " runs";
  }
}

// A styled value pasted into the field goes in with its runs at the zoom and is stored
// back with them in layout units.
TEST_F(FieldStoring, APastedValueKeepsItsRuns) {
  file.zoom = 200;
  EnterIn(0, ColorValue{});
  const std::string text = "Big";
  Handle h = nullptr;
  PtrToHand(text.data(), &h, Size(text.size()));
  FieldValue v;
  InitFieldValue(nullptr, h, int32_t(text.size()), &v);
  QTEStyleRun run{};
  run.size = 18;
  run.font = FileFontNumber(0, &file);
  const int16_t count = 1;
  v.styleRuns = NewHandle(2 + sizeof run);
  std::memcpy(*v.styleRuns, &count, 2);
  std::memcpy(*v.styleRuns + 2, &run, sizeof run);
  v.styleMask = kQTEDoSize;
  ASSERT_EQ(PasteTextIntoField(&v, 0, 1, 0), 0);
  DisposeFieldValue(&v);
  DisposeHandle(h);
  EXPECT_EQ(StyleAt(0).size, 36);
  ASSERT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EndFieldEditing();
  EndRecordEdit(cursor_);
  file.zoom = 100;
  const auto stored = StoredName();
  EXPECT_EQ(stored.first, "Big");
  EXPECT_EQ(stored.second, std::vector<int16_t>{18});
}
