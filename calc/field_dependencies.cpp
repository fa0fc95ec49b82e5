// Rebuilding the dependency table, classifying calculations, the relationship propagation,
// the checks and the collection of fields to recompute.
#include "field_dependencies.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "damaged_file.h"
#include "dependency_context.h"
#include "dependency_scan.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "formula_byte_code.h"
#include "progress.h"
#include "related_lists.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"

using namespace deps;

namespace {

constexpr int16_t kRebuildDialog = 292;
// Tests the same entry option word as kLookup in dependency_scan.cpp, so the two values must stay
// equal.
constexpr uint16_t kLookupBit = 0x0400;

using Key = std::string;  // a key with its length byte

Key KeyOf(ConstStr255Param k) { return Key(reinterpret_cast<const char*>(k), size_t(k[0]) + 1); }
// The pointer is valid only while the key lives. U(Kind(x)) may stand as an argument, because the
// temporary lasts until the call is over, but its result must not be kept.
const unsigned char* U(const Key& k) { return reinterpret_cast<const unsigned char*>(k.data()); }
Key Kind(uint8_t kind) {
  unsigned char k[4];
  KindKeyOf(kind, k);
  return KeyOf(k);
}

// The keys of a level, read before anything below changes it.
std::vector<Key> KeysOf(FileNumber level) {
  std::vector<Key> keys;
  unsigned char k[256];
  DbRewind(level);
  while (DbNextKey(level, k)) keys.push_back(KeyOf(k));
  return keys;
}

// First byte of a key's first component (the kind of a kind key).
uint8_t FirstByte(const Key& k) { return k.size() >= 3 ? uint8_t(k[2]) : 0; }
// A kind key is three bytes: length 2, component length 1, then the kind. {255} is thus 2, 1, 255.
// A longer key may have the same first byte, which is why FirstByte alone does not tell a
// pseudo-source.
bool IsKindKey(const Key& k) { return k.size() == 3 && uint8_t(k[0]) == 2 && uint8_t(k[1]) == 1; }

// The pair is the entry's own key within its list. It is kept so that the entry can be written
// back in place or copied in the same order.
struct ListEntry {
  Key pair;
  uint8_t type;
  Key dependent;
};
std::vector<ListEntry> EntriesOf(FileNumber list) {
  std::vector<ListEntry> out;
  unsigned char k[256], v[256], d[256];
  uint8_t type;
  DbRewind(list);
  // The entries are gathered before the caller works on them, so it may rewrite the list while
  // looping. Values that SplitEntry refuses are left out.
  while (DbNext(list, k, v))
    if (SplitEntry(v, &type, d)) out.push_back({KeyOf(k), type, KeyOf(d)});
  return out;
}

int32_t FieldCount(FileRecord* file) {
  Number fields;
  if (!catalog::FindKindLevel(file->settingsStore, 3, 5, fields.n)) return 0;
  return int32_t(KeysOf(fields.n).size());
}

// Every field-reference operand of a compiled formula, with its opcode.
std::vector<std::pair<uint8_t, Key>> References(FileRecord* file, const Key& field) {
  std::vector<std::pair<uint8_t, Key>> refs;
  int32_t size = 0;
  // A field without code gives an empty list, which ClassifyCalculations takes as the same in
  // every repetition.
  Handle code = ReadCompiledFormula(file, U(field), &size);
  if (code == nullptr) return refs;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*code);
  for (int32_t at = 0; at < size;) {
    int32_t length = FormulaInstructionLength(bytes, size, at);
    // Code that cannot be followed ends the walk, and the references before that point are still
    // returned.
    if (length <= 0) break;
    if (bytes[at] == op::kField || bytes[at] == op::kFieldAlone)
      refs.push_back({bytes[at], Key(reinterpret_cast<const char*>(bytes + at + 1),
                                     size_t(bytes[at + 1]) + 1)});
    at += length;
  }
  DisposeHandle(code);
  return refs;
}

void Rewrite(FileNumber list, const ListEntry& e, uint8_t type) {
  unsigned char value[256];
  // Only the type changes. The pair key stays, so the entry keeps its place in the list.
  EntryValue(type, U(e.dependent), value);
  DbPut(list, U(e.pair), value);
}

