/*
 * Reads and writes typed records through the record layer, so that callers handle numbers in
 * machine order while the store holds them big-endian. Fixed records are converted in the caller's
 * buffer after a successful read, and in a copy before a write, so the caller's record keeps its
 * form. Layout objects and word arrays are instead converted inside their handle and converted
 * back once written. Word, long and pair helpers build and take apart keys and small values that
 * share one shape: total length, inner length, then the number's bytes. The stepping functions
 * check that shape and give 0 for a key of another one.
 */
#include "stored_record_access.h"

#include <cstring>

#include "damaged_file.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "pstring.h"
#include "stored_byte_order.h"
#include "tb_memory.h"
#include "tb_styles.h"

namespace {

// Both types have the same signature; the names tell whether the converter expects the length byte
// in front (value) or the bare bytes (data).
typedef void (*ValueSwap)(unsigned char* record);
typedef void (*DataSwap)(unsigned char* record);

// The record needs the room of a Str255: the converters used here touch fixed offsets and do not
// look at the length byte.
Boolean GetValue(FileNumber n, const unsigned char* key, unsigned char* record, ValueSwap swap) {
  if (!DbGet(n, key, record)) return false;
  swap(record);
  return true;
}

// The conversion is done in a copy, so the caller's const record can still be used after the call.
Boolean PutValue(FileNumber n, const unsigned char* key, const unsigned char* record,
                 ValueSwap swap) {
  Str255 copy;
  PStrCopy(record, copy);
  swap(copy);
  return DbPut(n, key, copy);
}

// The cast restores the sign: FF FE gives -2.
int16_t ReadBigWord(const unsigned char* p) { return int16_t(p[0] << 8 | p[1]); }
// Shifts the unsigned form, so a negative value gives its two's complement bytes; 300 is written
// as 01 2C.
void WriteBigWord(unsigned char* p, int16_t v) {
  p[0] = uint8_t(uint16_t(v) >> 8);
  p[1] = uint8_t(v);
}

// Keys read from a store are checked for their shape before their number is taken.
bool IsWordKey(const unsigned char* key) { return key[0] == 3 && key[1] == 2; }
// A pair key has this shape too, two words in place of one long, so the pair functions use the
// same test.
bool IsLongKey(const unsigned char* key) { return key[0] == 5 && key[1] == 4; }

// Converts the caller's handle in place rather than copying it, so between the two swaps its
// content is in stored order. The second swap runs whether or not the write succeeded.
Boolean PutHandle(FileNumber n, const unsigned char* key, Handle h, int32_t unit,
                  void (*swap)(int32_t count, unsigned char* p)) {
  if (h == nullptr || *h == nullptr) return false;
  int32_t size = GetHandleSize(h);
  unsigned char* p = reinterpret_cast<unsigned char*>(*h);
  // Only whole units are converted: 120 bytes of 50-byte objects are two objects, and the last 20
  // bytes are written as they are.
  swap(size / unit, p);
  Boolean written = DbBigPut(n, key, h, size);
  swap(size / unit, p);
  return written;
}

// On success the handle holds converted data; on failure nothing is converted. As in PutHandle, a
// rest shorter than one unit stays in its stored form.
Boolean GetHandle(FileNumber n, const unsigned char* key, Handle* h, int32_t unit,
                  void (*swap)(int32_t count, unsigned char* p)) {
  int32_t size = 0;
  if (!DbBigGet(n, key, h, &size)) return false;
  swap(size / unit, reinterpret_cast<unsigned char*>(**h));
  return true;
}

void SwapObjects(int32_t count, unsigned char* p) {
  for (int32_t i = 0; i < count; ++i) SwapLayoutObject(p + kLayoutObjectSize * i);
}

}  // namespace

// The key takes 4 bytes: 300 gives 3, 2, 01, 2C. Compared as unsigned bytes, negative numbers (FF
// FF for -1) come after the positive ones.
void MakeWordKeyOf(int16_t value, unsigned char* key) {
  key[0] = 3;
  key[1] = 2;
  WriteBigWord(key + 2, value);
}

