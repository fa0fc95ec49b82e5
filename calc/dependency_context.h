// The working parts of the dependency table: its keys, one operation's context, adding an
// entry and the closure. Only the dependency files include this.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct ProgressRecord;

namespace deps {

// Dependency types of a list entry.
constexpr uint8_t kOrdinaryUse = 0;
constexpr uint8_t kWholeUse = 1;
constexpr uint8_t kPerRepetition = 2;
constexpr uint8_t kSummaryDependent = 3;
constexpr uint8_t kRelationshipDependent = 4;

// Pseudo-sources and sub-levels of the table root {14}, as kind keys.
constexpr uint8_t kTableRoot = 14;
constexpr uint8_t kOnCreate = 0;
constexpr uint8_t kCollected = 250;
constexpr uint8_t kRelated = 251;
constexpr uint8_t kOnModify = 252;
constexpr uint8_t kToday = 253;
constexpr uint8_t kInvariant = 254;  // also the scratch root of the temporary store
constexpr uint8_t kAllDependents = 255;
constexpr uint8_t kRecordChecks = 22;  // the fields checked at record level, at the store root
constexpr uint16_t kSummaryWord = 0xFF00;  // {14} + word key: summaries and their dependents
constexpr uint16_t kPairFirst = 515;

// Key of one kind, and the word key of the summary level.
void KindKeyOf(uint8_t kind, unsigned char* key);
void SummaryLevelKey(unsigned char* key);
// Two keys joined into one.
void JoinKeys(ConstStr255Param a, ConstStr255Param b, unsigned char* out);
// A list entry's value: length, type, dependent key.
void EntryValue(uint8_t type, ConstStr255Param dependent, unsigned char* value);
// The parts of a list entry's value; false for one that does not hold a whole key.
Boolean SplitEntry(ConstStr255Param value, uint8_t* type, unsigned char* dependent);
// The kind of a field (0 for a missing one or a pseudo-source).
uint8_t FieldKind(FileRecord* file, ConstStr255Param fieldKey);

// One operation. The table lives in tableStore under tableKey: {14} of the definitions store
// for a rebuild; a check builds its own table in the temporary store, so that the file's
// table is never left half built.
struct DependencyContext {
  FileRecord* file;
  ProgressRecord* progress;
  FileNumber tableStore;
  unsigned char tableKey[8];
  FileNumber table;      // the table root
  FileNumber scratch;    // {254} of the temporary store: the scratch root and pair-key map
  FileNumber expanded;   // {254}{254}: sources already expanded
  FileNumber unstored;   // {254}{250}: calculations to make unstored
  FileNumber list;       // one source's list, for adding
  FileNumber walk;       // one list being read
  unsigned char lastSource[256];
  uint16_t lastSequence;
};

// Empties the table (makes its root anew) and the scratch levels; false without memory or
// file numbers (nothing left behind).
Boolean NewDependencyContext(DependencyContext* context, FileRecord* file, ProgressRecord* progress,
                             Boolean scratchTable);
// Frees the numbers and deletes the scratch root (and a scratch table).
void DisposeDependencyContext(DependencyContext* context);
void AddDependency(DependencyContext* context, ConstStr255Param source, ConstStr255Param dependent,
                   uint8_t type);
uint8_t CombineDependencyType(uint8_t entryType, uint8_t pathType);
// The transitive closure of the source into its own list; false on a cycle or when the
// budget of 10 000 expansions runs out.
Boolean ExpandDependents(DependencyContext* context, ConstStr255Param source);

inline bool SameKey(ConstStr255Param a, ConstStr255Param b) {
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// One tick of the operation's progress (a dialog's value, or the busy cursor's turn).
void ProgressTick(DependencyContext* context, int32_t value);

// The marker {251} + relationship id + related field + field in the table being built.
void AddRelationshipUse(DependencyContext* context, ConstStr255Param relationshipId,
                        ConstStr255Param relatedField, ConstStr255Param field);

// Points level at the list of source in the context's table; false when it has none.
Boolean FindList(DependencyContext* context, ConstStr255Param source, FileNumber level);

// A scoped file number.
struct Number {
  FileNumber n = kNoFileNumber;
  Number() { NewFileNumber(&n); }
  ~Number() {
    if (n != kNoFileNumber) FreeFileNumber(n);
  }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
};

}  // namespace deps
