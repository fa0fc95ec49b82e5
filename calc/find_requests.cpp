// Perform Find: every request of a window's request list in key order, each criterion
// answered by the field's index (locally or on the host), by a record-by-record scan where
// the index cannot serve it, or for a related field by a find in the related file and a match
// back into this one.
#include "find_requests.h"

#include <cstring>
#include <initializer_list>

#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_indexes.h"
#include "field_values.h"
#include "file_record.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "progress.h"
#include "pstring.h"
#include "record_cursors.h"
#include "record_layer_internal.h"
#include "relational_match.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "text_values.h"

namespace {

// Scratch numbers under this kind must not clash while nested steps run: 1 is the accumulator, 2
// the current criterion, 3 the related file's hits, 4 the matches of one related value. The record
// scan can run while those are in use, so it takes 5 for its store and 6 for its results.
constexpr uint8_t kScratchKind = 254;
constexpr int16_t kUnknownStrings = 16;
constexpr int16_t kUnknownItem = 17;
constexpr int16_t kProgressInProgressItem = 1;
constexpr int16_t kUnindexedItem = 3;
const unsigned char kHereKey[] = {0};  // into the list the number walks

// {254}{n}.
void ScratchKey(uint8_t n, unsigned char* key) {
  const unsigned char k[] = {4, 1, kScratchKind, 1, n};
  std::memcpy(key, k, sizeof k);
}

// Binds number to an empty scratch list {254}{n} of the file's temporary store.
void EmptyScratchList(FileRecord* file, uint8_t n, FileNumber number) {
  unsigned char key[8];
  ScratchKey(n, key);
  DbPutPtr(file->temporaryStore, key, number);
}

// State of one whole find. cancelled and error, once set, end everything; firstCriterion and
// skipRest are set afresh for each request.
struct Find {
  FileRecord* file;
  ProgressRecord* progress;
  FileNumber accumulator, criterionList, relatedList, valueList;
  bool cancelled, error, firstCriterion, skipRest;
};

// Polls the progress dialog as a side effect and remembers a cancel, so later calls return false
// without polling again. With no progress record nothing is polled here.
bool StillRunning(Find* f) {
  if (!f->cancelled && f->progress != nullptr && !ProgressIdle(f->progress, 0)) f->cancelled = true;
  return !f->cancelled && !f->error;
}

// Searches one field of file (own or related) into target; the engine's result, the scan's on
// a field the index cannot serve.
uint8_t SearchField(Find* f, FileRecord* file, ConstStr255Param text, const unsigned char* refKey,
                    const unsigned char* fieldKey, FileNumber target) {
  if (records::IsOnHost(file->mainFile)) {
    if (f->cancelled || f->error) return kMatchCancelled;
    // The host leaves its matches in a list of its own; they are copied into target only on result
    // 1, and the host list is freed whatever the result was.
    FileNumber hostList = kNoFileNumber;
    uint8_t r = RemoteFindOrMatch(file->mainFile, kMatchFind, &hostList, fieldKey, text, nullptr);
    if (hostList != kNoFileNumber) {
      if (r == 1 && StillRunning(f)) DbFetchFromHost(hostList, target, MatchListKey, kHereKey, 0);
      else if (r == 1) r = kMatchCancelled;
      FreeFileNumber(hostList);
    }
    return r == kMatchNotIndexable ? ScanRecordsForCriterion(file, text, refKey, target) : r;
  }
  // The index context is shared, so the formats of the file being searched must be set before the
  // search reads the criterion. The caller may need its own file's formats back afterwards, as
  // RelatedCriterion does.
  UseFileFormats(&LocalIndexContext, file);
  uint8_t r = LocalFindOrMatch(file->mainFile, kMatchFind, text, nullptr, f->progress, target, fieldKey);
  if (r == kMatchNotIndexable) r = ScanRecordsForCriterion(file, text, refKey, target);
  return r;
}

// After a criterion's search into target: the request's matches narrowed by it.
void TakeCriterionResult(Find* f, uint8_t r) {
  // The first criterion searched straight into the accumulator, so there is nothing to intersect.
  // Later ones narrow it: {1,2,5} with {2,5,9} leaves {2,5}. A false result from the intersection
  // ends the request's remaining criteria.
  if (r == 1) {
    if (!f->firstCriterion && !IntersectRecordLists(f->accumulator, f->criterionList)) f->skipRest = true;
  } else if (r == 0) {
    // Criteria of one request must all hold, so one without matches empties the request and makes
    // the rest pointless.
    EmptyScratchList(f->file, 1, f->accumulator);
    f->skipRest = true;
  } else if (r == kMatchCancelled) {
    f->cancelled = true;
  } else {
    f->error = true;
  }
}

void ShowFieldName(Find* f, FileRecord* file, const unsigned char* refKey) {
  if (f->progress == nullptr) return;
  Str255 name;
  FieldDisplayNameWithRepetition(file, refKey, name);
  SetProgressParams(f->progress, name, nullptr, nullptr, nullptr);
}

void OwnCriterion(Find* f, ConstStr255Param text, const unsigned char* refKey, const unsigned char* fieldKey) {
  ShowFieldName(f, f->file, refKey);
  FileNumber target = f->accumulator;
  if (!f->firstCriterion) {
    // Each criterion starts from an empty list: what an earlier one left would be kept.
    EmptyScratchList(f->file, 2, f->criterionList);
    target = f->criterionList;
  }
  TakeCriterionResult(f, SearchField(f, f->file, text, refKey, fieldKey, target));
}

// The value of the match field of a related record, at most 255 characters; empty when none.
void RelatedMatchValue(FileRecord* related, const unsigned char* recordId, const unsigned char* matchKey,
                       StringPtr value) {
  // Emptied first, so a lookup that fails at any step leaves an empty value, which
  // RelatedCriterion skips.
  value[0] = 0;
  FileNumber records = kNoFileNumber, record = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&record);
  NewFileNumber(&level);
  if (DbFindPtr(related->mainFile, ClassItemsKey, records) && DbFindPtr(records, recordId, record) &&
      DbGet(record, matchKey, value) && value[0] == 0 && value[1] == 2) {
    // A long value: its first part, cut to 255 characters.
    value[0] = 0;
    Handle h = nullptr;
    int32_t size = 0;
    if (DbBigGet(record, matchKey, &h, &size) && h != nullptr) {
      int n = size > 255 ? 255 : int(size);
      value[0] = uint8_t(n);
      std::memcpy(value + 1, *h, size_t(n));
    }
    if (h != nullptr) DisposeHandle(h);
  }
  FreeFileNumber(level);
  FreeFileNumber(record);
  FreeFileNumber(records);
}

