// The progress dialogs of the filters: one procedure, told by its spec which template,
// bar item, messages and cancel property the library uses.
#include "filter_shell.h"

namespace filters {
namespace {

const ProgressDialogSpec* SpecOf(HWND d) {
  return reinterpret_cast<const ProgressDialogSpec*>(GetWindowLongPtrA(d, DWLP_USER));
}

INT_PTR CALLBACK ProgressDialogProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    auto* spec = reinterpret_cast<const ProgressDialogSpec*>(lp);
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    SetBarTicks(GetDlgItem(d, spec->barItem), 3);
    RemovePropA(d, spec->cancelProperty);
    if (spec->startMessage) PostMessageA(d, spec->startMessage, reinterpret_cast<WPARAM>(spec->param), 0);
    return TRUE;
  }
  const ProgressDialogSpec* spec = SpecOf(d);
  if (!spec) return FALSE;
  if (spec->startMessage && message == spec->startMessage) {
    int result;
    {
      WaitCursor wait;
      result = spec->run(d, spec->param);
    }
    RemovePropA(d, spec->cancelProperty);
    EndDialog(d, result);
    return TRUE;
  }
  if (spec->progressMessage && message == spec->progressMessage) {
    SetBarPosition(GetDlgItem(d, spec->barItem), static_cast<int>(wp));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
    SetPropA(d, spec->cancelProperty, reinterpret_cast<HANDLE>(1));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunProgressDialog(const ProgressDialogSpec& spec) {
  HWND owner = GetActiveWindow();
  if (!owner) return kFilterCancelled;
  INT_PTR r = DialogBoxParamA(FilterInstance(), spec.templateName, owner, ProgressDialogProc,
                              reinterpret_cast<LPARAM>(&spec));
  return r == -1 ? kFilterCancelled : static_cast<int>(r);
}

HWND CreateProgressDialog(const ProgressDialogSpec& spec) {
  HWND d = CreateDialogParamA(FilterInstance(), spec.templateName, nullptr, ProgressDialogProc,
                              reinterpret_cast<LPARAM>(&spec));
  if (d) ShowWindow(d, SW_SHOW);
  return d;
}

}  // namespace filters
