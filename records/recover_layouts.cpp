// Recover's layouts and scripts steps: every layout gets its name, header and levels, at
// least one layout is left, and only scripts with a name and steps are kept.
#include <cstring>
#include <vector>

#include "engine.h"
#include "engine_record_layer.h"
#include "kind_keys.h"
#include "record_layer_internal.h"
#include "recover_run.h"
#include "script_step.h"
#include "serial_key.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kLayoutsStep = 5;
constexpr int16_t kScriptsStep = 7;
constexpr int16_t kWordsList = 11;
constexpr int16_t kCopyWordItem = 6;
constexpr int16_t kEmptyLayoutEdge = 36;
constexpr uint8_t kFirstSpecialStep = 35;
constexpr uint8_t kSecondSpecialStep = 36;
const unsigned char kLayoutHeaderKey[] = {2, 1, 2};  // also a part's record
const unsigned char kFirstLayoutSettingKey[] = {4, 1, 2, 1, 1};  // (2)(1): the first layout
const unsigned char kLayoutObjectLevelKey[] = {2, 1, 5};
const unsigned char kScriptStepsKey[] = {2, 1, 5};
const unsigned char kScriptLevel11Key[] = {2, 1, 11};
const unsigned char kScriptLevel12Key[] = {2, 1, 12};

// The level below key, made anew when it is missing or the record there is not a level.
void EnsureLevel(FileNumber parent, const unsigned char* key) {
  unsigned char value[256];
  if (DbGet(parent, key, value) && HasLevelMark(value)) return;
  TemporaryNumber level;
  DbPutPtr(parent, key, level.n);
}

// Offsets in a layout object (memory order), and the types this step looks at.
constexpr int kObjectTypeAt = 16;
constexpr int kObjectKeyAt = 24;  // the data key (a picture: its stored container), length byte first
constexpr int kObjectKeyRoom = 6;
constexpr int kFieldKeyAt = 38;
constexpr int kRelationshipKeyAt = 44;
constexpr uint8_t kFieldObject = 0;
constexpr uint8_t kTextObject = 1;
constexpr uint8_t kPictureObject = 2;
constexpr uint8_t kGroupEndObject = 8;
constexpr uint8_t kGroupBeginObject = 9;

// A key of an object, copied out with its length byte; false when it does not fit its room.
bool ObjectKey(const unsigned char* object, int at, unsigned char* key) {
  std::memset(key, 0, kObjectKeyRoom + 1);
  const uint8_t length = object[at];
  if (length >= kObjectKeyRoom) return false;
  std::memcpy(key, object + at, size_t(length) + 1);
  return true;
}

// An object's own stored records are keyed by its data key: the style record in the style
// level, a text object's text in the text level. A field object with no data key yet shows
// the default style, so only a data key that is damaged or whose records are gone condemns it.
bool ObjectRecordsSound(FileNumber styles, FileNumber texts, const unsigned char* object,
                        bool textObject) {
  unsigned char key[kObjectKeyRoom + 1];
  if (!ObjectKey(object, kObjectKeyAt, key)) return false;
  if (key[0] == 0) return !textObject;
  if (!IsValidSerialKey(key)) return false;
  return DbExists(styles, key) || (textObject && DbExists(texts, key));
}

bool FieldReferenceSound(const unsigned char* object) {
  unsigned char key[kObjectKeyRoom + 1];
  if (!ObjectKey(object, kFieldKeyAt, key) || !IsValidSerialKey(key)) return false;
  if (!ObjectKey(object, kRelationshipKeyAt, key)) return false;
  return key[0] == 0 || IsValidSerialKey(key);
}

