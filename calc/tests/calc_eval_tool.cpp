// Evaluates formulas for the spreadsheet comparison: each input line is a result type
// (1 text, 2 number, 3 date), a tab and a formula; each output line the result, "<empty>"
// when there is none, or "!" and the compiler's error. A line "scores<TAB>v1 v2 ..." puts
// the values into the repetitions of the field Scores first.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "evaluator_test_support.h"

using namespace calc_test;

int main() {
  if (!UseResourceLibrary()) {
    std::fprintf(stderr, "no resource library\n");
    return 1;
  }
  SetUpEvaluatorFile();
  for (std::string line; std::getline(std::cin, line);) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string head = line.substr(0, tab), rest = line.substr(tab + 1);
    if (head == "scores") {
      fakes::ResetFieldValues();
      std::istringstream values(rest);
      int16_t r = 1;
      for (std::string v; values >> v; ++r) fakes::SetStoredValue(TestFile(), Key(16), r, v);
      continue;
    }
    Compiled c = Compile(rest);
    if (!c.ok) {
      std::cout << "!" << c.error << "\n";
      continue;
    }
    Outcome out = RunCode(c.code, uint8_t(std::stoi(head)));
    std::cout << (out.hasValue ? out.text : std::string("<empty>")) << "\n";
  }
  return 0;
}