// Does not check the shape itself; the stepping functions below call IsWordKey first.
int16_t WordOfKey(const unsigned char* key) { return ReadBigWord(key + 2); }

// Each byte is widened to unsigned before the shift, so a top byte of 80 or more does not overflow
// a signed int.
int32_t LongOfKey(const unsigned char* key) {
  return int32_t(uint32_t(key[2]) << 24 | uint32_t(key[3]) << 16 | uint32_t(key[4]) << 8 | key[5]);
}

// Six bytes in the shape of a long key: the pair 1, 2 gives 5, 4, 00, 01, 00, 02, the same bytes
// as the long 65538. Only the place a key is stored in tells the two apart.
void MakePairKey(int16_t first, int16_t second, unsigned char* key) {
  key[0] = 5;
  key[1] = 4;
  WriteBigWord(key + 2, first);
  WriteBigWord(key + 4, second);
}

void PairOfKey(const unsigned char* key, int16_t* first, int16_t* second) {
  *first = ReadBigWord(key + 2);
  *second = ReadBigWord(key + 4);
}

// The word key is appended as a further component with its inner length byte; path must have room
// for the prefix and these bytes.
void MakeWordKeyPath(ConstStr255Param prefix, int16_t value, unsigned char* path) {
  unsigned char word[4];
  MakeWordKeyOf(value, word);
  PStrConcat2(path, prefix, word);
}

// Long family.

Boolean DbGetLong(FileNumber fileNumber, const unsigned char* key, int32_t* value) {
  Str255 record;
  // A longer record is accepted and its extra bytes ignored; a shorter one counts as absent, and
  // *value is left alone.
  if (!DbGet(fileNumber, key, record) || record[0] < kLongRecordSize) return false;
  SwapLongKey(record);
  std::memcpy(value, record + 2, 4);
  return true;
}

// A long value is stored in the shape of a long key, which is why the key builder makes the record
// and DbGetLong reads the number from byte 2 on.
Boolean DbPutLong(FileNumber fileNumber, const unsigned char* key, int32_t value) {
  unsigned char record[6];
  MakeLongKey(uint32_t(value), record);
  return DbPut(fileNumber, key, record);
}

// Here the number is the key and the caller's string is the value, the reverse of DbPutLong.
Boolean DbPutLongKeyed(FileNumber fileNumber, int32_t number, ConstStr255Param value) {
  unsigned char key[6];
  MakeLongKey(uint32_t(number), key);
  return DbPut(fileNumber, key, value);
}

Boolean DbExistsLongKey(FileNumber fileNumber, int32_t number) {
  unsigned char key[6];
  MakeLongKey(uint32_t(number), key);
  return DbExists(fileNumber, key);
}

// True means that the step succeeded, not that the key was a long: a key of another shape gives
// number 0, so a walk can go on past it. A caller that must tell it from a real key 0 cannot do so
// from the number.
Boolean DbNextLongKeyed(FileNumber fileNumber, int32_t* number, unsigned char* value) {
  // Full Str255 room, since the key found may be of another kind and length than the one expected.
  unsigned char key[256];
  if (!DbNext(fileNumber, key, value)) return false;
  *number = IsLongKey(key) ? LongOfKey(key) : 0;
  return true;
}

// Word family.

Boolean DbGetWord(FileNumber fileNumber, const unsigned char* key, int16_t* value) {
  Str255 record;
  if (!DbGet(fileNumber, key, record) || record[0] < kWordRecordSize) return false;
  *value = ReadBigWord(record + 2);
  return true;
}

Boolean DbPutWord(FileNumber fileNumber, const unsigned char* key, int16_t value) {
  unsigned char record[4];
  MakeWordKeyOf(value, record);
  return DbPut(fileNumber, key, record);
}

