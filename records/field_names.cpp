// Field names: the name index, finding a field by its typed name, and display names.
#include <cstring>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_text.h"

namespace {

constexpr uint8_t kNameIndexLevel = 1;
constexpr uint8_t kFieldNameRecord = 1;

// Texts for missing parts (resource lists 4 and 16), with the literal when the list is absent.
void MissingText(int16_t list, int16_t item, const char* literal, StringPtr text) {
  // The literal stands in only when the resource lookup leaves the string empty, so callers
  // receive a displayable text either way.
  GetStrListItem(text, list, item);
  if (text[0] == 0) CStrToPStrMax(literal, 255, text);
}
void FileMissingText(StringPtr text) { MissingText(4, 15, "<File Missing>", text); }
void FieldMissingText(StringPtr text) { MissingText(4, 16, "<Field Missing>", text); }
void UnknownText(StringPtr text) { MissingText(16, 17, "<unknown>", text); }

// Position of "::" in a name (1-based), 0 when absent.
int DoubleColonAt(ConstStr255Param name) {
  // Stops one short of the last character so that name[i + 1] stays inside the string. "A::B"
  // gives 2, the position of the first colon.
  for (int i = 1; i < name[0]; ++i)
    if (name[i] == ':' && name[i + 1] == ':') return i;
  return 0;
}

}  // namespace

// Folds the name in place. The length is tested before folding, so a name that is too long comes
// back false and unchanged; a name that folds to nothing is also refused.
Boolean NormaliseFieldName(StringPtr name) {
  if (name[0] > kMaxFieldNameLength) return false;
  FoldNameForCompare(name);
  return name[0] > 0;
}

// Expects a name that is already folded, because the index key is built from it as it stands. On a
// miss fieldKey still receives a non-empty key, so callers must go by the return value and not by
// the key's length.
Boolean LookupFieldNameKey(FileNumber store, ConstStr255Param foldedName, StringPtr fieldKey) {
  unsigned char nameKey[256];
  catalog::NameKey(foldedName, nameKey);
  unsigned char value[256];
  catalog::ScopedNumber index;
  if (foldedName[0] > 0 && foldedName[0] <= 253 &&
      catalog::FindKindLevel(store, 3, kNameIndexLevel, index.n) &&
      DbGet(index.n, nameKey, value) && value[0] > 0) {
    std::memcpy(fieldKey, value, size_t(value[0]) + 1);
    return true;
  }
  fieldKey[0] = 2;  // the kind-0 key
  fieldKey[1] = 1;
  fieldKey[2] = 0;
  return false;
}

// Rewrites name as it works: it is folded, then loses any relationship prefix, so pass a copy if
// the typed text is still needed. When the related file is found but the field is not, relatedFile
// and relationshipId stay set and only fieldKey is empty.
Boolean FindFieldByName(FileRecord* file, StringPtr name, FileRecord** relatedFile,
                        StringPtr relationshipId, StringPtr fieldKey) {
  *relatedFile = file;
  relationshipId[0] = 0;
  fieldKey[0] = 0;
  FoldNameForCompare(name);
  int colons = DoubleColonAt(name);
  if (colons > 0) {
    Str255 relationshipName;
    PStrCopy(name, relationshipName);
    // Cutting the length byte leaves just the prefix. For "Orders::Total" colons is 7, so the
    // relationship name keeps 6 characters and the deletion below removes 8, leaving the field
    // part.
    relationshipName[0] = uint8_t(colons - 1);
    unsigned char nameKey[256];
    catalog::NameKey(relationshipName, nameKey);
    FileRecord* related = nullptr;
    if (file == nullptr ||
        !FindRelationshipIdByName(file->settingsStore, nameKey, relationshipId) ||
        !GetRelatedFile(file, relationshipId, true, &related))
      related = nullptr;
    *relatedFile = related;
    PStrDelete(name, 1, colons + 1);
  }
  if (*relatedFile == nullptr || name[0] < 1 || name[0] > kMaxFieldNameLength) {
    // The id may have been found before opening the related file failed; clearing it keeps an id
    // from being returned without its file.
    if (*relatedFile == nullptr) relationshipId[0] = 0;
    return false;
  }
  unsigned char key[256];
  // Looked up into a local key, so that the kind-0 key written on a miss does not reach the
  // caller, who gets an empty fieldKey.
  if (!LookupFieldNameKey((*relatedFile)->settingsStore, name, key)) return false;
  std::memcpy(fieldKey, key, size_t(key[0]) + 1);
  return true;
}

