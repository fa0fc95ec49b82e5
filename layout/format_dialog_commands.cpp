// The format commands: the current format's copies edited by their dialog, then carried
// into gDefaultFormat and applied to the selection (or the stored default).
#include <cstring>

#include "apply_to_selection.h"
#include "default_format.h"
#include "edit_session.h"
#include "text_format_dialogs.h"
#include "pending_services.h"

namespace {

// The paragraph style the current format keeps (a copy: the record keeps it packed).
ParaStyle DefaultParaStyle() {
  ParaStyle style;
  std::memcpy(&style, gDefaultFormat.paraStyle, sizeof style);
  return style;
}

// After an accepted number, date or time dialog: its own attribute, then the text format
// when the Text Format dialog changed it on the way (one undo step: the first).
void ApplyValueFormat(FileRecord* file, int16_t attribute, Boolean textChanged, const TextFormat& text) {
  ApplyToSelection(file, attribute, 1);
  if (!textChanged) return;
  gDefaultFormat.text = text;
  ApplyToSelection(file, kTextFormatAttribute, 0);
}

}  // namespace

void DoTextFormat(FileRecord* file) {
  TextFormat text = gDefaultFormat.text;
  const ParaStyle para = DefaultParaStyle();
  Boolean paragraph = 0;
  if (!TextFormatDialog(file, kTextSample, &paragraph, &para, &text, &para)) return;
  gDefaultFormat.text = text;
  ApplyToSelection(file, kTextFormatAttribute, 1);
  // Live (with Apply) while a text is being edited.
  if (paragraph) DoParagraphFormat(file, 0, EditActivity == kEditText && ActiveTextEdit != nullptr);
}

void DoNumberFormat(FileRecord* file) {
  TextFormat text = gDefaultFormat.text;
  NumberFormat number = gDefaultFormat.number;
  Boolean textChanged = 0;
  if (!NumberFormatDialog(file, &number, &text, &textChanged)) return;
  gDefaultFormat.number = number;
  ApplyValueFormat(file, kNumberFormatAttribute, textChanged, text);
}

void DoDateFormat(FileRecord* file) {
  TextFormat text = gDefaultFormat.text;
  DateFormat date = gDefaultFormat.date;
  Boolean textChanged = 0;
  if (!DateFormatDialog(file, &date, &text, &textChanged)) return;
  gDefaultFormat.date = date;
  ApplyValueFormat(file, kDateFormatAttribute, textChanged, text);
}

void DoTimeFormat(FileRecord* file) {
  TextFormat text = gDefaultFormat.text;
  TimeFormat time = gDefaultFormat.time;
  Boolean textChanged = 0;
  if (!TimeFormatDialog(file, &time, &text, &textChanged)) return;
  gDefaultFormat.time = time;
  ApplyValueFormat(file, kTimeFormatAttribute, textChanged, text);
}