// Works in two passes. The first decides, along the {255} list, which calculations come out the
// same in every repetition and keeps them under {254}. The second turns whole-use entries of all
// other dependents into per-repetition ones in each source's list.
void ClassifyCalculations(DependencyContext* c) {
  Number invariant, list;
  DbPutPtr(c->table, U(Kind(kInvariant)), invariant.n);
  if (FindList(c, U(Kind(kAllDependents)), list.n)) {
    int32_t done = 0;
    for (const ListEntry& e : EntriesOf(list.n)) {
      uint8_t kind = FieldKind(c->file, U(e.dependent));
      uint8_t type = e.type;
      if (kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation) {
        bool same = true;
        // Only kField operands count. A formula of constants has none and gets type 1; one that
        // reads just that calculation also gets type 1; one that reads a stored field gets type 2.
        // There is a single pass, so a calculation must follow those it reads in the list, or it
        // counts as varying.
        for (auto& [opcode, ref] : References(c->file, e.dependent))
          if (opcode == op::kField && !DbExists(invariant.n, U(ref))) same = false;
        type = same ? kWholeUse : kPerRepetition;
        if (same) DbPutKey(invariant.n, U(e.dependent));
      } else if (kind == kFieldKindSummary) {
        type = kSummaryDependent;
      }
      if (type != e.type) Rewrite(list.n, e, type);
      if (c->progress) ProgressTick(c, ++done);
    }
  }
  for (const Key& source : KeysOf(c->table)) {
    uint8_t first = FirstByte(source);
    if (first >= kInvariant) break;  // {254}, {255} and the summary level end the sources
    // These two levels hold collected entries and relationship uses, not the dependents of a
    // source.
    if (IsKindKey(source) && (first == kCollected || first == kRelated)) continue;
    Number sourceList;
    if (!DbFindPtr(c->table, U(source), sourceList.n)) continue;
    // Only calculations enter the invariant set, so a summary's whole-use entries in these lists
    // become type 2 as well.
    for (const ListEntry& e : EntriesOf(sourceList.n))
      if (e.type == kWholeUse && !DbExists(invariant.n, U(e.dependent)))
        Rewrite(sourceList.n, e, kPerRepetition);
  }
}

// Definitions: the changed kind of a calculation that may not be stored.
void MakeCollectedUnstored(DependencyContext* c) {
  for (const Key& field : KeysOf(c->unstored)) MakeCalculationUnstored(c->file, U(field));
}

void WriteShown(FileNumber level, FileNumber all, const Key& field, uint8_t kind) {
  // The value is a length byte of 1 and the field's kind; an unstored calculation gives 1, 4.
  unsigned char value[2] = {1, kind};
  DbPut(level, U(field), value);
  DbPut(all, U(field), value);
}

// Extends the direct users of each related field by everything that depends on them. The result is
// written under the related field and, for the whole relationship, under its {255}.
void PropagateRelationshipDependencies(DependencyContext* c) {
  Number related, done, gathered;
  if (!DbFindPtr(c->table, U(Kind(kRelated)), related.n)) return;
  DbPutPtr(related.n, U(Kind(kToday)), done.n);  // {251}{253}: unstored calculations expanded
  const Key stop = Kind(kToday);
  for (const Key& relationship : KeysOf(related.n)) {
    // The comparison starts behind the length bytes, so that it follows the keys' contents and not
    // their lengths. It ends the loop at the working levels {253} and {254}.
    if (relationship.compare(1, std::string::npos, stop, 1, std::string::npos) >= 0) break;
    Number byRelationship, all;
    if (!DbFindPtr(related.n, U(relationship), byRelationship.n)) continue;
    DbPutPtr(byRelationship.n, U(Kind(kAllDependents)), all.n);
    int32_t ticks = 0;
    for (const Key& relatedField : KeysOf(byRelationship.n)) {
      Number fields;
      if (!DbFindPtr(byRelationship.n, U(relatedField), fields.n)) continue;
      DbPutPtr(related.n, U(Kind(kInvariant)), gathered.n);  // {251}{254}
      for (const Key& field : KeysOf(fields.n)) {
        uint8_t kind = FieldKind(c->file, U(field));
        Number list;
        if (FindList(c, U(field), list.n)) {
          // One unstored calculation may use several related fields. The done level keeps it from
          // being expanded again for each of them.
          if (kind == kFieldKindUnstoredCalculation && !DbExists(done.n, U(field))) {
            DbPutKey(done.n, U(field));
            if (!ExpandDependents(c, U(field))) break;
            // The expansion writes the closure into this same list, so the list is looked up again
            // before it is read.
            FindList(c, U(field), list.n);
          }
          // The dependent of a type 4 entry is a relationship id, not a field, and has no place
          // among the fields shown.
          for (const ListEntry& e : EntriesOf(list.n))
            if (e.type != kRelationshipDependent) DbPutKey(gathered.n, U(e.dependent));
        }
        WriteShown(fields.n, all.n, field, kind);
      }
      for (const Key& field : KeysOf(gathered.n))
        WriteShown(fields.n, all.n, field, FieldKind(c->file, U(field)));
      if (c->progress) ProgressTick(c, ++ticks);
    }
  }
  // The two working levels go, so that later readers of {251} do not take them for relationships.
  DbDelete(related.n, U(Kind(kInvariant)));
  DbDelete(related.n, U(Kind(kToday)));
}

