// The progress dialogs of the filters: one procedure, told by its setup which template,
// bar item, messages and cancel property the library uses.
#include "filter_shell.h"

namespace filters {
namespace {

const ProgressDialogSetup* SetupOf(HWND d) {
  return reinterpret_cast<const ProgressDialogSetup*>(GetWindowLongPtrA(d, DWLP_USER));
}

INT_PTR CALLBACK ProgressDialogProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    auto* setup = reinterpret_cast<const ProgressDialogSetup*>(lp);
    // Only the address is kept, so the setup must outlive the dialog.
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    SetBarTicks(GetDlgItem(d, setup->barItem), 3);
    RemovePropA(d, setup->cancelProperty);
    // Posted rather than called, so the dialog finishes its initialisation before the work starts.
    if (setup->startMessage) PostMessageA(d, setup->startMessage, reinterpret_cast<WPARAM>(setup->param), 0);
    return TRUE;
  }
  const ProgressDialogSetup* setup = SetupOf(d);
  // Messages that arrive before WM_INITDIALOG find no setup yet.
  if (!setup) return FALSE;
  if (setup->startMessage && message == setup->startMessage) {
    int result;
    {
      WaitCursor wait;
      // The whole conversion runs inside this one message, so a click on Cancel is handled only
      // while something within run dispatches messages.
      result = setup->run(d, setup->param);
    }
    RemovePropA(d, setup->cancelProperty);
    EndDialog(d, result);
    return TRUE;
  }
  if (setup->progressMessage && message == setup->progressMessage) {
    SetBarPosition(GetDlgItem(d, setup->barItem), static_cast<int>(wp));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
    // Cancelling just marks the window. The dialog stays up until run returns and its result goes
    // to EndDialog.
    SetPropA(d, setup->cancelProperty, reinterpret_cast<HANDLE>(1));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunProgressDialog(const ProgressDialogSetup& setup) {
  HWND owner = GetActiveWindow();
  if (!owner) return kFilterCancelled;
  INT_PTR r = DialogBoxParamA(FilterInstance(), setup.templateName, owner, ProgressDialogProc,
                              reinterpret_cast<LPARAM>(&setup));
  // DialogBoxParam gives -1 when the dialog could not be created, which callers see as a cancel.
  return r == -1 ? kFilterCancelled : static_cast<int>(r);
}

// Modeless, so this returns at once. The caller keeps the setup alive and destroys the window.
HWND CreateProgressDialog(const ProgressDialogSetup& setup) {
  HWND d = CreateDialogParamA(FilterInstance(), setup.templateName, nullptr, ProgressDialogProc,
                              reinterpret_cast<LPARAM>(&setup));
  if (d) ShowWindow(d, SW_SHOW);
  return d;
}

}  // namespace filters
