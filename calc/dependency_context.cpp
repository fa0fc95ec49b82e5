// Adding entries to the dependency table and its closure.
#include <cstring>

#include "dependency_context.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "progress.h"
#include "pstring.h"
#include "structure_catalog.h"

namespace deps {

namespace {

// Limits how many dependents not yet expanded one ExpandDependents call may work through.
constexpr int32_t kExpansionBudget = 10000;
// The work level of the closure, at the temporary store's root: one component "Exp".
const unsigned char kWorkLevel[] = {4, 3, 'E', 'x', 'p'};
// A scratch table of a check, at the temporary store's root: "Chk".
const unsigned char kScratchTable[] = {4, 3, 'C', 'h', 'k'};
// Above every pair key: where a backward read finds a list's last entry.
const unsigned char kAfterPairs[] = {5, 4, 0xFF, 0xFF, 0xFF, 0xFF};

bool Equal(ConstStr255Param a, ConstStr255Param b) { return SameKey(a, b); }

void PairKey(uint16_t sequence, unsigned char* key) {
  MakeLongKey((uint32_t(kPairFirst) << 16) | sequence, key);
}
uint16_t SequenceOf(ConstStr255Param pairKey) {
  // The sequence is the low word, high byte first, so 258 is stored as 1, 2. Any other key length
  // gives 0, and numbering then starts at 1.
  return pairKey[0] == 5 ? uint16_t(pairKey[4] << 8 | pairKey[5]) : 0;
}

void MakeScratch(DependencyContext* c) {
  unsigned char key[4];
  KindKeyOf(kInvariant, key);
  DbPutPtr(c->file->temporaryStore, key, c->scratch);
  // The two levels for expanded and unstored lie inside scratch, so scratch must be positioned
  // first.
  DbPutPtr(c->scratch, key, c->expanded);
  KindKeyOf(kCollected, key);
  DbPutPtr(c->scratch, key, c->unstored);
}

}  // namespace

void KindKeyOf(uint8_t kind, unsigned char* key) { MakeKindKey(key, kind); }
void SummaryLevelKey(unsigned char* key) {
  key[0] = 3;
  key[1] = 2;
  key[2] = uint8_t(kSummaryWord >> 8);
  key[3] = uint8_t(kSummaryWord & 0xFF);
}

void JoinKeys(ConstStr255Param a, ConstStr255Param b, unsigned char* out) { PStrConcat2(out, a, b); }

// Stores the type in front of the dependent, which keeps its own length byte: a 3-byte dependent
// gives 5, type, 3 and the three bytes. The dependent may have at most 253 bytes for the outer
// length to fit.
void EntryValue(uint8_t type, ConstStr255Param dependent, unsigned char* value) {
  value[0] = uint8_t(dependent[0] + 2);
  value[1] = type;
  std::memcpy(value + 2, dependent, size_t(dependent[0]) + 1);
}

Boolean SplitEntry(ConstStr255Param value, uint8_t* type, unsigned char* dependent) {
  // The inner length must agree with the outer one, such as 3 + 2 = 5; otherwise the outputs are
  // left unset.
  if (value[0] < 2 || value[2] + 2 != value[0]) return false;
  *type = value[1];
  std::memcpy(dependent, value + 2, size_t(value[2]) + 1);
  return true;
}

uint8_t FieldKind(FileRecord* file, ConstStr255Param fieldKey) {
  FieldDefinition definition;
  return ReadFieldDefinition(file, fieldKey, &definition) ? definition.kind : 0;
}

Boolean NewDependencyContext(DependencyContext* c, FileRecord* file, ProgressRecord* progress,
                             Boolean scratchTable) {
  std::memset(c, 0, sizeof *c);
  c->file = file;
  c->progress = progress;
  FileNumber* numbers[] = {&c->table, &c->scratch, &c->expanded, &c->unstored, &c->list, &c->walk};
  // All numbers are marked unused before the first is allocated, because a failure halfway calls
  // DisposeDependencyContext, which frees every number not marked so.
  for (FileNumber* n : numbers) *n = kNoFileNumber;
  for (FileNumber* n : numbers) {
    if (!FileNumbersAvailable()) {
      DisposeDependencyContext(c);
      return false;
    }
    NewFileNumber(n);
  }
  if (scratchTable) {
    // A check builds its table in the temporary store, leaving the one in the settings store as it
    // is.
    c->tableStore = file->temporaryStore;
    std::memcpy(c->tableKey, kScratchTable, sizeof kScratchTable);
  } else {
    c->tableStore = file->settingsStore;
    KindKeyOf(kTableRoot, c->tableKey);
  }
  DbPutPtr(c->tableStore, c->tableKey, c->table);
  MakeScratch(c);
  return true;
}

void DisposeDependencyContext(DependencyContext* c) {
  FileNumber* numbers[] = {&c->table, &c->scratch, &c->expanded, &c->unstored, &c->list, &c->walk};
  for (FileNumber* n : numbers) {
    if (*n != kNoFileNumber) FreeFileNumber(*n);
    *n = kNoFileNumber;
  }
  if (c->file == nullptr) return;
  unsigned char key[4];
  KindKeyOf(kInvariant, key);
  DbDelete(c->file->temporaryStore, key);
  DbDelete(c->file->temporaryStore, kWorkLevel);
  // Only a check's table is deleted. After a failure in NewDependencyContext the key is still
  // zeroed, so nothing matches.
  if (c->tableKey[0] == kScratchTable[0] &&
      std::memcmp(c->tableKey, kScratchTable, sizeof kScratchTable) == 0)
    DbDelete(c->file->temporaryStore, kScratchTable);
}

Boolean FindList(DependencyContext* c, ConstStr255Param source, FileNumber level) {
  return DbFindPtr(c->table, source, level);
}

void ProgressTick(DependencyContext* c, int32_t value) { ProgressIdle(c->progress, value); }

// The type a decides unless it is an ordinary use; then b does. So a whole use reached through a
// per-repetition path stays whole, and an ordinary use takes on the type of its path. The order of
// the arguments therefore matters.
uint8_t CombineDependencyType(uint8_t a, uint8_t b) {
  if (a == kRelationshipDependent) return kRelationshipDependent;
  if (a == kOrdinaryUse && b == kOrdinaryUse) return kOrdinaryUse;
  if (a == kWholeUse || (a == kOrdinaryUse && b == kWholeUse)) return kWholeUse;
  return kPerRepetition;
}

// An entry that is added again is deleted and appended with a new sequence number, so the latest
// type wins and the dependent moves to the end of the list.
void AddDependency(DependencyContext* c, ConstStr255Param source, ConstStr255Param dependent,
                   uint8_t type) {
  DbGetOrPutPtr(c->table, source, c->list);
  unsigned char key[256], value[256], mapKey[256];
  JoinKeys(source, dependent, mapKey);
  // Each (source, dependent) once: the earlier entry goes.
  if (type == kRelationshipDependent) {
    // Relationship entries are not recorded in the scratch map, so an earlier one has to be
    // searched for. A dependent can thus have one relationship entry and one other entry under the
    // same source.
    DbRewind(c->list);
    while (DbNext(c->list, key, value)) {
      uint8_t t;
      unsigned char d[256];
      if (SplitEntry(value, &t, d) && t == kRelationshipDependent && Equal(d, dependent)) {
        DbDelete(c->list, key);
        break;
      }
    }
  } else if (DbGet(c->scratch, mapKey, key)) {
    // The lookup has put the earlier entry's pair key into key.
    DbDelete(c->list, key);
  }
  uint16_t sequence = 0;
  // Consecutive additions to one source continue from the remembered number, without looking for
  // the end of the list.
  if (Equal(source, c->lastSource)) {
    sequence = c->lastSequence;
  } else {
    DbGet(c->list, kAfterPairs, value);  // positions after the last entry
    // An empty list has no previous key, so the sequence stays 0 and the first entry gets 1.
    if (DbPrevKey(c->list, key)) sequence = SequenceOf(key);
  }
  ++sequence;
  PairKey(sequence, key);
  EntryValue(type, dependent, value);
  DbPut(c->list, key, value);
  PStrCopy(source, c->lastSource);
  c->lastSequence = sequence;
  if (type != kRelationshipDependent) DbPut(c->scratch, mapKey, key);
}

// Adds the indirect dependents to the source's own list by working through a queue. With A used by
// B and B by C, expanding A queues B, then adds C to A's list and queues it. Returns false when
// the source is found among its own dependents or the budget runs out.
Boolean ExpandDependents(DependencyContext* c, ConstStr255Param source) {
  Number work, dependents;
  if (!FindList(c, source, dependents.n)) return true;
  FileNumber temporary = c->file->temporaryStore;
  DbPutPtr(temporary, kWorkLevel, work.n);
  unsigned char key[256], value[256], dependent[256];
  uint8_t type;
  DbRewind(dependents.n);
  while (DbNext(dependents.n, key, value))
    if (SplitEntry(value, &type, dependent) && type != kRelationshipDependent) {
      unsigned char t[2] = {1, type};
      // The queue is keyed by dependent, so one reached over several paths waits only once, with
      // the type put last.
      DbPut(work.n, dependent, t);
    }
  Boolean acyclic = true;
  int32_t budget = kExpansionBudget;
  for (;;) {
    // Each round starts again from the first entry, because the loop body removes and adds entries
    // in this level.
    DbRewind(work.n);
    unsigned char d[256], t[256];
    if (!DbNext(work.n, d, t)) break;
    // A cycle that does not include the source, such as B and C using each other, never meets the
    // first test. It keeps refilling the queue until the budget ends it.
    if (Equal(d, source) || budget <= 0) {
      acyclic = false;
      break;
    }
    uint8_t pathType = t[0] >= 1 ? t[1] : kOrdinaryUse;
    DbDelete(work.n, d);
    Number ofD;
    if (!FindList(c, d, ofD.n)) continue;
    bool unstorable = DbExists(c->unstored, d);
    bool expanded = DbExists(c->expanded, d);
    DbRewind(ofD.n);
    while (DbNext(ofD.n, key, value)) {
      if (!SplitEntry(value, &type, dependent)) continue;
      uint8_t combined = CombineDependencyType(type, pathType);
      // This writes to the source's list while d's list is being read; the test above guarantees
      // that the two differ.
      AddDependency(c, source, dependent, combined);
      if (type == kRelationshipDependent) continue;
      // Being unstored passes along the chain: a calculation that depends on an unstored field is
      // recorded as unstored too.
      if (unstorable && FieldKind(c->file, dependent) >= kFieldKindStoredCalculation)
        DbPutKey(c->unstored, dependent);
      // The list of an expanded dependent already includes its indirect dependents, so copying it
      // is enough. Such a dependent costs no budget either.
      if (!expanded) {
        unsigned char ct[2] = {1, combined};
        DbPut(work.n, dependent, ct);
      }
    }
    if (!expanded) --budget;
  }
  // The source is marked even when the result is false.
  DbPutKey(c->expanded, source);
  // The next expansion uses the same level and must find it empty, also after an early break.
  DbDelete(temporary, kWorkLevel);
  return acyclic;
}

}  // namespace deps