// From the last object to the first: a field or text object whose records are gone, or a
// field object naming no valid field, is deleted; a picture whose stored container is gone is deleted,
// and every kept picture uses its container once. When an object inside a group went, or
// the group markers do not balance, every group marker goes too.
void CheckObjects(RecoverRun* run, FileNumber layout) {
  TemporaryNumber styles, texts;
  if (!DbFindPtr(layout, LayoutTextsKey, styles.n) ||
      !DbFindPtr(layout, kLayoutObjectLevelKey, texts.n))
    return;
  Handle objects = nullptr;
  if (!DbGetLayoutObjects(layout, LayoutObjectListKey, &objects) || objects == nullptr) return;
  const int32_t count = int32_t(GetHandleSize(objects) / kLayoutObjectSize);
  HLock(objects);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(*objects);
  // Nesting, read from the first object on: inside[i] when i lies within a group.
  std::vector<bool> inside(size_t(count), false), gone(size_t(count), false);
  int depth = 0;
  bool balanced = true, anyMarker = false;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t type = bytes[i * kLayoutObjectSize + kObjectTypeAt];
    if (type == kGroupBeginObject) {
      anyMarker = true;
      ++depth;
    } else if (type == kGroupEndObject) {
      anyMarker = true;
      if (depth == 0) balanced = false; else --depth;
    } else {
      inside[size_t(i)] = depth > 0;
    }
  }
  if (depth != 0) balanced = false;
  bool changed = false, insideGone = false;
  for (int32_t i = count - 1; i >= 0; --i) {
    const unsigned char* object = bytes + i * kLayoutObjectSize;
    const uint8_t type = object[kObjectTypeAt];
    if (type == kFieldObject) {
      if (FieldReferenceSound(object) && ObjectRecordsSound(styles.n, texts.n, object, false))
        continue;
    } else if (type == kTextObject) {
      if (ObjectRecordsSound(styles.n, texts.n, object, true)) continue;
    } else if (type == kPictureObject) {
      unsigned char key[kObjectKeyRoom + 1];
      if (ObjectKey(object, kObjectKeyAt, key) && key[0] > 0 && IsStoredContainer(run, key)) {
        NoteContainerUse(run, key, true);
        continue;
      }
    } else {
      continue;
    }
    gone[size_t(i)] = true;
    changed = true;
    insideGone = insideGone || inside[size_t(i)];
  }
  if (anyMarker && (insideGone || !balanced)) {
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t type = bytes[i * kLayoutObjectSize + kObjectTypeAt];
      if (type == kGroupBeginObject || type == kGroupEndObject) gone[size_t(i)] = true;
    }
    changed = true;
  }
  if (changed) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (gone[size_t(i)]) continue;
      if (kept != i)
        std::memmove(bytes + kept * kLayoutObjectSize, bytes + i * kLayoutObjectSize,
                     kLayoutObjectSize);
      ++kept;
    }
    HUnlock(objects);
    SetHandleSize(objects, Size(kept) * kLayoutObjectSize);
    DbPutLayoutObjects(layout, LayoutObjectListKey, objects);
  } else {
    HUnlock(objects);
  }
  DisposeHandle(objects);
}

void CheckLayout(RecoverRun* run, FileNumber layout) {
  Str255 name;
  if (!DbGet(layout, ItemOneKey, name)) {
    GetIndString(name, kWordsList, kCopyWordItem);
    DbPut(layout, ItemOneKey, name);
  }
  unsigned char header[kLayoutHeaderSize + 1];
  if (!DbGetLayoutHeader(layout, kLayoutHeaderKey, header)) {
    std::memset(header, 0, sizeof header);
    header[0] = kLayoutHeaderSize;
    const int16_t edge = kEmptyLayoutEdge;
    for (int i = 0; i < 4; ++i) std::memcpy(header + 8 + 2 * i, &edge, 2);
    DbPutLayoutHeader(layout, kLayoutHeaderKey, header);
  }
  EnsureLevel(layout, LayoutTextsKey);
  EnsureLevel(layout, kLayoutObjectLevelKey);
  EnsureLevel(layout, LayoutObjectListKey);
  EnsureLevel(layout, LayoutPartsKey);
  TemporaryNumber texts;
  if (DbFindPtr(layout, LayoutTextsKey, texts.n)) {
    unsigned char last[256] = {0}, key[256];
    DbRewind(texts.n);
    while (DbNextKey(texts.n, key))
      if (IsValidSerialKey(key)) std::memcpy(last, key, size_t(key[0]) + 1);
    SetLevelCounter(texts.n, last);
  }
  // A part whose record is missing or not of the part record's size is dropped.
  TemporaryNumber parts, part;
  if (DbFindPtr(layout, LayoutPartsKey, parts.n)) {
    unsigned char key[256], value[256], record[kMaxRecordData];
    DbRewind(parts.n);
    while (DbNext(parts.n, key, value)) {
      if (!HasLevelMark(value)) continue;
      int16_t length = 0;
      if (!DbFindPtr(parts.n, key, part.n) ||
          !DbGetData(part.n, kLayoutHeaderKey, record, &length) || length != kPartRecordSize)
        DbDelete(parts.n, key);
      DbExists(parts.n, key);
    }
  }
  CheckObjects(run, layout);
  DbDelete(layout, LayoutFieldIndexKey);
}

