// The Symbols pop-up's choice pasted into the field being edited.
#include <cstdint>

#include "error_alerts.h"
#include "field_editing.h"
#include "field_values.h"
#include "pending_services.h"
#include "status_area.h"
#include "status_counters.h"
#include "tb_qte.h"
#include "tb_resources.h"

namespace {
// Field text is entered while the edit activity is 1 (text), 3 or 4.
bool EnteringFieldText() { return EditActivity == 1 || EditActivity == 3 || EditActivity == 4; }
constexpr int16_t kLiteralTextItem = 12;
}  // namespace

void PasteSymbol(FileRecord* file, int16_t item) {
  if (!EnteringFieldText() || !ActiveTextEdit) {
    ShowErrorAlert(kNoEditedFieldError);
    return;
  }
  Str255 text, symbol;
  GetIndString(text, kSymbolsList, item);
  SymbolOfItem(text, item, symbol);
  if (symbol[0] == 0) return;
  FieldValue value{};
  value.holder = file;
  value.text = symbol;
  value.length = symbol[0];
  if (PasteTextIntoField(&value, 0, 0, 0) != 0) {
    ShowErrorAlert(kPasteRefusedError);
    return;
  }
  if (item == kLiteralTextItem) {
    // The caret goes between the two quotation marks.
    QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
    int32_t start = 0, end = 0;
    QTEGetSelect(te, &start, &end);
    if (end > 0) QTESetSelect(te, end - 1, end - 1);
  }
}
