// Index walkers: opening (with the shared copy of the index), stepping and closing.
#include "index_walker.h"

#include <cstring>

#include "engine_record_layer.h"
#include "field_indexes.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "progress.h"
#include "pstring.h"
#include "tb_memory.h"

// Head of the list through which walkers find others on the same index, so that a copy is made
// once and deleted by the last of them.
IndexWalker OpenIndexWalkers = nullptr;

namespace {

bool SameIndex(const IndexWalkerRecord* a, FileNumber store, const unsigned char* key) {
  return a->store == store && a->key[0] == key[0] && std::memcmp(a->key + 1, key + 1, key[0]) == 0;
}

// True if an open walker other than except uses this index; with nil for except, every open walker
// counts.
bool CopyShared(FileNumber store, const unsigned char* key, const IndexWalkerRecord* except) {
  for (IndexWalker w = OpenIndexWalkers; w != nullptr; w = w->next)
    if (w != except && SameIndex(w, store, key)) return true;
  return false;
}

// Copies the index of a file shared from this machine into its record-list store, under a
// shared lock of the index key.
ErrorNumber CopyLocalIndex(FileRecord* file, const unsigned char* key) {
  // Held until the copy is finished or undone; both outcomes reach the UnlockName below.
  LockNameWait(file->mainFile, key, 0);
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, true);
  ErrorNumber result = 0;
  FileNumber source = kNoFileNumber, destination = kNoFileNumber;
  NewFileNumber(&source);
  NewFileNumber(&destination);
  if (DbExists(file->mainFile, key)) {
    unsigned char marker[256];
    PStrCopy(key, marker);
    // The marker is the key with a zero byte appended. It is stored before the copying starts and
    // deleted together with the copy.
    marker[++marker[0]] = 0;
    DbPutKey(file->userStateStore, marker);
    // The copy takes the index record with its levels, from one root to the other.
    DbCopyPtr(file->mainFile, source);
    DbCopyPtr(file->userStateStore, destination);
    // Called to position the two numbers on the index key; the results are not needed.
    DbExists(source, key);
    DbExists(destination, key);
    // A copy that fails or is interrupted is removed with its marker, so no partial index is left
    // for a later walker.
    if (!DbCopyNodeFlagged(source, destination, 1) || !ProgressIdle(progress, 0)) {
      DbDelete(file->userStateStore, key);
      DbDelete(file->userStateStore, marker);
      result = 1;
    }
  } else {
    result = kCannotIndexField;
  }
  FreeFileNumber(destination);
  FreeFileNumber(source);
  UnlockName(file->mainFile, key);
  EndProgress(&progress);
  return result;
}

// Positions number after every record of its level.
void ToEnd(FileNumber number) { DbExists(number, PastLastKey); }

// Reads the entries of the walker's current index value forwards (or backwards) for the
// first one of its kind.
bool FindEntry(IndexWalker w, bool forward, StringPtr entryText) {
  // Moves entryCursor to the index value cursor is on now; whatever position it had before is
  // lost.
  DbSetPtr(w->cursor, w->entryCursor);
  if (forward)
    DbRewind(w->entryCursor);
  else
    ToEnd(w->entryCursor);
  unsigned char key[256];
  uint8_t data[kMaxRecordData];
  int16_t length = 0;
  while (forward ? DbNextData(w->entryCursor, key, data, &length)
                 : DbPrevData(w->entryCursor, key, data, &length)) {
    // An entry without data suits both modes; otherwise a single byte tells whole values ("V")
    // from words ("W").
    bool matches = (length == 0 && data[0] == 0) ||
                   (length == 1 && data[0] == (w->wholeValues ? 'V' : 'W'));
    if (matches) {
      if (entryText != nullptr) PStrCopy(key, entryText);
      return true;
    }
  }
  return false;
}

Boolean Step(IndexWalker w, bool forward, StringPtr indexValue, StringPtr entryText) {
  if (w == nullptr) return false;
  unsigned char value[256];
  // Index values without an entry of the walker's kind are passed over. At either end the outputs
  // are left as they were.
  while (forward ? DbNextKey(w->cursor, value) : DbPrevKey(w->cursor, value)) {
    if (FindEntry(w, forward, entryText)) {
      if (indexValue != nullptr) PStrCopy(value, indexValue);
      return true;
    }
  }
  return false;
}

}  // namespace

// Closes and frees nothing, so it must not be called while walkers are open.
void ForgetIndexWalkers() { OpenIndexWalkers = nullptr; }

// Postings follow the entries of their value, keyed 0xFF, the entry with its length byte,
// then the record key with its length byte.
Boolean IndexEntryRecord(IndexWalker walker, const unsigned char* entryText, StringPtr recordKey,
                         int room) {
  recordKey[0] = 0;
  // The prefix adds two bytes to the entry, and 253 + 2 is the longest Pascal string.
  if (walker == nullptr || entryText[0] > 253) return false;
  unsigned char prefix[256];
  // For the entry "abc" the prefix has length 5: 0xFF, 3, a, b, c.
  prefix[0] = uint8_t(entryText[0] + 2);
  prefix[1] = 0xFF;
  std::memcpy(prefix + 2, entryText, size_t(entryText[0]) + 1);
  // Positions entryCursor at the prefix so that the next key is the first posting. The move does
  // no harm to the walk, as Step sets entryCursor anew.
  DbExists(walker->entryCursor, prefix);
  unsigned char key[256];
  if (!DbNextKey(walker->entryCursor, key)) return false;
  // Without a posting for this entry, the next key belongs to something else and fails this test.
  if (key[0] <= prefix[0] || std::memcmp(key + 1, prefix + 1, prefix[0]) != 0) return false;
  int at = prefix[0] + 1;
  int length = key[at];
  // The record key must fill the rest exactly: after a prefix of 5 its length byte is at 6, so a
  // 4-byte record key needs a total of 10. Its own length byte must also fit in room.
  if (length == 0 || at + length != key[0] || length >= room) return false;
  std::memcpy(recordKey, key + at, size_t(length) + 1);
  return true;
}

