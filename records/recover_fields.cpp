// Recover's fields step: a definition for every field the records use, a name for every
// field, well-formed options, and a name index in which no two fields share a name.
#include <algorithm>
#include <cstring>
#include <string>

#include "catalog_paths.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_layer_internal.h"
#include "recover_run.h"
#include "serial_key.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// Repairs the field definitions in three passes. RecoverFields first adds an item with a default
// definition for each field in the run's work level that has none, then walks all items, deleting
// malformed ones and mending names, definitions and options. The added fields have no name yet, so
// the second pass must follow the first. RebuildNameIndex comes last, because it needs the final
// names and may still change some to keep them distinct.
constexpr int16_t kFieldsStep = 6;
constexpr int16_t kWordsList = 11;
constexpr int16_t kRecoveredFieldItem = 4;
constexpr int16_t kPromptList = 17;
constexpr int16_t kRecoveredSuffix = 8;
constexpr int kSummaryOptionsMin = 19;
constexpr int kSummaryOptionsMax = 34;
const unsigned char kTypeIndexKey[] = {2, 1, 2};   // (3)(2)
const unsigned char kFieldCountKey[] = {2, 1, 4};  // (3)(4)

// Repairs made during the walk, one count per sort, because one field can need several. The names
// count also supplies the number in a recovered name.
struct FieldCounts {
  int32_t names = 0;
  int32_t definitions = 0;
  int32_t options = 0;
};

// Text, stored, in the program's default index language.
void DefaultDefinition(FieldDefinition* definition) {
  std::memset(definition, 0, sizeof *definition);
  definition->kind = kFieldKindStored;
  definition->type = 1;
  definition->indexLanguage = uint8_t(NormaliseLanguage(SystemFormatBlock()[kFormatIndexLanguage]));
  // Derived from the language, so it must follow the line above.
  definition->codeSet = uint8_t(HIUIndexLang2CodeSet(definition->indexLanguage));
}

void RecoveredFieldName(int32_t number, Str255 name) {
  GetIndString(name, kWordsList, kRecoveredFieldItem);
  Str255 digits;
  NumToString(number, digits);
  PStrAppend(name, digits);
}

// What is checked depends on the kind. A summary field needs an options record of 19 to 34 bytes;
// one of 18 bytes is replaced by the default. A calculation keeps text under the same key, so only
// its presence is tested.
void CheckOptions(FileNumber field, const FieldDefinition& definition, FieldCounts* counts) {
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  if (definition.kind == kFieldKindSummary) {
    if (!DbGetData(field, SummaryOptionsKey, data, &length) || length < kSummaryOptionsMin ||
        length > kSummaryOptionsMax) {
      // The first byte is 1 and the other 18 are zero.
      unsigned char options[kSummaryOptionsMin] = {1, 0};
      DbPutData(field, SummaryOptionsKey, options, kSummaryOptionsMin);
      ++counts->options;
    }
  } else if (definition.kind == kFieldKindStoredCalculation ||
             definition.kind == kFieldKindUnstoredCalculation) {
    if (!DbExists(field, SummaryOptionsKey)) {
      Str255 text;
      GetIndString(text, kPromptList, kRecoveredSuffix);
      Handle handle = NewHandle(text[0]);
      if (handle != nullptr) {
        std::memcpy(*handle, text + 1, text[0]);
        DbBigPut(field, SummaryOptionsKey, handle, text[0]);
        DisposeHandle(handle);
      }
      ++counts->options;
    }
    // An empty formula is stored so that the record exists; this repair is not counted.
    if (!DbExists(field, CalculationFormulaKey)) DbPutData(field, CalculationFormulaKey, "", 0);
  }
}

// A name the index does not hold yet: letters a to z at the end of the name (the last
// place of a 60-character name), then numbers, so no entry is ever written over.
void UniqueName(FileNumber index, Str255 name, unsigned char* key) {
  Str255 folded;
  // Folding works on a copy, so the candidate keeps its own letter case. On return key holds the
  // key of the accepted name, which the caller stores.
  auto make = [&](ConstStr255Param candidate) {
    std::memcpy(folded, candidate, size_t(candidate[0]) + 1);
    FoldNameForCompare(folded);
    catalog::NameKey(folded, key);
  };
  make(name);
  if (!DbExists(index, key)) return;
  Str255 base;
  std::memcpy(base, name, size_t(name[0]) + 1);
  // "Price" has 5 characters, so the letter goes to place 6: "Pricea". A 60-character name stays
  // at 60 and loses its last character. The copy below takes the length byte and position - 1
  // characters.
  const int position = std::min(int(base[0]) + 1, kMaxFieldNameLength);
  Str255 candidate;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::memcpy(candidate, base, size_t(position));
    candidate[0] = uint8_t(position);
    candidate[position] = uint8_t(letter);
    make(candidate);
    if (!DbExists(index, key)) {
      std::memcpy(name, candidate, size_t(candidate[0]) + 1);
      return;
    }
  }
  for (int32_t number = 1;; ++number) {
    std::string tail = std::to_string(number);
    // Shortens the base only as far as the digits need: with 60 characters and number 12, 58 are
    // kept; a 5-character name is kept whole.
    const int keep = std::min(int(base[0]), kMaxFieldNameLength - int(tail.size()));
    std::memcpy(candidate, base, size_t(keep) + 1);
    candidate[0] = uint8_t(keep);
    std::memcpy(candidate + 1 + keep, tail.data(), tail.size());
    candidate[0] = uint8_t(keep + int(tail.size()));
    make(candidate);
    if (!DbExists(index, key)) {
      std::memcpy(name, candidate, size_t(candidate[0]) + 1);
      return;
    }
  }
}

