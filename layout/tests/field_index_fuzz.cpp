// A window shows a layout of fixed objects whose derived records were damaged from the input:
// field index records (any object index, any value, stray keys), tab-order records, part
// records with their object lists, and a portal's object list. Then every reader runs: the
// field iterator, FindFieldObjectOnLayout, the Tab-key walk both ways, the part summary, and
// a rebuild. Checks: no read outside the object array or a record (ASan), no undefined
// behaviour, and every object index handed out lies inside the array.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_index.h"
#include "file_commands.h"
#include "file_record.h"
#include "layout_access.h"
#include "layout_fakes.h"
#include "layout_field_lookup.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "lock_table.h"
#include "object_records.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tab_order.h"
#include "tb_memory.h"

namespace {

const char* const kStoreName = "field_index_fuzz.kpl";
const unsigned char kLayoutKey[] = {2, 1, 1};
// Must match what StoreObjects writes, because InArray takes it as the upper limit for every index
// handed out.
constexpr int16_t kObjectCount = 6;
// Opened once by Start and kept for the whole process; every input works on this same store.
FileNumber gStore = kNoFileNumber;
FileRecord gFile;

// Reads the input a byte or a word at a time; zeros once it runs out.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int16_t Word() { return int16_t(uint16_t(Byte()) << 8 | Byte()); }
  // Loops test this next to their counter, so a short input does not go on producing records made
  // of zeros.
  bool Done() const { return at >= size; }
};

// Every field is 50 wide and 20 high. A relationship of 0 leaves the id empty, which makes it an
// own field; 9 gives the id {2, 1, 9}.
LayoutObject FieldObject(int16_t left, int16_t top, uint8_t n, uint8_t relationship, int16_t repetitions) {
  LayoutObject o{};
  o.bounds = {left, top, int16_t(left + 50), int16_t(top + 20)};
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.field.repetitions = repetitions;
  o.field.fieldKind = 1;
  o.field.resultType = 1;
  o.field.fieldKey[0] = 2, o.field.fieldKey[1] = 1, o.field.fieldKey[2] = n;
  if (relationship != 0) {
    o.field.relationshipId[0] = 2, o.field.relationshipId[1] = 1;
    o.field.relationshipId[2] = relationship;
  }
  return o;
}

// The layout's objects: own and related fields, a portal with a member and a text object.
void StoreObjects(FileNumber level) {
  // Objects 3 and 5 start zeroed and are filled in below. Object 4 has its top-left at (110, 102),
  // inside the first row of the portal, whose 100 units of height are shared by three rows.
  // DamagePortalList relies on the portal being object 3.
  LayoutObject objects[kObjectCount] = {
      FieldObject(10, 10, 5, 0, 3), FieldObject(10, 40, 6, 0, 1), FieldObject(10, 70, 5, 9, -2), {},
      FieldObject(110, 102, 7, 9, 1), {}};
  LayoutObject& portal = objects[3];
  portal.bounds = {100, 100, 300, 200};
  portal.objectType = kPortalObject;
  portal.portalIndex = -1;
  portal.portal.rows = 3;
  portal.portal.portalFlags = 1;
  portal.portal.relationshipId[0] = 2, portal.portal.relationshipId[1] = 1;
  portal.portal.relationshipId[2] = 9;
  portal.dataKey[0] = 1, portal.dataKey[1] = 0x40;
  LayoutObject& text = objects[5];
  text.bounds = {10, 220, 100, 240};
  text.objectType = kTextObject;
  text.portalIndex = -1;
  text.text.textOptions = kTextHasMergeFields;
  Handle h = NewHandle(Size(sizeof objects));
  for (int i = 0; i < kObjectCount; ++i) {
    // Swapped as a copy, then placed at i times the record size, so the handle holds the array in
    // stored byte order.
    LayoutObject stored = objects[i];
    SwapLayoutObject(reinterpret_cast<unsigned char*>(&stored));
    std::memcpy(*h + i * int(sizeof stored), &stored, sizeof stored);
  }
  KindKey objectsKey;
  MakeKindKey(objectsKey, 4);
  DbBigPut(level, objectsKey, h, GetHandleSize(h));
  DisposeHandle(h);
}

