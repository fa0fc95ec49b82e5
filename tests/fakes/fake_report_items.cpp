// The text reports' services and the entries' shared part, scripted by the tests; the field
// and step entries are fake_report_fields.cpp and fake_report_steps.cpp, apart so that a test
// can link the real ones.
#include "fake_report_items.h"

#include <algorithm>
#include <cstring>

#include "print_engine_state.h"
#include "report_items.h"
#include "report_services.h"
#include "report_text.h"

namespace fakes {
// Plays back scripted report entries and services to the code that prints text reports. The field
// and step fakes move NextReportItem forward, and PrintItem then draws the entry just before it in
// three columns. The script calls answer from Services and log to Calls, while OrderNext keeps the
// place in the walk over all scripts. All of this is shared state, which ResetReportFakes puts
// back to its defaults.
std::vector<FakeReportItem> ScriptedReportItems;
size_t NextReportItem = 0;  // the item after the current one
namespace {
FakeReportServices Services;
std::vector<std::string> Calls;
size_t OrderNext = 0;

std::string Key(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
}

}  // namespace

void ToPascal(const std::string& text, unsigned char* out) {
  // Text past 255 bytes is cut to fit the length byte.
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

void PrintItem(PageState& state) {
  // NextReportItem is one past the current entry, so 0 means that none has been started and there
  // is nothing to draw.
  if (NextReportItem == 0 || NextReportItem > ScriptedReportItems.size()) return;
  const FakeReportItem& item = ScriptedReportItems[NextReportItem - 1];
  // top is taken once, so that all three columns start at the same height.
  const int16_t base = Report.columnBase, top = state.heightPrinted;
  int16_t sum = 0, maximum = 0, lastSum = 0, lastMaximum = 0;
  Str255 text;
  SetColumnBlock(Report.columnLeft[base], top, Report.columnWidth[base]);
  ToPascal(item.name, text);
  AppendReportLine(text);
  SetReportTextFace(0, text[0], 1);
  DrawBlockWhole(&sum, &maximum);
  if (!item.middle.empty()) {
    SetColumnBlock(Report.columnLeft[base + 1], top, Report.columnWidth[base + 1]);
    ToPascal(item.middle, text);
    AppendReportLine(text);
    DrawBlockWhole(&sum, &maximum);
  }
  SetColumnBlock(Report.columnLeft[base + 2], top, Report.columnWidth[base + 2]);
  for (const std::string& paragraph : item.last) {
    ToPascal(paragraph, text);
    AppendReportLine(text);
  }
  DrawBlockPaged(&lastSum, &lastMaximum);
  // The next entry starts 6 below the taller result: top 100 with maximums 12 and 30 gives 136.
  // The sum is made as int and capped at 30000, so it fits int16_t.
  state.heightPrinted = int16_t(std::min(30000, top + std::max(maximum, lastMaximum) + 6));
}

void SetReportItems(const std::vector<FakeReportItem>& items) {
  ScriptedReportItems = items;
  NextReportItem = 0;
}
FakeReportServices& ReportServices() { return Services; }
std::vector<std::string>& ReportCalls() { return Calls; }
void ResetReportFakes() {
  ScriptedReportItems.clear();
  NextReportItem = 0;
  Services = FakeReportServices{};
  Calls.clear();
  OrderNext = 0;
}
}  // namespace fakes

using namespace fakes;

void ReportDateText(FileRecord*, Str255 text) { ToPascal(Services.date, text); }
void ReportFileTitle(FileRecord*, Str255 title) { ToPascal(Services.title, title); }
int16_t ReportDefaultFont() { return Services.font; }
Boolean FetchReportScript(FileRecord*, const unsigned char* scriptKey) {
  Calls.push_back("fetch " + Key(scriptKey));
  return Services.scripts.count(Key(scriptKey)) != 0;
}
Boolean ReportScriptName(FileRecord*, const unsigned char* scriptKey, Str255 name) {
  auto it = Services.scripts.find(Key(scriptKey));
  // A missing script leaves name unwritten.
  if (it == Services.scripts.end()) return false;
  ToPascal(it->second, name);
  return true;
}
Boolean BeginScriptReports(FileRecord*, unsigned char* scriptKey) {
  // Each walk starts again from the first script, even if the last one was left halfway.
  OrderNext = 0;
  if (Services.scriptsLocked) {
    Calls.push_back("scripts locked");
    // An empty key marks both a lock and the end of the walk; only the logged line tells them
    // apart.
    scriptKey[0] = 0;
    return false;
  }
  // The first key comes out of this call already, so NextScriptReport goes on from the second.
  return NextScriptReport(scriptKey);
}
Boolean NextScriptReport(unsigned char* scriptKey) {
  if (OrderNext >= Services.order.size()) {
    scriptKey[0] = 0;
    return false;
  }
  ToPascal(Services.order[OrderNext++], scriptKey);
  return true;
}
