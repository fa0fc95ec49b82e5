// What the Print dialog's and the print job's link services answer and were asked in tests.
#pragma once

#include <string>
#include <vector>

namespace fakes {
struct PrintDialogFake {
  bool links = false;                  // links may be updated
  std::vector<std::string> linkCalls;  // the job's calls of the links list, in order
};
PrintDialogFake& PrintDialogScripts();
}  // namespace fakes
