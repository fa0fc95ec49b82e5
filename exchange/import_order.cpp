// The stored import order and the field list's orders.
#include "import_order.h"

#include <algorithm>
#include <cstring>

#include "access_privileges.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "pstring.h"
#include "serial_key.h"
#include "structure_catalog.h"

namespace {

// Holds the import order as rows whose position is the link to the source value: row i belongs to
// value i. Target fields are read from the file's catalog, the saved rows from a level of the user
// store, and FieldListInOrder joins the two with the source's names into the rows of one view. It
// returns rows without storing them; they reach the store through StoreImportOrder. Because
// position carries the meaning, an entry that cannot be used becomes an empty row instead of being
// dropped.
constexpr uint8_t kTypeText = 1, kTypeContainer = 5;

// A length above 5 would overrun the six-byte fieldKey, so such a key is copied as empty: one byte
// is moved and then set to 0.
void CopyKey(unsigned char* to, const unsigned char* from) {
  int n = from[0] > 5 ? 0 : from[0];
  std::memcpy(to, from, size_t(n) + 1);
  to[0] = uint8_t(n);
}

bool SameFieldKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

ImportOrderEntry Row(const unsigned char* key, bool arrow) {
  ImportOrderEntry e{};
  e.import = arrow;
  CopyKey(e.fieldKey, key);
  return e;
}

// The folded copy of a name, as the name index keys it.
std::string Folded(ConstStr255Param name) {
  // Folding changes the string in place, so it is done on a copy and the caller's name stays as it
  // was.
  Str255 s;
  std::memcpy(s, name, size_t(name[0]) + 1);
  FoldNameForCompare(s);
  return std::string(reinterpret_cast<char*>(s + 1), s[0]);
}

// The rows, at least as many as before, the extra ones empty.
void PadTo(std::vector<ImportOrderEntry>* rows, size_t count) {
  while (rows->size() < count) rows->push_back(ImportOrderEntry{});
}

}  // namespace

std::vector<TargetField> ReadTargetFields(FileRecord* file) {
  std::vector<TargetField> fields;
  catalog::ScopedNumber level;
  if (!catalog::FindKindLevel(file->settingsStore, 3, 5, level.n)) return fields;
  DbRewind(level.n);
  unsigned char key[256];
  while (DbNextKey(level.n, key)) {
    // Keys that are empty or longer than five bytes do not fit a fieldKey and are passed over as
    // not being fields.
    if (key[0] == 0 || key[0] > 5) continue;
    TargetField f{};
    CopyKey(f.fieldKey, key);
    GetFieldName(file, f.fieldKey, f.name);
    GetFieldKindAndType(file, f.fieldKey, &f.kind, &f.type);
    fields.push_back(f);
  }
  return fields;
}

std::vector<ImportOrderEntry> ReadImportOrder(FileRecord* file) {
  std::vector<ImportOrderEntry> entries;
  catalog::ScopedNumber level;
  if (!DbFindPtr(file->userStateStore, ImportFieldOrderKey, level.n)) return entries;
  DbRewind(level.n);
  unsigned char key[256];
  unsigned char value[256];
  while (DbNext(level.n, key, value)) {
    if (!IsValidSerialKey(key)) continue;  // the level's counter and sub-records
    ImportOrderEntry e{};
    // The value is a length, the flag, then the length-prefixed key. A two-byte key gives 4, flag,
    // 2, k, k, and 2 + 2 <= 4 holds; a length byte of 3 would fail. A failing entry is still
    // pushed as an empty row, so the rows after it keep their source values.
    if (value[0] >= 2 && value[2] <= 5 && value[2] + 2 <= value[0]) {
      e.import = value[1] == 1;
      CopyKey(e.fieldKey, value + 2);
    }
    entries.push_back(e);
  }
  return entries;
}

Boolean StoreImportOrder(FileRecord* file, const std::vector<ImportOrderEntry>& entries) {
  catalog::ScopedNumber level;
  DbPutPtr(file->userStateStore, ImportFieldOrderKey, level.n);
  for (const ImportOrderEntry& e : entries) {
    unsigned char key[kSerialKeyMaxLength + 1];
    // The value holds no row number: a row's place is known only from its serial key, so the keys
    // must be drawn in row order. On a failure the rows before it have already been put.
    if (!NextSerialKey(level.n, key)) return false;
    unsigned char value[16];
    value[0] = uint8_t(2 + e.fieldKey[0]);
    value[1] = e.import ? 1 : 0;
    std::memcpy(value + 2, e.fieldKey, size_t(e.fieldKey[0]) + 1);
    if (!DbPut(level.n, key, value)) return false;
  }
  return true;
}

Boolean BuildImportFieldOrder(FileRecord* file) {
  std::vector<ImportOrderEntry> entries;
  for (const TargetField& f : ReadTargetFields(file))
    entries.push_back(Row(f.fieldKey, f.kind == kFieldKindStored));
  return StoreImportOrder(file, entries);
}

