// Reading a file's definitions into dependency entries: formulas, entry options, summaries.
#include <cstring>

#include "catalog_paths.h"
#include "dependency_context.h"
#include "dependency_scan.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "formula_byte_code.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace deps {

namespace {

// Records of a field's level.
constexpr uint8_t kFormulaTextRecord = 5;  // a summary's options
constexpr uint8_t kCompiledFormulaRecord = 6;
constexpr uint8_t kEntryOptionsRecord = 7;

// Entry option bits.
constexpr uint16_t kAutoValue = 0x0001;
constexpr uint16_t kAutoCalculation = 0x0008;
// The mask is 1 + 2 + 4 + 16. Bit 8, the auto-enter calculation, is left out because
// ScanEntryOptionDependencies handles it in a branch of its own.
constexpr uint16_t kAutoEnterBits = 0x0017;  // value, serial number, data, previous value
constexpr uint16_t kEvaluateIfEmpty = 0x0020;
constexpr uint16_t kLookup = 0x0400;
// Validation bits that put a field into the record-level checks.
constexpr uint16_t kValueRequired = 0x0008;
constexpr uint16_t kByCalculation = 0x0001;
constexpr uint16_t kOnCommit = 0x0200;
// Values auto-entered on modification (EntryOptions byte 0).
constexpr uint8_t kModificationDate = 2, kModificationTime = 3, kModifierName = 5;

constexpr uint8_t kTodayOpcode = 98;
constexpr uint8_t kIsEmptyOpcode = 52;

void Kind(uint8_t k, unsigned char* key) { KindKeyOf(k, key); }

// The key of a field's record of one kind in its level; false when the field has no level.
bool FieldRecordKey(FileRecord* file, ConstStr255Param fieldKey, FileNumber level) {
  return catalog::FindFieldLevel(file->settingsStore, fieldKey, level);
}

// Whether the field's definition has been marked unstored in this operation.
struct WorkingField {
  unsigned char key[256];
  FieldDefinition definition;
};

}  // namespace

// The caller owns the returned handle and disposes of it. Null always comes with size 0, so a
// caller may test either one.
Handle ReadCompiledFormula(FileRecord* file, ConstStr255Param fieldKey, int32_t* size) {
  *size = 0;
  Number level;
  if (!FieldRecordKey(file, fieldKey, level.n)) return nullptr;
  unsigned char key[4];
  Kind(kCompiledFormulaRecord, key);
  Handle code = nullptr;
  // An empty record counts as no formula. A handle that came back with it is released here, since
  // the caller sees only null.
  if (!DbBigGet(level.n, key, &code, size) || *size <= 0) {
    if (code) DisposeHandle(code);
    *size = 0;
    return nullptr;
  }
  return code;
}

Boolean ReadSummaryFields(FileRecord* file, ConstStr255Param fieldKey, unsigned char* summarised,
                          unsigned char* second) {
  Number level;
  summarised[0] = second[0] = 0;
  if (!FieldRecordKey(file, fieldKey, level.n)) return false;
  unsigned char key[4];
  Kind(kFormulaTextRecord, key);
  // The record is read as two 16-byte slots, a length byte and up to 15 bytes each: the summarised
  // field at 2 to 17, the second field at 18 to 33.
  uint8_t options[34] = {};
  if (!DbGetFixed(level.n, key, options, sizeof options)) return false;
  // A larger length byte would carry the copy out of its slot. For the second field, 18 + 1 + 15 =
  // 34 is exactly the end of the buffer.
  uint8_t a = options[2] > 15 ? 15 : options[2];
  uint8_t b = options[18] > 15 ? 15 : options[18];
  std::memcpy(summarised, options + 2, size_t(a) + 1);
  // The copy brought the stored length byte along, so the limited length is written over it.
  summarised[0] = a;
  std::memcpy(second, options + 18, size_t(b) + 1);
  second[0] = b;
  return true;
}

Boolean ReadLookupRelationship(FileRecord* file, ConstStr255Param fieldKey, unsigned char* id) {
  id[0] = 0;
  // Through the catalog, which reads the record in its stored form.
  Str255 lookup;
  if (!GetFieldLookup(file, fieldKey, lookup) || lookup[0] < kLookupDefinitionLength) return false;
  // Byte 8 is the length of the id and its bytes start at 9. With the limit of 5, a caller's
  // buffer needs 6 bytes.
  uint8_t n = lookup[8] > 5 ? 5 : lookup[8];
  id[0] = n;
  std::memcpy(id + 1, lookup + 9, n);
  return n != 0;
}

