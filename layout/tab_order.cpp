/*
 * Builds a layout's tab order as a database level and walks it. A rebuild goes through Begin, Add
 * for each object and Finish, which share gRebuild: explicit numbers go straight into the TabOrder
 * level, while automatic ones wait in a scratch level whose keys sort by place on the layout and
 * are numbered at the end. The walkers check each record against the current layout's objects
 * before returning it, so a record that no longer fits is skipped instead of handed to the caller.
 */
#include "tab_order.h"

#include <cstring>
#include <cstdlib>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_index.h"
#include "file_record.h"
#include "repetition_frames.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kScratchKind = 255;
// Biases a coordinate so that its big-endian bytes sort as the signed number does.
constexpr int32_t kCoordinateBias = 0x8000;

// Carried from Begin through Add to Finish, so only one rebuild can be under way at a time.
// highest is the largest explicit position met so far; automatic numbering continues from it.
struct Rebuild {
  FileNumber tabOrder = kNoFileNumber;
  FileNumber scratch = kNoFileNumber;
  FileNumber scratchStore = kNoFileNumber;
  int16_t highest = 0;
};
Rebuild gRebuild;

// -32768 has no positive counterpart in 16 bits, so it becomes 32767.
int16_t Magnitude(int16_t repetitions) {
  return repetitions < 0 ? int16_t(-int32_t(repetitions) > 32767 ? 32767 : -repetitions)
                         : repetitions;
}

void PutWord(unsigned char* at, int16_t value) { std::memcpy(at, &value, 2); }
int16_t GetWord(const unsigned char* at) {
  int16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

// An entry in memory order: {5, unused, object index, repetition}.
void MakeEntry(unsigned char* entry, int16_t objectIndex, int16_t repetition) {
  entry[0] = 5;
  entry[1] = 0;
  PutWord(entry + 2, objectIndex);
  PutWord(entry + 4, repetition);
}

// For example -1 becomes 7F FF and 0 becomes 80 00, so a negative coordinate sorts before zero
// when the bytes are compared.
void PutBiasedBigEndian(unsigned char* at, int32_t value) {
  const uint32_t biased = uint32_t(value + kCoordinateBias);
  at[0] = uint8_t(biased >> 8);
  at[1] = uint8_t(biased);
}

// The window's current layout level and its TabOrder level.
bool OnTabOrderLevel(FileRecord* file, FileNumber layout, FileNumber tabOrder) {
  if (layout == kNoFileNumber || tabOrder == kNoFileNumber) return false;
  // layout must be opened on the current layout first, because the TabOrder level is looked up
  // beneath it.
  if (!OpenCachedLayoutLevel(layout, LayoutStateOf(file)->layoutSlot)) return false;
  KindKey key;
  MakeKindKey(key, kTabOrderKind);
  return DbFindPtr(layout, key, tabOrder);
}

// Whether an entry names a repetition of a field object of the current layout that can take
// part in a tab order.
bool NamesFieldRepetition(FileRecord* file, int16_t objectIndex, int16_t repetition) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  bool good = false;
  // The index comes from a stored record and may be out of date, so it is checked against the
  // count before the object is touched.
  if (objectIndex >= 0 && objectIndex < count) {
    const LayoutObject* o = LayoutObjectAt(objectIndex, objects);
    good = o->objectType == kFieldObject && !(o->stateFlags & kObjectDeleted) &&
           o->field.fieldKind != kFieldKindSummary && repetition >= 1 &&
           repetition <= Magnitude(o->field.repetitions);
  }
  ReleaseLayoutObjects(file, &objects);
  return good;
}

// One step of the level, passing over records that are not entries of this layout. A record
// passed over marks the field index stale.
Boolean StepEntry(FileRecord* file, FileNumber tabOrder, Boolean forward, unsigned char* key,
                  int16_t* objectIndex, int16_t* repetition) {
  for (;;) {
    // Zeroed on each pass, so a short record cannot be completed by bytes left from the one
    // before.
    unsigned char entry[256] = {0};
    const Boolean read = forward ? DbNextTabOrderEntry(tabOrder, key, entry)
                                 : DbPrevTabOrderEntry(tabOrder, key, entry);
    if (!read) return false;
    // A position key is three bytes long in all but its length byte's own place: length 3, then 2,
    // then the position word. The value must be five bytes long.
    const bool shaped = entry[0] == 5 && key[0] == 3 && key[1] == 2;
    const int16_t index = GetWord(entry + 2), rep = GetWord(entry + 4);
    if (shaped && NamesFieldRepetition(file, index, rep)) {
      *objectIndex = index;
      *repetition = rep;
      return true;
    }
    DeleteLayoutFieldIndex(LayoutStateOf(file)->currentLayoutKey, file);
  }
}

