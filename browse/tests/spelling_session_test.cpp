// Spelling over a real local store with a speller on Debian's word list, the layout's fields
// entered by the real record moves and editor: the words Check Record flags in a record's
// fields, each selected in its field, replacements that keep the later words at their places
// and are undo steps, text typed meanwhile read again, the network's time before each block,
// a portal's related rows checked and replaced in their own records, Check All over the found
// set, the spelling dialog's label, place and context pane, the replace-disabled rule, and
// the speller's error alerts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "document_tables.h"
#include "edit_session.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "field_input_fakes.h"
#include "record_moves.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "object_records.h"
#include "text_edit_loading.h"
#include "layout_window_state.h"
#include "local_store.h"
#include "shared_text_edit.h"
#include "stored_record_access.h"
#include "tb_qte.h"
#include "error_numbers.h"
#include "fakes.h"
#include "layout_field_lists.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "relationship_fixtures.h"
#include "spelling_check.h"
#include "spelling_dictionaries.h"
#include "spelling_fakes.h"
#include "spelling_session.h"
#include "spelling_typing.h"
#include "startup.h"
#include "structure_catalog.h"
#include "tb_desktop.h"
#include "tb_text.h"
#include "test_library.h"
#include "tb_winui.h"

// Layout mode's editing of a text object in place, as far as the layout's check needs it:
// the object's stored text in the shared editing record with a kind-2 session, stored back
// when the editing ends; the objects each began are counted.
std::vector<int16_t> TextObjectsEdited;
// Returns 0 when editing began, but also when the objects cannot be acquired or the index is out
// of range; a locked object gives 3406. A caller that must know whether editing began has to look
// at the edit state.
int16_t BeginTextObjectEdit(FileRecord* file, int16_t index, int16_t) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  if (index < 0 || index >= count) {
    ReleaseLayoutObjects(file, &objects);
    return 0;
  }
  // Copied by value, so the list can be released before the editing record is loaded from the
  // object.
  LayoutObject o = *LayoutObjectAt(index, objects);
  ReleaseLayoutObjects(file, &objects);
  if (o.optionFlags & kObjectLocked) return 3406;
  TextFormat format{};
  format.size = 12;
  format.flags = kAlignLeft | kSingleSpacing;
  const Rect view = o.bounds;
  LoadEditFromTextObject(EditingTextRecord, file, LayoutStateOf(file)->layoutSlot, &o, &format, &view, kQTEGrowBoth);
  BeginTextEditSession(file, EditingTextRecord, kEditKindLayout, 0);
  // EndLayoutObjectEditing finds the object to store the text into by this index.
  Edit.objectIndex = index;
  TextObjectsEdited.push_back(index);
  return 0;
}
// Returns at once unless a layout text session with an owner is open, so it can be called without
// knowing whether an object was entered. Otherwise it stores the text first and then empties the
// editing record, because the text exists nowhere else until it is stored.
void EndLayoutObjectEditing() {
  if (EditKind != kEditKindLayout || EditActivity != kEditText || EditOwner == nullptr) return;
  FileRecord* file = EditOwner;
  Handle objects = nullptr;
  int16_t count = 0;
  // An index beyond the current count stores nothing, yet the session is still ended below.
  if (AcquireLayoutObjects(file, &objects, &count) && Edit.objectIndex < count) {
    TextFormat format{};
    format.size = 12;
    StoreTextObjectFromEdit(EditingTextRecord, file, LayoutStateOf(file)->layoutSlot,
                            LayoutObjectAt(Edit.objectIndex, objects), &format);
  }
  ReleaseLayoutObjects(file, &objects);
  EmptyTextRecord(EditingTextRecord);
  EndTextEditSession();
}
// The neighbours of moving between fields that the walk does not reach.
void ReportValidationFailure(const FieldRef*, int16_t*) {}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) {}
void ScrollToCurrentRecord(FileRecord*) {}
// Counts every point as inside the body, so no entry into a field is turned down for its place.
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
// Answers that nothing was found: 0, with both outputs at -1. FirstInTabOrder does the same.
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
Boolean FirstInTabOrder(FileRecord*, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, const unsigned char*,
                                int16_t, Boolean, Boolean) {
  return -1;
}