namespace {

uint8_t AutoEnteredValue(FileRecord* file, ConstStr255Param fieldKey) {
  Number level;
  if (!FieldRecordKey(file, fieldKey, level.n)) return 0;
  unsigned char key[4];
  Kind(kEntryOptionsRecord, key);
  // The result of the read is not looked at. The zeros stand for no value, which matches none of
  // the modification kinds 2, 3 and 5.
  uint8_t options[18] = {};
  DbGetFixed(level.n, key, options, sizeof options);
  return options[0];
}

// The relationship's match field in this file; false when the relationship is unknown or
// names none.
bool MatchFieldHere(FileRecord* file, ConstStr255Param relationshipId, unsigned char* matchField) {
  unsigned char there[256];
  matchField[0] = 0;
  return GetRelationshipMatchFields(file, relationshipId, matchField, there) && matchField[0] != 0;
}

// A related value changes for two reasons: the related field changes, or this file's match field
// leads to other records. The first goes in as a relationship marker, the second as an ordinary
// entry. When the match field is the field itself the entry is left out, as it would be a cycle of
// one step.
void RelatedReference(DependencyContext* c, ConstStr255Param relationshipId,
                      ConstStr255Param relatedField, ConstStr255Param field) {
  AddRelationshipUse(c, relationshipId, relatedField, field);
  unsigned char match[256];
  if (MatchFieldHere(c->file, relationshipId, match) && !SameKey(match, field))
    AddDependency(c, match, field, kOrdinaryUse);
}

}  // namespace

// Walks the compiled code and adds one entry for each source it meets. A kind changed to unstored
// stays in the working copy; with storeFlag the field is also put into the unstored set, from
// which a rebuild changes the definitions. Without compiled code nothing is added, not even the
// entry under {255}.
void ScanFormulaDependencies(DependencyContext* c, ConstStr255Param field,
                             FieldDefinition* definition, Boolean storeFlag) {
  int32_t size = 0;
  Handle code = ReadCompiledFormula(c->file, field, &size);
  if (code == nullptr) return;
  unsigned char source[4];
  bool referenced = false, summary = false;
  for (int32_t at = 0; at < size;) {
    // The handle is dereferenced anew in each pass, because adding entries may allocate memory and
    // move the block.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*code);
    int32_t length = FormulaInstructionLength(bytes, size, at);
    // A length of zero or less means the code cannot be followed further. Without this stop the
    // loop would not advance; the entries found so far stay.
    if (length <= 0) break;
    uint8_t opcode = bytes[at];
    if (opcode == op::kField || opcode == op::kFieldAlone) {
      unsigned char refKey[256], relationship[256], fieldKey[256];
      // The operand is a length byte and its key. It is copied out before any call below can move
      // the code.
      std::memcpy(refKey, bytes + at + 1, size_t(bytes[at + 1]) + 1);
      int16_t repetition = 1;
      SplitFieldRefKey(refKey, relationship, fieldKey, &repetition);
      if (relationship[0] == 0) {
        // Globals and summaries can change without this record being edited, so a calculation that
        // reads one cannot keep a stored result. Once the kind is unstored the test is skipped.
        if (definition->kind != kFieldKindUnstoredCalculation) {
          uint8_t kind = FieldKind(c->file, fieldKey);
          if (kind == kFieldKindGlobal || kind == kFieldKindSummary)
            definition->kind = kFieldKindUnstoredCalculation;
        }
        AddDependency(c, fieldKey, field, opcode == op::kFieldAlone ? kWholeUse : kOrdinaryUse);
      } else {
        // Whatever the kind of the related field, a reference through a relationship makes the
        // calculation unstored.
        definition->kind = kFieldKindUnstoredCalculation;
        RelatedReference(c, relationship, fieldKey, field);
      }
      referenced = true;
    } else if (opcode == kTodayOpcode) {
      Kind(kToday, source);
      AddDependency(c, source, field, kWholeUse);
    } else if (opcode == kIsEmptyOpcode) {
      // A test for emptiness can give a result before anything is entered, so the field also
      // depends on record creation.
      Kind(kOnCreate, source);
      AddDependency(c, source, field, kOrdinaryUse);
    } else if (opcode == op::kGetSummary) {
      summary = true;
    }
    at += length;
  }
  DisposeHandle(code);
  Kind(kOnCreate, source);
  // Without a field reference no edit would ever trigger the formula, so creation is its source,
  // with type 1. With references, creation is added only when the field is to be evaluated even if
  // they are empty.
  if (!referenced)
    AddDependency(c, source, field, kWholeUse);
  else if (definition->entryOptions & kEvaluateIfEmpty)
    AddDependency(c, source, field, kOrdinaryUse);
  if (storeFlag && (summary || definition->kind == kFieldKindUnstoredCalculation))
    DbPutKey(c->unstored, field);
  // The list under {255} is what ClassifyCalculations and CollectDependentFields walk later.
  Kind(kAllDependents, source);
  AddDependency(c, source, field, kOrdinaryUse);
}

