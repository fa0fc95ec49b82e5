// The engine record layer: the only way the program reads and writes database stores.
// Every primitive takes a FileNumber. A local number (kind 2 or 3) calls the storage engine;
// a number on a host (kind 4) builds a request in memory order and sends it through
// SendFileCommand. Keys are EngineKeys (length byte first); values are Str255 or a byte
// buffer with a separate 16-bit length (data buffers hold kMaxRecordData bytes).
#pragma once

#include <cstdint>

#include "engine.h"
#include "file_numbers.h"
#include "tb_types.h"

constexpr int16_t kMaxRecordData = 988;  // the engine's single-record limit
constexpr int16_t kEngineNotStarted = -108;

// Result of the last engine start, open, create, compress or verify (-108 before start).
int16_t LastEngineError();
// Forgets the last error (a closed file makes a full open-file table's error stale).
void ClearLastEngineError();
// Non-zero while a local write runs: the network poll serves no guest then.
extern int16_t EngineBusyCount;

// Paired record primitives. Each yields first (DbYield).
// True when found; on a host a value of 256 bytes or more counts as not found.
Boolean DbGet(FileNumber fileNumber, const unsigned char* key, unsigned char* value);
// data: room for kMaxRecordData bytes.
Boolean DbGetData(FileNumber fileNumber, const unsigned char* key, void* data, int16_t* length);
// False when the stored record is longer than size (data untouched) or missing; a shorter
// record is read and the rest of size is zero-filled.
Boolean DbGetFixed(FileNumber fileNumber, const unsigned char* key, void* data, int16_t size);
// False when nothing was written (engine failure, read-only store, no such number).
Boolean DbPut(FileNumber fileNumber, const unsigned char* key, const unsigned char* value);
// A length above kMaxRecordData writes nothing and returns false: such records go through
// DbBigPut.
Boolean DbPutData(FileNumber fileNumber, const unsigned char* key, const void* data,
                  int16_t length);
void DbDelete(FileNumber fileNumber, const unsigned char* key);
// True when the record existed.
Boolean DbDeleteFound(FileNumber fileNumber, const unsigned char* key);
// False at the end of the level. key: room for 256 bytes.
Boolean DbNext(FileNumber fileNumber, unsigned char* key, unsigned char* value);
Boolean DbNextData(FileNumber fileNumber, unsigned char* key, void* data, int16_t* length);
// Also false when the record is longer than maximum (data then untouched).
Boolean DbNextMax(FileNumber fileNumber, unsigned char* key, void* data, int16_t maximum);
Boolean DbPrev(FileNumber fileNumber, unsigned char* key, unsigned char* value);
Boolean DbPrevData(FileNumber fileNumber, unsigned char* key, void* data, int16_t* length);
Boolean DbPrevMax(FileNumber fileNumber, unsigned char* key, void* data, int16_t maximum);
// child walks the level below key in parent's store; a missing level is a damaged file.
void DbGetPtr(FileNumber parent, const unsigned char* key, FileNumber child);
// As DbGetPtr, false for a missing level.
Boolean DbFindPtr(FileNumber parent, const unsigned char* key, FileNumber child);
// Makes the level below key anew and empty (a level already there is replaced).
void DbPutPtr(FileNumber parent, const unsigned char* key, FileNumber child);
void DbGetOrPutPtr(FileNumber parent, const unsigned char* key, FileNumber child);
// Before the first record of the level.
void DbRewind(FileNumber fileNumber);
Boolean DbExists(FileNumber fileNumber, const unsigned char* key);
void DbPutKey(FileNumber fileNumber, const unsigned char* key);
Boolean DbNextKey(FileNumber fileNumber, unsigned char* key);
Boolean DbPrevKey(FileNumber fileNumber, unsigned char* key);
// destination walks the level below the source's current record.
void DbSetPtr(FileNumber source, FileNumber destination);
void DbCopyPtr(FileNumber source, FileNumber destination);
Boolean DbEqPtr(FileNumber first, FileNumber second);

// Binding and files. Names are Str255 in the Macintosh set, converted once to a Windows
// path for the engine.
void DbBindPtr(FileNumber source, FileNumber destination);
void DbUnbind(FileNumber fileNumber);
Boolean DbCreateFile(FileNumber fileNumber, ConstStr255Param name, int32_t parameters);
Boolean DbOpenFile(FileNumber fileNumber, ConstStr255Param name, int32_t parameters,
                   int16_t hostSession, uint8_t readOnly);