void AddRelationshipEntry(FileNumber table, ConstStr255Param relationshipId,
                          ConstStr255Param relatedField, ConstStr255Param field) {
  Number related, byRelationship, fields;
  // Missing levels are created on the way down and existing ones reused, so adding the same use
  // twice leaves one key.
  DbGetOrPutPtr(table, U(Kind(kRelated)), related.n);
  DbGetOrPutPtr(related.n, relationshipId, byRelationship.n);
  DbGetOrPutPtr(byRelationship.n, relatedField, fields.n);
  DbPutKey(fields.n, field);
}

// A check on its own table; invariant (when asked) tells whether fieldKey came out the same
// in every repetition.
Boolean RunCheck(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param referencedField,
                 Boolean* invariant) {
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, false);
  DependencyContext c;
  // Stays false when the context cannot be made. A check that could not run therefore refuses the
  // definition instead of passing it.
  Boolean acyclic = false;
  if (NewDependencyContext(&c, file, progress, true)) {
    Boolean withEdge = referencedField != nullptr && referencedField[0] != 0;
    ProcessFieldDefinitions(&c, withEdge, withEdge ? referencedField : nullptr,
                            withEdge ? fieldKey : nullptr);
    if (withEdge) {
      // A field not created yet has no definition to meet: its edge goes in all the same.
      Number fields, level;
      if (!catalog::FindFieldLevel(file->settingsStore, fieldKey, level.n))
        AddDependency(&c, referencedField, fieldKey, kOrdinaryUse);
    }
    // Starting from the defined field is enough, since a new cycle has to pass through it. If A
    // already reads B, then letting B read A gives B to A to B, and the expansion fails.
    acyclic = ExpandDependents(&c, fieldKey);
    if (!withEdge) {
      // Classification reads the {255} list, so that list has to be expanded first.
      AlertIfFileDamaged(ExpandDependents(&c, U(Kind(kAllDependents))), file->settingsStore);
      ClassifyCalculations(&c);
      if (invariant) {
        Number level;
        *invariant = DbFindPtr(c.table, U(Kind(kInvariant)), level.n) && DbExists(level.n, fieldKey);
      }
    }
    DisposeDependencyContext(&c);
  }
  EndProgress(&progress);
  return acyclic;
}

bool TableOf(FileRecord* file, FileNumber table) {
  // Only looks the table up. A file whose table has not been built gives false, and the callers
  // answer as if there were no dependents.
  return DbFindPtr(file->settingsStore, U(Kind(kTableRoot)), table);
}

}  // namespace

void AddRelationshipDependency(FileRecord* file, ConstStr255Param relationshipId,
                               ConstStr255Param relatedField, ConstStr255Param field) {
  Number table;
  DbGetOrPutPtr(file->settingsStore, U(Kind(kTableRoot)), table.n);
  AddRelationshipEntry(table.n, relationshipId, relatedField, field);
}

namespace deps {
// The scans record related uses in the table being built.
void AddRelationshipUse(DependencyContext* c, ConstStr255Param relationshipId,
                        ConstStr255Param relatedField, ConstStr255Param field) {
  // During a check the context's table is the scratch one, so uses found there do not reach the
  // file's own table.
  AddRelationshipEntry(c->table, relationshipId, relatedField, field);
}
}  // namespace deps