// Unlike DbGetWord, a record too short for a word still counts as a step and gives 0, so that one
// odd record does not end a walk early.
Boolean DbNextWord(FileNumber fileNumber, unsigned char* key, int16_t* value) {
  Str255 record;
  if (!DbNext(fileNumber, key, record)) return false;
  *value = record[0] >= kWordRecordSize ? ReadBigWord(record + 2) : int16_t(0);
  return true;
}

Boolean DbPutWordKeyed(FileNumber fileNumber, int16_t number, ConstStr255Param value) {
  unsigned char key[4];
  MakeWordKeyOf(number, key);
  return DbPut(fileNumber, key, value);
}

// The number is the whole content here: the entry is written by key alone, and DbNextWordKey and
// DbPrevWordKey read it back from the key.
void DbPutWordKey(FileNumber fileNumber, int16_t number) {
  unsigned char key[4];
  MakeWordKeyOf(number, key);
  DbPutKey(fileNumber, key);
}

Boolean DbExistsWordKey(FileNumber fileNumber, int16_t number) {
  unsigned char key[4];
  MakeWordKeyOf(number, key);
  return DbExists(fileNumber, key);
}

// Same rule as DbNextLongKeyed: a key that is not a word key gives 0 and the step still counts,
// with its value passed on.
Boolean DbNextWordKeyed(FileNumber fileNumber, int16_t* number, unsigned char* value) {
  unsigned char key[256];
  if (!DbNext(fileNumber, key, value)) return false;
  *number = IsWordKey(key) ? WordOfKey(key) : int16_t(0);
  return true;
}

Boolean DbNextWordKey(FileNumber fileNumber, int16_t* number) {
  unsigned char key[256];
  if (!DbNextKey(fileNumber, key)) return false;
  *number = IsWordKey(key) ? WordOfKey(key) : int16_t(0);
  return true;
}

Boolean DbPrevWordKey(FileNumber fileNumber, int16_t* number) {
  unsigned char key[256];
  if (!DbPrevKey(fileNumber, key)) return false;
  *number = IsWordKey(key) ? WordOfKey(key) : int16_t(0);
  return true;
}

void DbDeleteWordKey(FileNumber fileNumber, int16_t number) {
  unsigned char key[4];
  MakeWordKeyOf(number, key);
  DbDelete(fileNumber, key);
}

// Pair family.

void DbPutPairKey(FileNumber fileNumber, int16_t first, int16_t second) {
  unsigned char key[6];
  MakePairKey(first, second, key);
  DbPutKey(fileNumber, key);
}

void DbDeletePairKey(FileNumber fileNumber, int16_t first, int16_t second) {
  unsigned char key[6];
  MakePairKey(first, second, key);
  DbDelete(fileNumber, key);
}

void DbPutPtrPairKey(FileNumber parent, int16_t first, int16_t second, FileNumber child) {
  unsigned char key[6];
  MakePairKey(first, second, key);
  DbPutPtr(parent, key, child);
}

// Shared by both directions; the caller passes the record layer function that moves forward or
// back. On false neither output is written.
static Boolean StepPairKey(Boolean (*step)(FileNumber, unsigned char*), FileNumber n,
                           int16_t* first, int16_t* second) {
  unsigned char key[256];
  if (!step(n, key)) return false;
  // Tests for the long shape because a pair key has the same two length bytes, 5 and 4.
  if (IsLongKey(key))
    PairOfKey(key, first, second);
  else
    *first = *second = 0;
  return true;
}

Boolean DbNextPairKey(FileNumber fileNumber, int16_t* first, int16_t* second) {
  return StepPairKey(DbNextKey, fileNumber, first, second);
}

Boolean DbPrevPairKey(FileNumber fileNumber, int16_t* first, int16_t* second) {
  return StepPairKey(DbPrevKey, fileNumber, first, second);
}

Boolean DbPutPairKeyed(FileNumber fileNumber, int16_t first, int16_t second,
                       ConstStr255Param value) {
  unsigned char key[6];
  MakePairKey(first, second, key);
  return DbPut(fileNumber, key, value);
}

