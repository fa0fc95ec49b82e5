#include "format_dialog_title.h"

#include "dialogs.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_window_state.h"
#include "selection_format.h"
#include "structure_catalog.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kScopeTexts = 21;
constexpr int16_t kDefaultItem = 1, kForFieldItem = 2, kForObjectsItem = 3, kForTextItem = 4;

}  // namespace

void SetFormatDialogTitle(FileRecord* file) {
  Str255 texts[4] = {{0}, {0}, {0}, {0}};
  const bool editing = EditActivity == kEditText && ActiveTextEdit != nullptr;
  const int16_t selected = file ? LayoutStateOf(file)->selectedCount : 0;
  if (selected == 0) {
    if (file && file->mode == kLayoutMode && !editing)
      GetIndString(texts[0], kScopeTexts, kDefaultItem);
    else
      GetIndString(texts[1], kScopeTexts, kForTextItem);
  } else if (gSelectionSummary.fieldCount == 1) {
    GetIndString(texts[1], kScopeTexts, kForFieldItem);
    // A missing field is named as such ("<Field Missing>").
    FieldDisplayNameWithRepetition(file, gSelectionSummary.firstFieldRef, texts[3]);
  } else {
    GetIndString(texts[1], kScopeTexts, kForObjectsItem);
  }
  ParamText(texts[0], texts[1], texts[2], texts[3]);
}