void Start() {
  fakes::Reset();
  fakes::ResetLayoutFakes();
  DbStartEngine();
  // A store left by an earlier run would get in the way of creating a new one under the same name.
  OSDelete(kStoreName);
  NewFileNumber(&gStore);
  Str255 name;
  // Length-prefixed string: the first byte holds the count and the characters follow without a
  // terminator.
  name[0] = uint8_t(std::strlen(kStoreName));
  std::memcpy(name + 1, kStoreName, name[0]);
  if (!DbCreateFile(gStore, name, 0)) std::abort();
  InitLayoutObjectCache();
  gFile = FileRecord{};
  // One store plays every role the file record knows, so whichever of them a reader asks for, it
  // ends up in the same place.
  gFile.mainFile = gFile.settingsStore = gFile.temporaryStore = gStore;
  gFile.userStateStore = gFile.settingsWriteStore = gStore;
  gFile.fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile("Fuzz", &gFile);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &gFile, nullptr, gStore);
  gFile.localLockContext = local;
  InstallLayoutCommandHandlers();
  int32_t count = 0;
  const unsigned char layoutName[] = {4, 'F', 'u', 'z', 'z'};
  // The layout itself is made once. Each input then writes its objects and damaged records into
  // this same layout, and a failure here aborts because nothing could be tested without it.
  if (!CreateLayoutRecords(gStore, kLayoutKey, layoutName, &count)) std::abort();
}

// Key length runs from 0 to maxKey and value length from 0 to 8. The callers pass at most 8 for
// maxKey, so both fit their 16-byte buffers.
void PutRaw(FileNumber level, Input& in, int maxKey) {
  unsigned char key[16], value[16];
  key[0] = uint8_t(in.Byte() % (maxKey + 1));
  for (int i = 1; i <= key[0]; ++i) key[i] = in.Byte();
  const uint8_t length = in.Byte() % 9;
  for (int i = 0; i < length; ++i) value[i] = in.Byte();
  // An empty key uses up its input bytes but stores nothing.
  if (key[0] > 0) DbPutData(level, key, value, length);
}

// Index records: through the real levels with any object index and value, or stray keys.
void DamageIndex(FileNumber layout, Input& in) {
  FileNumber index = kNoFileNumber, related = kNoFileNumber, relationship = kNoFileNumber,
             field = kNoFileNumber;
  // Four numbers are taken once and moved from level to level by the loop, then given back
  // together at the end.
  for (FileNumber* n : {&index, &related, &relationship, &field}) NewFileNumber(n);
  KindKey indexKey, relatedKey;
  MakeKindKey(indexKey, kFieldIndexKind);
  MakeKindKey(relatedKey, kRelatedEntriesKind);
  // Done even when no record follows: the index level has to exist, or opening the layout would
  // not keep what is written here.
  DbPutPtr(layout, indexKey, index);
  for (int n = in.Byte() % 12; n > 0 && !in.Done(); --n) {
    // Bit 1 goes below the related entries, bit 2 picks relationship 9, which the real objects
    // use, bit 4 puts a stray record in place of a field level, and bit 8 puts one inside it. So 3
    // leads to a well-formed object key under relationship 9, and 5 to a stray record under a
    // relationship taken from the input.
    const uint8_t how = in.Byte();
    FileNumber parent = index;
    if (how & 1) {
      DbGetOrPutPtr(index, relatedKey, related);
      const unsigned char relationshipKey[3] = {2, 1, uint8_t(how & 2 ? 9 : in.Byte())};
      DbGetOrPutPtr(related, relationshipKey, relationship);
      parent = relationship;
    }
    if (how & 4) {
      PutRaw(parent, in, 8);
      continue;
    }
    // Numbers 0 to 9 cover the fields the objects really show (5, 6 and 7), the others they do
    // not, and the range RunReaders looks up.
    const unsigned char fieldKey[3] = {2, 1, uint8_t(in.Byte() % 10)};
    DbGetOrPutPtr(parent, fieldKey, field);
    unsigned char objectKey[4];
    // Any 16-bit word may become the object index, so negative ones and ones far past the six
    // objects both occur.
    MakeWordKeyOf(in.Word(), objectKey);
    // Zero to three bytes are stored, so a value can be empty or of differing length; whenever
    // there is one, it begins with 1.
    const uint8_t length = in.Byte() % 4;
    unsigned char value[4] = {1, in.Byte(), in.Byte(), 0};
    if (how & 8)
      PutRaw(field, in, 6);
    else
      DbPutData(field, objectKey, value, length);
  }
  for (FileNumber n : {field, relationship, related, index}) FreeFileNumber(n);
}

