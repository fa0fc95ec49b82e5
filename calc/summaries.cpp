// Summary values: one walk over a group of the found set per value not yet cached.
#include "summaries.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "eng_intl.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "number_text.h"
#include "order_tree.h"
#include "progress.h"
#include "pstring.h"
#include "record_clock.h"
#include "record_cursors.h"
#include "record_layer_internal.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "tb_text.h"
#include "text_values.h"

// Computes a summary field's value for a found set, a sort group or a running position, and keeps
// the resulting texts in the file's settings store for reuse. ComputeSummary settles the level and
// cache key first, and on a miss clones the file's record cursor and walks records; TakeRecord
// adds each record's repetitions to an Accumulator, and Format turns a finished walk into text.
// Fractions divide two group totals, while running values can resume from an earlier cached value.
// The steps share one Job, so its cursor and field references must be set before a walk starts.
// The Invalidate functions delete the cached texts that a change makes stale.
Boolean SummariesAllowed = true;
Boolean StopOnUncomputable = false;

namespace {

SummaryPartAnswer PartAnswer = nullptr;

constexpr int16_t kWholeProgressDialog = 290;
constexpr int16_t kGroupProgressDialog = 293;
constexpr int kCheckpointEvery = 100;
const unsigned char kWholePath[] = {2, 1, 0};

// The path of the group at level that the tree cursor stands in (the whole found set at
// level 0); false when the tree cannot be descended there.
bool GroupPath(uint8_t treeCursor, int16_t level, unsigned char* path) {
  // Levels -1 and 0 both get the whole found set's path without touching the tree. A value asked
  // for per record that is not running therefore shares its cache entry with the whole found set.
  PStrCopy(kWholePath, path);
  if (level <= 0) return true;
  uint8_t slot = kNoOrderTreeSlot;
  unsigned char id[256];
  // The descent works on a slot of its own, which is closed again on success and on failure.
  OrderTreeOpenCursor(&slot);
  bool ok = slot != kNoOrderTreeSlot && OrderTreeDescend(treeCursor, slot, level, path, id);
  if (slot != kNoOrderTreeSlot) OrderTreeCloseCursor(slot);
  return ok;
}
const unsigned char kRunningPath[] = {2, 1, 255};
const unsigned char kUnknown[] = {1, '?'};

// Holds the raw sums of one walk; Format derives the result from them. n counts values, not
// records, so a record with three filled repetitions can add 3. complete stays false unless the
// walk reached its proper end, and Format then gives "?" instead of a partial result.
struct Accumulator {
  int32_t n = 0;
  long double sum = 0, weighted = 0, extreme = 0, sumsq = 0;
  bool complete = false;
};

// The state of one ComputeSummary call, passed to each helper. The clone, the two file numbers and
// the progress record are acquired there after the cache lookup and released at its end, so a
// return added between those points must release them too.
struct Job {
  FileRecord* file;
  SummaryOptions options;
  FieldRef field;   // the field whose values are taken
  FieldRef second;  // the weight (a weighted average's multipliers after the exchange)
  bool weighted;
  uint8_t type;
  RecordCursor* clone;
  FileNumber records, record;  // the direct reads of stored values
  bool direct;
  bool haveRecord;  // record walks the current record's level
  ProgressRecord* progress;
  int32_t counted;
  bool countUp;
  bool cancelled;
  const uint8_t* formats;
};

bool SameText(ConstStr255Param a, ConstStr255Param b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// A value text of a field of type `type` as a number; false when it does not read.
bool ValueOf(ConstStr255Param text, uint8_t type, const uint8_t* formats, long double* x) {
  // Types 2, 3 and 4 are parsed as number, date and time, dates becoming days and times seconds. A
  // value of another type passes as 1 without being parsed, so it still counts as one value.
  if (type == 2) {
    double d = 0;
    if (!TextToNumberConst(text, &d, formats)) return false;
    *x = d;
    return true;
  }
  int32_t n = 0;
  if (type == 3) {
    if (!DateTextToDays(text, &n, formats)) return false;
    *x = n;
    return true;
  }
  if (type == 4) {
    if (!TimeTextToSeconds(text, &n, formats)) return false;
    *x = n;
    return true;
  }
  *x = 1;
  return true;
}

// The text of one repetition of a field of the clone's record; false when it cannot be read.
bool ReadRepetition(Job* job, const FieldRef& field, int16_t repetition, StringPtr text) {
  FieldRef ref = field;
  text[0] = 0;
  // A stored field of this file is read straight from the record; a long value through the
  // field layer.
  if (job->direct && field.holder == job->file && field.relationshipId[0] == 0 &&
      (field.definition.kind == kFieldKindStored || field.definition.kind == kFieldKindStoredCalculation)) {
    // The direct read depends on TakeRecord having set job->record for this record. A missing
    // record or key is an empty value and still a success, so the caller skips it like any other
    // empty repetition.
    unsigned char key[256];
    MakeFieldRefKey(nullptr, field.fieldKey, repetition, key);
    if (!job->haveRecord || !DbGet(job->record, key, text)) {
      text[0] = 0;
      return true;
    }
    // A zero length byte followed by 2 marks a long value, whose text is not in the entry; it goes
    // on to GetFieldValue. Any other text, including a plain empty one, is final here.
    if (!(text[0] == 0 && text[1] == 2)) return true;
    text[0] = 0;
  }
  // The repetition is set on the copy, so the job's own field reference stays unchanged for the
  // next read.
  if (!SetFieldRefRepetition(&ref, repetition)) return false;
  FieldValue v;
  InitFieldValue(text, nullptr, 0, &v);
  int16_t e = GetFieldValue(job->clone, &ref, &v);
  DisposeFieldValue(&v);
  return e == 0;
}

void TakeRecord(Job* job, const unsigned char* recordId, Accumulator* acc) {
  // Both ways of reading must stand on the same record before the first repetition is read: the
  // clone for the field layer and job->record for direct reads.
  SetCursorRecord(job->clone, recordId);
  job->haveRecord = job->direct && DbFindPtr(job->records, recordId, job->record);
  int16_t repetitions = GetFieldRepetitions(job->field.holder, job->field.fieldKey);
  uint8_t type = job->field.definition.type;
  for (int16_t rep = 1; rep <= repetitions; rep++) {
    Str255 text;
    if (!ReadRepetition(job, job->field, rep, text)) {
      // An unstored calculation that fails ends the record's repetitions; for other kinds the
      // failure costs just this repetition.
      if (job->field.definition.kind == kFieldKindUnstoredCalculation) break;
      continue;
    }
    if (text[0] == 0) continue;
    long double x = 1;
    // A count over a type 2 field takes any text that is not empty, even one that does not read as
    // a number. Elsewhere a value that ValueOf refuses is left out before n is raised, so it
    // affects neither the count nor an average's divisor.
    if (!(job->type == kSummaryCount && type == 2) && !ValueOf(text, type, job->formats, &x)) continue;
    acc->n++;
    switch (job->type) {
      case kSummaryTotal:
      case kSummaryFraction:
        acc->sum += x;
        break;
      case kSummaryAverage:
        acc->sum += x;
        // After the exchange in ComputeSummary, x is the weight and w the averaged value of the
        // same repetition. Weights 1 and 3 with values 10 and 20 give sum 4 and weighted 70, so
        // Format yields 17.5. An empty or unreadable averaged value enters as 0 while its weight
        // stays in the sum.
        if (job->weighted) {
          Str255 other;
          long double w = 0;
          if (!ReadRepetition(job, job->second, rep, other) || other[0] == 0 ||
              !ValueOf(other, job->second.definition.type, job->formats, &w))
            w = 0;
          acc->weighted += x * w;
        }
        break;
      case kSummaryMinimum:
        // n was raised just above, so 1 means the first value. It must be taken without comparison
        // because extreme starts at 0: the minimum of 5 and 7 would otherwise come out as 0.
        if (acc->n == 1 || x < acc->extreme) acc->extreme = x;
        break;
      case kSummaryMaximum:
        if (acc->n == 1 || x > acc->extreme) acc->extreme = x;
        break;
      case kSummaryDeviation:
        acc->sum += x;
        acc->sumsq += x * x;
        break;
      default:
        break;
    }
  }
}

// Every record is a chance to stop, with a dialog or silently (printing, or no memory for the
// progress record).
bool Tick(Job* job, int32_t remaining) {
  job->counted++;
  // The progress call gets the records done when counting up, as for a group, and otherwise the
  // number the caller says remain.
  if (!ProgressIdle(job->progress, job->countUp ? job->counted : remaining)) {
    job->cancelled = true;
    return false;
  }
  return true;
}

// Walks the group of recordId at level (-1 the record alone, 0 the whole found set).
void WalkGroup(Job* job, const unsigned char* recordId, int16_t level, uint8_t treeCursor, Accumulator* acc) {
  *acc = Accumulator();
  // GroupTotal uses this case for the share of a single record. ComputeSummary turns -1 into 0
  // before it calls here, so its other per-record values cover the whole found set.
  if (level < 0) {
    TakeRecord(job, recordId, acc);
    acc->complete = true;
    return;
  }
  if (level == 0) {
    FileNumber list = kNoFileNumber;
    // Returning here leaves complete false, so a list that cannot be opened reads as "?" and not
    // as an empty result.
    if (!OpenCursorListPtr(job->clone, &list)) return;
    DbRewind(list);
    unsigned char id[256];
    int32_t remaining = job->file->foundCount;
    bool more;
    while ((more = DbNextKey(list, id)) && !job->cancelled) {
      TakeRecord(job, id, acc);
      if (!Tick(job, --remaining)) break;
    }
    // more is false only if the list ran out. A stop in Tick leaves the loop with more still true,
    // so a cancelled walk is never taken for a finished one, even on the last record.
    acc->complete = !job->cancelled && !more;
    FreePtrVar(job->clone, &list);
    return;
  }
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  if (slot == kNoOrderTreeSlot) return;
  unsigned char path[256], id[256];
  // The descent supplies the first record's id, so the loop takes a record before it steps.
  // OrderTreeNext, given the level, ends the loop where the group ends.
  if (OrderTreeDescend(treeCursor, slot, level, path, id)) {
    int16_t changed = 0;
    bool more = true;
    do {
      TakeRecord(job, id, acc);
      if (!Tick(job, 0)) break;
    } while ((more = OrderTreeNext(slot, level, &changed, id)));
    acc->complete = !job->cancelled && !more;
  }
  OrderTreeCloseCursor(slot);
}

// Formats a finished walk by the result type.
void Format(Job* job, const Accumulator& acc, uint8_t resultType, StringPtr value) {
  value[0] = 0;
  if (!acc.complete) {
    PStrCopy(kUnknown, value);
    // Clearing the flag makes later ComputeSummary calls return "?" at once instead of starting
    // another walk.
    if (StopOnUncomputable) SummariesAllowed = false;
    return;
  }
  // The count is handled before the test for no values, so counting nothing gives "0" while the
  // other types give an empty text.
  if (job->type == kSummaryCount) {
    NumToString(acc.n, value);
    return;
  }
  if (acc.n == 0) return;
  if (resultType < 2 || resultType > 4) {
    PStrCopy(kUnknown, value);
    return;
  }
  long double x = 0;
  switch (job->type) {
    case kSummaryTotal: x = acc.sum; break;
    case kSummaryAverage: x = job->weighted ? acc.weighted / acc.sum : acc.sum / acc.n; break;
    case kSummaryMinimum:
    case kSummaryMaximum: x = acc.extreme; break;
    case kSummaryDeviation:
      x = (job->options.option != 0) ? PopulationDeviation(acc.n, acc.sum, acc.sumsq)
                                     : SampleDeviation(acc.n, acc.sum, acc.sumsq);
      // The sums of a time field are in seconds and a deviation is written as a plain number, so
      // it is converted to hours: 5400 seconds become 1.5.
      if (resultType == 4) x /= 3600;
      NumberToText(job->formats, double(x), value);
      return;
    default: break;
  }
  // An average, minimum or maximum of dates is again a date, cut to whole days: days 10 and 13
  // average 11.5 and give day 11. A total of dates is no date and is written as a number.
  if (resultType == 3 && job->type != kSummaryTotal)
    Intl_IntToStr(3, int32_t(std::trunc(double(x))), job->formats, value);
  else if (resultType == 4)
    Intl_IntToStr(4, int32_t(std::trunc(double(x))), job->formats, value);
  else
    NumberToText(job->formats, double(x), value);
}

// The cache record of one value: {9}{path}{field key}.
bool CacheGet(FileRecord* file, const unsigned char* path, const unsigned char* fieldKey, StringPtr text) {
  FileNumber cache = kNoFileNumber, group = kNoFileNumber;
  NewFileNumber(&cache);
  NewFileNumber(&group);
  // The chain stops at the first level that is missing. Both file numbers are allocated before it
  // and freed after it, whichever way it ends.
  bool found = DbFindPtr(file->settingsWriteStore, SummaryCacheKey, cache) && DbFindPtr(cache, path, group) &&
               DbGet(group, fieldKey, text);
  FreeFileNumber(group);
  FreeFileNumber(cache);
  return found;
}
void CachePut(FileRecord* file, const unsigned char* path, const unsigned char* fieldKey, ConstStr255Param text) {
  FileNumber cache = kNoFileNumber, group = kNoFileNumber;
  NewFileNumber(&cache);
  NewFileNumber(&group);
  // Missing levels are created on the way down, so this also works as the first write after
  // InvalidateSummaries has deleted the whole cache.
  DbGetOrPutPtr(file->settingsWriteStore, SummaryCacheKey, cache);
  DbGetOrPutPtr(cache, path, group);
  DbPut(group, fieldKey, text);
  // InvalidateFieldSummaries leaves the cache alone while this flag is clear, so a value stored
  // without setting it could outlive a change to its field.
  file->summariesCached = 1;
  FreeFileNumber(group);
  FreeFileNumber(cache);
}

void TotalText(Job* job, long double total, StringPtr text) {
  if (job->field.definition.type == 4)
    Intl_IntToStr(4, int32_t(std::trunc(double(total))), job->formats, text);
  else
    NumberToText(job->formats, double(total), text);
}
// Reads back what TotalText wrote, with the same choice between time and number; the two must
// change together. A cached "?" is refused, which makes GroupTotal walk the group again.
bool TextTotal(Job* job, ConstStr255Param text, long double* total) {
  if (SameText(text, kUnknown)) return false;
  long double x = 0;
  bool ok = ValueOf(text, job->field.definition.type == 4 ? 4 : 2, job->formats, &x);
  *total = x;
  return ok;
}

// The total of the summarised field over the group of recordId at level (cached).
bool GroupTotal(Job* job, const unsigned char* recordId, int16_t level, uint8_t treeCursor, long double* total) {
  Accumulator acc;
  // A single record's sum is not cached, because the path for level -1 is that of the whole found
  // set and the entry would pass for the full total.
  if (level < 0) {
    WalkGroup(job, recordId, -1, treeCursor, &acc);
    *total = acc.sum;
    return true;
  }
  unsigned char path[256];
  if (!GroupPath(treeCursor, level, path)) return false;
  Str255 text;
  // The key is the summarised field's, so a fraction can reuse the total that a total summary over
  // the same field cached, and the other way round.
  if (CacheGet(job->file, path, job->options.summarisedField + 1, text) && TextTotal(job, text, total)) return true;
  WalkGroup(job, recordId, level, treeCursor, &acc);
  // A walk that was stopped is not cached here; the caller shows "?" instead.
  if (!acc.complete) return false;
  TotalText(job, acc.sum, text);
  CachePut(job->file, path, job->options.summarisedField + 1, text);
  *total = acc.sum;
  return true;
}

// A running total or count: from the first record of the found set through recordId (level
// -1), or through the end of recordId's group (level above 0).
void Running(Job* job, const unsigned char* summaryField, const unsigned char* recordId, int16_t level,
             uint8_t treeCursor, uint8_t resultType, Accumulator* acc) {
  *acc = Accumulator();
  FileRecord* file = job->file;
  bool sorted = file->sortState != kUnsorted;
  FileNumber cache = kNoFileNumber, running = kNoFileNumber, list = kNoFileNumber;
  NewFileNumber(&cache);
  NewFileNumber(&running);
  DbGetOrPutPtr(file->settingsWriteStore, SummaryCacheKey, cache);
  DbGetOrPutPtr(cache, kRunningPath, running);
  uint8_t slot = kNoOrderTreeSlot;
  unsigned char id[256], key[256];
  bool positioned = false;  // at a record whose value is already in acc
  // Continues from a cached text. A count restores n exactly. A total restores the sum, and n
  // becomes 1 just so that Format does not take the result for an empty set; an empty text adds
  // nothing.
  auto startFrom = [&](ConstStr255Param text) {
    if (job->type == kSummaryCount) {
      int32_t n = 0;
      OSStringToNum(text, &n);
      acc->n = n;
    } else {
      long double x = 0;
      if (text[0] != 0) ValueOf(text, job->field.definition.type == 4 ? 4 : 2, job->formats, &x);
      acc->sum = x;
      acc->n = 1;
    }
  };
  if (sorted) {
    OrderTreeOpenCursor(&slot);
    if (slot == kNoOrderTreeSlot) goto done;
  } else if (!OpenCursorListPtr(job->clone, &list)) {
    goto done;
  }
  if (level < 0) {
    // The nearest earlier checkpoint.
    Str255 text;
    if (sorted) {
      // The search backwards runs on a copy, so the caller's cursor stays on its record.
      OrderTreeCopyCursor(treeCursor, slot);
      uint32_t began = RecordLayerTicks();
      int16_t changed = 0;
      PStrCopy(recordId, id);
      // The search back is given about 4 ticks. If no usable value turns up by then, the walk
      // starts at the first record, which gives the same result with more reading.
      while (RecordLayerTicks() - began <= 4 && OrderTreePrev(slot, 0, &changed, id)) {
        PStrConcat2(key, summaryField, id);
        if (DbGet(running, key, text) && !SameText(text, kUnknown)) {
          startFrom(text);
          positioned = true;
          break;
        }
      }
    } else {
      PStrConcat2(key, summaryField, recordId);
      // The result is not used: the call places running at this record's key, and DbPrev then
      // yields the nearest key before it.
      DbExists(running, key);
      unsigned char before[256];
      // The key before may belong to another summary field, so it must be longer than this field's
      // key and begin with it. With a 2-byte field key and a 5-byte entry, the last 3 bytes are
      // the record id.
      if (DbPrev(running, before, text) && before[0] > summaryField[0] &&
          std::memcmp(before + 1, summaryField + 1, summaryField[0]) == 0 && !SameText(text, kUnknown)) {
        id[0] = uint8_t(before[0] - summaryField[0]);
        std::memcpy(id + 1, before + 1 + summaryField[0], id[0]);
        // This checks that the checkpoint's record is still in the list and also places the list
        // on it, so the DbNextKey below goes on with the record after it.
        if (DbExists(list, id)) {
          startFrom(text);
          positioned = true;
        }
      }
    }
  }
  {
    // These locals sit in a block of their own because C++ does not let the jumps to done pass an
    // initialised variable that is still in scope there.
    bool more;
    if (!positioned) {
      more = sorted ? OrderTreeFirst(file->settingsWriteStore, slot, id) != 0
                    : (DbRewind(list), DbNextKey(list, id) != 0);
    } else {
      // The starting record's value is already in acc, so the walk steps past it; taking it again
      // would count it twice.
      int16_t changed = 0;
      more = sorted ? OrderTreeNext(slot, 0, &changed, id) != 0 : DbNextKey(list, id) != 0;
    }
    bool taken = false;
    int walked = 0;
    int16_t changed = 0;
    while (more && !job->cancelled) {
      // Once recordId is taken, the walk goes on to the end of its group. changed tells which
      // level the last step crossed: for level 2, a change at 1 or 2 ends the group, while 3 is a
      // finer break inside it.
      if (taken && level > 0 && changed <= level) break;
      TakeRecord(job, id, acc);
      walked++;
      if (SameText(id, recordId)) taken = true;
      // Each 100th record of this walk leaves its value as a checkpoint for later calls. The copy
      // is marked complete because the value is final for this record though the walk is not over,
      // and Format would write "?" otherwise. The requested record is left to ComputeSummary,
      // which caches it itself.
      if (level < 0 && walked % kCheckpointEvery == 0 && !taken) {
        Str255 text;
        Accumulator done = *acc;
        done.complete = true;
        Format(job, done, resultType, text);
        PStrConcat2(key, summaryField, id);
        DbPut(running, key, text);
      }
      if (level < 0 && taken) {
        acc->complete = true;
        break;
      }
      if (!Tick(job, 0)) break;
      more = sorted ? OrderTreeNext(slot, 0, &changed, id) != 0 : DbNextKey(list, id) != 0;
    }
    // Running out of records also completes the value, so the last group, which has no following
    // record to end it, is covered.
    if (!job->cancelled && (acc->complete || taken || !more)) acc->complete = true;
  }
done:
  if (slot != kNoOrderTreeSlot) OrderTreeCloseCursor(slot);
  if (list != kNoFileNumber) FreePtrVar(job->clone, &list);
  FreeFileNumber(running);
  FreeFileNumber(cache);
}

// In a summary sort the caller's cursor may stand anywhere: it is put on the record, stepping
// from the first record of the order tree. False when the record is not in the tree.
bool MoveTreeCursorTo(FileRecord* file, uint8_t treeCursor, const unsigned char* recordId) {
  // The slot must hold an open cursor, since the calls below reposition it rather than open one.
  if (GetOrderTreeCursor(treeCursor) == nullptr) return false;
  unsigned char id[256];
  return OrderTreeFirst(file->settingsWriteStore, treeCursor, id) && OrderTreeSeek(treeCursor, id, recordId);
}

}  // namespace

void SetSummaryPartAnswer(SummaryPartAnswer answer) { PartAnswer = answer; }

int16_t SummaryLevelOfPart(FileRecord* file, int16_t partIndex) {
  unsigned char breakField[256] = {0};
  // Without an installed answer, or with a negative index, the part counts as no part and the
  // level becomes -1.
  uint8_t kind = partIndex >= 0 && PartAnswer != nullptr ? PartAnswer(file, partIndex, breakField) : kNoSummaryPart;
  if (kind == kSubSummaryPart) {
    int16_t position = 0;
    SortOrderPosition(file, breakField, &position);
    return position;
  }
  return kind == kOtherSummaryPart ? 0 : -1;
}

Boolean ComputeSummary(FileRecord* file, const unsigned char* recordId, const unsigned char* summaryField,
                       int16_t partOrLevel, StringPtr value, uint8_t mode, uint8_t resultType,
                       uint8_t treeCursor) {
  value[0] = 0;
  Job job{};
  job.file = file;
  job.formats = FormatsForFile(file);
  GetSummaryOptions(file, summaryField, false, &job.options);
  job.type = job.options.kind;
  // An empty found set or an unknown summarised field leaves the value empty. The false returned
  // says that nothing was cancelled, not that a value was computed.
  if (file->foundCount == 0 || !FieldRefFromKey(file, job.options.summarisedField + 1, &job.field)) return false;
  bool running = (job.type == kSummaryTotal || job.type == kSummaryCount) && job.options.option != 0;
  job.weighted = job.type == kSummaryAverage && job.options.option != 0;
  bool subtotaled = job.type == kSummaryFraction && job.options.option != 0;
  if ((job.weighted || subtotaled) && !FieldRefFromKey(file, job.options.secondField + 1, &job.second)) return false;

  int16_t level = mode == kSummaryAtLevel ? partOrLevel : SummaryLevelOfPart(file, partOrLevel);
  int16_t secondLevel = 0;
  if (subtotaled) {
    SortOrderPosition(file, job.options.secondField + 1, &secondLevel);
    // The subtotal's group must contain the group being measured. At level 2 a subtotal at level 1
    // is accepted, but at level 1 a subtotal at level 2 is refused. A single record needs a real
    // group, so its subtotal level must be at least 1.
    if (level == -1 ? secondLevel <= 0 : level < secondLevel) return false;
  }
  if (level < -1) return false;
  if (!SummariesAllowed) {
    PStrCopy(kUnknown, value);
    return false;
  }

  if (level == 0) running = false;  // a running value of the whole found set is its total
  bool usesTree = level > 0 || (running && level < 0 && file->sortState != kUnsorted);
  bool summarySort = file->summarySort != 0 && file->sortState == kSorted;
  // The cursor must be on the record before GroupPath and the walks, since they find the group
  // from where the cursor stands.
  if (usesTree && summarySort && mode != kSummaryKeepCursor && mode != kSummaryAtLevel &&
      !MoveTreeCursorTo(file, treeCursor, recordId))
    return false;

  // The cache key of this value.
  unsigned char path[256], key[256];
  if (!GroupPath(treeCursor, level, path)) return false;
  // The quotient itself is not cached; GroupTotal caches the group totals it is made of.
  bool cached = job.type != kSummaryFraction;
  // A plain total goes under the summarised field, where GroupTotal looks for it. A running total
  // of a group has the same path but a different value, so it goes under the summary field's own
  // key.
  const unsigned char* cacheField = job.type == kSummaryTotal && !running ? job.options.summarisedField + 1 : summaryField;
  Str255 text;
  bool found = false;
  if (cached) {
    if (running && level < 0) {
      PStrConcat2(key, summaryField, recordId);
      found = CacheGet(file, kRunningPath, key, text);
    } else {
      found = CacheGet(file, path, cacheField, text);
    }
    bool unknownMissing = mode == kSummaryNormal || mode == kSummaryAtLevel;
    // A stored "?" satisfies modes 1, 2 and 3, while modes 0 and 4 treat it as missing and compute
    // again. This lets a value that was cancelled earlier be completed by a later call.
    if (found && (mode == kSummaryCachedOnly || !(unknownMissing && SameText(text, kUnknown)))) {
      PStrCopy(text, value);
      return false;
    }
    if (mode == kSummaryCachedOnly) return false;
  }

  if (job.weighted) {
    // The weights are summed; the averaged values become the multipliers.
    uint8_t t = job.second.definition.type;
    if (t != 2 && t != 4) {
      PStrCopy(kUnknown, value);
      return false;
    }
    FieldRef averaged = job.field;
    job.field = job.second;
    job.second = averaged;
  }

  // The walk moves its cursor from record to record, so it uses a clone and leaves the file's own
  // cursor where it is.
  if (file->recordCursor == nullptr || !CloneRecordCursor(file->recordCursor, &job.clone)) return false;
  SetCursorBulkMode(job.clone, !FileHasUserStore(file));
  NewFileNumber(&job.records);
  NewFileNumber(&job.record);
  // Direct reads need a main file that is local and has the records' level; otherwise values come
  // through the clone.
  job.direct = records::IsLocal(file->mainFile) && DbFindPtr(file->mainFile, ClassItemsKey, job.records);
  bool group = level > 0;
  job.countUp = group;
  // A page being printed or counted shows no dialog of its own.
  if (file->printJob != 0)
    BeginSilentProgress(&job.progress, true);
  else
    BeginProgress(&job.progress, true, group ? kGroupProgressDialog : kWholeProgressDialog,
                  group ? 0 : file->foundCount, group ? 0 : 1);
  // The silent marker is a special value and not a progress record, so it must not be given a name
  // to show.
  if (job.progress != nullptr && job.progress != kSilentNotCancellable) {
    Str255 name;
    FieldDisplayNameWithRepetition(file, summaryField, name);
    SetProgressParams(job.progress, name, nullptr, nullptr, nullptr);
  }

  Accumulator acc;
  if (job.type == kSummaryFraction) {
    long double t1 = 0, t2 = 0;
    // The second total is not attempted if the first fails, for instance after a cancel. Without a
    // subtotal the divisor is the whole found set: 30 out of 120 gives 0.25.
    bool ok = GroupTotal(&job, recordId, level, treeCursor, &t1) &&
              GroupTotal(&job, recordId, subtotaled ? secondLevel : 0, treeCursor, &t2);
    if (ok)
      NumberToText(job.formats, double(t1 / t2), value);
    else
      PStrCopy(kUnknown, value);
  } else {
    if (running && level != 0) {
      Running(&job, summaryField, recordId, level, treeCursor, resultType, &acc);
    } else {
      WalkGroup(&job, recordId, level < 0 ? 0 : level, treeCursor, &acc);
    }
    Format(&job, acc, resultType, value);
    if (running && level < 0) {
      PStrConcat2(key, summaryField, recordId);
      CachePut(file, kRunningPath, key, value);
    } else {
      // This also stores the "?" of a cancelled walk, which the modes that accept it then show
      // without walking again.
      CachePut(file, path, cacheField, value);
    }
  }
  EndProgress(&job.progress);
  FreeFileNumber(job.record);
  FreeFileNumber(job.records);
  CloseRecordCursor(&job.clone);
  return job.cancelled;
}

void InvalidateSummaries(FileRecord* file) {
  file->summariesCached = 0;
  DbDelete(file->settingsWriteStore, SummaryCacheKey);
  file->summariesChanged[1] = 1;
}

void InvalidateSortedSummaries(FileRecord* file) {
  FileNumber cache = kNoFileNumber;
  NewFileNumber(&cache);
  if (DbFindPtr(file->settingsWriteStore, SummaryCacheKey, cache)) {
    unsigned char key[256];
    DbRewind(cache);
    // The whole found set's values do not depend on the order and stay. Group and running entries
    // do, and are deleted.
    while (DbNextKey(cache, key))
      if (!SameText(key, kWholePath)) DbDelete(cache, key);
  }
  FreeFileNumber(cache);
  FileNumber printing = kNoFileNumber;
  NewFileNumber(&printing);
  if (DbFindPtr(file->temporaryStore, SubSummariesKey, printing)) DbDelete(printing, OrderTreeKey);
  FreeFileNumber(printing);
}

void InvalidateFieldSummaries(FileRecord* file, const unsigned char* fieldKey) {
  SummaryOptions options;
  bool stored = GetSummaryOptions(file, fieldKey, false, &options);
  if (file->summariesCached && stored) {
    FileNumber cache = kNoFileNumber, whole = kNoFileNumber, running = kNoFileNumber;
    NewFileNumber(&cache);
    NewFileNumber(&whole);
    NewFileNumber(&running);
    if (DbFindPtr(file->settingsWriteStore, SummaryCacheKey, cache)) {
      if (DbFindPtr(cache, kWholePath, whole)) {
        DbDelete(whole, fieldKey);
        // A total is cached under the summarised field's key and other types under the summary's
        // own, so both keys are removed.
        DbDelete(whole, options.summarisedField + 1);
      }
      bool isRunning = (options.kind == kSummaryTotal || options.kind == kSummaryCount) && options.option != 0;
      if (isRunning && DbFindPtr(cache, kRunningPath, running)) {
        unsigned char key[256];
        DbExists(running, fieldKey);
        DbRewind(running);
        // Running keys are the field key followed by a record id, so each longer key with this
        // beginning goes, checkpoints included.
        while (DbNextKey(running, key))
          if (key[0] > fieldKey[0] && std::memcmp(key + 1, fieldKey + 1, fieldKey[0]) == 0) DbDelete(running, key);
      }
      // Group entries are dropped for all fields, not just this one; the others are computed again
      // when asked for.
      if (file->sortState != kUnsorted) {
        unsigned char key[256];
        DbRewind(cache);
        while (DbNextKey(cache, key))
          if (!SameText(key, kWholePath) && !SameText(key, kRunningPath)) DbDelete(cache, key);
      }
    }
    FreeFileNumber(running);
    FreeFileNumber(whole);
    FreeFileNumber(cache);
  }
  file->summariesChanged[0] = file->summariesChanged[1] = 1;
}

namespace {
// A variance within rounding of zero is zero: the two terms of the formula are equal up to
// their last bits when every value is the same, and their difference may come out on either
// side of zero.
double DeviationOf(long double variance, long double scale) {
  // This test must come first: an infinite variance with an infinite scale would pass the
  // comparison below and be reported as 0.
  if (std::isnan(double(variance)) || std::isinf(double(variance))) return double(variance);
  // The tolerance grows with the size of the terms, since their rounding error does too. Negative
  // variances fall under it as well and never reach the square root.
  if (variance <= std::fabs(scale) * 64 * LDBL_EPSILON) return 0.0;
  return double(std::sqrt(variance));
}
}  // namespace

// For the values 2 and 4, n is 2, the sum 6 and the sum of squares 20: 20/2 less the squared mean
// 9 leaves 1, and the deviation is 1.
double PopulationDeviation(long double n, long double sum, long double sumOfSquares) {
  if (n <= 0) return 0;
  long double mean = sum / n;
  return DeviationOf(sumOfSquares / n - mean * mean, sumOfSquares / n);
}

// Divides by n - 1: the values 2 and 4 give 20/1 - 36/2 = 2, a deviation of about 1.414. With a
// single value both divisors are 0, and the result that is not finite passes through DeviationOf
// unchanged.
double SampleDeviation(long double n, long double sum, long double sumOfSquares) {
  return DeviationOf(sumOfSquares / (n - 1) - sum * sum / (n * (n - 1)), sumOfSquares / (n - 1));
}
