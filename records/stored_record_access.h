// Swap-on-access: reading a stored record through the engine record layer and converting
// it to memory order, or converting a copy and writing it. A getter returns true when the
// record was found (and converts it only then); a putter leaves the caller's record in
// memory order unless it says otherwise. A stored record that does not fit its own counts
// is reported as a damaged file and read as not found.
#pragma once

#include <cstdint>

#include "engine.h"
#include "file_numbers.h"
#include "tb_types.h"

// Keys of numbers: word key {3, 2, high, low}, long key {5, 4, four bytes}, pair key
// {5, 4, first high, first low, second high, second low}.
void MakeWordKeyOf(int16_t value, unsigned char* key);
int16_t WordOfKey(const unsigned char* key);
int32_t LongOfKey(const unsigned char* key);
// A stored pair key from a memory pair.
void MakePairKey(int16_t first, int16_t second, unsigned char* key);
void PairOfKey(const unsigned char* key, int16_t* first, int16_t* second);
// path := prefix followed by the word key of value.
void MakeWordKeyPath(ConstStr255Param prefix, int16_t value, unsigned char* path);

// Long records and values under long keys.
Boolean DbGetLong(FileNumber fileNumber, const unsigned char* key, int32_t* value);
Boolean DbPutLong(FileNumber fileNumber, const unsigned char* key, int32_t value);
Boolean DbPutLongKeyed(FileNumber fileNumber, int32_t number, ConstStr255Param value);
Boolean DbExistsLongKey(FileNumber fileNumber, int32_t number);
Boolean DbNextLongKeyed(FileNumber fileNumber, int32_t* number, unsigned char* value);

// Word records and word keys.
Boolean DbGetWord(FileNumber fileNumber, const unsigned char* key, int16_t* value);
Boolean DbPutWord(FileNumber fileNumber, const unsigned char* key, int16_t value);
Boolean DbNextWord(FileNumber fileNumber, unsigned char* key, int16_t* value);
Boolean DbPutWordKeyed(FileNumber fileNumber, int16_t number, ConstStr255Param value);
void DbPutWordKey(FileNumber fileNumber, int16_t number);
Boolean DbExistsWordKey(FileNumber fileNumber, int16_t number);
Boolean DbNextWordKeyed(FileNumber fileNumber, int16_t* number, unsigned char* value);
Boolean DbNextWordKey(FileNumber fileNumber, int16_t* number);
Boolean DbPrevWordKey(FileNumber fileNumber, int16_t* number);
void DbDeleteWordKey(FileNumber fileNumber, int16_t number);

// Pair keys and pair records (field dependency lists).
void DbPutPairKey(FileNumber fileNumber, int16_t first, int16_t second);
void DbDeletePairKey(FileNumber fileNumber, int16_t first, int16_t second);
void DbPutPtrPairKey(FileNumber parent, int16_t first, int16_t second, FileNumber child);
Boolean DbNextPairKey(FileNumber fileNumber, int16_t* first, int16_t* second);
Boolean DbPrevPairKey(FileNumber fileNumber, int16_t* first, int16_t* second);
Boolean DbPutPairKeyed(FileNumber fileNumber, int16_t first, int16_t second,
                       ConstStr255Param value);
Boolean DbNextPairKeyed(FileNumber fileNumber, int16_t* first, int16_t* second,
                        unsigned char* value);
Boolean DbPrevPairKeyed(FileNumber fileNumber, int16_t* first, int16_t* second,
                        unsigned char* value);
Boolean DbGetPairRecord(FileNumber fileNumber, const unsigned char* key, int16_t* first,
                        int16_t* second);
Boolean DbPutPairRecord(FileNumber fileNumber, const unsigned char* key, int16_t first,
                        int16_t second);
Boolean DbNextPairRecord(FileNumber fileNumber, unsigned char* key, int16_t* first,
                         int16_t* second);

// Fixed value records, in memory form (Str255 with its length byte).
Boolean DbGetWindowSettings(FileNumber fileNumber, const unsigned char* key,
                            unsigned char* settings);
Boolean DbPutWindowSettings(FileNumber fileNumber, const unsigned char* key,
                            const unsigned char* settings);
Boolean DbGetLayoutHeader(FileNumber fileNumber, const unsigned char* key, unsigned char* header);
Boolean DbPutLayoutHeader(FileNumber fileNumber, const unsigned char* key,
                          const unsigned char* header);
Boolean DbGetPartRecord(FileNumber fileNumber, const unsigned char* key, unsigned char* part);
Boolean DbPutPartRecord(FileNumber fileNumber, const unsigned char* key, const unsigned char* part);
Boolean DbGetRectRecord(FileNumber fileNumber, const unsigned char* key, unsigned char* record);
Boolean DbPutRectRecord(FileNumber fileNumber, const unsigned char* key,
                        const unsigned char* record);
Boolean DbGetScriptWord(FileNumber fileNumber, const unsigned char* key, unsigned char* record);
Boolean DbPutScriptWord(FileNumber fileNumber, const unsigned char* key,
                        const unsigned char* record);