void DamageTabOrder(FileNumber layout, Input& in) {
  FileNumber tab = kNoFileNumber;
  NewFileNumber(&tab);
  KindKey tabKey;
  MakeKindKey(tabKey, kTabOrderKind);
  DbPutPtr(layout, tabKey, tab);
  for (int n = in.Byte() % 12; n > 0 && !in.Done(); --n) {
    if (in.Byte() & 1) {
      PutRaw(tab, in, 4);
      continue;
    }
    // The leading 5 counts the bytes after it: one free byte, the object index and the repetition,
    // two bytes each.
    unsigned char entry[6] = {5, in.Byte()};
    const int16_t object = in.Word(), repetition = in.Word();
    std::memcpy(entry + 2, &object, 2);
    std::memcpy(entry + 4, &repetition, 2);
    // The position is a free word as well, so entries may land at negative or widely spaced
    // places.
    DbPutTabOrderAt(tab, in.Word(), entry);
  }
  FreeFileNumber(tab);
}

// Gives zero to seven words, none of them checked against the object count. The caller owns the
// handle and disposes of it.
Handle WordsFrom(Input& in) {
  const int n = in.Byte() % 8;
  Handle h = NewHandle(Size(n * 2));
  for (int i = 0; i < n; ++i) {
    const int16_t w = in.Word();
    std::memcpy(*h + 2 * i, &w, 2);
  }
  return h;
}

// Part records of any content with object lists of any indexes.
void DamageParts(FileNumber layout, Input& in) {
  FileNumber parts = kNoFileNumber, entry = kNoFileNumber;
  NewFileNumber(&parts);
  NewFileNumber(&entry);
  KindKey partsKey, recordKey, objectsKey;
  MakeKindKey(partsKey, kPartLevelKind);
  MakeKindKey(recordKey, kPartRecordKind);
  MakeKindKey(objectsKey, kPartObjectsKind);
  DbPutPtr(layout, partsKey, parts);
  for (int n = in.Byte() % 4; n > 0 && !in.Done(); --n) {
    unsigned char record[kPartStoredSize];
    for (unsigned char& b : record) b = in.Byte();
    // The countdown serves as the part's key, so three parts get the keys 3, 2 and 1 and never
    // overwrite each other.
    const unsigned char key[3] = {2, 1, uint8_t(n)};
    DbPutPtr(parts, key, entry);
    // The whole record is filled, but anywhere from no bytes to the full size is stored, so
    // readers also meet records cut short.
    DbPutData(entry, recordKey, record, int16_t(in.Byte() % (kPartStoredSize + 1)));
    Handle words = WordsFrom(in);
    DbPutWordArray(entry, objectsKey, words);
    DisposeHandle(words);
  }
  FreeFileNumber(entry);
  FreeFileNumber(parts);
}

