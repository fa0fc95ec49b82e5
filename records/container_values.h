// Multi-part values: a container field's content, a picture on a layout, a file reference,
// a relationship or a value-list definition. In memory a `ContainerValue`; in a file an
// item of one of six classes, whose equal contents are shared and counted by uses.
#pragma once

#include <cstdint>

#include "file_record.h"
#include "tb_types.h"

// Classes of multi-part values. 0, 1 and 2 share one pool.
enum MultiPartClass : int16_t {
  kSharedValueClass = 0,
  kLayoutPictureClass = 1,  // keeps the layout use count
  kContainerFieldClass = 2,
  kFileReferenceClass = 3,
  kRelationshipClass = 4,
  kValueListClass = 5,
};

// A value holds at most this many parts; a stored header that claims more is damaged.
constexpr int kContainerMaxParts = 12;

struct ContainerPartEntry {
  unsigned char type[4];  // four characters in reading order
  void* data;             // a Handle, or a global memory block when the flag says so
};
// In memory only (the stored header is written field by field), so naturally aligned.
struct ContainerValue {
  uint8_t headerLength;  // 17 + 8 n
  uint8_t reserved;
  uint32_t signature;
  uint32_t useCount;
  uint32_t layoutUseCount;  // class 1 only
  uint16_t changeCount;
  uint16_t partCount;
  ContainerPartEntry parts[kContainerMaxParts];
  uint8_t isGlobalBlock[kContainerMaxParts];
};

// Values in memory.
void ClearContainerValue(ContainerValue* value);
// Appends a part (type: four characters). Nothing for nil data; false when the value
// already holds kContainerMaxParts parts (the part is not taken: the caller still owns it).
Boolean AddContainerPart(ContainerValue* value, const char* type, void* data,
                         Boolean isGlobalBlock);
// Header length, use count 1, no layout uses, no changes, and the signature of the parts.
void FinishContainerHeader(ContainerValue* value);
// Frees every part's data and clears the entries.
void DisposeContainerParts(ContainerValue* value);
// The data of the first part of that type; nil when none.
void* FindContainerPart(const ContainerValue* value, const char* type);
// The size in bytes of a part's data.
int32_t ContainerPartSize(const ContainerValue* value, int index);
// The content signature: the sum over the parts of the data size plus the data's bytes.
uint32_t ContainerSignature(const ContainerValue* value);

// Stored values. record: the referring file; itemKey: a length-prefixed key of at most 5
// bytes (room for 6). lock: take the class lock; user: use the file's record-list store.
//
// Stores value in the file's database store. With share, an equal stored value of the class
// gains a use and itemKey names it, else a new item is made (use count 1); without share
// the item itemKey is replaced in place, keeping its use counts and raising its change
// count. unindexed: no content-signature record (the item is never shared by content).
// False when nothing was stored (no part, too many parts, a store that refuses writes); the
// store is then as before.
Boolean StoreMultiPart(FileRecord* record, int16_t definitionClass, unsigned char* itemKey,
                       const ContainerValue* value, Boolean share, Boolean unindexed,
                       Boolean lock);
Boolean StoreMultiPartBody(FileRecord* record, int16_t definitionClass, unsigned char* itemKey,
                           const ContainerValue* value, Boolean share, Boolean unindexed,
                           Boolean lock, Boolean user);
// The stored header into value (no part data: the parts hold their sizes as data); false
// when missing or damaged (a damaged header is reported through the damaged-file alert).
// A guest that lacks the item copies it from the host first.
Boolean ReadMultiPartHeader(FileRecord* record, int16_t definitionClass,
                            const unsigned char* itemKey, ContainerValue* value, Boolean lock,
                            Boolean user);
Boolean ReadMultiPartHeaderLocked(FileRecord* record, int16_t definitionClass,
                                  const unsigned char* itemKey, ContainerValue* value);
// One part's data into a new handle (the caller disposes of it); false and nil when the
// item or the part is missing.
Boolean ReadMultiPartData(FileRecord* record, int16_t definitionClass,
                          const unsigned char* itemKey, const char* type, Handle* data,
                          int32_t* size, Boolean lock);
// The same into a new global memory block.
Boolean ReadMultiPartDataGlobal(FileRecord* record, int16_t definitionClass,
                                const unsigned char* itemKey, const char* type, void** data,
                                int32_t* size, Boolean lock);