namespace {

using recordtest::FieldKey;
using recordtest::Records;

// Describes a field outside any portal. The walk's key drops the leading count byte of FieldKey,
// while the layout object's fieldKey keeps it; the two forms must not be mixed up.
fakes::FakeLayoutField FieldShown(int n, int16_t objectIndex, int16_t repetitions = 1) {
  fakes::FakeLayoutField f;
  f.key = FieldKey(n).substr(1);
  f.objectIndex = objectIndex;
  f.object.portalIndex = -1;
  f.object.field.repetitions = repetitions;
  const std::string key = FieldKey(n);
  std::memcpy(f.object.field.fieldKey, key.data(), key.size());
  return f;
}

// Where the dialog stood at each word: the field entered (object, repetition, portal row)
// and the selection in its text.
struct WordPlace {
  int16_t object, repetition;
  int32_t row, start, end;
  // Lets a test compare a whole list of places in one expectation.
  bool operator==(const WordPlace&) const = default;
};
// The selection stays at -1, -1 when no text is being edited, which tells a field that was not
// entered from one with the caret at 0.
WordPlace EnteredPlace() {
  WordPlace p{Edit.objectIndex, Edit.field.repetition, Edit.portal.currentRow, -1, -1};
  if (auto* te = static_cast<QTEHandle>(ActiveTextEdit)) QTEGetSelect(te, &p.start, &p.end);
  return p;
}

// Gives each test a file in Browse mode over a fresh local store, a layout known both to the field
// walk and to the layout cache, and a scripted spelling dialog. A test lays its fields, shows a
// record, sets the dialog's answers and runs the check, then reads the values back.
class CheckRecord : public Records {
 protected:
  void SetUp() override {
    mainPath = "check_record_main.db";
    tempPath = "check_record_temp.db";
    Records::SetUp();
    fakes::ResetLayoutFields();
    // A counted key: the first byte says that three bytes follow.
    const unsigned char layout[] = {3, 2, 1, 9};
    std::memcpy(file.currentLayoutKey, layout, sizeof layout);
    InitLayoutObjectCache();
    InitSharedTextEdit();
    FullEditReset();
    file.mode = kBrowseMode;
    file.zoom = 100;
    // The layout used unless a test lays its own: fields 1 and 2 as objects 0 and 1, and field 7
    // with three repetitions as object 2.
    Lay({FieldShown(1, 0), FieldShown(2, 1), FieldShown(7, 2, 3)});
    ASSERT_TRUE(UseResourceLibrary());  // the dialog's labels and the messages
    fakes::ResetSpeller();
    fakes::ResetSpellDialogs();
    // The speller starts unloaded. A test that expects CheckSpelling to open its dialog sets
    // loaded itself.
    Speller = SpellerState{};
  }
  // The layout the window shows: the walk's field list, and the same field objects in the
  // layout cache for entering them (with the portal a field's object names).
  void Lay(const std::vector<fakes::FakeLayoutField>& fields) {
    fakes::SetLayoutFields(fields);
    std::vector<LayoutObject> objects;
    for (const fakes::FakeLayoutField& f : fields) {
      // Grows the list on demand, so fields may come in any order and an index nobody fills stays
      // a zeroed object. Growing moves the objects, so a reference from here holds only until the
      // next call that grows the list.
      const auto at = [&](int16_t i) -> LayoutObject& {
        if (objects.size() <= size_t(i)) objects.resize(size_t(i) + 1);
        return objects[size_t(i)];
      };
      LayoutObject o = f.object;
      o.objectType = kFieldObject;
      // Objects are stacked 30 units apart and 20 high: object 0 runs from 10 to 30, object 1 from
      // 40 to 60.
      o.bounds = Rect{10, int16_t(10 + 30 * f.objectIndex), 210, int16_t(30 + 30 * f.objectIndex)};
      // Fills in a kind and type only where the test left them zero, so a summary field set up by
      // a test stays one.
      if (o.field.fieldKind == 0) o.field.fieldKind = kFieldKindStored;
      if (o.field.resultType == 0) o.field.resultType = recordtest::kText;
      at(f.objectIndex) = o;
      // The portal object is made from the fields that name it. If several fields name one portal,
      // the last one decides its row count and relationship.
      if (o.portalIndex >= 0) {
        LayoutObject& portal = at(o.portalIndex);
        portal.objectType = kPortalObject;
        portal.portalIndex = -1;
        portal.bounds = Rect{220, 10, 420, 200};
        portal.portal.rows = int16_t(f.rows);
        std::memcpy(portal.portal.relationshipId, o.field.relationshipId, sizeof o.field.relationshipId);
      }
    }
    // The same keys serve every call, so a layout laid by a test is written where the one from
    // SetUp was.
    const std::string level = KeyPath({4, 1}), objectsKey = KeyPath({4});
    TemporaryNumber layout;
    DbGetOrPutPtr(mainStore, recordtest::U(level), layout.n);
    Handle list = NewHandle(Size(objects.size() * sizeof(LayoutObject)));
    std::memcpy(*list, objects.data(), objects.size() * sizeof(LayoutObject));
    ASSERT_TRUE(DbPutLayoutObjects(layout.n, recordtest::U(objectsKey), list));
    DisposeHandle(list);
    const int16_t slot = LoadLayoutObjects(mainStore, recordtest::U(level), recordtest::U(objectsKey), false);
    ASSERT_GE(slot, 0);
    // The earlier slot is freed only after the new one has loaded, so a failed load leaves the
    // file with a slot that is still valid.
    if (LayoutStateOf(&file)->layoutSlot >= 0) FreeCachedLayout(LayoutStateOf(&file)->layoutSlot);
    LayoutStateOf(&file)->layoutSlot = slot;
  }
  // A record made and committed; its id.
  std::string Make(const std::vector<std::pair<int, std::string>>& values) {
    // Works on a cursor of its own, so the record the file shows is not touched.
    RecordCursor* c = NewRecordCursor();
    for (const auto& [n, text] : values) EXPECT_EQ(Set(c, Ref(n), text), 0);
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    // The count byte stays at the front, so the string can be handed back as a record id by ShowId
    // and ById.
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
  void ShowId(const std::string& id) {
    // The cursor shown before is closed here; recordCursor and shownCursor name the same cursor,
    // so it is closed once.
    if (file.recordCursor != nullptr) CloseRecordCursor(&file.recordCursor);
    ASSERT_TRUE(OpenFileCursor(&file, recordtest::U(id), AllRecordsKey, false, &file.recordCursor));
    file.shownCursor = file.recordCursor;
  }
  std::string ById(const std::string& id, int n) {
    RecordCursor* c = nullptr;
    // Opens a separate cursor, so the value does not come from the one the check was working on.
    EXPECT_TRUE(OpenFileCursor(&file, recordtest::U(id), AllRecordsKey, false, &c));
    std::string value = Get(c, Ref(n));
    CloseRecordCursor(&c);
    return value;
  }
  // The dialog's one run.
  const fakes::SpellDialogRun& Run() {
    // Holds for one dialog since the last reset. A test that opens several must reset in between
    // or read the list of runs itself.
    EXPECT_EQ(fakes::SpellDialogRuns().size(), 1u);
    return fakes::SpellDialogRuns().back();
  }
  void TearDown() override {
    // The session goes first, while the file, its fields and its cursor still exist.
    EndSpellingSession();
    fakes::ResetSpeller();
    fakes::ResetSpellDialogs();
    fakes::ResetRelationships();
    ForgetFileSpellingSettings(&file);
    Speller = SpellerState{};
    SetEscapeKeyForHost(0);
    ForgetLayoutFieldLists(&file);
    // Editing ends before the shared editing record and the record cursor it works with are
    // disposed of.
    EndFieldEditing();
    FullEditReset();
    DisposeSharedTextEdit();
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
    DisposeLayoutObjectCache();
    // The slots were just freed, so the file must not go on naming one of them.
    LayoutStateOf(&file)->layoutSlot = kNoCacheSlot;
    CurrentFile = nullptr;
    // A replacement can leave the record in edit, so edits are ended until none is open, and only
    // then is the cursor closed.
    if (file.recordCursor != nullptr) {
      while (CursorIsEditing(file.recordCursor)) EndRecordEdit(file.recordCursor);
      CloseRecordCursor(&file.recordCursor);
    }
    Records::TearDown();
  }
  void Show(const std::vector<std::pair<int, std::string>>& values) {
    RecordCursor* c = NewRecordCursor();
    for (const auto& [n, text] : values) {
      // A number above 100 holds a field and a repetition: 703 is field 7, repetition 3, while 12
      // is field 12, repetition 1. Field numbers used here must therefore not exceed 100.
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
  // Fetches the next flagged word and returns false when the check has no more. The place is the
  // word's offset within the context string, not within the field; session_.wordOffset holds the
  // latter.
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
  // A member rather than a local, so it is still there when TearDown ends the session.
  SpellingSession session_{};
};

TEST_F(CheckRecord, FlagsTheWordsTheWordListLacksInEveryFieldAndRepetition) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  // The text spelling_hunspell_test.py hands over, or the built-in one.
  std::string text = "Teh quick brown fox jumpd over the lazzy dog\rRecieve the mesage today";
  // The script's text replaces the built-in one, with line feeds turned into the carriage returns
  // that separate lines in a field.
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
  // Field 2 holds just digits and repetition 2 of field 7 stays empty; neither adds a word to the
  // expected list. The word list is American, hence "colour" is flagged.
  Show({{1, text}, {2, "12"}, {701, "A seperate line"}, {703, "with colour"}});
  ASSERT_TRUE(BeginSpellingSession(&file, kSpellRecord, &session_));
  std::vector<std::string> words;
  std::string word;
  while (Next(&word)) words.push_back(word);
  EXPECT_TRUE(session_.stopped);
  // With an output path the words go to the script for comparison, and the built-in expectation is
  // passed over because the text may be a different one.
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

// Each flagged word replaced by the answer its table gives: the field's text afterwards, as
// spelling_hunspell_test.py compares it with hunspell's suggestions applied at hunspell's
// offsets (or the built-in table).
TEST_F(CheckRecord, EachFlaggedWordTakesItsReplacementAtItsPlace) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  std::string text = "Teh mesage and lazzy end\rRecieve it";
  // "Recieve" has no entry, so its answer is empty and the expected text still contains it as
  // typed.
  std::map<std::string, std::string> table = {{"Teh", "The"}, {"mesage", "message"}, {"lazzy", "lazy"}};
  // Gives an empty string when the file cannot be opened, after noting the failure. An ASSERT
  // would not compile here, since it returns without a value.
  const auto slurp = [](const char* path) {
    std::string all;
    FILE* f = std::fopen(path, "rb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return all;
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) all.append(b, n);
    std::fclose(f);
    return all;
  };
  const char* textPath = std::getenv("TESSORY_SPELL_TEXT");
  const char* tablePath = std::getenv("TESSORY_SPELL_REPLACEMENTS");
  // Both paths are needed; with just one set, the built-in text and table stay in use together.
  if (textPath != nullptr && tablePath != nullptr) {
    text = slurp(textPath);
    table.clear();
    std::string lines = slurp(tablePath);
    // Each line is a word, a tab and its replacement, and a line without a tab is ignored. A last
    // line without a line feed ends at the string's size, which puts the next start past the end
    // and stops the loop.
    for (size_t at = 0; at < lines.size();) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      const std::string line = lines.substr(at, end - at);
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
      at = end + 1;
    }
  }
  for (char& ch : text)
    if (ch == '\n') ch = '\r';
  Lay({FieldShown(1, 0)});
  Show({{1, text}});
  // An empty answer passes over the word and leaves the field as it is.
  fakes::SpellDialogAnswer() = [&](const std::string& w) {
    auto it = table.find(w);
    return it == table.end() ? std::string() : it->second;
  };
  // CheckSpelling opens no dialog when the speller is not loaded and cannot be, so the flag is set
  // by hand here and in the tests below.
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  std::string result = Get(file.recordCursor, Ref(1));
  // Back to line feeds, the form in which both the script and the built-in expectation have the
  // text.
  for (char& ch : result)
    if (ch == '\r') ch = '\n';
  if (const char* out = std::getenv("TESSORY_SPELL_RESULT_OUT")) {
    FILE* f = std::fopen(out, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(result.data(), 1, result.size(), f);
    std::fclose(f);
  } else {
    EXPECT_EQ(Run().words, (std::vector<std::string>{"Teh", "mesage", "lazzy", "Recieve"}));
    EXPECT_EQ(result, "The message and lazy end\nRecieve it");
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
  // A counted string: 9 bytes for "The quick", six more than the "Teh" it replaces.
  const unsigned char longer[] = {9, 'T', 'h', 'e', ' ', 'q', 'u', 'i', 'c', 'k'};
  ReplaceMisspelledWord(longer);
  ASSERT_TRUE(Next(&word, &context, &place));
  EXPECT_EQ(word, "mesage");
  // The word stood at 4 and moves by the six added bytes: 4 + 6 = 10.
  EXPECT_EQ(session_.wordOffset, 10);
  EXPECT_EQ(context.substr(size_t(place), 6), "mesage");
  const unsigned char shorter[] = {7, 'm', 'e', 's', 's', 'a', 'g', 'e'};
  ReplaceMisspelledWord(shorter);
  ASSERT_TRUE(Next(&word));
  EXPECT_EQ(word, "lazzy");
  // "lazzy" stood at 15; the first replacement added 6 and the second 1, so 15 + 6 + 1 = 22.
  EXPECT_EQ(session_.wordOffset, 22);
  EXPECT_FALSE(Next(&word));
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "The quick message and lazzy end");
}

// --- going to each word's field ------------------------------------------------------------

TEST_F(CheckRecord, EachWordIsSelectedInItsFieldEnteredOnTheRecord) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Show({{1, "good teh"}, {701, "fine"}, {702, "fine mesage"}});
  std::vector<WordPlace> places;
  // The place is taken inside the answer because the field is entered only while the dialog waits
  // on its word.
  fakes::SpellDialogAnswer() = [&](const std::string&) {
    places.push_back(EnteredPlace());
    return std::string();
  };
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh", "mesage"}));
  // In "good teh" the word spans 5 to 8 in object 0; in "fine mesage" it spans 5 to 11 in object
  // 2, repetition 2. The row is 0 for a field outside a portal.
  EXPECT_EQ(places, (std::vector<WordPlace>{{0, 1, 0, 5, 8}, {2, 2, 0, 5, 11}}));
  EXPECT_EQ(EditActivity, kEditNone);  // the field is left when the dialog closes
}

TEST_F(CheckRecord, AReplacementIsOneUndoStepTypedIntoTheField) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Show({{1, "Teh end"}, {702, "a mesage"}});
  std::vector<std::string> texts;
  fakes::SpellDialogAnswer() = [](const std::string& w) { return w == "Teh" ? std::string("The") : std::string("message"); };
  Speller.loaded = true;
  // Reset after the record is made, so the undo steps counted below come from the check alone.
  fakes::Reset();
  CheckSpelling(&file, kSpellRecord);
  int undoSteps = 0;
  // Adds one for each log line that is exactly an undo step of the spelling kind.
  for (const std::string& l : fakes::Log()) undoSteps += l == "RecordUndoAction " + std::to_string(kSpellingUndoKind);
  EXPECT_EQ(undoSteps, 2);
  EXPECT_EQ(kSpellingUndoKind, 7);  // "Paste" on the Edit menu's Undo
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "The end");
  EXPECT_EQ(Get(file.recordCursor, Ref(7, 2)), "a message");
}

