// Definitions read into dependency entries (ProcessFieldDefinitions and its scans), and the
// few records of a field's level they need.
#pragma once

#include <cstdint>

#include "dependency_context.h"
#include "structure_catalog.h"
#include "tb_types.h"

namespace deps {

// The compiled calculation (or auto-enter calculation) of a field; nil when it has none.
Handle ReadCompiledFormula(FileRecord* file, ConstStr255Param fieldKey, int32_t* size);
// A summary's summarised field and second field (a reference key, empty when none).
Boolean ReadSummaryFields(FileRecord* file, ConstStr255Param fieldKey, unsigned char* summarised,
                          unsigned char* second);
// The relationship a lookup goes through; false when the field has none.
Boolean ReadLookupRelationship(FileRecord* file, ConstStr255Param fieldKey, unsigned char* id);
Boolean FieldRepeats(FileRecord* file, ConstStr255Param fieldKey);

// definition is the working copy of the field's: marking it unstored sets its kind to 4.
void ScanFormulaDependencies(DependencyContext* context, ConstStr255Param field,
                             FieldDefinition* definition, Boolean storeFlag);
void ScanEntryOptionDependencies(DependencyContext* context, ConstStr255Param field,
                                 FieldDefinition* definition);
// Every field of the file; with a referenced field, referencedField -> definedField stands
// for the defined field's own references.
void ProcessFieldDefinitions(DependencyContext* context, Boolean all,
                             ConstStr255Param referencedField, ConstStr255Param definedField);

}  // namespace deps
