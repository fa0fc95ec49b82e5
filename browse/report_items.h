// The entries of the two text reports, laid out with the text blocks of report_text.h: the
// field definitions (report_fields.cpp) and the script steps (report_steps.cpp). The tests of
// the report's pages script both (tests/fakes/fake_report_items.cpp, fake_report_fields.cpp).
#pragma once

#include "tb_types.h"

struct FileRecord;
struct PageState;

// Page 1 of the field report: the file's fields in the chosen order.
void StartFieldList(FileRecord* file);
// The next field, its key into the state's item key; false when there is none.
Boolean NextReportField(FileRecord* file, PageState& state);
// The current field's entry at the vertical position, which it advances.
void PrintFieldDefinition(FileRecord* file, PageState& state);

// Page 1 of a script's report: the steps of the script fetched for it.
void StartScriptSteps(FileRecord* file);
// The next step; false when the script has no more.
Boolean NextReportStep(FileRecord* file);
// The current step's entry at the vertical position, which it advances.
void PrintScriptStep(FileRecord* file, PageState& state);