// The variant for entries with a value, which is handed over as stored, without conversion.
static Boolean StepPairKeyed(Boolean (*step)(FileNumber, unsigned char*, unsigned char*),
                             FileNumber n, int16_t* first, int16_t* second, unsigned char* value) {
  unsigned char key[256];
  if (!step(n, key, value)) return false;
  if (IsLongKey(key))
    PairOfKey(key, first, second);
  else
    *first = *second = 0;
  return true;
}

Boolean DbNextPairKeyed(FileNumber fileNumber, int16_t* first, int16_t* second,
                        unsigned char* value) {
  return StepPairKeyed(DbNext, fileNumber, first, second, value);
}

Boolean DbPrevPairKeyed(FileNumber fileNumber, int16_t* first, int16_t* second,
                        unsigned char* value) {
  return StepPairKeyed(DbPrev, fileNumber, first, second, value);
}

// The pair is in the value here, laid out like a pair key, so PairOfKey can read the record. A
// record below 5 bytes is refused and leaves the outputs alone.
Boolean DbGetPairRecord(FileNumber fileNumber, const unsigned char* key, int16_t* first,
                        int16_t* second) {
  Str255 record;
  if (!DbGet(fileNumber, key, record) || record[0] < kPairRecordSize) return false;
  PairOfKey(record, first, second);
  return true;
}

Boolean DbPutPairRecord(FileNumber fileNumber, const unsigned char* key, int16_t first,
                        int16_t second) {
  unsigned char record[6];
  MakePairKey(first, second, record);
  return DbPut(fileNumber, key, record);
}

Boolean DbNextPairRecord(FileNumber fileNumber, unsigned char* key, int16_t* first,
                         int16_t* second) {
  Str255 record;
  if (!DbNext(fileNumber, key, record)) return false;
  // In a walk a short record gives 0, 0 instead of ending it; only DbGetPairRecord treats it as a
  // failure.
  if (record[0] >= kPairRecordSize)
    PairOfKey(record, first, second);
  else
    *first = *second = 0;
  return true;
}

// Fixed value records.

#define VALUE_ACCESS(Name, Swap)                                                                 \
  Boolean DbGet##Name(FileNumber fileNumber, const unsigned char* key, unsigned char* r) {       \
    return GetValue(fileNumber, key, r, Swap);                                                   \
  }                                                                                              \
  Boolean DbPut##Name(FileNumber fileNumber, const unsigned char* key, const unsigned char* r) { \
    return PutValue(fileNumber, key, r, Swap);                                                   \
  }

// Each line defines a getter and a putter, for example DbGetWindowSettings and
// DbPutWindowSettings. The converter must be its own inverse, because the same one serves both
// directions.
VALUE_ACCESS(WindowSettings, SwapWindowSettings)
VALUE_ACCESS(LayoutHeader, SwapLayoutHeader)
VALUE_ACCESS(PartRecord, SwapPartRecord)
VALUE_ACCESS(RectRecord, SwapRectRecord)
VALUE_ACCESS(ScriptWord, SwapScriptWord)
VALUE_ACCESS(DocumentPrefs, SwapDocumentPrefs)
VALUE_ACCESS(PrivilegeRecord, SwapPrivilegeWord)
#undef VALUE_ACCESS

Boolean DbGetMultiPartHeader(FileNumber fileNumber, const unsigned char* key,
                             unsigned char* header) {
  if (!DbGet(fileNumber, key, header)) return false;
  // When the part count does not fit, the converter changes nothing, so the header is still in
  // stored order as the file is reported damaged and false returned.
  if (SwapMultiPartHeader(header, true)) return true;
  AlertIfFileDamaged(false, fileNumber);
  return false;
}

Boolean DbPutMultiPartHeader(FileNumber fileNumber, const unsigned char* key,
                             const unsigned char* header) {
  Str255 copy;
  PStrCopy(header, copy);
  // A count that does not fit is refused before the write, so the record already in the store
  // stays as it was.
  if (!SwapMultiPartHeader(copy, false)) return false;
  return DbPut(fileNumber, key, copy);
}

// Tab order.