void ScanEntryOptionDependencies(DependencyContext* c, ConstStr255Param field,
                                 FieldDefinition* definition) {
  unsigned char source[4], relationship[256], match[256];
  uint16_t entry = definition->entryOptions;
  // A lookup that resolves decides the field alone and returns below. One whose relationship or
  // match field cannot be found falls through to the other options.
  if ((entry & kLookup) && ReadLookupRelationship(c->file, field, relationship) &&
      MatchFieldHere(c->file, relationship, match)) {
    uint8_t type = kOrdinaryUse;
    // A repeating field whose match field does not repeat gets type 2. Every other combination
    // stays at type 0.
    if ((entry & kEntryRepeating) && !(FieldRepeats(c->file, match))) type = kPerRepetition;
    AddDependency(c, match, field, type);
    Kind(kAllDependents, source);
    AddDependency(c, source, field, type);
    return;
  }
  Kind(kOnCreate, source);
  if (entry & kAutoCalculation) {
    AddDependency(c, source, field, kOrdinaryUse);
    // The flag is false because this field is an ordinary stored one: its formula may read a
    // related field without the field being collected as unstored.
    ScanFormulaDependencies(c, field, definition, false);
  }
  if (entry & kAutoEnterBits) {
    AddDependency(c, source, field, kOrdinaryUse);
    uint8_t value = AutoEnteredValue(c->file, field);
    if ((entry & kAutoValue) &&
        (value == kModificationDate || value == kModificationTime || value == kModifierName)) {
      Kind(kOnModify, source);
      AddDependency(c, source, field, kOrdinaryUse);
    }
  }
}

Boolean FieldRepeats(FileRecord* file, ConstStr255Param fieldKey) {
  FieldDefinition definition;
  return ReadFieldDefinition(file, fieldKey, &definition) &&
         (definition.entryOptions & kEntryRepeating) != 0;
}

// Serves three callers. A rebuild passes all without a referenced field; a check of a proposed
// reference passes all with both fields; a check of existing definitions passes neither, and then
// only calculations and summaries are scanned.
void ProcessFieldDefinitions(DependencyContext* c, Boolean all, ConstStr255Param referencedField,
                             ConstStr255Param definedField) {
  bool rebuild = all && referencedField == nullptr;
  unsigned char checksKey[4];
  Kind(kRecordChecks, checksKey);
  Number checks;
  // Only a rebuild writes this level, so a check leaves the definitions store as it was. The
  // DbPutKey further down is guarded by the same flag.
  if (rebuild) DbPutPtr(c->file->settingsStore, checksKey, checks.n);
  // A field feeding a relationship's match field lists the relationship itself.
  int16_t index = -1;
  unsigned char relationship[256], match[256];
  while (NextRelationship(c->file, &index, nullptr, relationship))
    if (MatchFieldHere(c->file, relationship, match))
      AddDependency(c, match, relationship, kRelationshipDependent);
  Number fields;
  if (!catalog::FindKindLevel(c->file->settingsStore, 3, 5, fields.n)) return;
  unsigned char field[256];
  DbRewind(fields.n);
  int32_t visited = 0;
  while (DbNextKey(fields.n, field)) {
    if (c->progress) ProgressTick(c, ++visited);
    // The proposed reference replaces the field's present definition. Its old references are
    // skipped, so they cannot cause a cycle that the new definition would not have.
    if (referencedField && definedField && SameKey(field, definedField)) {
      AddDependency(c, referencedField, field, kOrdinaryUse);
      continue;
    }
    FieldDefinition definition;
    if (!ReadFieldDefinition(c->file, field, &definition)) continue;
    switch (definition.kind) {
      case kFieldKindStoredCalculation:
      case kFieldKindUnstoredCalculation:
        ScanFormulaDependencies(c, field, &definition, true);
        break;
      case kFieldKindStored:
        if (!all) break;
        if (definition.entryOptions) ScanEntryOptionDependencies(c, field, &definition);
        // Value required is enough by itself. Validation by calculation counts only together with
        // the commit bit: 0x0201 qualifies, 0x0001 alone does not.
        if (rebuild && ((definition.validation & kValueRequired) ||
                        (definition.validation & (kByCalculation | kOnCommit)) ==
                            (kByCalculation | kOnCommit)))
          DbPutKey(checks.n, field);
        break;
      case kFieldKindSummary: {
        unsigned char summarised[256], second[256];
        if (!ReadSummaryFields(c->file, field, summarised, second)) break;
        // A summary of itself would be a cycle of one step, so it adds nothing.
        if (summarised[0] == 0 || SameKey(summarised, field)) break;
        AddDependency(c, summarised, field, kWholeUse);
        if (second[0] == 0) break;
        unsigned char relationship[256], secondField[256];
        int16_t repetition = 1;
        // The second field is stored as a reference key and may lie behind a relationship. It is
        // split first, since lists are kept under plain field keys.
        SplitFieldRefKey(second, relationship, secondField, &repetition);
        if (relationship[0] == 0)
          AddDependency(c, secondField, field, kWholeUse);
        else
          RelatedReference(c, relationship, secondField, field);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace deps
