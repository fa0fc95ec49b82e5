/*
 * Takes the names of a failed check's field and relationship from the catalog and stores them in
 * the shared strings that the alerts read later.
 */
#include "failing_field.h"
#include "failing_field_internal.h"
#include "field_values.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_text.h"

void SetFailingField(const FieldRef* field) {
  FailingFieldName[0] = 0;
  if (field == nullptr) return;
  FileRecord* file = field->base != nullptr ? field->base : field->holder;
  FieldDisplayName(file, field->relationshipId, field->fieldKey, FailingFieldName);
  if (field->repetition > 1) {
    Str255 number;
    NumToString(field->repetition, number);
    // The suffix goes in whole or not at all: 253 characters, the dash and one digit make 255 and
    // fit; with 254 the name stays bare.
    if (FailingFieldName[0] + 1 + number[0] <= 255) {
      PStrAppendChar(FailingFieldName, '-');
      PStrAppend(FailingFieldName, number);
    }
  }
}

void SetFailingRelationship(FileRecord* file, ConstStr255Param relationshipId) {
  FailingRelationshipName[0] = 0;
  if (file == nullptr) return;
  // A missing relationship reads as "<Relationship Missing>", which is what the alert says.
  GetRelationshipName(file, relationshipId, FailingRelationshipName);
}
