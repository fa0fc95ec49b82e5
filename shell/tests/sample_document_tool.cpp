// A small database file for the program-level drawing tests: "PATH" fills a new store (made by
// document_store_tool) with two text fields, two records (Name, City) and one layout "Form"
// whose header part is filled light blue and whose body shows both fields side by side.
// "PATH amounts" adds, below them, a number field Amount (thousands grouped, two decimals)
// left empty and a text field Shown holding the first record's "1,234.00" in the same style.
// "PATH read N" prints field N of each record, one line each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "edit_sessions.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_values.h"
#include "file_numbers.h"
#include "file_record.h"
#include "format_records.h"
#include "kind_keys.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Only a borrowed view of the string's bytes. A temporary, as in U(FieldKey(n)), lives to the end
// of the full call expression, so the pointer must not be kept beyond that call.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Keys carry their length in the first byte: field 3 is 02 01 03, a length of two and then the
// bytes 1 and 3. The number must fit in one byte.
std::string FieldKey(int n) { return std::string("\x02\x01", 2) + char(n); }
// The same three bytes as FieldKey(1). What tells them apart is the level they are looked up in,
// so a key means nothing without its level.
const std::string kLayoutKey("\x02\x01\x01", 3);

const LockedItemServices kNewRecords = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                        nullptr};

struct Sample {
  const char* name;
  const char* city;
};
// The order matters: the first entry is the record that gets the Shown text in FillSample, and the
// array's length is the record count stored there.
constexpr Sample kRecords[] = {{"Ada Lovelace", "London"}, {"Grace Hopper", "Arlington"}};
constexpr int kAmountField = 3, kShownField = 4;
const char kShownText[] = "1,234.00";
constexpr uint8_t kTextType = 1, kNumberType = 2;

// Indexed by field number less one, so kAmountField (3) finds "Amount". A new field constant needs
// its name at the matching place.
constexpr const char* kFieldNames[] = {"Name", "City", "Amount", "Shown"};

// The field's definition, and its level of records {3}{5} + field key with its name, as the
// catalog lists a file's fields (a guest is sent the definitions of the fields listed there).
bool DefineField(FileRecord* file, int n, uint8_t type) {
  // Starts zeroed, so whatever is not set below goes to the store as zero.
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = type;
  d.access = 1;
  d.repetitions = 1;
  if (!StoreFieldDefinition(file, U(FieldKey(n)), &d)) return false;
  const std::string fieldsClass("\x02\x01\x03", 3), fieldLevels("\x02\x01\x05", 3),
      nameRecord("\x02\x01\x01", 3);
  TemporaryNumber classLevel, levels, field;
  // Get-or-put makes each level the first time and finds it again for later fields, so field 2
  // lands beside field 1 under the same {3}{5} levels.
  DbGetOrPutPtr(file->settingsWriteStore, U(fieldsClass), classLevel.n);
  DbGetOrPutPtr(classLevel.n, U(fieldLevels), levels.n);
  DbGetOrPutPtr(levels.n, U(FieldKey(n)), field.n);
  Str255 name;
  // The name is stored with a length byte in front and no terminator: "City" becomes 4 followed by
  // four letters.
  name[0] = uint8_t(std::strlen(kFieldNames[n - 1]));
  std::memcpy(name + 1, kFieldNames[n - 1], name[0]);
  return DbPut(field.n, U(nameRecord), name);
}

// Writes the text into repetition 1 of field n in the cursor's record. False means either that the
// field reference could not be made or that SetFieldValue gave a result other than 0.
bool SetText(RecordCursor* cursor, FileRecord* file, int n, const char* text) {
  FieldRef ref;
  std::string key = FieldKey(n);
  if (!FieldRefFromParts(file, nullptr, U(key), &ref) || !SetFieldRefRepetition(&ref, 1))
    return false;
  Handle h = nullptr;
  // PtrToHand makes a new handle with a copy of the characters, without the terminating zero, so
  // the length has to go into the value separately.
  PtrToHand(text, &h, Size(std::strlen(text)));
  FieldValue v;
  InitFieldValue(nullptr, h, int32_t(std::strlen(text)), &v);
  const int16_t result = SetFieldValue(cursor, &ref, &v, false, nullptr);
  // The value was set up around h, so it is given up first and the handle after it, on success and
  // failure alike.
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return result == 0;
}

