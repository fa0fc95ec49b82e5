// The field and the relationship that the last failed check of the record layer named, for
// the alerts that put their names into ^0 (402 and 510 the field, 407 the relationship).
#pragma once

#include "tb_types.h"

struct FieldRef;
struct FileRecord;

// The names are taken when the check fails, so that an alert shown later never reads a file
// that was closed in between. A nil reference or file names nothing (an empty name).
void SetFailingField(const FieldRef* field);
void SetFailingRelationship(FileRecord* file, ConstStr255Param relationshipId);

// The display name of the failing field ("-" and the repetition above 1), and the name of
// the relationship of the failing check; empty when no check named one.
void GetFailingFieldName(unsigned char* name);
void GetFailingRelationshipName(unsigned char* name);