TEST_F(CheckRecord, TextTypedWhileTheDialogWaitsIsReadAgainAndChecked) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Show({{1, "teh end"}});
  fakes::SpellDialogAnswer() = [](const std::string& w) {
    if (w == "teh") {  // the user types into the field the dialog selected the word in
      auto* te = static_cast<QTEHandle>(ActiveTextEdit);
      const int32_t end = QTEGetTextLen(te);
      // The flagged word is still selected at this point; without moving the caret to the end, the
      // insertion would replace it.
      QTESetSelect(te, end, end);
      const unsigned char more[] = " zzqv";
      // Five bytes: the space and four letters, without the terminating zero.
      QTEInsert(te, more, 5, nullptr);
      // The text went in directly and not through the typing code, so the change has to be marked
      // by hand.
      Edit.changed = 1;
    }
    return std::string();
  };
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  // "teh" was passed over and is not offered a second time, although the whole text was read
  // again.
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh", "zzqv"}));
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "teh end zzqv");
}

TEST_F(CheckRecord, TheNetworkIsGivenTimeBeforeEachBlock) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Lay({FieldShown(1, 0), FieldShown(7, 1, 3)});
  Show({{1, "teh"}, {701, "mesage lazzy"}});
  // Static so that the hook can count without capturing anything. It outlives the test, hence the
  // reset before use and the removal of the hook after the check.
  static int polls;
  polls = 0;
  fakes::SetNetworkPollHook([] { ++polls; });
  std::vector<int> seen;
  fakes::SpellDialogAnswer() = [&](const std::string&) {
    seen.push_back(polls);
    return std::string();
  };
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  fakes::SetNetworkPollHook(nullptr);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh", "mesage", "lazzy"}));
  // Each block is preceded by its poll, and each word by the Escape key's check, which polls
  // too: two polls before a block's first word, one between words of a block, and one for
  // the walk over the last, empty repetitions.
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(polls, 6);
}