Boolean DbPutTabOrderEntry(FileNumber fileNumber, const unsigned char* key,
                           const unsigned char* entry) {
  return PutValue(fileNumber, key, entry, SwapTabOrderEntry);
}

// The next or previous value record, converted when there is one.
static Boolean StepValue(Boolean (*step)(FileNumber, unsigned char*, unsigned char*), FileNumber n,
                         unsigned char* key, unsigned char* record, ValueSwap swap) {
  if (!step(n, key, record)) return false;
  swap(record);
  return true;
}

Boolean DbNextTabOrderEntry(FileNumber fileNumber, unsigned char* key, unsigned char* entry) {
  return StepValue(DbNext, fileNumber, key, entry, SwapTabOrderEntry);
}

Boolean DbPrevTabOrderEntry(FileNumber fileNumber, unsigned char* key, unsigned char* entry) {
  return StepValue(DbPrev, fileNumber, key, entry, SwapTabOrderEntry);
}

// The position becomes a word key, so entries with positions from 0 up have keys in ascending byte
// order.
Boolean DbPutTabOrderAt(FileNumber fileNumber, int16_t position, const unsigned char* entry) {
  unsigned char key[4];
  MakeWordKeyOf(position, key);
  return DbPutTabOrderEntry(fileNumber, key, entry);
}

Boolean DbPutTabOrderItem(FileNumber fileNumber, const unsigned char* key,
                          const unsigned char* item) {
  return PutValue(fileNumber, key, item, SwapTabOrderItem);
}

Boolean DbNextTabOrderItem(FileNumber fileNumber, unsigned char* key, unsigned char* item) {
  return StepValue(DbNext, fileNumber, key, item, SwapTabOrderItem);
}

// Fixed data records.

Boolean DbGetDefaultFormat(FileNumber fileNumber, const unsigned char* key, unsigned char* format) {
  unsigned char buffer[kMaxRecordData];
  int16_t length = 0;
  if (!DbGetData(fileNumber, key, buffer, &length)) return false;
  // The length is checked before it is used as a copy size into the fixed 460-byte array.
  if (length < 0 || length > kDefaultFormatSize) {
    AlertIfFileDamaged(false, fileNumber);
    return false;
  }
  // A shorter stored record fills its own length; the rest keeps what the caller held.
  unsigned char stored[kDefaultFormatSize];
  // The caller's format is brought into stored order first, so the overlay below works on bytes of
  // one order even if the record ends inside a number. With a record of 100 bytes, bytes 0 to 99
  // come from the file and 100 to 459 from the caller, and one conversion turns the whole back.
  std::memcpy(stored, format, sizeof stored);
  SwapDefaultFormat(stored);
  std::memcpy(stored, buffer, size_t(length));
  SwapDefaultFormat(stored);
  std::memcpy(format, stored, sizeof stored);
  return true;
}

Boolean DbPutDefaultFormat(FileNumber fileNumber, const unsigned char* key,
                           const unsigned char* format) {
  unsigned char copy[kDefaultFormatSize];
  std::memcpy(copy, format, sizeof copy);
  SwapDefaultFormat(copy);
  return DbPutData(fileNumber, key, copy, kDefaultFormatSize);
}

static Boolean GetFixedData(FileNumber n, const unsigned char* key, unsigned char* record,
                            int16_t size, DataSwap swap) {
  if (!DbGetFixed(n, key, record, size)) return false;
  swap(record);
  return true;
}

// The size must not exceed kMaxRecordData, the room of the copy; the callers here pass 12 and 18.
static Boolean PutFixedData(FileNumber n, const unsigned char* key, const unsigned char* record,
                            int16_t size, DataSwap swap) {
  unsigned char copy[kMaxRecordData];
  std::memcpy(copy, record, size_t(size));
  swap(copy);
  return DbPutData(n, key, copy, size);
}

Boolean DbGetIndexDescriptor(FileNumber fileNumber, const unsigned char* key,
                             unsigned char* descriptor) {
  return GetFixedData(fileNumber, key, descriptor, kIndexDescriptorSize, SwapIndexDescriptor);
}

