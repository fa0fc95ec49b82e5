// The field report's entries scripted as the script steps are (fake_report_items.cpp), for
// the tests of the report's pages.
#include <string>

#include "fake_report_items.h"
#include "print_engine_state.h"
#include "report_items.h"

using namespace fakes;

void StartFieldList(FileRecord*) {
  ReportCalls().push_back("fields");
  NextReportItem = 0;
}
Boolean NextReportField(FileRecord*, PageState& state) {
  if (NextReportItem >= ScriptedReportItems.size()) return false;
  ++NextReportItem;
  ToPascal("f" + std::to_string(NextReportItem), state.nextRecordId);
  return true;
}
void PrintFieldDefinition(FileRecord*, PageState& state) { PrintItem(state); }