TEST_F(CheckRecord, ASummaryOrAMissingFieldsObjectIsNotVisited) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  fakes::FakeLayoutField summary = FieldShown(11, 1), missing = FieldShown(12, 2);
  summary.object.field.fieldKind = kFieldKindSummary;
  missing.object.stateFlags = kFieldMissing;
  // Both fields are ordinary text in the catalog and take their values normally; what keeps the
  // check away is the summary kind and the flag set on their layout objects.
  Define(11, kFieldKindStored, recordtest::kText);
  Define(12, kFieldKindStored, recordtest::kText);
  Lay({FieldShown(1, 0), summary, missing, FieldShown(7, 3, 3)});
  // Both passed-over fields contain a misspelled word, so a visit to either would show up in the
  // list of words.
  Show({{1, "one teh"}, {11, "two mesage"}, {12, "three lazzy"}, {702, "four qwzxv"}});
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh", "qwzxv"}));
}

TEST_F(CheckRecord, AFieldEnteredForAWordShowsNoValueList) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  fakes::FakeLayoutField list = FieldShown(1, 0);
  list.object.field.displayStyle = kStylePopUpList;
  Lay({list});
  Show({{1, "one teh"}});
  // Emptied so that the counts below start from nothing.
  fakes::FieldInputLog().clear();
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  const auto shown = [] {
    int n = 0;
    for (const std::string& l : fakes::FieldInputLog()) n += l.rfind("ShowValueListPopup", 0) == 0;
    return n;
  };
  EXPECT_EQ(Run().words, std::vector<std::string>{"teh"});
  EXPECT_EQ(shown(), 0);
  // Entered outside a check, the same field opens its values.
  ASSERT_EQ(GoToFieldInRecord(file.shownCursor, 0, 0, 1), 0);
  // Shows that the zero above is due to the check, since the same field does open its list when
  // entered normally.
  EXPECT_EQ(shown(), 1);
}

