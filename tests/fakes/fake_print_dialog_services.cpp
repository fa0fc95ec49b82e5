// The Print dialog's script and link services, answered from fakes::PrintDialogScripts().
#include "fake_print_dialog_services.h"

#include <cstring>

#include "print_dialog_services.h"

namespace fakes {
PrintDialogFake& PrintDialogScripts() {
  static PrintDialogFake fake;
  return fake;
}
}  // namespace fakes

using fakes::PrintDialogScripts;

int16_t ScriptPopupItems(FileRecord*, const unsigned char*, char (*items)[50], int16_t max,
                         int16_t* marked) {
  int16_t n = 0;
  for (const std::string& name : PrintDialogScripts().names) {
    if (n >= max) break;
    std::strncpy(items[n], name.c_str(), 49);
    items[n][49] = 0;
    ++n;
  }
  *marked = -1;
  return n;
}

void ScriptForMenuItem(FileRecord*, int16_t item, unsigned char key[6]) {
  key[0] = 1;
  key[1] = uint8_t(item + 1);
}

Boolean ScriptStepWithoutDialog() { return PrintDialogScripts().withoutDialog; }

Boolean CanUpdateOleLinks(FileRecord*, Boolean) { return PrintDialogScripts().links; }