Boolean ImportOrderNeedsRebuild(int32_t storedEntries, int32_t fieldCount, int32_t sourceFields,
                                Boolean stepRestoresOrder) {
  if (storedEntries == 0) return true;
  // With 12 stored rows, 10 fields and 8 source values the order is rebuilt; with 15 source values
  // it is kept, since each row still has a value. An unknown source count, below 0, leaves the
  // decision to the field count.
  return storedEntries > fieldCount && storedEntries > sourceFields && !stepRestoresOrder;
}

Boolean IsImportableTarget(FileRecord* file, const TargetField& field, Boolean databaseSource) {
  if (field.kind != kFieldKindStored && field.kind != kFieldKindGlobal) return false;
  if (field.type == kTypeContainer && !databaseSource) return false;
  return FieldAccessible(file, field.fieldKey) == 1;
}

Boolean IsCompatibleSource(const SourceField& source, const TargetField& target) {
  if (source.kind == kFieldKindSummary) return false;
  // Equal types are tested first, which is what lets a container go into a container; the two text
  // rules below both shut containers out.
  if (source.type == target.type) return true;
  if (target.type == kTypeText && source.type != kTypeContainer) return true;
  return source.type == kTypeText && target.type != kTypeContainer;
}

std::vector<ImportOrderEntry> FieldListInOrder(FileRecord* file, ImportViewOrder order,
                                               const std::vector<SourceField>& sources,
                                               Boolean databaseSource,
                                               const std::vector<ImportOrderEntry>& current) {
  if (order == kViewImportOrder) return current;
  std::vector<TargetField> fields = ReadTargetFields(file);
  auto importable = [&](const TargetField& f) { return IsImportableTarget(file, f, databaseSource); };
  std::vector<ImportOrderEntry> rows;
  switch (order) {
    case kViewMatchingNames: {
      // Marks the fields already placed, so that a field appears in one row only. If two source
      // fields share a name, the first takes the first matching field, and the second takes
      // another field of that name or gets an empty row.
      std::vector<bool> used(fields.size(), false);
      for (const SourceField& s : sources) {
        Str255 name;
        CStrToPStrMax(s.name.c_str(), 255, name);
        std::string folded = Folded(name);
        ImportOrderEntry row{};
        for (size_t k = 0; k < fields.size(); ++k) {
          if (used[k] || folded.empty() || Folded(fields[k].name) != folded) continue;
          used[k] = true;
          // A name match places the field even when it cannot be imported or its type does not
          // fit; it then just has no arrow. A container matched by a text source is one such row.
          row = Row(fields[k].fieldKey, importable(fields[k]) && IsCompatibleSource(s, fields[k]));
          break;
        }
        rows.push_back(row);
      }
      // The fields no source name matched: after the last source row, then into the empty
      // rows from the top, then new rows; all without arrows.
      std::vector<const TargetField*> rest;
      for (size_t k = 0; k < fields.size(); ++k)
        if (!used[k]) rest.push_back(&fields[k]);
      size_t next = 0;
      size_t sourceRows = rows.size();
      // With 3 source rows, 5 current rows and 4 unmatched fields, two fields become rows 4 and 5,
      // the third takes the first empty row among the top 3, and the fourth is appended. If none
      // of the top 3 is empty, the last two are both appended.
      for (size_t r = sourceRows; r < current.size() && next < rest.size(); ++r)
        rows.push_back(Row(rest[next++]->fieldKey, false));
      for (size_t r = 0; r < sourceRows && next < rest.size(); ++r)
        if (rows[r].fieldKey[0] == 0) rows[r] = Row(rest[next++]->fieldKey, false);
      while (next < rest.size()) rows.push_back(Row(rest[next++]->fieldKey, false));
      break;
    }
    case kViewLastOrder:
      for (const ImportOrderEntry& e : ReadImportOrder(file)) {
        // A stored key whose field is no longer in the file gives an empty row, which keeps the
        // later rows on their source values. The arrow is checked again, as a field stored with
        // one may not be importable now.
        auto f = std::find_if(fields.begin(), fields.end(),
                              [&](const TargetField& t) { return SameFieldKey(t.fieldKey, e.fieldKey); });
        rows.push_back(f == fields.end() ? ImportOrderEntry{}
                                         : Row(f->fieldKey, e.import && importable(*f)));
      }
      break;
    case kViewCreationOrder:
    case kViewFieldNames:
    case kViewFieldTypes: {
      // The stable sorts leave fields that compare equal in creation order: names that fold alike
      // here, fields with the same type and kind below.
      if (order == kViewFieldNames)
        std::stable_sort(fields.begin(), fields.end(), [](const TargetField& a, const TargetField& b) {
          return Folded(a.name) < Folded(b.name);
        });
      if (order == kViewFieldTypes)
        std::stable_sort(fields.begin(), fields.end(), [](const TargetField& a, const TargetField& b) {
          return a.type != b.type ? a.type < b.type : a.kind < b.kind;
        });
      for (const TargetField& f : fields) rows.push_back(Row(f.fieldKey, importable(f)));
      break;
    }
    default:
      return current;
  }
  PadTo(&rows, current.size());
  return rows;
}