// Script steps, under their step keys {3, 2, number} (the number in memory order in
// stepKey, big-endian in the store). The next step clears the whole memory form first, cuts
// a stored step to what its form can hold (ClampStepRecord) and, given the file, resolves
// the file reference of a step with option bit 3 (a failure leaves the file kind 0).
struct ScriptStep;
struct FileRecord;
Boolean DbNextScriptStep(FileNumber fileNumber, unsigned char* stepKey, ScriptStep* step,
                         FileRecord* file);
// Writes the bytes the step's length byte counts (at most 27) with its option bits and
// key big-endian.
Boolean DbPutScriptStep(FileNumber fileNumber, const unsigned char* stepKey,
                        const ScriptStep* step);
Boolean DbGetDocumentPrefs(FileNumber fileNumber, const unsigned char* key, unsigned char* prefs);
Boolean DbPutDocumentPrefs(FileNumber fileNumber, const unsigned char* key,
                           const unsigned char* prefs);
Boolean DbGetPrivilegeRecord(FileNumber fileNumber, const unsigned char* key,
                             unsigned char* record);
Boolean DbPutPrivilegeRecord(FileNumber fileNumber, const unsigned char* key,
                             const unsigned char* record);
// A header whose part count does not fit its length is a damaged file (false).
Boolean DbGetMultiPartHeader(FileNumber fileNumber, const unsigned char* key,
                             unsigned char* header);
Boolean DbPutMultiPartHeader(FileNumber fileNumber, const unsigned char* key,
                             const unsigned char* header);

// Tab order: entries under the word key of their position, and working items.
Boolean DbPutTabOrderEntry(FileNumber fileNumber, const unsigned char* key,
                           const unsigned char* entry);
Boolean DbNextTabOrderEntry(FileNumber fileNumber, unsigned char* key, unsigned char* entry);
Boolean DbPrevTabOrderEntry(FileNumber fileNumber, unsigned char* key, unsigned char* entry);
Boolean DbPutTabOrderAt(FileNumber fileNumber, int16_t position, const unsigned char* entry);
Boolean DbPutTabOrderItem(FileNumber fileNumber, const unsigned char* key,
                          const unsigned char* item);
Boolean DbNextTabOrderItem(FileNumber fileNumber, unsigned char* key, unsigned char* item);

// Fixed data records.
// A missing record leaves format as it was (false); a shorter one fills its own length and
// the rest keeps what format held; one longer than 460 bytes is a damaged file (false).
Boolean DbGetDefaultFormat(FileNumber fileNumber, const unsigned char* key, unsigned char* format);
Boolean DbPutDefaultFormat(FileNumber fileNumber, const unsigned char* key,
                           const unsigned char* format);
// Stored records shorter than 12 or 18 bytes are zero-filled; longer ones are refused.
Boolean DbGetIndexDescriptor(FileNumber fileNumber, const unsigned char* key,
                             unsigned char* descriptor);
Boolean DbPutIndexDescriptor(FileNumber fileNumber, const unsigned char* key,
                             const unsigned char* descriptor);
Boolean DbGetEntryOptions(FileNumber fileNumber, const unsigned char* key, unsigned char* options);
Boolean DbPutEntryOptions(FileNumber fileNumber, const unsigned char* key,
                          const unsigned char* options);

// Handles of any size (big records).
// objects: 50 bytes each; converted to stored order, written, converted back.
Boolean DbPutLayoutObjects(FileNumber fileNumber, const unsigned char* key, Handle objects);
Boolean DbGetLayoutObjects(FileNumber fileNumber, const unsigned char* key, Handle* objects);
Boolean DbPutWordArray(FileNumber fileNumber, const unsigned char* key, Handle words);
Boolean DbGetWordArray(FileNumber fileNumber, const unsigned char* key, Handle* words);
// The caller's scrap is left in stored order.
Boolean DbPutParaScrap(FileNumber fileNumber, const unsigned char* key, Handle scrap);
Boolean DbGetParaScrap(FileNumber fileNumber, const unsigned char* key, Handle* scrap);
// block: the caller's big-record block (key and room); the runs come back in *runs, a new
// handle. Runs whose count does not fit the record are a damaged file (false, no handle).
Boolean DbGetStyleRuns(FileNumber fileNumber, EngineBigBlock* block, Handle* runs);

// A file's page setup, stored as up to three records under one key prefix: the 24-byte
// header (prefix + kind 3), the print record (prefix + kind 1) and the printer device
// settings, a 26-byte head followed by the device data (prefix + kind 2).
struct StoredPageSetup {
  unsigned char header[24];  // memory order
  Handle printRecord;        // nil when none
  unsigned char deviceHead[26];
  Handle deviceData;  // nil when none
};
constexpr int16_t kPageSetupWithPrintRecord = 1;
constexpr int16_t kPageSetupWithDevice = 2;
Boolean DbPutPageSetupParts(FileNumber fileNumber, ConstStr255Param prefix,
                            const StoredPageSetup* setup, int16_t flags);
Boolean DbPutPageSetup(FileNumber fileNumber, ConstStr255Param prefix,
                       const StoredPageSetup* setup);
// True when the header was found. The device data come back in a new handle (nil when the
// record is missing or holds no more than its head); the caller's handles are not freed.
Boolean DbGetPageSetup(FileNumber fileNumber, ConstStr255Param prefix, StoredPageSetup* setup);
