// The import order of a file (which source value goes into which field) and the orders the
// mapping dialog's field list can show it in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileRecord;

// One row of the field list: the field that receives source value i (empty key: none) and
// whether it is imported (the arrow).
struct ImportOrderEntry {
  Boolean import;
  unsigned char fieldKey[6];  // length-prefixed; empty for a row without a field
};

// A field of the target as the orders see it.
struct TargetField {
  unsigned char fieldKey[6];
  Str255 name;
  uint8_t kind;
  uint8_t type;
};

// A source field as the source lists it (a database source gives its type and kind).
struct SourceField {
  std::string name;
  uint8_t type;  // 1 text ... 5 container
  uint8_t kind;  // 1 stored data ... 5 global
};

// The View By orders, in the pop-up's order.
enum ImportViewOrder : int16_t {
  kViewMatchingNames = 1,
  kViewLastOrder = 2,
  kViewCreationOrder = 3,
  kViewFieldNames = 4,
  kViewFieldTypes = 5,
  kViewImportOrder = 6,
};

// Every field of the file in creation (key) order; empty when it has none.
std::vector<TargetField> ReadTargetFields(FileRecord* file);

// The stored order (level {11} of the user store, serial keys, each {flag, field key});
// empty when there is none. A damaged entry reads as a row without a field.
std::vector<ImportOrderEntry> ReadImportOrder(FileRecord* file);
// Replaces the stored order; false when it could not be written.
Boolean StoreImportOrder(FileRecord* file, const std::vector<ImportOrderEntry>& entries);
// Every field in definition order, the arrow on the stored-data fields.
Boolean BuildImportFieldOrder(FileRecord* file);
// Whether opening the mapping dialog rebuilds the stored order: it is empty, or longer than
// both the field count and the source's values per record (unless the running step restores
// its stored order).
Boolean ImportOrderNeedsRebuild(int32_t storedEntries, int32_t fieldCount, int32_t sourceFields,
                                Boolean stepRestoresOrder);

// A field of kind stored data or global; a container only from another database file; and
// one the current password may modify.
Boolean IsImportableTarget(FileRecord* file, const TargetField& field, Boolean databaseSource);
// Same type; a text target from anything but a container; a text source into anything but a
// container. A summary source never fits.
Boolean IsCompatibleSource(const SourceField& source, const TargetField& target);

// The rows of the field list in one of the orders (kViewImportOrder gives current back as it
// is); at least as many rows as current had, the rows left over emptied. sourceFieldCount
// below 0: not known.
std::vector<ImportOrderEntry> FieldListInOrder(FileRecord* file, ImportViewOrder order,
                                               const std::vector<SourceField>& sources,
                                               Boolean databaseSource,
                                               const std::vector<ImportOrderEntry>& current);