// The data of every part that value's header lists, into new handles; false when any part
// is missing (the others stay loaded).
Boolean ReadMultiPartValue(FileRecord* record, int16_t definitionClass,
                           const unsigned char* itemKey, ContainerValue* value);
Boolean LoadMultiPartData(FileNumber parentFileNumber, int16_t definitionClass,
                          const unsigned char* itemKey, ContainerValue* value);
// Positions fileNumber at one part's data; false when missing.
Boolean FindMultiPartData(FileRecord* record, int16_t definitionClass,
                          const unsigned char* itemKey, const char* type,
                          FileNumber fileNumber);
// One use more / less, under the class lock in exclusive mode. A release that deletes the
// item notifies the other users of the file. False when the item is missing.
Boolean RetainMultiPart(FileRecord* record, int16_t definitionClass, const unsigned char* itemKey);
Boolean ReleaseMultiPart(FileRecord* record, int16_t definitionClass,
                         const unsigned char* itemKey);
// With count: one use less, the header rewritten while uses remain (false). Without count,
// or at no uses left: the item and its signature record deleted (true).
Boolean ReleaseMultiPartUse(FileRecord* record, int16_t definitionClass,
                            const unsigned char* itemKey, ContainerValue* header,
                            Boolean count, Boolean user);
// 0 same item or equal contents; -2 either missing; else 1 when A's parts total more bytes
// than B's, -1 when not.
int16_t CompareMultiParts(FileRecord* recordA, FileRecord* recordB, int16_t definitionClass,
                          const unsigned char* itemKeyA, const unsigned char* itemKeyB);
// A guest whose local definition store lacks the item copies it from the host.
Boolean FetchDefinitionFromHost(FileRecord* record, int16_t definitionClass,
                                const unsigned char* itemKey);
// The shared class lock, taken only for a file open locally that is used over the network.
void LockDefinitionClass(FileRecord* record, int16_t definitionClass);
void UnlockDefinitionClass(FileRecord* record, int16_t definitionClass);

// Uses held by records and global values.
struct RecordCursor;
// The level of the file's container field markers ({3}{15} of its database store) into
// fieldList; false when the file has none.
Boolean FindContainerFieldList(FileRecord* record, FileNumber fieldList);
// One use more (retain) or less of every item that the container fields of fieldList name in
// a record level (or the global values level), repetitions included; an item whose last use
// goes is deleted.
void AdjustRecordContainerUses(FileRecord* record, FileNumber containerFields,
                               FileNumber recordLevel, Boolean retain);
// After records were deleted in bulk: every item of the container pool gets as its use
// count its layout uses plus the global values that still name it; an item left without
// uses is deleted.
void RecountContainerUses(FileRecord* record);
// The next field of the cursor's file (after fieldKey, or the first with restart) whose
// type is container, with its name; false when there is none.
Boolean NextContainerField(RecordCursor* cursor, unsigned char* fieldKey, StringPtr fieldName,
                           Boolean restart);

// Named definitions (classes 4 and 5): the user's order of items and their names.
// A new file number walking the item list / the item names (the caller frees it).
Boolean OpenDefinitionList(FileRecord* record, int16_t definitionClass, Boolean user,
                           FileNumber* fileNumber);
Boolean OpenDefinitionNameIndex(FileRecord* record, int16_t definitionClass, Boolean user,
                                FileNumber* fileNumber);
// The name of an item in the names level fileNumber walks (at most 60 characters).
Boolean LookupDefinitionName(FileNumber fileNumber, int16_t definitionClass,
                             const unsigned char* itemKey, StringPtr name);
Boolean LookupDefinitionNameLocked(FileRecord* record, int16_t definitionClass,
                                   const unsigned char* itemKey, StringPtr name, Boolean lock);
// The item whose name equals name when both are folded; false when none.
Boolean FindDefinitionByName(FileRecord* record, int16_t definitionClass, ConstStr255Param name,
                             unsigned char* itemKey);
// The item key at a 1-based position of the item list.
Boolean DefinitionAt(FileRecord* record, int16_t definitionClass, int32_t position,
                     unsigned char* itemKey);
// 0-based position of an item in the item list; -1 when absent.
int32_t DefinitionPosition(FileRecord* record, int16_t definitionClass,
                           const unsigned char* itemKey, Boolean noLock);
// A guest copies the class's item names / item list from the host.
void FetchDefinitionNames(FileRecord* record, int16_t definitionClass);
void FetchDefinitionList(FileRecord* record, int16_t definitionClass);