// The ordered list keeps the entries of existing items; a list that then does not name
// every item is dropped (the program rebuilds it).
void CheckOrderedList(FileNumber classLevel, FileNumber items, int32_t kept) {
  TemporaryNumber list;
  if (!DbFindPtr(classLevel, ItemListKey, list.n)) return;
  unsigned char key[256], value[256];
  int32_t remaining = 0;
  DbRewind(list.n);
  while (DbNext(list.n, key, value)) {
    if (value[0] == 0 || !DbExists(items, value)) {
      DbDelete(list.n, key);
      continue;
    }
    ++remaining;
    DbExists(list.n, key);
  }
  if (remaining != kept) DbDelete(classLevel, ItemListKey);
}

}  // namespace

void RecoverLayouts(RecoverRun* run) {
  SetRecoverStep(run, kLayoutsStep, run->rebuilt[2]);
  DbDelete(run->file, DocumentPrefsKey);
  TemporaryNumber layouts, items, layout;
  DbGetOrPutPtr(run->file, LayoutsClassKey, layouts.n);
  DbDelete(layouts.n, LayoutNameListKey);
  DbGetOrPutPtr(layouts.n, ClassItemsKey, items.n);
  unsigned char key[256], value[256], last[256] = {0};
  int32_t kept = 0;
  DbRewind(items.n);
  while (!run->cancelled && DbNext(items.n, key, value)) {
    RecoverProgress(run, kept);
    if (!IsRecoverItem(key, value) || !DbFindPtr(items.n, key, layout.n)) {
      DbDelete(items.n, key);
      continue;
    }
    CheckLayout(run, layout.n);
    ++kept;
    std::memcpy(last, key, size_t(key[0]) + 1);
    DbExists(items.n, key);
  }
  if (run->cancelled) return;
  SetLevelCounter(layouts.n, last);
  CheckOrderedList(layouts.n, items.n, kept);
  if (kept > 0) return;
  // A file without any layout gets one empty layout, its first.
  unsigned char fresh[10] = {0};
  if (!NextSerialKey(layouts.n, fresh)) SerialKeyFromValue(1, fresh);
  DbPutPtr(items.n, fresh, layout.n);
  CheckLayout(run, layout.n);
  SetLevelCounter(layouts.n, fresh);
  DbPut(run->file, kFirstLayoutSettingKey, fresh);
}

void RecoverScripts(RecoverRun* run) {
  TemporaryNumber scripts, items, script, steps, level;
  if (!DbFindPtr(run->file, ScriptsClassKey, scripts.n)) return;
  SetRecoverStep(run, kScriptsStep, run->rebuilt[3] + 1);
  DbDelete(scripts.n, ItemOneKey);
  DbGetOrPutPtr(scripts.n, ClassItemsKey, items.n);
  unsigned char key[256], value[256], last[256] = {0};
  int32_t kept = 0;
  DbRewind(items.n);
  while (!run->cancelled && DbNext(items.n, key, value)) {
    RecoverProgress(run, kept);
    Str255 name;
    const bool whole = IsRecoverItem(key, value) && DbFindPtr(items.n, key, script.n) &&
                       DbGet(script.n, ItemOneKey, name) && DbFindPtr(script.n, kScriptStepsKey, steps.n);
    if (!whole) {
      DbDelete(items.n, key);
      continue;
    }
    bool first = false, second = false;
    unsigned char stepKey[256];
    ScriptStep step{};
    DbRewind(steps.n);
    while (DbNextScriptStep(steps.n, stepKey, &step, nullptr)) {
      first = first || step.code == kFirstSpecialStep;
      second = second || step.code == kSecondSpecialStep;
    }
    if (!first) DbPutPtr(script.n, kScriptLevel11Key, level.n);
    if (!second) DbPutPtr(script.n, kScriptLevel12Key, level.n);
    ++kept;
    std::memcpy(last, key, size_t(key[0]) + 1);
    DbExists(items.n, key);
  }
  if (run->cancelled) return;
  CheckOrderedList(scripts.n, items.n, kept);
  if (kept == 0) {
    DbDelete(run->file, ScriptsClassKey);
    return;
  }
  SetLevelCounter(scripts.n, last);
}