// Compares the contents of the two format blocks, not their addresses, so files with equal
// settings need no translation.
bool FormatsDiffer(FileRecord* a, FileRecord* b) {
  const uint8_t* fa = FormatsForFile(a);
  const uint8_t* fb = FormatsForFile(b);
  return std::memcmp(fa, fb, 50) != 0;
}

// Finds in the related file first, then takes the match field value of each record found there and
// matches it against this file's match field. The union of those matches is the criterion's
// result, which is then combined with the request like that of an own field.
void RelatedCriterion(Find* f, ConstStr255Param criterion, const unsigned char* refKey,
                      const unsigned char* relationshipId, const unsigned char* fieldKey) {
  FileRecord* related = nullptr;
  unsigned char here[256], there[256];
  if (!GetRelatedFile(f->file, relationshipId, true, &related) || related == nullptr ||
      !GetRelationshipMatchFields(f->file, relationshipId, here, there)) {
    f->error = true;
    return;
  }
  ShowFieldName(f, f->file, refKey);
  uint8_t type = 1, kind = 0, matchKind = 0, matchType = 1;
  GetFieldKindAndType(related, fieldKey, &kind, &type);
  GetFieldKindAndType(related, there, &matchKind, &matchType);
  bool differ = FormatsDiffer(f->file, related);
  Str255 text;
  PStrCopy(criterion, text);
  // The user typed the criterion in this file's formats, but the related file's search reads it in
  // its own; text fields (type 1) have nothing to translate.
  if (differ && type != 1)
    TranslateFindRequestText(type, FormatsForFile(f->file), FormatsForFile(related), text);
  EmptyScratchList(f->file, 3, f->relatedList);
  // Inside the related file the field is its own, so the bare field key serves as the reference; a
  // fallback scan refuses a reference whose holder is another file.
  unsigned char relatedRef[256];
  PStrCopy(fieldKey, relatedRef);
  uint8_t r = SearchField(f, related, text, relatedRef, fieldKey, f->relatedList);
  if (r == 1) {
    FileNumber target = f->accumulator;
    if (!f->firstCriterion) {
      EmptyScratchList(f->file, 2, f->criterionList);
      target = f->criterionList;
    }
    bool any = false;
    unsigned char id[256];
    DbRewind(f->relatedList);
    // The search may have left the related file's formats in the shared context; the matches below
    // run in this file.
    UseFileFormats(&LocalIndexContext, f->file);
    while (StillRunning(f) && DbNextKey(f->relatedList, id)) {
      Str255 value;
      RelatedMatchValue(related, id, there, value);
      // A related record without a match value can lead to no record here.
      if (value[0] == 0) continue;
      if (differ && matchType != 1) TranslateFindRequestText(matchType, FormatsForFile(related),
                                                             FormatsForFile(f->file), value);
      unsigned char listKey[8];
      ScratchKey(4, listKey);
      // A new number is bound to the scratch key for every value, so matches of the previous value
      // are not carried over. The number itself can go at once, since the list is reached again
      // through its key.
      FileNumber valueList = kNoFileNumber;
      NewFileNumber(&valueList);
      DbPutPtr(f->file->temporaryStore, listKey, valueList);
      FreeFileNumber(valueList);
      if (MatchValueIntoList(f->file->mainFile, value, here, f->file->temporaryStore, listKey, nullptr) == 0) {
        DbGetPtr(f->file->temporaryStore, listKey, f->valueList);
        // Values 7 and 9 matching records {1,2} and {2,5} give {1,2,5}: a record qualifies through
        // any of its related records.
        UnionRecordLists(target, f->valueList);
        any = true;
      }
    }
    // Hits in the related file alone are not enough: if none led back here the criterion counts as
    // matching nothing. A cancel takes precedence, since the union is then incomplete.
    if (f->cancelled) r = kMatchCancelled;
    else if (!any) r = 0;
  }
  TakeCriterionResult(f, r);
}

}  // namespace