void RebuildDependencies(FileRecord* file) {
  ProgressRecord* progress = nullptr;
  BeginProgress(&progress, false, kRebuildDialog, 0, FieldCount(file));
  DependencyContext c;
  // Without a dialog the constant takes the place of the progress record, so the context is given
  // a value in either case.
  if (NewDependencyContext(&c, file, progress ? progress : kSilentNotCancellable, false)) {
    ProcessFieldDefinitions(&c, true, nullptr, nullptr);
    Number summaries, index, types;
    unsigned char summaryKey[4];
    SummaryLevelKey(summaryKey);
    DbPutPtr(c.table, summaryKey, summaries.n);
    if (catalog::FindKindLevel(file->settingsStore, 3, 2, types.n) &&
        DbFindPtr(types.n, U(Kind(7)), index.n))
      for (const Key& field : KeysOf(index.n))
        if (field.size() > 1) DbPutKey(summaries.n, U(field));
    int32_t ticks = 0;
    std::vector<Key> sources;
    // The sources are listed before the first expansion, because expanding changes the table being
    // read.
    for (const Key& source : KeysOf(c.table))
      if (source.size() >= 3 && FirstByte(source) < kCollected) sources.push_back(source);
    // {252}, {253} and {255} lie above the limit of 250 used in the loop before, so they are added
    // by name. {250} and {251} are no sources and stay out.
    for (uint8_t pseudo : {kOnCreate, kOnModify, kToday, kAllDependents})
      sources.push_back(Kind(pseudo));
    for (const Key& source : sources) {
      ExpandDependents(&c, U(source));
      if (!IsKindKey(source) || FirstByte(source) < kCollected) {
        // Whatever depends on a summary field is added to the summary level beside the summaries
        // themselves.
        if (FieldKind(file, U(source)) == kFieldKindSummary) {
          Number list;
          if (FindList(&c, U(source), list.n))
            for (const ListEntry& e : EntriesOf(list.n)) DbPutKey(summaries.n, U(e.dependent));
        }
      }
      ProgressTick(&c, ++ticks);
    }
    // The order matters: classification needs the expanded lists, and the definitions have to be
    // changed before the propagation, which reads each field's kind and writes it into the table.
    ClassifyCalculations(&c);
    MakeCollectedUnstored(&c);
    PropagateRelationshipDependencies(&c);
    DisposeDependencyContext(&c);
  }
  EndProgress(&progress);
}

Boolean FieldDependencyCheck(FileRecord* file, ConstStr255Param fieldKey,
                             ConstStr255Param referencedField) {
  return RunCheck(file, fieldKey, referencedField, nullptr);
}

Boolean DependencyAllowsUse(FileRecord* file, ConstStr255Param relationshipId,
                            ConstStr255Param referencedField, ConstStr255Param definedField) {
  // Without a defined field there is nothing that the reference could lead back to.
  if (definedField == nullptr || definedField[0] == 0) return true;
  if (relationshipId == nullptr || relationshipId[0] == 0)
    return FieldDependencyCheck(file, definedField, referencedField);
  FileRecord* related = nullptr;
  if (!GetRelatedFile(file, relationshipId, false, &related)) return false;
  // A cycle is looked for only when the relationship leads back to this same file, whose
  // definitions the check reads.
  if (related == file && !FieldDependencyCheck(file, definedField, referencedField)) return false;
  // A positive answer also records the use in the file's own table at once, so this function is
  // more than a query.
  AddRelationshipDependency(file, relationshipId, referencedField, definedField);
  return true;
}

Boolean CalculationIsRepetitionInvariant(FileRecord* file, ConstStr255Param fieldKey) {
  // Needs a starting value, because RunCheck leaves it untouched when no context could be made. A
  // cycle gives false whatever was classified.
  Boolean invariant = false;
  return RunCheck(file, fieldKey, nullptr, &invariant) && invariant;
}

Boolean IsFixedRepetitionField(FileRecord* file, ConstStr255Param fieldKey) {
  Number table, level;
  // Reads what the last rebuild stored, whereas CalculationIsRepetitionInvariant works it out anew
  // from the definitions.
  return TableOf(file, table.n) && DbFindPtr(table.n, U(Kind(kInvariant)), level.n) &&
         DbExists(level.n, fieldKey);
}

