// A file's spelling dictionaries as a stored record: its head converted, the names and paths
// as text.
#include "spelling_dictionary_records.h"

#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "stored_byte_order.h"
#include "tb_memory.h"

// With the sizes of the header this is 18 + 2 * (256 + 520) = 1570, so the second entry starts at
// 18 + 776 = 794 and its path room ends on the last byte of the record.
static_assert(kSpellingHeadSize + 2 * kSpellingEntrySize == kSpellingDictionariesSize,
              "the head and two dictionaries fill the record");
static_assert(kSpellingPathRoom >= kFileSpecPathRoom, "every path a FileSpec gives fits");

namespace {

// Goes through memcpy, so the target needs no alignment; the word is written in the machine's own
// order.
void PutWord(unsigned char* at, int16_t v) { std::memcpy(at, &v, 2); }
int16_t GetWord(const unsigned char* at) {
  int16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

// Expects an entry that is already zeroed: name and path are written only as far as they reach,
// and a path room left at zero is what tells UnpackDictionary that there is no path.
void PackDictionary(const FileSpec& fileSpec, unsigned char* entry) {
  std::memcpy(entry, fileSpec.name, size_t(fileSpec.name[0]) + 1);
  if (fileSpec.kind != kLocalFileSpec) return;  // only a local file has a path
  char path[kFileSpecPathRoom];
  // A result of 0 or less leaves the path room empty, and the dictionary is then stored by name
  // alone.
  if (FileSpecToPath(fileSpec, path) > 0)
    std::memcpy(entry + kSpellingNameRoom, path, std::strlen(path) + 1);
}

// The path decides when there is one; the stored name is used only when the path room starts with
// a zero.
void UnpackDictionary(const unsigned char* entry, FileSpec* fileSpec) {
  // One byte more than the room, so that a path filling all 520 bytes still ends in a zero.
  char path[kSpellingPathRoom + 1];
  std::memcpy(path, entry + kSpellingNameRoom, kSpellingPathRoom);
  path[kSpellingPathRoom] = 0;
  if (path[0] != 0) {
    PathToFileSpec(path, *fileSpec);  // one that no FileSpec holds gives none
    return;
  }
  std::memset(fileSpec, 0, sizeof *fileSpec);
  std::memcpy(fileSpec->name, entry, size_t(entry[0]) + 1);  // known by its name alone
}

}  // namespace

void PackSpellingDictionaries(const SpellingDictionaries* s, unsigned char* stored) {
  std::memset(stored, 0, kSpellingDictionariesSize);
  // The memory rectangle; the head's converter puts it in stored order.
  PutWord(stored + 0, s->dialogRect.left);
  PutWord(stored + 2, s->dialogRect.top);
  PutWord(stored + 4, s->dialogRect.right);
  PutWord(stored + 6, s->dialogRect.bottom);
  PutWord(stored + 8, s->typingCheck);
  PutWord(stored + 10, s->placement);
  stored[12] = s->unused;
  stored[13] = s->contextPaneShown;
  // Must come after the words are in place and before anything reads the head as stored; the
  // single bytes at 12 and 13 are the same in either order.
  SwapSpellingHead(stored);
  PackDictionary(s->mainDictionary, stored + kSpellingHeadSize);
  PackDictionary(s->userDictionary, stored + kSpellingHeadSize + kSpellingEntrySize);
}

void UnpackSpellingDictionaries(const unsigned char* stored, SpellingDictionaries* s) {
  unsigned char head[kSpellingHeadSize];
  // The converter works in place, so the head is converted in a copy and the caller's stored bytes
  // stay as they are.
  std::memcpy(head, stored, sizeof head);
  SwapSpellingHead(head);
  // Also leaves dictionaryWords at 0, since nothing below fills them.
  std::memset(s, 0, sizeof *s);
  s->dialogRect = Rect{GetWord(head), GetWord(head + 2), GetWord(head + 4), GetWord(head + 6)};
  s->typingCheck = GetWord(head + 8);
  s->placement = GetWord(head + 10);
  s->unused = head[12];
  s->contextPaneShown = head[13];
  UnpackDictionary(stored + kSpellingHeadSize, &s->mainDictionary);
  UnpackDictionary(stored + kSpellingHeadSize + kSpellingEntrySize, &s->userDictionary);
}

Boolean DbPutSpellingDictionaries(FileNumber fileNumber, const unsigned char* key,
                                  const SpellingDictionaries* settings) {
  Handle stored = NewHandle(kSpellingDictionariesSize);
  if (stored == nullptr) return false;
  PackSpellingDictionaries(settings, reinterpret_cast<unsigned char*>(*stored));
  const Boolean written = DbBigPut(fileNumber, key, stored, kSpellingDictionariesSize);
  DisposeHandle(stored);
  return written;
}

Boolean DbGetSpellingDictionaries(FileNumber fileNumber, const unsigned char* key,
                                  SpellingDictionaries* settings, int32_t* size) {
  if (size != nullptr) *size = -1;
  EngineBigBlock block = {};
  block.key = key;
  block.mode = 1;
  if (!DbBigGetBlock(&block, fileNumber) || block.size < 0) return false;  // the size alone
  if (size != nullptr) *size = block.size;
  // Checked before the second call, which reads into a fixed array of exactly this size.
  if (block.size != kSpellingDictionariesSize) return false;
  unsigned char stored[kSpellingDictionariesSize];
  block.data = stored;
  block.size = kSpellingDictionariesSize;
  if (!DbBigGetBlock(&block, fileNumber) || block.size != kSpellingDictionariesSize) return false;
  UnpackSpellingDictionaries(stored, settings);
  return true;
}

Boolean ReadSpellingBlock(FileRecord* file, const unsigned char* key,
                          SpellingDictionaries* settings) {
  int32_t size = -1;
  if (DbGetSpellingDictionaries(file->settingsWriteStore, key, settings, &size)) return true;
  // The size is still -1 only when the first store gave no record, so a record of the wrong size
  // there keeps the second store from being asked.
  if (size < 0 && file->settingsStore != file->settingsWriteStore &&
      DbGetSpellingDictionaries(file->settingsStore, key, settings, &size))
    return true;
  // Nothing to start from: a short record is not kept where the settings are written.
  if (size >= 0 && size < kSpellingDictionariesSize) DbDelete(file->settingsWriteStore, key);
  return false;
}
