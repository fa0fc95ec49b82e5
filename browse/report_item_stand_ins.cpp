// The script report's entries until that report is built: it prints its headings and
// footers and no entries.
#include "report_items.h"

void StartScriptSteps(FileRecord*) {}
Boolean NextReportStep(FileRecord*) { return false; }
void PrintScriptStep(FileRecord*, PageState&) {}
