// What the Print dialog's script and link services answer in tests.
#pragma once

#include <string>
#include <vector>

namespace fakes {
struct PrintDialogFake {
  std::vector<std::string> names;  // the script pop-up's items
  bool withoutDialog = false;      // the running step is performed without its dialog
  bool links = false;              // links may be updated
};
PrintDialogFake& PrintDialogScripts();
}  // namespace fakes