TEST_F(CheckRecord, AFieldThatCannotBeEnteredTakesNoReplacement) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  fakes::FakeLayoutField closed = FieldShown(11, 1);
  closed.object.field.entryFlags = kEntryNotAllowed;
  Define(11, kFieldKindStored, recordtest::kText);
  Lay({FieldShown(1, 0), closed});
  Show({{1, "one teh"}, {11, "two teh"}});
  std::vector<int> activities;
  // The same replacement is offered for both words, so the text left in field 11 shows that it was
  // refused there.
  fakes::SpellDialogAnswer() = [&](const std::string&) {
    activities.push_back(EditActivity);
    return std::string("the");
  };
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  // One entry for each word offered: 0 where it may be replaced, 1 where it may not.
  EXPECT_EQ(Run().replaceDisabled, (std::vector<int32_t>{0, 1}));
  // The first field entered with its word selected; the closed one not, and no other either.
  EXPECT_EQ(activities, (std::vector<int>{kEditText, kEditNone}));
  EXPECT_EQ(Get(file.recordCursor, Ref(1)), "one the");
  EXPECT_EQ(Get(file.recordCursor, Ref(11)), "two teh");
}

// --- a portal's rows -------------------------------------------------------------------

const std::string kSelf = std::string("\x02\x01\x09", 3);
// The field that holds the match values; it has to be defined before a record can be given any.
constexpr int kLink = 10;

TEST_F(CheckRecord, EveryRelatedRowOfAPortalIsCheckedAndReplacedInItsOwnRecord) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  // The file is related to itself: field 10 names, one a line, the field 1 values shown.
  Define(kLink, kFieldKindStored, recordtest::kText);
  fakes::AddRelationshipTo(&file, "Self", kSelf, &file);
  fakes::SetRelationshipMatch(&file, kSelf, FieldKey(kLink), FieldKey(1), 0);
  const std::string a = Make({{1, "alpha teh"}}), b = Make({{1, "beta mesage"}}), c = Make({{1, "gamma ok"}});
  const std::string shown = Make({{1, "own lazzy"}, {kLink, "alpha teh\rbeta mesage"}});
  unsigned char related[256];
  // The walk's key for a related field names the relationship as well as the field, so it cannot
  // be built by FieldShown.
  MakeFieldRefKey(recordtest::U(kSelf), recordtest::U(FieldKey(1)), 1, related);
  fakes::FakeLayoutField row;
  row.key = std::string(reinterpret_cast<char*>(related) + 1, related[0]);
  row.objectIndex = 2;
  // Object 1 is the portal itself, which Lay creates because this field names it.
  row.object.portalIndex = 1;
  row.object.field.repetitions = 1;
  const std::string field1 = FieldKey(1);
  std::memcpy(row.object.field.fieldKey, field1.data(), field1.size());
  std::memcpy(row.object.field.relationshipId, kSelf.data(), kSelf.size());
  row.rows = 4;  // four rows, two related records
  Lay({FieldShown(1, 0), row});
  ShowId(shown);
  Speller.loaded = true;
  std::vector<WordPlace> places;
  fakes::SpellDialogAnswer() = [&](const std::string& w) {
    // Rows of the portal count from 1, while the record's own field reports row 0. For "alpha teh"
    // on the first row the place is object 2, repetition 1, row 1, selection 6 to 9.
    places.push_back(EnteredPlace());
    return w == "teh" ? std::string("the") : w == "mesage" ? std::string("message") : std::string();
  };
  CheckSpelling(&file, kSpellRecord);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"lazzy", "teh", "mesage"}));
  // Each related word selected in the portal's field on its own row.
  EXPECT_EQ(places, (std::vector<WordPlace>{{0, 1, 0, 4, 9}, {2, 1, 1, 6, 9}, {2, 1, 2, 5, 11}}));
  EXPECT_EQ(ById(a, 1), "alpha the");
  EXPECT_EQ(ById(b, 1), "beta message");
  // This record's value is not among the lines of field 10, so it is not a related row and none of
  // its words are offered.
  EXPECT_EQ(ById(c, 1), "gamma ok");
  EXPECT_EQ(ById(shown, 1), "own lazzy");
}

// --- Check All ---------------------------------------------------------------------------

class CheckAll : public CheckRecord {
 protected:
  void SetUp() override {
    CheckRecord::SetUp();
    // Set for these tests alone; TearDown clears it again so that it does not reach the others.
    StartupFinished = true;
    Lay({FieldShown(1, 0)});
    // The test below that ends on record number 3 relies on the records being in the order they
    // were made.
    ids_ = {Make({{1, "first teh"}}), Make({{1, "second mesage"}}), Make({{1, "third lazzy"}})};
    ShowId(ids_[0]);
    Speller.loaded = true;
  }
  void TearDown() override {
    StartupFinished = false;
    CheckRecord::TearDown();
  }
  std::vector<std::string> ids_;
};

TEST_F(CheckAll, GoesThroughEveryRecordKeepingAReplacementAndStopsAfterTheLast) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  fakes::SpellDialogAnswer() = [](const std::string& w) { return w == "teh" ? std::string("the") : std::string(); };
  // The dialog runs once for the whole found set, so the words of all three records are in a
  // single run.
  CheckSpelling(&file, kSpellAllRecords);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh", "mesage", "lazzy"}));
  EXPECT_EQ(Run().label, "Words checked");
  EXPECT_EQ(ById(ids_[0], 1), "first the");
  EXPECT_EQ(ById(ids_[1], 1), "second mesage");
  // The check leaves the last record shown and does not return to the first.
  EXPECT_EQ(GetCursorRecordNumber(file.shownCursor), 3);
}

TEST_F(CheckAll, EscapeEndsItOnTheFirstRecord) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  fakes::SpellDialogAnswer() = [](const std::string&) {
    // The key goes down while the first word waits for its answer, so the check stops before
    // asking for another. TearDown releases it.
    SetEscapeKeyForHost(1);
    return std::string();
  };
  CheckSpelling(&file, kSpellAllRecords);
  EXPECT_EQ(Run().words, (std::vector<std::string>{"teh"}));
  EXPECT_EQ(GetCursorRecordNumber(file.shownCursor), 1);
}

