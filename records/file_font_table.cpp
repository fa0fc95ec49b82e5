// The per-file font table: loading, mapping stored names to this machine's fonts through the
// substitution settings, and appending new fonts under the table's lock.
#include "file_font_table.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "pstring.h"
#include "stored_record_access.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// Keeps a file's stored font names and the in-memory array of local font numbers in step. Loading
// maps stored names through FontNumberFromStoredName, which turns to SubstituteFontNumber for a
// font that is not installed. Lookups use the array first and, when it lacks the answer, read what
// others appended under a shared lock; FileFontIndex then appends a name under an exclusive one.
// The array's size, fontTableHighest and the stored count depend on each other, so a change to one
// must respect the others.
constexpr uint8_t kFontTableKind = 25;
constexpr int16_t kSubstitutesSectionString = 2072;  // "3.0 FontSubstitutes"
constexpr int kSubstitutionSteps = 2;
constexpr unsigned char kLastCodeSet = 4;

// Substitutions left for the name being mapped.
int SubstitutionDepth = 0;

void TableKey(unsigned char* key) { MakeKindKey(key, kFontTableKind); }

Boolean FileMayWrite(const FileRecord* file) { return !file->readOnly; }

// Resizing can move the handle's block, so the pointer is fetched anew for each use and must not
// be kept across GrowTable.
uint16_t* Entries(FileRecord* file) { return reinterpret_cast<uint16_t*>(*file->fontTable); }

// The highest index in the count record of a table level; fallback when missing or damaged.
int16_t ReadHighest(FileNumber level, int16_t fallback) {
  unsigned char key[4];
  MakeKindKey(key, 0);
  int16_t highest = fallback;
  // -1 is a valid count and means an empty table; anything lower is taken as damage.
  if (!DbGetWord(level, key, &highest) || highest < -1) return fallback;
  return highest;
}

void WriteHighest(FileNumber level, int16_t highest) {
  unsigned char key[4];
  MakeKindKey(key, 0);
  DbPutWord(level, key, highest);
}

// Makes room for indexes 0 to highest at two bytes each, so highest 5 needs 12 bytes. The block
// never shrinks, new entries start at zero, and raising fontTableHighest is left to the caller.
Boolean GrowTable(FileRecord* file, int16_t highest) {
  const Size oldSize = GetHandleSize(file->fontTable);
  const Size size = Size(sizeof(uint16_t)) * (highest + 1);
  if (size <= oldSize) return true;
  if (MemSetHandleSize(file->fontTable, size) != 0) return false;
  std::memset(*file->fontTable + oldSize, 0, size_t(size - oldSize));
  return true;
}

// Maps every name record of level with an index above `above` into the table, growing it for
// indexes beyond the loaded highest. True when the table grew.
Boolean ReadNames(FileRecord* file, FileNumber level, int16_t above) {
  Boolean grew = false;
  DbRewind(level);
  unsigned char key[256];
  Str255 name;
  while (DbNext(level, key, name)) {
    if (key[0] != 3 || key[1] != 2) continue;  // the count record
    const int16_t index = WordOfKey(key);
    if (index < 0 || index <= above) continue;
    if (index > file->fontTableHighest) {
      if (!GrowTable(file, index)) break;  // out of memory: keep what was read
      file->fontTableHighest = index;
      grew = true;
    }
    Entries(file)[index] = uint16_t(FontNumberFromStoredName(name));
  }
  return grew;
}

// Loads entries that other users appended, under a shared lock of the table.
void ReadOthersAdditions(FileRecord* file) {
  unsigned char key[4];
  TableKey(key);
  // FileFontIndex writes the count before the name, and the shared lock keeps this read from
  // falling between the two.
  LockNameWait(file->mainFile, key, kLockShared);
  TemporaryNumber level;
  if (FindPathLevel(file->mainFile, key, level.n)) {
    const int16_t loaded = file->fontTableHighest;
    // With the loaded highest as fallback, a missing or damaged count reads as nothing new.
    if (ReadHighest(level.n, loaded) > loaded) ReadNames(file, level.n, loaded);
  }
  UnlockName(file->mainFile, key);
}