Boolean DbPutIndexDescriptor(FileNumber fileNumber, const unsigned char* key,
                             const unsigned char* descriptor) {
  return PutFixedData(fileNumber, key, descriptor, kIndexDescriptorSize, SwapIndexDescriptor);
}

Boolean DbGetEntryOptions(FileNumber fileNumber, const unsigned char* key, unsigned char* options) {
  return GetFixedData(fileNumber, key, options, kEntryOptionsSize, SwapEntryOptions);
}

Boolean DbPutEntryOptions(FileNumber fileNumber, const unsigned char* key,
                          const unsigned char* options) {
  return PutFixedData(fileNumber, key, options, kEntryOptionsSize, SwapEntryOptions);
}

// Handles.

Boolean DbPutLayoutObjects(FileNumber fileNumber, const unsigned char* key, Handle objects) {
  return PutHandle(fileNumber, key, objects, kLayoutObjectSize, SwapObjects);
}

Boolean DbGetLayoutObjects(FileNumber fileNumber, const unsigned char* key, Handle* objects) {
  return GetHandle(fileNumber, key, objects, kLayoutObjectSize, SwapObjects);
}

Boolean DbPutWordArray(FileNumber fileNumber, const unsigned char* key, Handle words) {
  return PutHandle(fileNumber, key, words, 2, SwapWordArray);
}

Boolean DbGetWordArray(FileNumber fileNumber, const unsigned char* key, Handle* words) {
  return GetHandle(fileNumber, key, words, 2, SwapWordArray);
}

Boolean DbPutParaScrap(FileNumber fileNumber, const unsigned char* key, Handle scrap) {
  // The second argument gives the direction, 0 for writing and 1 for reading; a scrap that cannot
  // be converted is not written.
  if (scrap == nullptr || QTESwapParaScrap(scrap, 0) != noErr) return false;
  return DbBigPut(fileNumber, key, scrap, GetHandleSize(scrap));
}

Boolean DbGetParaScrap(FileNumber fileNumber, const unsigned char* key, Handle* scrap) {
  int32_t size = 0;
  if (!DbBigGet(fileNumber, key, scrap, &size)) return false;
  if (QTESwapParaScrap(*scrap, 1) == noErr) return true;
  AlertIfFileDamaged(false, fileNumber);
  return false;
}

// Reads in two steps: a call without a buffer gives the size, then a handle of that size is filled
// by the second call. The caller sets the block's key beforehand and owns the handle on success;
// on failure *runs is null.
Boolean DbGetStyleRuns(FileNumber fileNumber, EngineBigBlock* block, Handle* runs) {
  *runs = nullptr;
  block->data = nullptr;
  if (!DbBigGetBlock(block, fileNumber) || block->size < 0) return false;
  Handle h = NewHandle(block->size);
  if (h == nullptr) return false;
  block->data = reinterpret_cast<uint8_t*>(*h);
  bool read = DbBigGetBlock(block, fileNumber);
  // Cleared at once, so that the caller's block does not keep a pointer into the handle.
  block->data = nullptr;
  if (!read) {
    DisposeHandle(h);
    return false;
  }
  // Runs that do not fit the record's size mean a damaged file and are reported; a missing record
  // or lack of memory only returns false.
  if (!SwapStyleRunsHandle(true, h)) {
    DisposeHandle(h);
    AlertIfFileDamaged(false, fileNumber);
    return false;
  }
  *runs = h;
  return true;
}

// Page setup.

namespace {

constexpr int kDeviceHeadSize = 26;

// Each part of a page setup has its own record under the prefix, told apart by kind: 1 the print
// record, 2 the device data, 3 the header.
void PagePart(ConstStr255Param prefix, uint8_t kind, unsigned char* key) {
  unsigned char kindKey[4];
  MakeKindKey(kindKey, kind);
  PStrConcat2(key, prefix, kindKey);
}

// DbBigPut takes a handle, so plain bytes go through a temporary one, disposed whether or not the
// write succeeded.
Boolean PutBytes(FileNumber n, const unsigned char* key, const void* bytes, int32_t size) {
  Handle h = NewHandle(size);
  if (h == nullptr) return false;
  std::memcpy(*h, bytes, size_t(size));
  Boolean written = DbBigPut(n, key, h, size);
  DisposeHandle(h);
  return written;
}

}  // namespace

