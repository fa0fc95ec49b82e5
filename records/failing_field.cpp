// The names kept for the alerts; the setters that take them from the catalog live apart
// (failing_field_names.cpp), so that showing an alert does not bring the catalog in.
#include "failing_field.h"

#include "failing_field_internal.h"
#include "pstring.h"

Str255 FailingFieldName;
Str255 FailingRelationshipName;

void GetFailingFieldName(unsigned char* name) { PStrCopy(FailingFieldName, name); }
void GetFailingRelationshipName(unsigned char* name) { PStrCopy(FailingRelationshipName, name); }