// Requests are applied in key order and change results as they go: a find request adds its
// matches, an omit request removes them. The return is 1 when cancelled, kNoCriteria on an error
// or when no criterion had text, otherwise 0. After a cancel or an error, results may already hold
// the work of earlier requests.
ErrorNumber PerformFindRequests(FileRecord* file, FileNumber requests, FileNumber results) {
  Find f{};
  f.file = file;
  BeginProgress(&f.progress, true, kFindProgressDialog, 0, 0);
  if (f.progress != nullptr) {
    Str255 unknown;
    GetIndString(unknown, kUnknownStrings, kUnknownItem);
    SetProgressParams(f.progress, unknown, nullptr, nullptr, nullptr);
  }
  ProgressRecord* savedProgress = static_cast<ProgressRecord*>(LocalIndexContext.progress);
  // Searches and the record scan reach the dialog through this shared context, so the previous
  // value is kept and put back at the end.
  LocalIndexContext.progress = f.progress;
  FileNumber criteria = kNoFileNumber, longValue = kNoFileNumber;
  for (FileNumber* n : {&criteria, &longValue, &f.accumulator, &f.criterionList, &f.relatedList, &f.valueList})
    NewFileNumber(n);
  Ptr buffer = NewPtr(496);
  bool nothingSearched = true, noCriterion = true;

  unsigned char requestKey[256];
  DbRewind(requests);
  while (StillRunning(&f) && DbNextKey(requests, requestKey)) {
    bool hasCriteria = DbFindPtr(requests, requestKey, criteria);
    bool omit = hasCriteria && DbExists(criteria, SerialCounterKey);
    // Each request starts from an empty accumulator: the last request's matches would stay.
    EmptyScratchList(file, 1, f.accumulator);
    f.firstCriterion = true;
    f.skipRest = false;
    // An omit request with nothing searched before it has nothing to subtract from, so it starts
    // from all records: of 10 records with 3 matching, 7 remain. After an earlier search it
    // subtracts from those results instead.
    if (nothingSearched && omit) {
      FileNumber all = kNoFileNumber;
      NewFileNumber(&all);
      if (DbFindPtr(file->userStateStore, AllRecordsKey, all)) UnionRecordLists(results, all);
      FreeFileNumber(all);
      nothingSearched = false;
    }
    bool requestHadCriterion = false;
    if (hasCriteria) {
      DbRewind(criteria);
      unsigned char key[256];
      Str255 text;
      while (!f.skipRest && StillRunning(&f) && DbNext(criteria, key, text)) {
        if (key[0] == 2 && key[1] == 1 && key[2] == 0) continue;  // the omit mark
        if (text[0] == 0 && text[1] == 2) {
          // A long criterion: the text lies in the first record of the level below.
          text[0] = 0;
          if (DbFindPtr(criteria, key, longValue)) {
            unsigned char first[256];
            DbRewind(longValue);
            if (!DbNext(longValue, first, text)) text[0] = 0;
          }
          DbGet(criteria, key, nullptr);  // back to the criterion's place in the request
        }
        // A blank criterion neither narrows the request nor counts as one; requests made only of
        // these end in kNoCriteria.
        if (text[0] == 0) continue;
        noCriterion = false;
        requestHadCriterion = true;
        unsigned char relationshipId[256], fieldKey[256];
        int16_t repetition = 1;
        SplitFieldRefKey(key, relationshipId, fieldKey, &repetition);
        // An empty relationship id means the field belongs to this file.
        if (relationshipId[0] != 0)
          RelatedCriterion(&f, text, key, relationshipId, fieldKey);
        else
          OwnCriterion(&f, text, key, fieldKey);
        f.firstCriterion = false;
      }
    }
    // A request cut short has an incomplete accumulator, so it is not applied. One without
    // criteria is left out too, as its empty accumulator says nothing.
    if (requestHadCriterion && !f.cancelled && !f.error) {
      if (omit)
        SubtractRecordList(results, f.accumulator);
      else
        UnionRecordLists(results, f.accumulator);
    }
    if (requestHadCriterion) nothingSearched = false;
  }

  DisposePtr(buffer);
  for (FileNumber n : {criteria, longValue, f.accumulator, f.criterionList, f.relatedList, f.valueList})
    FreeFileNumber(n);
  // Put back before EndProgress, so the shared context does not keep pointing at a progress record
  // that has ended.
  LocalIndexContext.progress = savedProgress;
  bool cancelled = f.cancelled;
  EndProgress(&f.progress);
  if (cancelled) return 1;
  if (f.error || noCriterion) return kNoCriteria;
  return 0;
}