// --- the dialog ----------------------------------------------------------------------------

TEST_F(CheckRecord, TheDialogOpensWhereItWasLeftAndItsPlaceAndPaneAreStored) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  Show({{1, "Teh end"}});
  SpellingDictionaries* settings = FileSpellingSettings(&file);
  // With the user's placement the dialog opens at the stored rectangle, and the place it is left
  // at is written to the file.
  settings->placement = kPlacementUser;
  settings->dialogRect = Rect{20, 30, 420, 330};
  settings->contextPaneShown = 0;
  // What the dialog reports on closing. Both the rectangle and the pane's state differ from the
  // ones it opened with, so a stored value cannot be mistaken for the earlier one.
  fakes::SetSpellDialogClose(Rect{40, 50, 440, 350}, 1);
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  const fakes::SpellDialogRun& run = Run();
  EXPECT_EQ(run.label, "Words checked");
  EXPECT_EQ(run.openedAt.left, 20);
  EXPECT_EQ(run.openedAt.bottom, 330);
  EXPECT_EQ(run.automatic, 0);
  EXPECT_EQ(run.contextShown, 0);
  EXPECT_EQ(run.countEveryWord, 0);
  EXPECT_EQ(run.useSkipDictionary, 1);
  EXPECT_EQ(run.words, std::vector<std::string>{"Teh"});
  EXPECT_TRUE(run.closed);
  EXPECT_TRUE(run.disposed);
  EXPECT_FALSE(Speller.loaded);  // check-as-you-type is off: the speller goes
  EXPECT_EQ(CurrentSpelling, nullptr);
  // The file's record holds the place the dialog was left at.
  ForgetFileSpellingSettings(&file);
  // Loaded again after the settings in memory were dropped, so the values below come from the
  // store.
  LoadFileSpellingSettings(&file);
  // Fetched again, because the earlier pointer belonged to the settings that were just forgotten.
  settings = FileSpellingSettings(&file);
  EXPECT_EQ(settings->dialogRect.left, 40);
  EXPECT_EQ(settings->dialogRect.top, 50);
  EXPECT_EQ(settings->dialogRect.right, 440);
  EXPECT_EQ(settings->dialogRect.bottom, 350);
  EXPECT_EQ(settings->contextPaneShown, 1);
}

TEST_F(CheckRecord, WithAutomaticPlacementTheFilesRecordIsNotStored) {
  Show({{1, "end"}});
  FileSpellingSettings(&file)->placement = kPlacementAutomatic;
  fakes::SetSpellDialogClose(Rect{40, 50, 440, 350}, 1);
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  EXPECT_EQ(Run().automatic, 1);
  // The settings in memory take the new place even so; the reload below finds the default, which
  // shows that nothing was written.
  EXPECT_EQ(FileSpellingSettings(&file)->dialogRect.left, 40);
  ForgetFileSpellingSettings(&file);
  LoadFileSpellingSettings(&file);
  EXPECT_EQ(FileSpellingSettings(&file)->dialogRect.left, DefaultDictionaries.dialogRect.left);
}

TEST_F(CheckRecord, NothingOpensWhenTheSpellerCannotBeLoaded) {
  Show({{1, "Teh"}});
  CheckSpelling(&file, kSpellRecord);  // natively no dictionary keeps the path rule
  EXPECT_TRUE(fakes::SpellDialogRuns().empty());
}

