// A stored calculation made unstored: its own file, so that the dependency table can call it
// without pulling in field creation.
#include "catalog_indexes.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "structure_catalog.h"

void MakeCalculationUnstored(FileRecord* file, ConstStr255Param fieldKey) {
  FieldDefinition definition;
  if (!ReadFieldDefinition(file, fieldKey, &definition)) return;
  if (definition.kind != kFieldKindStoredCalculation) return;
  FieldChangeRecord change;
  ReadFieldChange(file, fieldKey, &change);
  if (definition.indexState & 1) CreateFieldIndexLevel(file->mainFile, fieldKey);
  definition.indexState = 0;
  definition.kind = kFieldKindUnstoredCalculation;
  StoreFieldDefinition(file, fieldKey, &definition);
  change.bytes[kChangeRemoveValues] = change.bytes[kChangeSummaries] =
      change.bytes[kChangeRefreshObjects] = 1;
  WriteFieldChange(file, fieldKey, &change);
  MarkStructureChanged(file);
}