// Parts not selected by the flags are neither written nor deleted. False means that at least one
// part failed, while others may already be in the store.
Boolean DbPutPageSetupParts(FileNumber fileNumber, ConstStr255Param prefix,
                            const StoredPageSetup* setup, int16_t flags) {
  unsigned char key[256];
  unsigned char header[kPageSetupHeaderSize];
  std::memcpy(header, setup->header, sizeof header);
  SwapPageSetupHeader(header);
  PagePart(prefix, 3, key);
  Boolean written = PutBytes(fileNumber, key, header, kPageSetupHeaderSize);
  if ((flags & kPageSetupWithPrintRecord) && setup->printRecord != nullptr) {
    PagePart(prefix, 1, key);
    // The put stands before the && so that it runs even when an earlier part has failed.
    written =
        DbBigPut(fileNumber, key, setup->printRecord, GetHandleSize(setup->printRecord)) && written;
  }
  if (flags & kPageSetupWithDevice) {
    int32_t dataSize = setup->deviceData != nullptr ? GetHandleSize(setup->deviceData) : 0;
    // Head and data form one record: 26 bytes, then the data, so 100 bytes of data give a record
    // of 126. Without data the head is stored alone.
    Handle h = NewHandle(kDeviceHeadSize + dataSize);
    if (h == nullptr) return false;
    std::memcpy(*h, setup->deviceHead, kDeviceHeadSize);
    if (dataSize > 0) std::memcpy(*h + kDeviceHeadSize, *setup->deviceData, size_t(dataSize));
    PagePart(prefix, 2, key);
    written = DbBigPut(fileNumber, key, h, kDeviceHeadSize + dataSize) && written;
    DisposeHandle(h);
  }
  return written;
}

Boolean DbPutPageSetup(FileNumber fileNumber, ConstStr255Param prefix,
                       const StoredPageSetup* setup) {
  return DbPutPageSetupParts(fileNumber, prefix, setup, kPageSetupWithDevice);
}

// Only the header is required: without it the result is false and setup is untouched. The print
// record is not read here, and printRecord keeps its value.
Boolean DbGetPageSetup(FileNumber fileNumber, ConstStr255Param prefix, StoredPageSetup* setup) {
  unsigned char key[256];
  PagePart(prefix, 3, key);
  Handle h = nullptr;
  int32_t size = 0;
  if (!DbBigGet(fileNumber, key, &h, &size)) return false;
  // Zeroed first, so a shorter stored header reads as 0 in its missing fields; bytes beyond the
  // header size are dropped.
  std::memset(setup->header, 0, sizeof setup->header);
  std::memcpy(setup->header, *h, size_t(size < kPageSetupHeaderSize ? size : kPageSetupHeaderSize));
  DisposeHandle(h);
  SwapPageSetupHeader(setup->header);

  // Any handle the caller had here is overwritten without being disposed; a handle set below
  // belongs to the caller.
  setup->deviceData = nullptr;
  h = nullptr;
  PagePart(prefix, 2, key);
  if (DbBigGet(fileNumber, key, &h, &size)) {
    // A missing or shorter record leaves deviceHead as the caller had it and deviceData null, and
    // the function still returns true.
    if (size >= kDeviceHeadSize) {
      std::memcpy(setup->deviceHead, *h, kDeviceHeadSize);
      if (size > kDeviceHeadSize) {
        setup->deviceData = NewHandle(size - kDeviceHeadSize);
        if (setup->deviceData != nullptr)
          std::memcpy(*setup->deviceData, *h + kDeviceHeadSize, size_t(size - kDeviceHeadSize));
      }
    }
    DisposeHandle(h);
  }
  return true;
}