TEST(SpellingDialogPlace, ARectangleShowingLessThanTenPixelsIsOffScreen) {
  struct Case {
    Rect rect;
    bool off;
  };
  // On a 1024 by 768 screen a left edge of 1014 still shows 10 pixels and counts as on screen,
  // while 1015 shows 9 and does not. A right edge of 10 or 9 marks the same limit on the other
  // side, and the vertical cases repeat it at 758 and 759. All edges at -1 count as off screen.
  const Case cases[] = {
      {{-1, -1, -1, -1}, true},     {{100, 100, 400, 300}, false}, {{1014, 100, 1300, 300}, false},
      {{1015, 100, 1300, 300}, true}, {{100, 758, 400, 900}, false}, {{100, 759, 400, 900}, true},
      {{-500, 100, 9, 300}, true},  {{-500, 100, 10, 300}, false}, {{100, -300, 400, 9}, true},
      {{100, -300, 400, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpellingRectOffScreen(c.rect, 1024, 768), c.off)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
}

TEST_F(CheckRecord, ARectangleFromALargerScreenLetsTheFrontEndPlaceTheDialog) {
  Show({{1, "end"}});
  // The rectangle starts at 900, beyond the right edge of a screen 800 wide, so the dialog is
  // opened with -1 on every side instead.
  SetScreenSizeForHost(800, 600);
  FileSpellingSettings(&file)->dialogRect = Rect{900, 100, 1200, 300};
  Speller.loaded = true;
  CheckSpelling(&file, kSpellRecord);
  // The screen size is shared by the tests, so it is put back before anything is expected.
  SetScreenSizeForHost(1024, 768);
  EXPECT_EQ(Run().openedAt.left, -1);
  EXPECT_EQ(Run().openedAt.top, -1);
  EXPECT_EQ(Run().openedAt.right, -1);
  EXPECT_EQ(Run().openedAt.bottom, -1);
}

// --- the replace-disabled rule ---------------------------------------------------------------

TEST_F(CheckRecord, AReadOnlyFieldOrAValidatedOneWithoutTheOverrideRightTakesNoReplacement) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  FieldDefinition unique{};
  unique.kind = kFieldKindStored;
  unique.type = recordtest::kText;
  unique.access = 1;
  // The non-zero validation is what ties this field to the override right. The second field has
  // none, so a refusal there can come from its access alone.
  unique.validation = 0x10;
  ASSERT_TRUE(StoreFieldDefinition(&file, recordtest::U(FieldKey(11)), &unique));
  FieldDefinition readOnly = unique;
  readOnly.validation = 0;
  ASSERT_TRUE(StoreFieldDefinition(&file, recordtest::U(FieldKey(12)), &readOnly));
  Lay({FieldShown(1, 0), FieldShown(11, 1), FieldShown(12, 2)});
  const std::string id = Make({{1, "one teh"}, {11, "two teh"}, {12, "three teh"}});
  // Read-only for this user: the field's access as the catalog holds it.
  FieldRef ref = Ref(12);
  // Changed only after the record was made, so that its values could be entered while the field
  // still allowed it.
  ref.definition.access = 2;
  ASSERT_TRUE(StoreFieldDefinition(&file, recordtest::U(FieldKey(12)), &ref.definition));
  ShowId(id);
  // Kept as the base in both passes, so the override right is the one thing that differs between
  // them.
  const PrivilegeWord rights = file.privilegeFlags;  // creating, editing and deleting records
  // Without the right to override validation the unique field keeps its word too; with it,
  // only the read-only field does. The record stays in edit: it is read on its cursor.
  for (PrivilegeWord word : {PrivilegeWord(0), kPrivilegeOverrideWarnings}) {
    SCOPED_TRACE(word);
    // Both passes run in one test, so the speller and the list of runs start afresh; Run expects a
    // single dialog.
    fakes::ResetSpeller();
    fakes::ResetSpellDialogs();
    SetCurrentPrivilegeWord(&file, PrivilegeWord(rights | word));
    fakes::SpellDialogAnswer() = [](const std::string&) { return std::string("the"); };
    Speller.loaded = true;
    CheckSpelling(&file, kSpellRecord);
    // The first pass meets three flagged words and allows the first. By the second pass field 1
    // already reads "one the", so two words are left: the one in field 11, now allowed, and the
    // one in field 12, still refused.
    EXPECT_EQ(Run().replaceDisabled, word == 0 ? (std::vector<int32_t>{0, 1, 1}) : (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Get(file.recordCursor, Ref(1)), "one the");
    EXPECT_EQ(Get(file.recordCursor, Ref(11)), word == 0 ? "two teh" : "two the");
    EXPECT_EQ(Get(file.recordCursor, Ref(12)), "three teh");
  }
}

// --- the speller's errors -------------------------------------------------------------------

TEST(SpellingErrors, ACodeOrAMessageIsShownUnlessCapturedAndTheLastErrorIs900) {
  struct Case {
    const char* message;
    int32_t code;
    bool capture;
    const char* dialog;  // "" none
    const char* param;
  };
  // A code other than zero takes precedence over the message and is shown as a number; a message
  // alone is shown as text; with neither, no dialog opens. Error capture suppresses the dialog in
  // both forms.
  const Case cases[] = {
      {"", 5, false, "GetNewDialog 25006", "5"},
      {"Disk full", 32, false, "GetNewDialog 25006", "32"},
      {"Disk full", 0, false, "GetNewDialog 25005", "Disk full"},
      {"", 0, false, "", ""},
      {"Disk full", 32, true, "", ""},
      {"Disk full", 0, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.code));
    fakes::Reset();
    ErrorCaptureOn = c.capture;
    // Cleared so that the 900 expected below must have been set by this call, including in the
    // cases that show nothing.
    ScriptLastError = 0;
    Str255 message;
    message[0] = uint8_t(std::strlen(c.message));
    std::memcpy(message + 1, c.message, message[0]);
    ShowSpellingError(message, c.code);
    ErrorCaptureOn = 0;
    EXPECT_EQ(ScriptLastError, 900);
    // The first 18 characters hold the call's name, a space and the five-digit dialog number. If
    // several dialogs were logged, the last one counts.
    std::string shown;
    for (const std::string& line : fakes::Log())
      if (line.rfind("GetNewDialog", 0) == 0) shown = line.substr(0, 18);
    EXPECT_EQ(shown, c.dialog);
    if (c.dialog[0] != 0) EXPECT_EQ(fakes::ParamText0(), c.param);
  }
}

TEST_F(CheckRecord, CheckAsYouTypeWithoutAMainDictionaryShowsTheMessageAndSets901) {
  fakes::Reset();
  SpellingDictionaries* settings = FileSpellingSettings(&file);
  settings->typingCheck = kTypingCheckFlash;
  // A count byte of zero makes the name empty, which is how a dictionary that was not chosen
  // appears here.
  settings->mainDictionary.name[0] = 0;
  ScriptLastError = 0;
  EXPECT_EQ(PrepareFileSpelling(&file, true), 901);
  EXPECT_EQ(ScriptLastError, 901);
  EXPECT_EQ(fakes::ParamText0(), "Spell-As-You-Type is enabled, but there is no main dictionary installed.");
  // Clears the text of the first alert, so the check below sees only what the second call did.
  fakes::Reset();
  // The second argument decides just whether the message is shown; the result is 901 either way.
  EXPECT_EQ(PrepareFileSpelling(&file, false), 901);
  EXPECT_TRUE(fakes::ParamText0().empty());
}

// --- the menu ---------------------------------------------------------------------------

TEST_F(CheckRecord, TheMenusItemsReachTheirChecksAndDialogs) {
  Show({{1, "end"}});
  FileSpellingSettings(&file)->placement = kPlacementUser;
  // Set again before Correct Word, because a finished check unloads the speller while checking as
  // you type is off.
  Speller.loaded = true;
  SpellingMenuCommand(&file, 2);
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 1u);
  EXPECT_EQ(fakes::SpellDialogRuns().back().label, "Words checked");
  // Correct Word without a flagged word: the dialog opens and closes with nothing to check.
  Speller.loaded = true;
  SpellingMenuCommand(&file, 5);
  ASSERT_EQ(fakes::SpellDialogRuns().size(), 2u);
  EXPECT_TRUE(fakes::SpellDialogRuns().back().words.empty());
  // Spelling Options: the beep and the user's placement kept in the file's settings.
  fakes::SetSpellingOptionsAnswer(kTypingCheckBeep, kPlacementUser);
  SpellingMenuCommand(&file, 6);
  EXPECT_EQ(FileSpellingSettings(&file)->typingCheck, kTypingCheckBeep);
  // Edit User Dictionary: its own session while the speller is not loaded.
  Speller.loaded = false;
  SpellingMenuCommand(&file, 9);
  ASSERT_EQ(fakes::EditUserDictionaryCalls().size(), 1u);
  EXPECT_EQ(fakes::EditUserDictionaryCalls()[0].ownSession, 1);
  // Select Dictionaries: a path that is not a local dictionary is not taken.
  fakes::SetInstallDictionariesAnswer("\\\\server\\share\\words.msp", "");
  SpellingMenuCommand(&file, 8);
  EXPECT_EQ(fakes::InstallDictionariesRuns(), 1);
  const FileSpec& main = FileSpellingSettings(&file)->mainDictionary;
  // The refused path must not have ended up in the file's settings.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(main.name) + 1, main.name[0]).find("server"), std::string::npos);
  SpellingMenuCommand(&file, 4);  // a separator: nothing
  // Still the two runs from items 2 and 5, so the options, dictionary and separator items opened
  // no spelling dialog.
  EXPECT_EQ(fakes::SpellDialogRuns().size(), 2u);
}

}  // namespace