// Keys of a level sort as byte strings, so the one byte FF lies after every position key.
void PositionAfterLast(FileNumber level) {
  const unsigned char last[2] = {1, 0xFF};
  unsigned char ignored[256];
  DbGet(level, last, ignored);
}

}  // namespace

Handle ReadObjectTabNumbers(const LayoutObject* object, FileRecord* file) {
  const int16_t shown = Magnitude(object->field.repetitions);
  Handle stored = nullptr;
  if (!ReadObjectParaScrap(&stored, kTabNumbersSuffix, object, LayoutStateOf(file)->layoutSlot))
    stored = nullptr;
  const Size storedCount = stored == nullptr ? 0 : GetHandleSize(stored) / 2;
  // With 5 stored numbers and 3 repetitions shown, the result has 5 elements: the first 3 copied,
  // the last 2 automatic.
  const Size count = storedCount > shown ? storedCount : shown;
  Handle numbers = NewHandle(count * 2);
  if (numbers != nullptr) {
    int16_t* n = reinterpret_cast<int16_t*>(*numbers);
    for (Size i = 0; i < count; ++i)
      n[i] = i < shown && i < storedCount ? GetWord(reinterpret_cast<unsigned char*>(*stored) + 2 * i)
                                          : kTabAutomatic;
  }
  if (stored != nullptr) DisposeHandle(stored);
  return numbers;
}

void WriteObjectTabNumbers(Handle* numbers, LayoutObject* object, FileRecord* file) {
  WriteObjectParaScrap(*numbers, kTabNumbersSuffix, object, LayoutStateOf(file)->layoutSlot);
  if (*numbers != nullptr) DisposeHandle(*numbers);
  *numbers = nullptr;
}

// Either file number may fail to be obtained; Add then does nothing and Finish only frees what
// there is.
void BeginTabOrderRebuild(FileNumber layoutLevel, FileRecord* file) {
  gRebuild = Rebuild{};
  NewFileNumber(&gRebuild.tabOrder);
  NewFileNumber(&gRebuild.scratch);
  KindKey tabKey, scratchKey;
  MakeKindKey(tabKey, kTabOrderKind);
  MakeKindKey(scratchKey, kScratchKind);
  if (gRebuild.tabOrder != kNoFileNumber) DbPutPtr(layoutLevel, tabKey, gRebuild.tabOrder);
  // Remembered because Finish must delete the scratch level from the very store it was put in, and
  // does not look at its file argument.
  gRebuild.scratchStore = file->settingsWriteStore;
  if (gRebuild.scratch != kNoFileNumber) DbPutPtr(gRebuild.scratchStore, scratchKey, gRebuild.scratch);
}

// Files each repetition by its tab number: explicit ones at their position, automatic ones in the
// scratch level, left-out ones nowhere. The object type and the deleted flag are not tested here,
// so the caller must pass only live field objects.
void AddObjectToTabOrderRebuild(FileRecord* file, int16_t objectIndex, const LayoutObject* object) {
  if (object->field.fieldKind == kFieldKindSummary) return;
  if (gRebuild.tabOrder == kNoFileNumber || gRebuild.scratch == kNoFileNumber) return;
  Handle numbers = ReadObjectTabNumbers(object, file);
  if (numbers == nullptr) return;
  const int16_t shown = Magnitude(object->field.repetitions);
  Rect frame;
  Point step;
  RepetitionFrameInLayout(&object->bounds, object->field.repetitions, shown, 1, &frame, &step);
  for (int16_t r = 1; r <= shown; ++r) {
    const int16_t n = reinterpret_cast<const int16_t*>(*numbers)[r - 1];
    unsigned char entry[6];
    MakeEntry(entry, objectIndex, r);
    if (n >= 1) {
      DbPutTabOrderAt(gRebuild.tabOrder, n, entry);
      if (n > gRebuild.highest) gRebuild.highest = n;
    } else if (n == kTabAutomatic) {
      // The key is a length of 7, the byte 6, then top, left and object index, high byte first.
      // Top 10, left 20 and object 3 give 07 06 80 0A 80 14 00 03.
      unsigned char key[8] = {7, 6};
      PutBiasedBigEndian(key + 2, frame.top);
      PutBiasedBigEndian(key + 4, frame.left);
      key[6] = uint8_t(uint16_t(objectIndex) >> 8);
      key[7] = uint8_t(objectIndex);
      // The entry goes in without its length byte, which Finish puts back.
      DbPutData(gRebuild.scratch, key, entry + 1, 5);
    }
    // The frame moves on for left-out and explicit repetitions too, so that it stays the frame of
    // repetition r.
    frame.left = int16_t(frame.left + step.h);
    frame.right = int16_t(frame.right + step.h);
    frame.top = int16_t(frame.top + step.v);
    frame.bottom = int16_t(frame.bottom + step.v);
  }
  DisposeHandle(numbers);
}

