// Dialog 5017: a button's step in the option panel's button context.
#include "button_step_dialog.h"

#include <cstring>

#include "dialogs.h"
#include "list_control.h"
#include "script_step.h"
#include "step_panel.h"
#include "tb_memory.h"

namespace {

// Edits one button step in a handle-based working record, filled from the caller's values and
// copied back at the end. A palette row picks the step, which resets the record to that step's
// defaults, and clicks in the option panel then change the record through the step panel code.
// Step code 0 means no step and hides the option controls. Results are returned after OK and
// Cancel alike, and only the return value tells them apart.
constexpr int16_t kOk = 1, kCancel = 2;
constexpr int16_t kListFontSize = 9, kRowHeight = 13;
constexpr uint32_t Bit(int n) { return 1u << n; }

// Goes through the handle anew at each use, since a pointer kept from earlier would be stale if
// the block moved.
ScriptStep* StepOf(Handle h) { return reinterpret_cast<ScriptStep*>(*h); }

void HideOptionItems(DialogPtr d) {
  static const int16_t kItems[] = {5, 6, 7, 8, 9, 10, 14, 15, 18, 21, 22, 24, 28};
  for (int16_t item : kItems) HideDItem(d, item);
}

// Called at opening and after each new choice, so the visible controls match the current step.
void ShowOptions(Handle step, StepPanel* panel, DialogPtr d) {
  if (StepOf(step)->code == 0) HideOptionItems(d);
  else UpdateStepOptionControls(step, panel);
}

// A step newly chosen: its default options, reduced to bit 12, and its default value.
void ChooseStep(Handle step, int16_t code, StepPanel* panel) {
  ScriptStep* s = StepOf(step);
  // Wiping the whole record keeps options and parameters of the previous step from leaking into
  // the new one.
  std::memset(s, 0, sizeof *s);
  s->code = uint8_t(code);
  const uint32_t f = StepFlags(code, panel);
  s->options = code == 17 ? 0 : (f & Bit(12));
  // The value is length-prefixed: bit 1 or 18 gives one byte of 1, bit 23 alone gives one byte of
  // 4, and otherwise the length stays 0 from the wipe.
  if (f & (Bit(1) | Bit(18))) {
    s->firstArea[0] = 1;
    s->firstArea[1] = 1;
  } else if (f & Bit(23)) {
    s->firstArea[0] = 1;
    s->firstArea[1] = 4;
  }
}

}  // namespace

Boolean RunButtonStepDialog(int16_t* code, uint32_t* options, unsigned char* value,
                            FileRecord* file) {
  // If this or the dialog cannot be made, the function returns false with the caller's values
  // untouched.
  Handle step = NewHandleClear(sizeof(ScriptStep));
  if (step == nullptr) return 0;
  {
    ScriptStep* s = StepOf(step);
    // A code outside the known range opens the dialog with no step chosen.
    s->code = uint8_t(*code >= kFirstStepCode && *code <= kLastStepCode ? *code : 0);
    s->options = *options;
    // The length byte is clamped before the copy, so a claimed length of 9 copies 5 bytes.
    const uint8_t n = value[0] > kButtonValueMax ? kButtonValueMax : value[0];
    s->firstArea[0] = n;
    std::memcpy(s->firstArea + 1, value + 1, n);
  }
  DialogPtr dialog = GetNewDialog(kDefineButtonDialog, 0);
  if (dialog == nullptr) {
    DisposeHandle(step);
    return 0;
  }
  Rect bounds{0, 0, 0, 0};
  ListHandle palette =
      ListNew(dialog, &bounds, kPaletteItem, 0, kListFontSize, 0, kListBarInside, false);
  StepPanel panel{};
  // Starting as Cancel gives a defined answer when the palette could not be made and the loop
  // never runs.
  int16_t item = kCancel;
  if (palette) {
    ListSetAdd(ListPtr(palette)->options, kListKeepsRows);
    ListSetAdd(ListPtr(palette)->options, kListHeaderRows);
    ListPtr(palette)->rowHeight = kRowHeight;
    InstallListItem(kPaletteItem, palette);
    AddRadioGroup(kOnItem, kOffItem, kOnItem, false);
    InitStepPanel(&panel, kButtonContext, StepOf(step)->code, nullptr, palette, dialog, file);
    ShowOptions(step, &panel, dialog);
    SetDialogDefaultItems(kOk, kCancel);
    ShowDialog(dialog);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kOk || item == kCancel) break;
      if (item == kPaletteItem) {
        int32_t row = -1;
        if (!ListGetSelection(palette, &row)) continue;
        const int16_t chosen = PaletteRowCode(&panel, row);
        // Clicking the row of the current step again must not reset the options already set for
        // it.
        if (chosen != StepOf(step)->code) {
          ChooseStep(step, chosen, &panel);
          ShowOptions(step, &panel, dialog);
        }
        continue;
      }
      if (StepOf(step)->code == 0) continue;
      // The box cannot be turned on while its button is disabled, so the check mark is taken back.
      if (item == kOptionBoxItem && IsItemChecked(kOptionBoxItem) &&
          !IsItemEnabled(kOptionBoxButton)) {
        SetItemChecked(kOptionBoxItem, false);
        continue;
      }
      // The button checks the box and then counts as a click on it.
      if (item == kOptionBoxButton) {
        SetItemChecked(kOptionBoxItem, true);
        item = kOptionBoxItem;
      }
      switch (item) {
        case 5: case 7: case 9: case 10: case 14: case 15: case 18: case 22: {
          const unsigned char noLine[] = {0};
          StepOptionItemHit(noLine, item, step, &panel);
          break;
        }
        default: break;
      }
    }
    DisposeStepPanel(&panel);
    ListDispose(&palette);
  }
  // The step goes back whichever way the dialog closed.
  const ScriptStep* s = StepOf(step);
  *code = s->code;
  *options = s->options;
  const unsigned char* p = StepParams(s);
  const uint8_t n = p[0] > kButtonValueMax ? kButtonValueMax : p[0];
  value[0] = n;
  std::memcpy(value + 1, p + 1, n);
  // Only now, because s and p point into this block.
  DisposeHandle(step);
  DisposeDialog(&dialog);
  return item == kOk;
}