// The portal's stored list of members, read by the renderer.
void DamagePortalList(Input& in) {
  // Needs the window's layout slot, so this can run only after OpenFileLayouts, unlike the other
  // damage, which goes straight into the store.
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(LayoutStateOf(&gFile)->layoutSlot, &count);
  if (objects == nullptr || count <= 3) return;
  Handle words = WordsFrom(in);
  LayoutObject portal = *LayoutObjectAt(3, objects);
  WriteObjectWordList(&gFile, &portal, words);
  DisposeHandle(words);
}

// -1 is the answer for "no object" and is allowed. Anything else outside 0 to 5 aborts, which is
// how the fuzzer learns of it.
void InArray(int32_t index) {
  if (index < -1 || index >= kObjectCount) std::abort();
}

void RunReaders() {
  for (Boolean fieldsOnly : {Boolean(0), Boolean(1)}) {
    LayoutFieldIterator it;
    // Damaged records may keep the iterator from opening. That is an acceptable outcome, so the
    // other mode is simply tried next.
    if (!OpenLayoutFieldIterator(&gFile, nullptr, fieldsOnly, 0, &it)) continue;
    unsigned char ref[256];
    LayoutFieldHit hit;
    int32_t rows = 0;
    // The guard ends a walk that damaged records might keep going; 64 answers are plenty for six
    // objects.
    for (int guard = 0; guard < 64 && NextLayoutField(&it, ref, &hit, &rows); ++guard) InArray(hit.objectIndex);
    CloseLayoutFieldIterator(&it);
  }
  // A single zero byte is an empty key and asks for the file's own fields; the other asks through
  // relationship 9.
  const unsigned char none[1] = {0}, relationship[3] = {2, 1, 9};
  for (uint8_t n = 0; n < 10; ++n) {
    const unsigned char fieldKey[3] = {2, 1, n};
    for (const unsigned char* r : {none, relationship})
      for (Boolean plain : {Boolean(0), Boolean(1)})
        for (Boolean use : {Boolean(0), Boolean(1)})
          InArray(FindFieldObjectOnLayout(&gFile, kLayoutKey, r, fieldKey, 1, plain, use));
  }
  for (Boolean forward : {Boolean(0), Boolean(1)}) {
    unsigned char key[256];
    int16_t object = -1, repetition = 1;
    LocateInTabOrder(&gFile, key, forward, &object, &repetition);
    InArray(object);
    // Stepping through the tab order can come round to its start again, so the number of steps is
    // limited here.
    for (int step = 0; step < 24 && FirstInTabOrder(&gFile, key, forward, &object, &repetition); ++step)
      InArray(object);
  }
  // Nothing is compared: the call is made for the sanitizers, which watch it read the damaged part
  // lists.
  ComputePartSummary(&gFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    Start();
    started = true;
  }
  // The log lives as long as the process and would otherwise grow with every input.
  fakes::Log().clear();
  Input in{data, size};
  {
    FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&layouts);
    NewFileNumber(&level);
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    if (!DbFindPtr(gStore, levelsKey, layouts) || !DbFindPtr(layouts, kLayoutKey, level)) std::abort();
    // The objects are written afresh and intact for each input. The order of the three calls below
    // decides which input bytes each one reads, so changing it changes what a saved input does.
    StoreObjects(level);
    DamageParts(level, in);
    DamageIndex(level, in);
    DamageTabOrder(level, in);
    FreeFileNumber(level);
    FreeFileNumber(layouts);
  }
  if (!OpenFileLayouts(kLayoutKey, &gFile)) std::abort();  // the damaged index is present: kept
  DamagePortalList(in);
  // Runs once over the damaged records and again after the rebuild, when the index has been worked
  // out anew from the objects.
  RunReaders();
  RebuildLayoutFieldIndex(&gFile);
  RunReaders();
  // Closing makes the next input open the layout from the store instead of going on with this
  // one's state.
  CloseFileLayouts(&gFile);
  return 0;
}
