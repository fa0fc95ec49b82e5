// The script report's entries scripted as the fields are (fake_report_items.cpp), for the
// tests of the report's pages.
#include "fake_report_items.h"
#include "print_engine_state.h"
#include "report_items.h"

using namespace fakes;

void StartScriptSteps(FileRecord*) {
  ReportCalls().push_back("steps");
  NextReportItem = 0;
}
Boolean NextReportStep(FileRecord*) {
  if (NextReportItem >= ScriptedReportItems.size()) return false;
  ++NextReportItem;
  return true;
}
void PrintScriptStep(FileRecord*, PageState& state) { PrintItem(state); }