ErrorNumber OpenIndexWalker(const FieldRef* field, Boolean wholeValues, IndexWalker* walker) {
  *walker = nullptr;
  FileRecord* file = field->holder;
  if (file == nullptr) return kCannotIndexField;
  ErrorNumber error = BuildFieldIndex(file->mainFile, field->fieldKey, nullptr);
  if (error != 0) return error;
  unsigned char key[256];
  PStrConcat2(key, ItemOneKey, field->fieldKey);
  // The key field of the walker holds a length byte and 15 characters.
  if (key[0] > 15) return kCannotIndexField;

  Handle h = NewHandleClear(sizeof(IndexWalkerRecord));
  if (h == nullptr) return 2;
  // The block stays locked until CloseIndexWalker, because the list and the caller hold its
  // address rather than the handle.
  HLock(h);
  MoveHHi(h);
  IndexWalker w = reinterpret_cast<IndexWalker>(*h);
  std::memcpy(w->key, key, size_t(key[0]) + 1);
  w->store = file->userStateStore;
  w->separateCopy = FileHasUserStore(file);
  w->mark = kNoFileNumber;
  w->cursor = w->entryCursor = kNoFileNumber;

  // The new walker is not in the list yet, so any match is another walker whose copy can be used
  // as it is.
  if (w->separateCopy && !CopyShared(w->store, w->key, nullptr)) {
    if (FileIsGuestOfFlaggedHost(file)) {
      DbFetchFromHost(file->mainFile, w->store, w->key, w->key, 7);
    } else if (FileIsGuest(file)) {
      LockNameWait(file->mainFile, w->key, 0);
      DbFetchFromHost(file->mainFile, w->store, w->key, w->key, 5);
      UnlockName(file->mainFile, w->key);
    } else {
      error = CopyLocalIndex(file, w->key);
    }
  }
  // The walker is not linked and owns no file numbers yet, so giving back its block is enough.
  if (error != 0) {
    HUnlock(h);
    DisposeHandle(h);
    return error;
  }
  NewFileNumber(&w->cursor);
  DbGetOrPutPtr(w->store, w->key, w->cursor);
  w->next = OpenIndexWalkers;
  OpenIndexWalkers = w;
  NewFileNumber(&w->entryCursor);
  w->wholeValues = wholeValues ? 1 : 0;
  w->handle = h;
  *walker = w;
  return 0;
}

void CloseIndexWalker(IndexWalker* walker) {
  IndexWalker w = *walker;
  if (w == nullptr) return;
  // link points at the pointer that leads to each walker, so the head of the list needs no special
  // case.
  for (IndexWalker* link = &OpenIndexWalkers; *link != nullptr; link = &(*link)->next) {
    if (*link == w) {
      *link = w->next;
      break;
    }
  }
  // Only the last walker on a copy deletes it. An index walked in place has separateCopy false and
  // is kept.
  if (w->separateCopy && !CopyShared(w->store, w->key, w)) {
    unsigned char marker[256];
    PStrCopy(w->key, marker);
    marker[++marker[0]] = 0;
    DbDelete(w->store, w->key);
    DbDelete(w->store, marker);
  }
  FreeFileNumber(w->cursor);
  FreeFileNumber(w->entryCursor);
  if (w->mark != kNoFileNumber) FreeFileNumber(w->mark);
  // Taken out first, since the handle is stored in the very block being disposed of.
  Handle h = w->handle;
  HUnlock(h);
  DisposeHandle(h);
  *walker = nullptr;
}

void SetIndexWalkerMode(Boolean wholeValues, IndexWalker walker) {
  if (walker == nullptr) return;
  walker->wholeValues = wholeValues ? 1 : 0;
  // A change of kind starts the walk again from the first index value.
  RewindIndexWalker(walker);
}

void RewindIndexWalker(IndexWalker walker) {
  if (walker != nullptr) DbRewind(walker->cursor);
}

void IndexWalkerToEnd(IndexWalker walker) {
  if (walker != nullptr) ToEnd(walker->cursor);
}

void MarkIndexWalker(IndexWalker walker) {
  // There is one mark per walker; a second call keeps the first position until it is restored.
  if (walker == nullptr || walker->mark != kNoFileNumber) return;
  NewFileNumber(&walker->mark);
  DbCopyPtr(walker->cursor, walker->mark);
}

void RestoreIndexWalker(IndexWalker walker) {
  if (walker == nullptr || walker->mark == kNoFileNumber) return;
  // Only cursor goes back. entryCursor follows at the next step, so IndexEntryRecord needs a step
  // first.
  DbCopyPtr(walker->mark, walker->cursor);
  // Restoring uses up the mark, and a new one can then be set.
  FreeFileNumber(walker->mark);
  walker->mark = kNoFileNumber;
}

Boolean NextIndexEntry(IndexWalker walker, StringPtr indexValue, StringPtr entryText) {
  return Step(walker, true, indexValue, entryText);
}

Boolean PrevIndexEntry(IndexWalker walker, StringPtr indexValue, StringPtr entryText) {
  return Step(walker, false, indexValue, entryText);
}