bool DefineTextField(FileRecord* file, int n) { return DefineField(file, n, kTextType); }

// Reads repetition 1 of field n as text. Any failure gives "?", which keeps it apart from an empty
// field, whose text is "".
std::string GetText(RecordCursor* cursor, FileRecord* file, int n) {
  FieldRef ref;
  std::string key = FieldKey(n);
  if (!FieldRefFromParts(file, nullptr, U(key), &ref) || !SetFieldRefRepetition(&ref, 1))
    return "?";
  Handle h = NewHandle(0);
  FieldValue v;
  InitFieldValue(nullptr, h, 0, &v);
  const int16_t result = GetFieldValue(cursor, &ref, &v);
  // The length comes from the value because the bytes have no terminator. *h is read only after
  // GetFieldValue, since a handle's block can move when it grows, and the text is copied out
  // before the handle is disposed of.
  std::string out = result == 0 ? std::string(reinterpret_cast<char*>(*h), size_t(v.length)) : "?";
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return out;
}

// Bounds run left, top, right, bottom. The object's dataKey stays zero here; StoreAmountStyle
// fills it in for objects that have a style of their own.
LayoutObject FieldObject(Rect bounds, uint8_t field, uint8_t type = kTextType) {
  LayoutObject o = {};
  o.bounds = bounds;
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.field.repetitions = 1;
  o.field.fieldKind = 1;
  o.field.resultType = type;
  std::string key = FieldKey(field);
  std::memcpy(o.field.fieldKey, key.data(), key.size());
  return o;
}

struct PartPlan {
  uint8_t type;
  int16_t top, height;
  uint8_t fill[3];  // red, green, blue; pattern 2 (solid) unless white
  // Zero-based positions in the object list that StoreLayout writes, so they must follow the order
  // in which objects are added there.
  std::vector<int16_t> objects;
};

// StorePartRecord writes the part and hands back its key. That key then finds the part's own
// level, under which the list of its objects is put.
bool StorePart(FileNumber layoutLevel, const PartPlan& plan) {
  LayoutPart part;
  InitPartRecord(&part);
  part.partType = plan.type;
  part.partTop = plan.top;
  part.partHeight = plan.height;
  const bool white = plan.fill[0] == 0xFF && plan.fill[1] == 0xFF && plan.fill[2] == 0xFF;
  // Pattern 1 goes with white and 2 with any other colour: the header's C0 E0 FF gets 2, the
  // body's FF FF FF gets 1. partFill[1] keeps what InitPartRecord left there.
  part.partFill[0] = white ? 1 : 2;
  part.partFill[2] = plan.fill[0];
  part.partFill[3] = plan.fill[1];
  part.partFill[4] = plan.fill[2];
  unsigned char key[256];
  if (!StorePartRecord(&part, layoutLevel, key)) return false;
  FileNumber parts = kNoFileNumber, entry = kNoFileNumber;
  NewFileNumber(&parts);
  NewFileNumber(&entry);
  KindKey partsKey, objectsKey;
  MakeKindKey(partsKey, kPartLevelKind);
  MakeKindKey(objectsKey, kPartObjectsKind);
  bool ok = DbFindPtr(layoutLevel, partsKey, parts) && DbFindPtr(parts, key, entry);
  if (ok) {
    // Two bytes for each object number. A part without objects, like the header, still stores an
    // array, of length zero.
    Handle words = NewHandle(Size(plan.objects.size() * 2));
    for (size_t i = 0; i < plan.objects.size(); ++i)
      reinterpret_cast<int16_t*>(*words)[i] = plan.objects[i];
    ok = DbPutWordArray(entry, objectsKey, words);
    DisposeHandle(words);
  }
  FreeFileNumber(entry);
  FreeFileNumber(parts);
  return ok;
}