namespace {

// Shared by all steps of one scan. result stays 0 unless the scan fails or is cancelled, and any
// tells a match from an empty outcome.
struct Scan {
  FileRecord* file;
  FieldRef field;
  const unsigned char* criterion;
  FileNumber scan, results, target;
  int16_t scanId, resultsId;
  ProgressRecord* progress;
  int32_t remaining;
  uint8_t result;
  bool any;
  Handle value;
};

// Every scanned record is stored under this one id in the scan store; its real id comes from the
// cursor when it matches.
const unsigned char kPseudoRecord[] = {2, 1, 1};

// Tests one record by building a one-record store, indexing it and running the ordinary find on
// it, so the criterion follows the same rules as an indexed search. Returning 0 lets the walk go
// on; a nonzero value ends it.
int16_t ScanOneRecord(void* data, RecordCursor* cursor) {
  auto* s = static_cast<Scan*>(data);
  unsigned char scanKey[8];
  ScratchKey(5, scanKey);
  // A fresh scan store per record: its index and pseudo record hold this record's values only.
  DbPutPtr(s->file->temporaryStore, scanKey, s->scan);
  FileNumber records = kNoFileNumber, record = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&record);
  DbPutPtr(s->scan, ClassItemsKey, records);
  DbPutPtr(records, kPseudoRecord, record);
  int16_t repetitions = GetFieldRepetitions(s->field.holder, s->field.fieldKey);
  for (int16_t rep = 1; rep <= repetitions; rep++) {
    FieldRef ref = s->field;
    if (!SetFieldRefRepetition(&ref, rep)) break;
    FieldValue v;
    // The handle is reused for each repetition, so it is emptied before the next value is read.
    SetHandleSize(s->value, 0);
    InitFieldValue(nullptr, s->value, 0, &v);
    int16_t e = GetFieldValue(cursor, &ref, &v);
    int32_t length = v.length;
    DisposeFieldValue(&v);
    // An unreadable or empty repetition is left out of the pseudo record, but later repetitions
    // are still tried.
    if (e != 0 || length <= 0) continue;
    unsigned char key[256];
    MakeFieldRefKey(nullptr, s->field.fieldKey, rep, key);
    // Up to 255 bytes fit a length-prefixed string; a value of 300 must go through the big-value
    // call.
    if (length <= 255) {
      Str255 text;
      text[0] = uint8_t(length);
      std::memcpy(text + 1, *s->value, size_t(length));
      DbPut(record, key, text);
    } else {
      DbBigPut(record, key, s->value, length);
    }
  }
  FreeFileNumber(record);
  FreeFileNumber(records);
  unsigned char indexKey[256], marker[256];
  PStrConcat2(indexKey, ItemOneKey, s->field.fieldKey);
  PStrCopy(indexKey, marker);
  // Lengthens the key by one zero byte, so the marker lies just below the field's index key with
  // that extra byte.
  marker[++marker[0]] = 0;
  DbPutKey(s->scan, marker);
  // Must come after all repetitions are stored and before the find, which reads the index made
  // here.
  LocalInvert(s->scanId, kPseudoRecord, s->field.fieldKey, &LocalIndexContext);
  unsigned char resultKey[8];
  ScratchKey(6, resultKey);
  DbPutPtr(s->file->temporaryStore, resultKey, s->results);
  int16_t r = LocalFind(s->scanId, s->criterion, s->field.fieldKey, s->resultsId, &LocalIndexContext);
  if (r == 1) {
    unsigned char id[256];
    GetCursorRecordId(cursor, id);
    DbPutKey(s->target, id);
    s->any = true;
  } else if (r != 0) {
    s->result = uint8_t(r);
    return r;
  }
  // The countdown starts at the record count: with 500 records the first call reports 499.
  if (s->progress != nullptr && !ProgressIdle(s->progress, --s->remaining)) {
    s->result = kMatchCancelled;
    return 1;
  }
  return 0;
}

}  // namespace