void DbCloseFile(FileNumber fileNumber);
void DbCompress(FileNumber fileNumber);
Boolean DbVerify(FileNumber fileNumber);
OSErr DbHBCheck(const char* path, unsigned char* version);
// The name the engine keeps for a local store; nil for reserved numbers and numbers on a host.
const char* DbFileName(FileNumber fileNumber);
int32_t DbFileIdentity(FileNumber fileNumber);
void DbFileRefNum(FileNumber fileNumber, int16_t* refNum);

// Records of any size, local stores only (false / nothing on a host).
Boolean DbBigGet(FileNumber fileNumber, const unsigned char* key, Handle* handle, int32_t* size);
Boolean DbBigPut(FileNumber fileNumber, const unsigned char* key, Handle handle, int32_t size);
// The same with a block the caller filled; only the store id is put into it.
Boolean DbBigGetBlock(EngineBigBlock* block, FileNumber fileNumber);
Boolean DbBigPutBlock(EngineBigBlock* block, FileNumber fileNumber);

// Subtrees.
Boolean DbCopyNode(FileNumber source, FileNumber destination);
Boolean DbCopyNodeFlagged(FileNumber source, FileNumber destination, int16_t flag);
// The whole store of source (records and field definitions) into the store of destination,
// local stores only; false (the engine's code in LocalLastError) when it failed.
Boolean DbCopyStore(FileNumber source, FileNumber destination);
void DbMakeCopyKey(FileNumber source, FileNumber destination, const unsigned char* key);
void DbMakeCopy(FileNumber source, const unsigned char* sourceKey, FileNumber destination,
                const unsigned char* destinationKey, int16_t flag);
void DbCopySubtree(FileNumber source, FileNumber destination, const unsigned char* key);
void DbCopySubtreeLocked(FileNumber source, FileNumber destination, const unsigned char* key);
void DbCopyKeyList(FileNumber source, FileNumber destination, const unsigned char* sourceKey,
                   const unsigned char* destinationKey);
// flags: bit 0 replace the destination level, bit 1 request flag 1, bit 2 request flag 2.
void DbFetchFromHost(FileNumber source, FileNumber destination, const unsigned char* sourceKey,
                     const unsigned char* destinationKey, uint8_t flags);
void DbSendToHost(FileNumber source, FileNumber destination, const unsigned char* key);

// The idle context of a bulk transfer; the transport hands it back to RemoteCallIdle.
struct RemoteCallContext {
  uint8_t state;  // kPackNext, kUnpackReceived, kNothingToDo
  uint8_t cursorPushed;
  uint32_t startTime;
  int16_t bufferIndex;
  int16_t length;
  int16_t continuation;  // the engine's pack or unpack continuation word
  FileNumber temporary;
  int16_t temporaryId;
  uint8_t unpackDone;
};
constexpr uint8_t kPackNext = 0;
constexpr uint8_t kUnpackReceived = 1;
constexpr uint8_t kNothingToDo = 2;
void RemoteCallIdle(void* context);
// The two request buffers of 4624 bytes (buffer 1 carries the single-record requests; the
// bulk transfers alternate between both).
unsigned char* RequestBuffer(int16_t index);

// Engine control.
void DbStartEngine();
void DbStopEngine();
void DbFlushBuffers();
void DbIdleFlush();
void DbYield();
// The flush interval of the preferences, in ticks (0 = the engine decides).
void SetFlushInterval(uint32_t ticks);

// Definition classes of a file, checked when it is opened.
struct FileRecord;
Boolean EnsureDefinitionClasses(FileRecord* file);
Boolean EnsureClassDataLevel(int16_t definitionClass, FileNumber fileNumber, Boolean readOnly);
Boolean EnsureClassItemList(int16_t definitionClass, FileNumber fileNumber, Boolean readOnly);
void DbCopyClass(int16_t definitionClass, FileNumber source, FileNumber destination);
void DbCopyClasses(FileNumber source, FileNumber destination);
// The kind key of a class of multi-part values (classes 0 .. 5).
void MakeClassKey(int16_t definitionClass, unsigned char* key);

// Deferred deletions of definition records changed on the host.
void QueueDeferredDeletion(const unsigned char* key, FileRecord* file);
void PurgeDeferredDeletions(FileRecord* file);