int16_t DefaultTextFont() { return GetLocaleStrings()->textFont; }

Boolean IsNameOfFontZero(ConstStr255Param name) {
  Str255 system;
  GetFontName(0, system);
  return EqualString(name, system, false, true);
}

}  // namespace

// Looks the name up in the settings and, if the answer is not installed either, looks that answer
// up in turn. With A mapped to B, B to C and none of them installed, the first call asks for B,
// the second for C, and the third finds no steps left and returns the default text font. The outer
// calls set the flag on the way back, so even that default is marked as substituted.
int16_t SubstituteFontNumber(ConstStr255Param name) {
  if (SubstitutionDepth <= 0) return DefaultTextFont();
  --SubstitutionDepth;
  Str255 section;
  section[0] = 0;
  if (StringHandle text = ML_GetString(kSubstitutesSectionString)) {
    if (*text != nullptr) PStrCopy(*text, section);
    DisposeHandle(reinterpret_cast<Handle>(text));
  }
  char sectionText[256], keyText[256], answer[256];
  std::memcpy(sectionText, section + 1, section[0]);
  sectionText[section[0]] = 0;
  std::memcpy(keyText, name + 1, name[0]);
  keyText[name[0]] = 0;
  MapText(sectionText, section[0], kMapMacToWindows);
  MapText(keyText, name[0], kMapMacToWindows);
  Str255 substitute;
  substitute[0] = 0;
  if (section[0] > 0 && name[0] > 0) {
    const int32_t length =
        ML_GetHalvardProfileString(sectionText, keyText, "", answer, sizeof answer, nullptr);
    if (length > 0) {
      MapText(answer, length, kMapMacToWindows + 1);
      CStrToPStrMax(answer, 255, substitute);
    }
  }
  int16_t number = 0;
  if (substitute[0] > 0) GetFNum(substitute, &number);
  if (number == 0 && !IsNameOfFontZero(name)) number = SubstituteFontNumber(substitute);
  return int16_t(uint16_t(number) | kSubstitutedFont);
}

int16_t FontNumberFromStoredName(StringPtr name) {
  // A last byte of 4 or less cannot be printable text, so it is the mark FileFontIndex appends:
  // length 7 ending in 1 becomes length 6.
  if (name[0] > 0 && name[name[0]] <= kLastCodeSet) --name[0];  // the code-set byte
  int16_t number = 0;
  GetFNum(name, &number);
  // GetFNum answers 0 both for an unknown name and for font zero itself, so the name has to settle
  // which it was.
  if (number == 0 && !IsNameOfFontZero(name)) {
    SubstitutionDepth = kSubstitutionSteps;
    number = SubstituteFontNumber(name);
  }
  return number;
}

void DisposeHandleVar(Handle* handle) {
  if (*handle != nullptr) DisposeHandle(*handle);
  *handle = nullptr;
}

void LoadFileFontTable(FileRecord* file) {
  DisposeHandleVar(&file->fontTable);
  file->fontTableHighest = -1;
  unsigned char key[4];
  TableKey(key);
  const Boolean guest = FileIsGuest(file);
  // 1. A guest reads a local copy of the host's level.
  if (guest) DbCopySubtreeLocked(file->mainFile, file->settingsStore, key);
  FileNumber store = file->settingsStore;
  TemporaryNumber level;
  if (!FindPathLevel(store, key, level.n)) {
    // 2. No table yet: a writable local file gets its level; the table is empty.
    file->fontTable = NewHandleClear(0);
    if (store == file->mainFile && FileMayWrite(file)) {
      MakePathLevel(store, key, level.n);
      WriteHighest(level.n, -1);
    }
    return;
  }
  // 3. and 4.
  int16_t highest = ReadHighest(level.n, -1);
  file->fontTable = NewHandleClear(Size(sizeof(uint16_t)) * (highest + 1));
  if (file->fontTable == nullptr) return;  // no table: indexes then map to font 1
  file->fontTableHighest = highest;
  // 5. and 6.
  const Boolean grew = ReadNames(file, level.n, -1);
  // Growth means names lie beyond the count record, say a count of 3 and a name at 5. Raising the
  // count to 5 makes later appends start at 6 instead of running into the existing name.
  if (grew && store == file->mainFile && FileMayWrite(file))
    WriteHighest(level.n, file->fontTableHighest);
  // The copy is not needed once its names are mapped, since ReadOthersAdditions reads the main
  // file.
  if (guest) DbDelete(store, key);
}

