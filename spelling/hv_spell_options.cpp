// The Spelling Options dialog: the host's spell-as-you-type mode and dialog placement.
#include <windows.h>

#include "hv_library.h"

namespace {

constexpr int16_t kModeOff = 8, kModeBeep = 6, kModeFlash = 7;
constexpr int16_t kPlacementAutomatic = 9, kPlacementUserDefined = 10;
// CheckRadioButton clears a whole range of numbers, so the three modes and the two placements must
// each stay consecutive.
enum : int { kItemOff = 200, kItemBeep = 201, kItemFlash = 202, kItemAutomatic = 203, kItemUserDefined = 204 };

// Lives on the stack of SP_SpellingOptions for as long as the modal dialog runs; the dialog
// procedure writes to it only on OK.
struct Options {
  int16_t mode, placement;
};

// A mode other than beep or flash selects Off, so an unknown value from the host still leaves one
// button checked.
int ModeItem(int16_t mode) { return mode == kModeBeep ? kItemBeep : mode == kModeFlash ? kItemFlash : kItemOff; }

}  // namespace

HV_API INT_PTR OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* options = reinterpret_cast<Options*>(lParam);
      // Kept with the window because WM_COMMAND does not carry the pointer that WM_INITDIALOG
      // receives.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      CheckRadioButton(dialog, kItemOff, kItemFlash, ModeItem(options->mode));
      CheckRadioButton(dialog, kItemAutomatic, kItemUserDefined,
                       options->placement == kPlacementUserDefined ? kItemUserDefined : kItemAutomatic);
      SPCenterWindow(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* options = reinterpret_cast<Options*>(GetWindowLongPtrA(dialog, DWLP_USER));
        options->mode = IsDlgButtonChecked(dialog, kItemBeep)    ? kModeBeep
                        : IsDlgButtonChecked(dialog, kItemFlash) ? kModeFlash
                                                                  : kModeOff;
        options->placement =
            IsDlgButtonChecked(dialog, kItemUserDefined) ? kPlacementUserDefined : kPlacementAutomatic;
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
  }
  return FALSE;
}

HV_API int SP_SpellingOptions(int16_t* mode, int16_t* placement) {
  if (!mode || !placement) return 0;
  // The dialog edits a copy, so Cancel or a dialog that fails to open leaves the host's values
  // alone.
  Options options = {*mode, *placement};
  if (DialogBoxParamA(HvState().instance, "OptionsDlg", GetFocus(), OptionsDlgProc, reinterpret_cast<LPARAM>(&options)) !=
      IDOK)
    return 0;
  // Compared before the host's values are overwritten; OK without a change returns 0, just as
  // Cancel does.
  const bool changed = options.mode != *mode || options.placement != *placement;
  *mode = options.mode;
  *placement = options.placement;
  return changed ? 1 : 0;
}