void FinishTabOrderRebuild(FileRecord*) {
  if (gRebuild.tabOrder != kNoFileNumber && gRebuild.scratch != kNoFileNumber) {
    // With 4 as the highest explicit position, the first automatic repetition gets 5. The test
    // against 32767 comes before the increment, so the position still fits 16 bits.
    int32_t position = gRebuild.highest;
    DbRewind(gRebuild.scratch);
    unsigned char key[256], entry[kMaxRecordData];
    int16_t length = 0;
    while (position < 32767 && DbNextData(gRebuild.scratch, key, entry, &length)) {
      if (length != 5) continue;
      unsigned char stored[6];
      stored[0] = 5;
      std::memcpy(stored + 1, entry, 5);
      DbPutTabOrderAt(gRebuild.tabOrder, int16_t(++position), stored);
    }
    KindKey scratchKey;
    MakeKindKey(scratchKey, kScratchKind);
    DbDelete(gRebuild.scratchStore, scratchKey);
  }
  // Outside the block above, so that a number is given back even when the other one could not be
  // obtained.
  if (gRebuild.scratch != kNoFileNumber) FreeFileNumber(gRebuild.scratch);
  if (gRebuild.tabOrder != kNoFileNumber) FreeFileNumber(gRebuild.tabOrder);
  gRebuild = Rebuild{};
}

void LocateInTabOrder(FileRecord* file, unsigned char* positionKey, Boolean forward,
                      int16_t* objectIndex, int16_t* repetition) {
  ScopedFileNumber layout, tabOrder;
  if (!OnTabOrderLevel(file, layout.n, tabOrder.n)) return;
  MakeKindKey(positionKey, 0);
  DbRewind(tabOrder.n);
  // Start from the caller's values, which are handed back unchanged when the level has no usable
  // entry.
  int16_t index = *objectIndex, rep = *repetition;
  unsigned char key[256];
  int16_t at = -1, atRep = 0;
  bool any = false;
  while (StepEntry(file, tabOrder.n, true, key, &at, &atRep)) {
    any = true;
    // The key is copied at every step, so a search that finds no match ends with the last entry's
    // position.
    std::memcpy(positionKey, key, size_t(key[0]) + 1);
    index = at;
    rep = atRep;
    if (*objectIndex == -1 || (at == *objectIndex && atRep == *repetition)) break;
  }
  if (*objectIndex == -1) {
    if (any && !forward) {
      // The loop stopped at the first entry; going backward needs the last one, reached by
      // stepping back from beyond the end.
      PositionAfterLast(tabOrder.n);
      if (StepEntry(file, tabOrder.n, false, key, &at, &atRep)) {
        index = at;
        rep = atRep;
      }
    }
    MakeKindKey(positionKey, 0);
  }
  *objectIndex = index;
  *repetition = rep;
}

Boolean FirstInTabOrder(FileRecord* file, unsigned char* positionKey, Boolean forward,
                        int16_t* objectIndex, int16_t* repetition) {
  *objectIndex = -1;
  *repetition = 1;
  ScopedFileNumber layout, tabOrder;
  if (!OnTabOrderLevel(file, layout.n, tabOrder.n)) return false;
  unsigned char key[256], ignored[256];
  std::memcpy(key, positionKey, size_t(positionKey[0]) + 1);
  // Only places the cursor at the key; whether a record is there does not matter, so the result is
  // ignored.
  DbGet(tabOrder.n, key, ignored);
  int16_t index = -1, rep = 1;
  // The first failure means the end of the level was reached, so the step is repeated from the
  // opposite end. A second failure means that no record is usable. With a single entry the wrap
  // returns that same entry.
  if (!StepEntry(file, tabOrder.n, forward, key, &index, &rep)) {
    if (forward)
      DbRewind(tabOrder.n);
    else
      PositionAfterLast(tabOrder.n);
    if (!StepEntry(file, tabOrder.n, forward, key, &index, &rep)) return false;
  }
  std::memcpy(positionKey, key, size_t(key[0]) + 1);
  *objectIndex = index;
  *repetition = rep;
  return true;
}