void DisposeFileFontTable(FileRecord* file) {
  DisposeHandleVar(&file->fontTable);
  file->fontTableHighest = -1;
}

void ReloadFileFontTable(FileRecord* file) { LoadFileFontTable(file); }

int16_t FileFontIndex(int16_t fontNumber, FileRecord* file) {
  if (file == nullptr || file->fontTable == nullptr) return 0;
  // 2. The system and application fonts are stored by the font they stand for.
  if (fontNumber == 0 || fontNumber == 1) {
    Str255 name;
    GetFontName(fontNumber, name);
    GetFNum(name, &fontNumber);
  }
  // Substituted entries are passed over. 0x8014 at index 3 is a missing font shown in font 20;
  // storing font 20 as index 3 would name the missing font instead.
  auto find = [&]() -> int16_t {
    for (int16_t i = file->fontTableHighest; i >= 0; --i)
      if ((Entries(file)[i] & ~kSubstitutedFont) == uint16_t(fontNumber) &&
          (Entries(file)[i] & kSubstitutedFont) == 0)
        return i;
    return -1;
  };
  // 3. and 4.
  int16_t found = find();
  if (found >= 0) return found;
  ReadOthersAdditions(file);
  found = find();
  if (found >= 0) return found;
  // 5.
  if (!FileMayWrite(file)) return 0;
  Str255 name;
  GetFontName(fontNumber, name);
  if (name[0] == 0) return 0;
  const int16_t codeSet = HIUFontToCodeSet(fontNumber);
  // The mark needs a spare byte, so a name of 255 bytes is stored without it.
  if (codeSet > 0 && codeSet <= kLastCodeSet && name[0] < 255) name[++name[0]] = uint8_t(codeSet);
  unsigned char key[4];
  TableKey(key);
  LockNameWait(file->mainFile, key, kLockExclusive);
  TemporaryNumber level;
  MakePathLevel(file->mainFile, key, level.n);
  // The count is read again under the exclusive lock, because another user may have appended since
  // the shared lock was released.
  const int16_t highest = ReadHighest(level.n, file->fontTableHighest);
  int16_t index = -1;
  // Memory grows before the count and name are written, so a failed allocation adds neither to the
  // store. The limit keeps highest + 1 within 16 bits.
  if (highest < INT16_MAX && GrowTable(file, int16_t(highest + 1))) {
    index = int16_t(highest + 1);
    unsigned char nameKey[4];
    MakeWordKeyOf(index, nameKey);
    WriteHighest(level.n, index);
    DbPut(level.n, nameKey, name);
    if (index > file->fontTableHighest) file->fontTableHighest = index;
    Entries(file)[index] = uint16_t(fontNumber);
  }
  UnlockName(file->mainFile, key);
  return index >= 0 ? index : 0;
}

int16_t FileFontNumber(int16_t index, FileRecord* file) {
  if (file == nullptr || file->fontTable == nullptr) return 1;
  // Another user may have added this index since the table was loaded, so the store is consulted
  // before falling back.
  if (index > file->fontTableHighest) ReadOthersAdditions(file);
  if (index >= 0 && index <= file->fontTableHighest)
    return int16_t(Entries(file)[index] & ~kSubstitutedFont);
  return DefaultTextFont();
}

Boolean FileFontAvailable(int16_t index, FileRecord* file) {
  if (file == nullptr || file->fontTable == nullptr) return false;
  if (index > file->fontTableHighest) ReadOthersAdditions(file);
  return index >= 0 && index <= file->fontTableHighest &&
         (Entries(file)[index] & kSubstitutedFont) == 0;
}