// A field style of 12-point left-aligned text, no pen or fill, numbers grouped by thousands
// with two decimals; stored, as the layout keeps it, under the object's data key.
bool StoreAmountStyle(FileNumber layoutLevel, LayoutObject* object, uint8_t dataKey) {
  // Starts as zeros, so only the parts that differ from zero or matter to the reader are written
  // below.
  unsigned char style[kFieldStyleSize] = {};
  TextFormat text = {};
  text.size = 12;
  text.flags = kAlignLeft;
  std::memcpy(style, &text, sizeof text);
  NumberFormat number = {};
  number.flags = 0x0002 | 0x0008;  // thousands, fixed decimals
  number.thousands = ',';
  number.decimal = '.';
  number.digits = 2;
  std::memcpy(style + kStyleNumberFormat, &number, sizeof number);
  style[kStylePen] = 0;   // transparent
  style[kStylePen + 1] = 1;
  style[kStyleFill] = 0;
  style[kStyleBaseline] = 0;
  style[kStyleBaseline + 1] = 1;
  TimeFormat time = {};
  time.flags = kTimeAsEntered;
  std::memcpy(style + kStyleTimeFormat, &time, sizeof time);
  // The swap to stored byte order must come after every native structure has been copied in and
  // just before the write; a field set later would be stored in the wrong order.
  SwapObjectStyle(style, kFieldStyleSize);
  // A key of length one, {1, 'a'} for instance. It is written into the caller's object, so this
  // function has to run before the object list is copied and stored.
  object->dataKey[0] = 1;
  object->dataKey[1] = dataKey;
  FileNumber styles = kNoFileNumber;
  NewFileNumber(&styles);
  KindKey stylesKey;
  MakeKindKey(stylesKey, 3);
  DbGetOrPutPtr(layoutLevel, stylesKey, styles);
  const bool ok = DbPutData(styles, object->dataKey, style, int16_t(kFieldStyleSize));
  FreeFileNumber(styles);
  return ok;
}

bool StoreLayout(FileNumber store, bool amounts) {
  int32_t count = 0;
  // The literal is split because a hex escape takes every hex digit that follows: in "\x04Form"
  // the F would become part of the escape.
  const std::string name("\x04" "Form", 5);
  if (!CreateLayoutRecords(store, U(kLayoutKey), U(name), &count)) return false;
  FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&layouts);
  NewFileNumber(&level);
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  bool ok = DbFindPtr(store, levelsKey, layouts) && DbFindPtr(layouts, U(kLayoutKey), level);
  std::vector<LayoutObject> objects = {FieldObject({20, 60, 200, 80}, 1),
                                       FieldObject({220, 60, 380, 80}, 2)};
  if (amounts) {
    objects.push_back(FieldObject({20, 100, 200, 120}, kAmountField, kNumberType));
    objects.push_back(FieldObject({220, 100, 380, 120}, kShownField));
    // Objects 2 and 3 are the two just added. Their data keys are set here, ahead of the copy into
    // the list below.
    ok = ok && StoreAmountStyle(level, &objects[2], 'a') && StoreAmountStyle(level, &objects[3], 'b');
  }
  if (ok) {
    // The objects go into the handle as one flat block of bytes, in vector order; that order gives
    // the numbers the parts refer to.
    Handle list = NewHandle(Size(objects.size() * sizeof(LayoutObject)));
    std::memcpy(*list, objects.data(), objects.size() * sizeof(LayoutObject));
    KindKey objectsKey;
    MakeKindKey(objectsKey, 4);
    ok = DbPutLayoutObjects(level, objectsKey, list);
    DisposeHandle(list);
  }
  // The header covers 0 to 40 and the body starts where it ends, reaching 140. The fields at 60 to
  // 80 and 100 to 120 therefore lie inside the body.
  ok = ok && StorePart(level, {kPartHeader, 0, 40, {0xC0, 0xE0, 0xFF}, {}});
  std::vector<int16_t> body = {0, 1};
  if (amounts) body.insert(body.end(), {2, 3});
  ok = ok && StorePart(level, {kPartBody, 40, 100, {0xFF, 0xFF, 0xFF}, body});
  FreeFileNumber(level);
  FreeFileNumber(layouts);
  return ok;
}

// The record count a properly closed file keeps ({2}{4}).
const unsigned char kCountKey[] = {4, 1, 2, 1, 4};

// Loads the stored count into the file record before opening the cursor. Both failures return 9,
// and the records are printed in the cursor's order.
int PrintField(FileRecord* file, FileNumber store, int field) {
  if (!DbGetLong(store, kCountKey, &file->recordCount)) return 9;
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(file, nullptr, AllRecordsKey, false, &cursor)) return 9;
  // Records are numbered from 1, and the loop ends when the cursor cannot go to the next one.
  for (int32_t n = 1; GoToCursorRecord(cursor, n); ++n)
    std::printf("%s\n", GetText(cursor, file, field).c_str());
  CloseRecordCursor(&cursor);
  return 0;
}

