// Building the related list of a parent record through the related file's index (each line
// of a multi-line match value matched on its own), and telling whether a record is in one.
#include <cstring>

#include "content_drawing.h"
#include "engine_record_layer.h"
#include "failing_field.h"
#include "field_indexes.h"
#include "field_values.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "record_layer_services.h"
#include "related_list_keys.h"
#include "related_lists.h"
#include "relational_match.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Keeps each parent record's matches as a stored list that is built on first need and then reused.
// FindRelatedRecords answers from an existing list and otherwise hands the match field to
// BuildRelatedList, which replaces the list and returns its first id. RecordInRelatedList only
// looks at what is stored and builds nothing. A list does not follow later changes by itself, so
// it has to be flushed when a match value changes.
constexpr int16_t kRelatedListFlushCount = 300;
constexpr int kMaxMatchLine = 254;
constexpr ErrorNumber kNoRelatedRecords = 3000;

bool FirstEntry(FileNumber list, StringPtr id) {
  id[0] = 0;
  DbRewind(list);
  return DbNextKey(list, id);
}

}  // namespace

int16_t FindRelatedRecords(RecordCursor* related, ConstStr255Param parentMatchKey,
                           ConstStr255Param relatedMatchKey, StringPtr firstId) {
  TemporaryNumber list;
  if (FindPathLevel(related->listFileNumber, related->listKey, list.n))
    return FirstEntry(list.n, firstId) ? 0 : kNoRelatedRecords;
  RecordCursor* parent = related->parent;
  if (parent == nullptr) return 407;
  FieldRef match;
  if (!FieldRefFromParts(parent->file, nullptr, parentMatchKey, &match)) {
    SetFailingRelationship(parent->file, related->relationshipId);
    return 407;
  }
  return BuildRelatedList(parent, &match, related->listFileNumber, related->listKey, related->file,
                          relatedMatchKey, firstId);
}

int16_t BuildRelatedList(RecordCursor* parent, FieldRef* parentMatchField, FileNumber listStore,
                         ConstStr255Param listKey, FileRecord* relatedFile,
                         ConstStr255Param relatedMatchField, StringPtr firstId) {
  // Emptied first so that the early refusals leave no old id with the caller.
  firstId[0] = 0;
  FieldDefinition there;
  if (!ReadFieldDefinition(relatedFile, relatedMatchField, &there) || there.access == 0) return 202;
  FileRecord* file = parent->file;
  // The flush comes before the new list is made, so it cannot drop it. With 301 lists counted, the
  // next build flushes and the count restarts at 0.
  if (file->relatedListCount > kRelatedListFlushCount) FlushRelatedLists(file);
  Handle text = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, text, 0, &value);
  int16_t read = GetFieldValue(parent, parentMatchField, &value);
  // A failed read is treated like an empty match value and ends in 3000, not in the read's own
  // error. The length is taken before the value is disposed; the text handle outlives it and is
  // disposed at each exit below.
  int32_t length = read == 0 ? value.length : 0;
  DisposeFieldValue(&value);
  // The list is made anew; the engine's match fills the level its parent holds.
  TemporaryNumber parentLevel, list;
  unsigned char last[256];
  DeleteKeyPath(listStore, listKey);
  // Making the path first ensures that the parent level looked up next exists. The old list is
  // already gone, so an empty match value cannot leave former matches behind.
  MakePathLevel(listStore, listKey, list.n);
  if (!FindPathParent(listStore, listKey, parentLevel.n, last) || length <= 0) {
    DisposeHandle(text);
    return kNoRelatedRecords;
  }
  // The pointer taken below must stay valid across the calls in the loop, which could otherwise
  // let the block move.
  HLock(text);
  // The lines are read as the related file writes numbers, dates and times.
  UseFileFormats(&LocalIndexContext, relatedFile);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*text);
  int32_t start = 0;
  while (start <= length) {
    int32_t end = start;
    while (end < length && bytes[end] != '\r') end++;
    // Only the first 254 bytes of a line are matched; start still moves past the whole line, so
    // the rest is not taken as a line of its own.
    int32_t lineLength = end - start > kMaxMatchLine ? kMaxMatchLine : end - start;
    if (lineLength > 0) {
      Str255 line;
      line[0] = uint8_t(lineLength);
      std::memcpy(line + 1, bytes + start, size_t(lineLength));
      FieldValue lineValue;
      InitFieldValue(line, nullptr, lineLength, &lineValue);
      lineValue.holder = file;
      XlatFieldValueForFile(&lineValue, false, parentMatchField->definition.type, relatedFile);
      MatchValueIntoList(relatedFile->mainFile, line, relatedMatchField, parentLevel.n, last, nullptr);
      DisposeFieldValue(&lineValue);
    }
    start = end + 1;
  }
  HUnlock(text);
  DisposeHandle(text);
  // Only a build that ran its matches counts toward the flush limit.
  file->relatedListCount++;
  FindPathLevel(listStore, listKey, list.n);
  return FirstEntry(list.n, firstId) ? 0 : kNoRelatedRecords;
}

Boolean RecordInRelatedList(RecordCursor* record, RecordCursor* parent, ConstStr255Param relationshipId) {
  if (record == nullptr || parent == nullptr) return false;
  unsigned char key[256];
  RelatedListKey(parent->recordId, relationshipId, key);
  // The joined key has a one-byte length, so a path over 255 is answered with false before it is
  // put together.
  if (key[0] + record->recordId[0] > 255) return false;
  PStrConcat2(key, key, record->recordId);
  return PathExists(parent->file->temporaryStore, key);
}
