// ZTENGINE: keyed record stores in single crash-safe files, plus the engine's file I/O.
// Every routine takes 32-bit-sized arguments and returns an error code or a Boolean;
// nothing throws across this interface.
#pragma once
#include <stdint.h>
#include "engine_errors.h"
#include "tb_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { kEngMaxData = 988, kEngMaxKey = 255, kEngPackChunk = 4624 };

// Keys are EngineKeys: a length byte, then that many bytes, ordered bytewise
// (shorter first on a common prefix).
typedef const uint8_t* EngineKeyPtr;

typedef Boolean (*EngineErrorProc)(int32_t code, const char* fileName);  // true = retry

// Start and stop. InitAssistsCallbacks keeps the program's table of eight progress
// procedures (nil: none) for the whole run: compaction and verification call its idle slot
// (slot 4) with the record of a silent operation the user may not stop, so the pointer turns
// and guests are served; while that call runs, calls on the store at work answer -54. The
// rebuild begins and reports a cancellable progress of its own (below).
Boolean InitAssistsCallbacks(void* progressOps);
Boolean OSInitSupport(EngineErrorProc errorProc, void* frameWindow);
Boolean InitCachePart1(void);
Boolean InitHBAM(int32_t cachePages);
Boolean InitCachePart2(void);
void DisposeHBAM(void);
void DisposeCache(void);
void OSStopSupport(void);
// The result of the most recent engine call: 0 when it ended normally (a Boolean call that
// found nothing included), otherwise its error code, e.g. 2 when a read met a damaged page.
OSErr LocalLastError(void);
// Pages of 4 KiB each store may keep in memory; the default holds 64 MiB.
enum { kEngDefaultCachePages = 16384 };
void LocalSetCacheLimit(int32_t pages);
// The cache each store may keep now, in KB (the preferences show it beside the size asked
// for at the next start).
int32_t HBGetCurCacheSize(void);

// Ids (cursors) and files. `path` is a zero-terminated path in the Windows character set.
OSErr LocalGetNewId(int16_t* id);
OSErr LocalFreeId(int16_t id);
OSErr LocalOpen(int16_t id, const char* path, int32_t parameters, Boolean readOnly);
OSErr LocalCreate(int16_t id, const char* path, int32_t parameters);
OSErr LocalCompress(int16_t id);
OSErr LocalVerify(int16_t id);
// Name kept for the store, its identity word and its OS file reference (for OSWrite/OSGetEOF).
OSErr LocalGetFilePtr(int16_t id, const char** name, int32_t* identity, int16_t* refNum);
// 0 for a store file (its version text into `version`, Str255), -54 when open for writing
// elsewhere, -43 missing, -1 anything else.
OSErr LocalHBCheck(const char* path, unsigned char* version);

// Records. `data` with `length` nil is a Str255 (length byte first); with `length` the data
// are raw and *length is their size. Readers need room for kEngMaxData bytes (Str255: 256).
// A key that has a level below it reads as an empty value followed by the marker byte 2.
Boolean LocalGet(int16_t id, EngineKeyPtr key, uint8_t* data, int16_t* length);
OSErr LocalPut(int16_t id, EngineKeyPtr key, const uint8_t* data, int16_t* length);
Boolean LocalDelete(int16_t id, EngineKeyPtr key);
Boolean LocalNext(int16_t id, uint8_t* key, uint8_t* data, int16_t* length);
Boolean LocalPrev(int16_t id, uint8_t* key, uint8_t* data, int16_t* length);
Boolean LocalGetPtr(int16_t parent, EngineKeyPtr key, int16_t child);
OSErr LocalPutPtr(int16_t parent, EngineKeyPtr key, int16_t child);
Boolean LocalSetPtr(int16_t parent, int16_t child);
OSErr LocalCopyPtr(int16_t source, int16_t destination);
Boolean LocalEqPtr(int16_t first, int16_t second);

// Records of any size. With `data` nil, LocalBigGet only reports the size.
struct EngineBigBlock {
  int32_t size;  // in: bytes to write / room to read into; out: the record's size
  EngineKeyPtr key;
  uint8_t* data;
  int16_t mode;
  int16_t id;
  int16_t flags;  // out of LocalBigGet: 1 when the record was a plain (small) record
  int16_t reserved;
};
OSErr LocalBigGet(struct EngineBigBlock* block);
OSErr LocalBigPut(struct EngineBigBlock* block);