// Builds the index anew from the fields' own names, mapping each folded name to its field's key.
// The field met first keeps a shared name: of two called "Total", the second becomes "Totala".
void RebuildNameIndex(FileNumber definitions, FileNumber items) {
  catalog::ScopedNumber index, field;
  DbDelete(definitions, ItemOneKey);
  DbPutPtr(definitions, ItemOneKey, index.n);
  unsigned char key[256], value[256], nameKey[256];
  DbRewind(items);
  while (DbNext(items, key, value)) {
    if (!DbFindPtr(items, key, field.n)) continue;
    Str255 name, original;
    if (!DbGet(field.n, ItemOneKey, name)) name[0] = 0;
    std::memcpy(original, name, size_t(name[0]) + 1);
    UniqueName(index.n, name, nameKey);
    DbPut(index.n, nameKey, key);
    // Only a name that UniqueName changed is written back to its field, so that field and index
    // agree.
    if (ComparePrefixed(name, original) != 0) DbPut(field.n, ItemOneKey, name);
    // The result is not used: the lookup puts the walk back on this item before the next DbNext.
    DbExists(items, key);
  }
}

}  // namespace

void RecoverFields(RecoverRun* run) {
  SetRecoverStep(run, kFieldsStep, 2 * run->mostValues + 1);
  catalog::ScopedNumber definitions, items, field;
  DbGetOrPutPtr(run->file, FieldDefinitionsClassKey, definitions.n);
  DbGetOrPutPtr(definitions.n, ClassItemsKey, items.n);
  const int16_t engine = records::EngineId(run->file);
  unsigned char key[256], value[256], last[256] = {0};
  int32_t lost = 0;
  DbRewind(run->fields);
  while (DbNext(run->fields, key, value)) {
    // Fields that already have an item are left to the second walk.
    if (DbExists(items.n, key)) continue;
    DbPutPtr(items.n, key, field.n);
    FieldDefinition definition;
    DefaultDefinition(&definition);
    FD_PutFieldDefinition(engine, key, reinterpret_cast<const uint8_t*>(&definition));
    ++lost;
    DbExists(run->fields, key);
  }
  FieldCounts counts;
  int32_t done = 0;
  DbRewind(items.n);
  while (!run->cancelled && DbNext(items.n, key, value)) {
    RecoverProgress(run, ++done);
    if (!IsRecoverItem(key, value) || !DbFindPtr(items.n, key, field.n)) {
      DbDelete(items.n, key);
      continue;
    }
    Str255 name;
    if (!DbGet(field.n, ItemOneKey, name) || name[0] == 0) {
      // The count is raised first, so the first nameless field gets number 1.
      RecoveredFieldName(++counts.names, name);
      DbPut(field.n, ItemOneKey, name);
    } else if (name[0] > kMaxFieldNameLength) {
      // Cutting can make two names equal; RebuildNameIndex separates them later.
      name[0] = kMaxFieldNameLength;
      DbPut(field.n, ItemOneKey, name);
    }
    FieldDefinition definition;
    if (!FD_GetFieldDefinition(engine, key, reinterpret_cast<uint8_t*>(&definition))) {
      DefaultDefinition(&definition);
      FD_PutFieldDefinition(engine, key, reinterpret_cast<const uint8_t*>(&definition));
      ++counts.definitions;
    }
    if (definition.indexState & 1) run->anyIndexed = true;
    CheckOptions(field.n, definition, &counts);
    // Remembers the last sound item's key, from which the level's counter is set; with no items it
    // stays empty.
    std::memcpy(last, key, size_t(key[0]) + 1);
    DbExists(items.n, key);
  }
  // The counters and indexes can stay unfinished, since RecoverFile discards the file after a
  // cancel.
  if (run->cancelled) return;
  // Neither entry is rebuilt here; the walks may have added, dropped or redefined fields.
  DbDelete(definitions.n, kTypeIndexKey);
  DbDelete(definitions.n, kFieldCountKey);
  SetLevelCounter(definitions.n, last);
  // The largest count is taken instead of the sum, because one field can appear in several. Two
  // lost fields also lack names, so lost and names are both 2 and the report says 2, not 4.
  run->counts.definitionsRebuilt =
      std::max({run->counts.definitionsRebuilt + lost, counts.names, counts.definitions, counts.options});
  RebuildNameIndex(definitions.n, items.n);
}
