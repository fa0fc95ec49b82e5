// The names of the last failed check's field and relationship, as the alerts show them.
#pragma once

#include "tb_types.h"

extern Str255 FailingFieldName;
extern Str255 FailingRelationshipName;
