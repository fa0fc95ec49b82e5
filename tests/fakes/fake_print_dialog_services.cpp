// The Print dialog's and the print job's link services, answered from and counted in
// fakes::PrintDialogScripts().
#include "fake_print_dialog_services.h"

#include "print_dialog_services.h"

namespace fakes {
PrintDialogFake& PrintDialogScripts() {
  static PrintDialogFake fake;
  return fake;
}
}  // namespace fakes

Boolean CanUpdateOleLinks(FileRecord*, Boolean) { return fakes::PrintDialogScripts().links; }
void ClearUpdatedLinks() { fakes::PrintDialogScripts().linkCalls.push_back("ClearUpdatedLinks"); }
void RefreshAfterLinkUpdates() {
  fakes::PrintDialogScripts().linkCalls.push_back("RefreshAfterLinkUpdates");
}