// The field must first be a dependent of the match field. It then qualifies if it looks up through
// this relationship itself, or if it is a calculation listed under a source that does.
Boolean LookupFeedsMatchField(FileRecord* file, ConstStr255Param relationshipId,
                              ConstStr255Param matchField, ConstStr255Param field) {
  Number table, list;
  if (!TableOf(file, table.n) || !DbFindPtr(table.n, matchField, list.n)) return false;
  bool listed = false;
  for (const ListEntry& e : EntriesOf(list.n))
    if (e.type != kRelationshipDependent && e.dependent == KeyOf(field)) listed = true;
  if (!listed) return false;
  auto lookupThrough = [&](const Key& f) {
    FieldDefinition definition;
    unsigned char id[256];
    return ReadFieldDefinition(file, U(f), &definition) && (definition.entryOptions & kLookupBit) &&
           ReadLookupRelationship(file, U(f), id) && SameKey(id, relationshipId);
  };
  if (lookupThrough(KeyOf(field))) return true;
  uint8_t kind = FieldKind(file, field);
  if (kind != kFieldKindStoredCalculation && kind != kFieldKindUnstoredCalculation) return false;
  for (const Key& source : KeysOf(table.n)) {
    // Keys come in order, so the first kind key from {254} on ends the sources.
    if (IsKindKey(source) && FirstByte(source) >= kInvariant) break;
    Number sourceList;
    if (!DbFindPtr(table.n, U(source), sourceList.n)) continue;
    for (const ListEntry& e : EntriesOf(sourceList.n))
      if (e.dependent == KeyOf(field) && lookupThrough(source)) return true;
  }
  return false;
}

Boolean CollectDependentFields(FileRecord* file, FileNumber changedSet, Boolean all) {
  Number table, collected, work, list;
  if (!TableOf(file, table.n)) return false;
  DbPutPtr(table.n, U(Kind(kCollected)), collected.n);
  const unsigned char workKey[] = {4, 3, 'E', 'x', 'p'};
  DbPutPtr(file->temporaryStore, workKey, work.n);
  // The working set receives the changed fields and their listed dependents. The lists were
  // expanded by the rebuild, so one level of reading also reaches indirect dependents.
  for (const Key& changed : KeysOf(changedSet)) {
    DbPutKey(work.n, U(changed));
    if (DbFindPtr(table.n, U(changed), list.n))
      for (const ListEntry& e : EntriesOf(list.n)) DbPutKey(work.n, U(e.dependent));
  }
  bool any = false;
  if (DbFindPtr(table.n, U(Kind(kAllDependents)), list.n)) {
    // The loop runs over {255} rather than the working set, and the copies keep their pair keys.
    // The collected entries thus stay in the order of that list.
    for (const ListEntry& e : EntriesOf(list.n)) {
      if (e.type == kRelationshipDependent) continue;
      // An unstored calculation has no stored value to recompute.
      if (FieldKind(file, U(e.dependent)) == kFieldKindUnstoredCalculation) continue;
      // With all set, whole-use entries are collected even if no changed field leads to them.
      // Entries of other types still have to be in the working set.
      if (DbExists(work.n, U(e.dependent)) || (all && e.type == kWholeUse)) {
        unsigned char value[256];
        EntryValue(e.type, U(e.dependent), value);
        DbPut(collected.n, U(e.pair), value);
        any = true;
      }
    }
  }
  DbDelete(file->temporaryStore, workKey);
  return any;
}

void ClearDependentFields(FileRecord* file) {
  Number table;
  if (TableOf(file, table.n)) DbDelete(table.n, U(Kind(kCollected)));
  // Recomputed values may change what related lists match.
  FlushRelatedLists(file);
}

Boolean ReadDependents(FileRecord* file, ConstStr255Param source, DependentEntry* entries,
                       int16_t maximum, int16_t* count) {
  *count = 0;
  Number table, list;
  if (!TableOf(file, table.n) || !DbFindPtr(table.n, source, list.n)) return false;
  for (const ListEntry& e : EntriesOf(list.n)) {
    // A longer list is cut at the maximum and the result is still true. CountDependents tells how
    // many entries there are.
    if (*count >= maximum) break;
    DependentEntry& out = entries[(*count)++];
    out.type = e.type;
    std::memcpy(out.dependent, e.dependent.data(), e.dependent.size());
  }
  return true;
}

int16_t CountDependents(FileRecord* file, ConstStr255Param source) {
  Number table, list;
  if (!TableOf(file, table.n) || !DbFindPtr(table.n, source, list.n)) return 0;
  size_t n = EntriesOf(list.n).size();
  // Without the limit, 40000 entries would come back as the negative number -25536.
  return int16_t(n > 32767 ? 32767 : n);
}
