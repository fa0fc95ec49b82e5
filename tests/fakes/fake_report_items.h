// What the text reports' fakes print and answer: items of three columns (fields and script
// steps alike) and the reports' services.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PageState;

namespace fakes {
// One entry: its name (first column, drawn whole), a second column, and paragraphs of the
// last column (drawn paged).
struct FakeReportItem {
  std::string name;
  std::string middle;
  std::vector<std::string> last;
};
// The entries every field list and every script answers.
void SetReportItems(const std::vector<FakeReportItem>& items);

struct FakeReportServices {
  std::string date = "12/28/2026";
  std::string title = "Fixture";
  int16_t font = 0;
  std::map<std::string, std::string> scripts;  // key -> name; a key not here is missing
  std::vector<std::string> order;              // the all-scripts walk
  bool scriptsLocked = false;                  // another user holds the scripts lock
};
FakeReportServices& ReportServices();
// What the reports asked for: "fields", "steps", "fetch KEY", "scripts locked" ...
std::vector<std::string>& ReportCalls();
void ResetReportFakes();

// Shared by the two entry fakes: the entries, the one after the current, a Pascal copy and
// the current entry's three columns at the vertical position, which moves past the taller.
extern std::vector<FakeReportItem> ScriptedReportItems;
extern size_t NextReportItem;
void ToPascal(const std::string& text, unsigned char* out);
void PrintItem(PageState& state);
}  // namespace fakes