// Subtrees. Pack writes the level `id` walks into chunks of at most `capacity` bytes;
// true while more remains (call again with the same continuation word). The capacity must
// hold the largest entry: at least 1300 bytes.
Boolean LocalPack(uint8_t* buffer, int16_t* used, int16_t capacity, int16_t* continuation,
                  int16_t id);
Boolean LocalPackIndex(uint8_t* buffer, int16_t* used, int16_t capacity, int16_t* continuation,
                       int16_t id);
// Unpacks one chunk into the level `id` walks; 0 or kEngBadPacked (nothing of a bad chunk
// is written). *continuation is 0 after the last chunk.
OSErr LocalUnpack(const uint8_t* buffer, int16_t length, int16_t* continuation, int16_t id);
// Copies the record at the source's position, with everything below it, to the
// destination's position.
OSErr LocalCopyNode(int16_t source, int16_t destination, int16_t mode, int16_t flag);
// Copies every record of the source's store, from its root down, and its field definitions
// into the destination's store (records of the same key replaced): a whole store into a
// new one, written page by page afresh. kEngCopyIntoSelf for two ids on one store.
OSErr LocalCopyStore(int16_t source, int16_t destination);
// Copies record `sourceKey` with all below it into the destination as `destinationKey`.
OSErr LocalMakeCopy(int16_t source, EngineKeyPtr sourceKey, int16_t destination,
                    EngineKeyPtr destinationKey, int16_t mode);
OSErr LocalFlushBuffers(void);
OSErr LocalIdleFlush(void);

// Field definitions: 12 bytes each, kept per store.
enum { kFieldDefinitionSize = 12 };
void FD_InitDefinitions(void);
Boolean FD_GetFieldDefinition(int16_t id, EngineKeyPtr fieldKey, uint8_t* definition);
OSErr FD_PutFieldDefinition(int16_t id, EngineKeyPtr fieldKey, const uint8_t* definition);
void FD_FlushDefinitions(int16_t id, EngineKeyPtr fieldKey);
// Every definition of the source's store into the destination's (a definition of the same
// field key replaced); kEngCopyIntoSelf for one store.
OSErr FD_CopyDefinitions(int16_t source, int16_t destination);

// Field indexes. An index context goes with every index call: the program sets its first
// fields (sort keys: the text to convert; otherwise a work buffer), the 12-byte definition,
// the identity of the file whose 50-byte format block follows (numbers, dates and times are
// read by it), and the progress record; the rest is the engine's.
enum { kIndexContextSize = 1076, kIndexWorkBufferSize = 496, kIndexTextMax = 63 };
struct IndexContext {
  int32_t textLength;
  uint8_t* text;
  uint8_t flag;  // 0xFF at start
  uint8_t definition[12];
  uint8_t spare[3];
  int32_t fileIdentity;  // 0: no formats copied yet
  uint8_t formats[50];
  uint8_t spare2[2];
  void* progress;
  uint8_t engineSpace[kIndexContextSize - 84];
};
#ifdef __cplusplus
static_assert(sizeof(struct IndexContext) == kIndexContextSize, "an index context is 1076 bytes");
#endif
// A record is the level below its id in the root record {5} (key 02 01 05) of the store `id`
// is on; a field's index is the root record {1}{field key} (02 01 01 and the field key's
// bytes in one key). Below it one record per index value: a text folded to capitals without
// accents (a word, or the whole value when it is not one word), a number, a day or a second
// count, at most 63 bytes; in byte order, so texts sort by their folded letters. Below each
// index value its entries, keyed by the text as written (at most 63 bytes), with data "W"
// (a word), "V" (a whole value) or empty (both), and after them postings of the engine's.
// Words are runs of letters and digits, an apostrophe between two of them included; a whole
// value has its runs of spaces, tabs and returns made one space.
// LocalInvert adds the record's entries for one field (fieldKey) or for every field whose
// definition has bit 0 of its index byte set and bit 1 clear (fieldKey nil); LocalUnInvert
// takes them all out again; LocalReInvert takes out those of the stored record and adds those
// of its changed copy, the level `newRecord` walks. 0 or an error.
OSErr LocalInvert(int16_t id, EngineKeyPtr recordKey, EngineKeyPtr fieldKey, struct IndexContext* context);
OSErr LocalUnInvert(int16_t id, EngineKeyPtr recordKey, struct IndexContext* context);
OSErr LocalReInvert(int16_t id, EngineKeyPtr recordKey, int16_t newRecord, struct IndexContext* context);
// An index value of a text field as display text, in place.
void LocalTextIndexToStr(StringPtr text, struct IndexContext* context);