// Answers a criterion without the field's index, adding the matches to target. Returns 1 when any
// record matched, 0 when none did, 5 when the scan cannot be set up, or else the code that stopped
// it.
uint8_t ScanRecordsForCriterion(FileRecord* file, ConstStr255Param criterion,
                                const unsigned char* fieldRefKey, FileNumber target) {
  Scan s{};
  s.file = file;
  if (!FieldRefFromKey(file, fieldRefKey, &s.field) || s.field.holder != file) return 5;
  // Duplicates show only when records are compared with each other, and the scan store holds one
  // record at a time.
  if (RequestHasDuplicatesOperator(criterion, s.field.definition.type)) return 5;
  if (!records::IsLocal(file->temporaryStore)) return 5;
  s.criterion = criterion;
  s.target = target;
  ProgressRecord* progress = static_cast<ProgressRecord*>(LocalIndexContext.progress);
  if (progress == kSilentNotCancellable) progress = nullptr;
  s.progress = progress;
  if (progress != nullptr) {
    SetProgressItemText(progress, 1, kFindProgressStrings, kUnindexedItem);
    SetProgressRange(progress, file->recordCount, 1);
  }
  s.remaining = file->recordCount;
  // The index and find calls made for each record must not drive the dialog; ScanOneRecord reports
  // progress once per record through s.progress.
  LocalIndexContext.progress = kSilentNotCancellable;
  NewFileNumber(&s.scan);
  NewFileNumber(&s.results);
  unsigned char key[8];
  ScratchKey(5, key);
  DbPutPtr(file->temporaryStore, key, s.scan);
  ScratchKey(6, key);
  DbPutPtr(file->temporaryStore, key, s.results);
  s.scanId = records::EngineId(s.scan);
  s.resultsId = records::EngineId(s.results);
  // The scan store's copy of the definition: a stored, indexed field of the same type.
  FieldDefinition d = s.field.definition;
  d.kind = kFieldKindStored;
  // Sets bit 0 and clears bit 1, leaving the other bits alone: a state of 2 becomes 1.
  d.indexState = uint8_t((d.indexState | 1) & ~2);
  FD_PutFieldDefinition(s.scanId, s.field.fieldKey, reinterpret_cast<const uint8_t*>(&d));
  UseFileFormats(&LocalIndexContext, file);
  s.value = NewHandle(0);
  int32_t count = 0;
  int16_t walked = ForEachRecord(file, AllRecordsKey, nullptr, 0, kWalkKeyOrder, ScanOneRecord, &s, &count);
  // A walk that stopped with 1 but left no result of its own counts as cancelled, not as a scan
  // without matches.
  if (walked == 1 && s.result == 0) s.result = kMatchCancelled;
  // The definition was registered under the scan store's engine id, so it is flushed before that
  // number is freed.
  FD_FlushDefinitions(s.scanId, s.field.fieldKey);
  DisposeHandle(s.value);
  FreeFileNumber(s.results);
  FreeFileNumber(s.scan);
  if (progress != nullptr) {
    SetProgressItemText(progress, 1, kFindProgressStrings, kProgressInProgressItem);
    SetProgressRange(progress, 0, 0);
  }
  LocalIndexContext.progress = progress != nullptr ? progress : kSilentNotCancellable;
  if (s.result != 0) return s.result;
  return s.any ? 1 : 0;
}
