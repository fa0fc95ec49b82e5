// Confirmations of destructive or far-reaching actions and the three-button choices.
#include "dialogs.h"
#include "error_alerts.h"
#include "record_layer_services.h"
#include "script_engine.h"

namespace {

// One confirmation: the action code looked up, the alert to run for it, and the text to set first,
// if any.
struct ConfirmRow {
  int16_t code;
  int16_t dialog;
  int16_t kind;
  int16_t list, item;  // STR_ text put into ^0; 0 = the dialog's own text
};

// code, dialog, kind, STR_ list and item
const ConfirmRow kConfirmRows[] = {
    {3300, 18, kCautionAlert, 0, 0},      {3301, 19, kCautionAlert, 0, 0},
    {3302, 1600, kCautionAlert, 241, 1},  {3303, 1600, kCautionAlert, 241, 5},
    {3304, 10002, kCautionAlert, 49, 13}, {3305, 1532, kCautionAlert, 0, 0},
    {3306, 10001, kNoteAlert, 49, 1},     {3307, 10001, kNoteAlert, 49, 2},
    {3308, 1125, kCautionAlert, 0, 0},    {3309, 11, kCautionAlert, 0, 0},
    {3350, 10001, kNoteAlert, 600, 11},   {3351, 10001, kNoteAlert, 600, 12},
    {3352, 10001, kNoteAlert, 600, 16},   {3413, 1554, kCautionAlert, 0, 0},
    {3414, 1600, kCautionAlert, 241, 2},  {3415, 40, kCautionAlert, 0, 0},
    {3416, 4469, kCautionAlert, 0, 0},    {3417, 10003, kCautionAlert, 241, 6},
    {3451, 1546, kCautionAlert, 0, 0},    {3452, 1546, kCautionAlert, 0, 0},
    {3650, 1584, kNoteAlert, 0, 0},       {3700, 1600, kCautionAlert, 241, 3},
    {3754, 1600, kCautionAlert, 241, 4},
};

// Refusing a code below this, such as 3300 to 3352, reports a cancel to a running script; refusing
// 3413 or above leaves the script's last error alone.
constexpr int16_t kScriptCancelBelow = 3400;

}  // namespace

Boolean ConfirmAction(int16_t actionCode) {
  for (const ConfirmRow& row : kConfirmRows) {
    if (row.code != actionCode) continue;
    // Set before the alert runs, since the dialog shows this text in place of ^0.
    if (row.list != 0) SetAlertTextFromList(row.list, row.item);
    // Only item 1 confirms; any other result counts as a refusal.
    if (RunAlertDialog(row.dialog, row.kind) == 1) return true;
    if (actionCode < kScriptCancelBelow && ScriptEngine.running) ScriptLastError = kCancelled;
    return false;
  }
  // A code without a row is confirmed without asking, so a new action needs its row above to get
  // an alert.
  return true;
}

// Returns the alert's result unchanged for the caller to tell the buttons apart; an unlisted code
// gives 1 with no alert shown.
int16_t AskChoiceAlert(int16_t choiceCode) {
  static const struct {
    int16_t code, dialog;
  } kChoices[] = {{3500, 11076}, {3501, 8001}, {3502, 1502}};
  for (const auto& choice : kChoices)
    if (choice.code == choiceCode) return RunAlertDialog(choice.dialog, kCautionAlert);
  return 1;
}