// Finds and matches (the grammar of criteria is in README.md). A record is the level below
// its id in {5} below the level `id` walks, a field's index {1}{field key} there; so an id
// walking a level of another store finds in the records and indexes kept in that level.
// The parser calls termCallback (text, first, last, operator, userData) for every term, first
// and last being its 1-based positions (first = last + 1 for an empty term); the callback
// answers 1 (valid), 4 (empty) or 5 (invalid). Result: 0, or 5 when a term or the criterion is
// invalid.
typedef int16_t (*FindTermProc)(ConstStr255Param text, int16_t first, int16_t last, uint8_t op,
                                void* userData);
int16_t LocalParseFindRequest(ConstStr255Param text, Boolean isTextField, void* userData,
                              FindTermProc termCallback);
// Adds the keys of the records the criterion selects to the level `target` walks (-1: none).
// 0 none, 1 matched, 2 the field has no index, other values are errors.
int16_t LocalFind(int16_t id, ConstStr255Param criterion, EngineKeyPtr fieldKey, int16_t target,
                  struct IndexContext* context);
// The records whose whole value equals `value` (texts folded). Modes: 0 another record than
// recordId holds it; 1 every such record; 2 the first such record (its id into recordId);
// 3 as 2, else the nearest lower value's first record; 4 the nearest higher. The matched
// records go to the level `target` walks (-1: none). Results as LocalFind.
int16_t LocalMatch(int16_t id, ConstStr255Param value, EngineKeyPtr fieldKey, int16_t target,
                   StringPtr recordId, int16_t mode, struct IndexContext* context);
// The sort key of the context's text (textLength bytes after the byte text points at), by
// the type of the field (fieldKey non-empty: its definition in the store of `id`; else the
// context's definition). key: a Str255.
OSErr LocalSortKey(int16_t id, EngineKeyPtr fieldKey, StringPtr key, struct IndexContext* context);

// File I/O on plain files. Permission: 1 read, 2 write, 3 read and write.
// Results: 0 or negative (-39 end of file, -43 not found, -54 busy).
OSErr OSOpen(const char* path, int16_t permission, int16_t* refNum);
OSErr OSSpecialOpen(const char* path, int16_t permission, int16_t* refNum);
OSErr OSCreate(const char* path);
OSErr OSRead(int16_t refNum, int32_t* count, void* buffer);
OSErr OSWrite(int16_t refNum, int32_t* count, const void* buffer);
OSErr OSSetFPos(int16_t refNum, int32_t position);
OSErr OSGetEOF(int16_t refNum, int32_t* size);
OSErr OSGetFileSize(const char* path, int32_t* size);
OSErr OSClose(int16_t refNum);
OSErr OSDelete(const char* path);
OSErr OSRename(const char* from, const char* to);
Boolean OSExists(const char* path);
OSErr OSStringToNum(ConstStr255Param text, int32_t* number);

// Whole-file conversions. The result block of a rebuild: kilobytes salvaged, records,
// layouts, scripts (records only are counted here; the other two stay 0).
// `progress` is the caller's record variable (a progress record pointer, or nil for none):
// the rebuild begins a cancellable progress in it with the Recover dialog 540, shows its
// steps 1 to 3 (string list 517) in item 1 and calls the idle slot per page. Done (0), the
// progress stays begun for the caller to go on with and end; stopped by the user (1) or
// failed, the rebuild ends it itself and the new file is deleted. A file with neither a
// valid header nor one page that passes its checks is not a store file: kEngNotOurs.
OSErr HBConvertSmallBlkFile(int16_t oldRefNum, const char* newPath);
OSErr HBRebuildFile(void* progress, const char* damagedPath, const char* newPath, int32_t* result);

#ifdef __cplusplus
}
#endif