// False does not mean an empty name: a missing file or field leaves a placeholder to display. Only
// an empty key leaves the name empty.
Boolean GetFieldName(FileRecord* file, ConstStr255Param fieldKey, StringPtr name) {
  name[0] = 0;
  if (fieldKey[0] == 0) return false;
  if (file == nullptr) {
    FileMissingText(name);
    return false;
  }
  catalog::ScopedNumber level;
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, kFieldNameRecord);
  if (FindFieldLevelCached(file, fieldKey, level.n) &&
      DbGet(level.n, nameRecord, name) && name[0] > 0)
    return true;
  name[0] = 0;
  FieldMissingText(name);
  return false;
}

Boolean FieldDisplayName(FileRecord* file, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, StringPtr text) {
  if (relationshipId == nullptr || relationshipId[0] == 0)
    return GetFieldName(file, fieldKey, text);
  Str255 tail;
  Boolean found = true;
  FileRecord* related = nullptr;
  if (file != nullptr && GetRelatedFile(file, relationshipId, true, &related) &&
      related != nullptr) {
    found = GetRelationshipName(file, relationshipId, text);
    if (!GetFieldName(related, fieldKey, tail)) {
      // GetFieldName has already put a placeholder in tail unless the field key was empty; this
      // covers that case.
      if (tail[0] == 0) FieldMissingText(tail);
      found = false;
    }
  } else {
    FileMissingText(text);
    UnknownText(tail);
    found = false;
  }
  // Two colons must fit as well: 253 characters plus 2 make the 255 a Str255 holds. If the whole
  // does not fit, text keeps the relationship part alone and the result is unaffected.
  if (text[0] + tail[0] < 254) {
    PStrAppendChar(text, ':');
    PStrAppendChar(text, ':');
    PStrAppend(text, tail);
  }
  return found;
}

Boolean FieldDisplayNameWithRepetition(FileRecord* file, ConstStr255Param refKey, StringPtr text) {
  Str255 relationshipId, fieldKey;
  int16_t repetition = 1;
  SplitFieldRefKey(refKey, relationshipId, fieldKey, &repetition);
  Boolean found = FieldDisplayName(file, relationshipId, fieldKey, text);
  // The first repetition is shown without a suffix; repetition 3 adds "-3". A suffix that would
  // pass 255 characters is dropped whole, not cut.
  if (repetition > 1) {
    Str255 number;
    NumToString(repetition, number);
    if (text[0] + 1 + number[0] <= 255) {
      PStrAppendChar(text, '-');
      PStrAppend(text, number);
    }
  }
  return found;
}

Boolean GetFieldRefName(const FieldRef* ref, StringPtr name) {
  name[0] = 0;
  const unsigned char* key = ref->fieldKey;
  // The record-level key {2, 1, 0} names the record, not a field.
  if (key[0] == 2 && key[1] == 1 && key[2] == 0) return false;
  FileRecord* holder = ref->holder != nullptr ? ref->holder : ref->base;
  // When this fails, any placeholder GetFieldName wrote is replaced by the unknown text below.
  if (key[0] != 0 && holder != nullptr && GetFieldName(holder, key, name)) return true;
  UnknownText(name);
  return false;
}

// Two nil references count as equal. Only holder, repetition and key are compared, so references
// reached from different base files can still match.
Boolean SameFieldRef(const FieldRef* a, const FieldRef* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  if (a->holder != b->holder || a->repetition != b->repetition) return false;
  const uint8_t length = a->fieldKey[0];
  if (length != b->fieldKey[0]) return false;
  // The cap keeps an oversized length byte from making the comparison read beyond the longest
  // valid key.
  return std::memcmp(a->fieldKey + 1, b->fieldKey + 1,
                     length < kMaxFieldKeyLength ? length : kMaxFieldKeyLength) == 0;
}
