// What the step option dialogs' tests set and read of the fakes they link
// (fake_step_option_partners.cpp): the field the Specify Field dialog "chooses", the names
// of fields, the reference a stored file gets, the OLE object the insert dialog "chooses",
// and every call made.
#pragma once

#include <string>
#include <vector>

#include "insert_object_services.h"

struct FileRecord;

namespace stepoptionfakes {
std::vector<std::string>& Calls();
// The key SpecifyStepField leaves in the step (empty: as Cancel on a step without one).
std::string& NextFieldKey();
// The type FieldRefFromKey gives a target field (1 text, 3 date...).
int& TargetFieldType();
// The file OpenReferencedFile opens (nil: it cannot be opened).
FileRecord*& OtherFile();
// Whether the insert-object dialog reports a choice, and the choice it reports.
bool& ObjectChosen();
InsertObjectDialogBlock& ObjectChoice();
void Reset();
}  // namespace stepoptionfakes