// Defines the fields, then makes the records, then the layout, and stores the count last. The
// result names the step that failed: 5 fields, 6 a record, 7 the layout, 8 the count.
int FillSample(FileRecord* file, FileNumber store, bool amounts) {
  if (!DefineTextField(file, 1) || !DefineTextField(file, 2)) return 5;
  if (amounts && (!DefineField(file, kAmountField, kNumberType) || !DefineTextField(file, kShownField)))
    return 5;
  bool first = true;
  for (const Sample& sample : kRecords) {
    RecordCursor* cursor = nullptr;
    // Each record has its own cursor. The chain stops at the first failure, so no field is set
    // unless the new record was made.
    const bool made = OpenFileCursor(file, nullptr, AllRecordsKey, false, &cursor) &&
                      NewRecordOrRequest(cursor, false, false) == 0 &&
                      SetText(cursor, file, 1, sample.name) && SetText(cursor, file, 2, sample.city) &&
                      (!amounts || !first || SetText(cursor, file, kShownField, kShownText));
    first = false;
    // Runs after a failure too: once the cursor is open, its edit is ended and it is closed before
    // the function returns 6.
    if (cursor != nullptr) {
      EndRecordEdit(cursor);
      CloseRecordCursor(&cursor);
    }
    if (!made) return 6;
  }
  if (!StoreLayout(store, amounts)) return 7;
  if (!DbPutLong(store, kCountKey, int32_t(sizeof kRecords / sizeof kRecords[0]))) return 8;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argc >= 3 ? argv[2] : "";
  const bool amounts = mode == "amounts", reading = mode == "read";
  // "read" needs the field number in argv[3], which is converted further down without another
  // check.
  if (reading && argc < 4) return 2;
  fakes::Reset();
  InitKindKeys();
  DbStartEngine();
  FileNumber store = kNoFileNumber, work = kNoFileNumber;
  NewFileNumber(&store);
  Str255 name;
  name[0] = uint8_t(std::strlen(argv[1]));
  std::memcpy(name + 1, argv[1], name[0]);
  if (!DbOpenFile(store, name, 0, 0, 0)) return 3;
  // The records are made through a working store of their own, as a window makes them.
  NewFileNumber(&work);
  const std::string workPath = std::string(argv[1]) + ".work";
  // Removes a working file left by an earlier run, so that DbCreateFile starts from nothing.
  OSDelete(workPath.c_str());
  Str255 workName;
  workName[0] = uint8_t(workPath.size());
  std::memcpy(workName + 1, workPath.data(), workPath.size());
  if (!DbCreateFile(work, workName, 0)) return 4;
  static FileRecord file{};
  // All four roles share the one opened store, so definitions written through settingsWriteStore
  // and the layout written through store end up in the same file.
  file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = store;
  file.temporaryStore = work;
  file.fileLockLevel = kFileLockNotHeld;
  file.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
  fakes::ClearOpenFiles();
  fakes::AddOpenFile("Sample", &file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file, nullptr, store);
  file.localLockContext = local;
  // Installed before any record work, as NewRecordOrRequest in FillSample is what needs the
  // new-record service; taken out again after the cursors and lock contexts are gone.
  SetLockedItemServices(&kNewRecords);
  InitRecordCursors();
  const int result = reading ? PrintField(&file, store, std::atoi(argv[3]))
                             : FillSample(&file, store, amounts);
  // Taken down in reverse: cursors, lock contexts and services go while the stores are still open,
  // then buffers are flushed, and only then are the files closed.
  DisposeRecordCursors();
  DisposeLockContexts(&LocalLockContexts);
  SetLockedItemServices(nullptr);
  DbFlushBuffers();
  DbCloseFile(work);
  DbCloseFile(store);
  FreeFileNumber(work);
  FreeFileNumber(store);
  // The working file goes only after it has been closed; it holds nothing that a later run reads.
  OSDelete(workPath.c_str());
  DbStopEngine();
  if (result != 0) std::fprintf(stderr, "sample document: step %d failed\n", result);
  return result;
}
