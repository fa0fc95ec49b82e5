// The report entries until the field-definition and script reports are built: the reports
// print their headings and footers and no entries.
#include "report_items.h"

void StartFieldList(FileRecord*) {}
Boolean NextReportField(FileRecord*, PageState&) { return false; }
void PrintFieldDefinition(FileRecord*, PageState&) {}

void StartScriptSteps(FileRecord*) {}
Boolean NextReportStep(FileRecord*) { return false; }
void PrintScriptStep(FileRecord*, PageState&) {}