// Check Record in Layout mode: the layout's text objects in index order (a rectangle and a
// field between them passed over), each flagged word selected in its object edited in place
// and replaced there, the texts stored when their editing ends.
TEST_F(CheckRecord, InLayoutModeTheLayoutsTextIsChecked) {
  if (!fakes::SpellingWordListPresent()) GTEST_SKIP() << "wamerican is not installed";
  // The field is placed at index 1, which leaves object 0 as a zeroed gap; that makes the count 2
  // and leaves room for the first text.
  Lay({FieldShown(1, 1)});
  const auto text = [](Rect bounds) {
    LayoutObject o{};
    o.objectType = kTextObject;
    o.portalIndex = -1;
    o.bounds = bounds;
    return o;
  };
  const int16_t slot = LayoutStateOf(&file)->layoutSlot;
  int16_t count = 0;
  // The count is read together with the handle, and the assertion on it guards the write to object
  // 0 below.
  Handle h = CachedLayoutObjects(slot, &count);
  LayoutObject rectangle{};
  rectangle.objectType = kRectangleObject;
  rectangle.portalIndex = -1;
  rectangle.bounds = Rect{10, 300, 60, 340};
  // 0 a text, 1 the field, 2 a rectangle, 3 a text.
  ASSERT_EQ(count, 2);
  *LayoutObjectAt(0, h) = text(Rect{10, 10, 210, 30});
  // Objects are added at the end, so the rectangle becomes object 2 and the text after it object
  // 3.
  ASSERT_TRUE(AddCachedLayoutObject(slot, &rectangle));
  const LayoutObject last = text(Rect{10, 400, 210, 420});
  ASSERT_TRUE(AddCachedLayoutObject(slot, &last));
  const std::pair<int16_t, std::string> texts[] = {{0, "Teh total"}, {3, "Please recieve it"}};
  for (const auto& [index, value] : texts) {
    FieldValue v{};
    ASSERT_EQ(PtrToHand(value.data(), &v.data, int32_t(value.size())), 0);
    v.length = int32_t(value.size());
    // Fetched again for each use rather than kept, since objects were added to the layout after
    // the first handle was taken.
    h = CachedLayoutObjects(slot, &count);
    ASSERT_TRUE(WriteObjectText(&v, LayoutObjectAt(index, h), slot, &file));
    DisposeHandle(v.data);
  }
  // Reads an object's text from the cached layout, not from the editing record, so a text still
  // being edited does not show its changes here.
  const auto stored = [&](int16_t index) {
    FieldValue v{};
    v.data = NewHandle(0);
    h = CachedLayoutObjects(slot, &count);
    ReadObjectText(&v, LayoutObjectAt(index, h), slot, &file);
    std::string out(*v.data, size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(v.data);
    return out;
  };
  file.mode = kLayoutMode;
  // A global list, emptied so that the indexes compared at the end come from this check.
  TextObjectsEdited.clear();
  ASSERT_TRUE(BeginSpellingSession(&file, kSpellLayoutText, &session_));
  struct Expected {
    std::string word;
    int16_t object;
    int32_t start, end;
    const char* replacement;
  };
  // Replacements carry their count byte as a hex escape, which swallows any hex digits after it:
  // "\x03The" works because T is not one, but a word starting with a to f would need its literal
  // split. "recieve" spans 7 to 14 in its text.
  const Expected words[] = {{"Teh", 0, 0, 3, "\x03The"}, {"recieve", 3, 7, 14, "\x07receive"}};
  for (const Expected& w : words) {
    SCOPED_TRACE(w.word);
    std::string word;
    ASSERT_TRUE(Next(&word));
    EXPECT_EQ(word, w.word);
    // Stops the test if no object was entered, as the selection read below has meaning only during
    // a layout edit.
    ASSERT_EQ(EditKind, kEditKindLayout);
    EXPECT_EQ(Edit.objectIndex, w.object);
    int32_t start = -1, end = -1;
    QTEGetSelect(EditingTextRecord, &start, &end);
    EXPECT_EQ(start, w.start);
    EXPECT_EQ(end, w.end);
    EXPECT_FALSE(session_.replaceDisabled);
    ReplaceMisspelledWord(reinterpret_cast<const unsigned char*>(w.replacement));
  }
  std::string word;
  EXPECT_FALSE(Next(&word));
  EXPECT_EQ(stored(0), "The total") << "stored when the next object's word came";
  EndSpellingSession();
  // The last object has no following word to end its editing, so it is ended here; before this
  // call its corrected text is not yet stored.
  EndLayoutObjectEditing();
  EXPECT_EQ(stored(3), "Please receive it");
  // Each text object was entered once, and neither the field nor the rectangle between them was.
  EXPECT_EQ(TextObjectsEdited, (std::vector<int16_t>{0, 3}));
}
