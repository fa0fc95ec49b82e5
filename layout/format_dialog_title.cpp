/*
 * Chooses one scope string from the selection count, the mode and the text edit, and passes it to
 * ParamText with the field's name. DrawFormatSample later reads ^3 back to pick its sample value,
 * so the title has to be set before a format dialog draws.
 */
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
constexpr int16_t kDefaultScope = 1, kOneFieldScope = 2, kObjectsScope = 3, kTextScope = 4;
}  // namespace

void SetFormatDialogTitle(FileRecord* file) {
  Str255 scope, name;
  const unsigned char empty[1] = {0};
  // Stays empty unless the one-field branch fills it, because every path to the last ParamText
  // passes it.
  name[0] = 0;
  const int16_t selected = file != nullptr ? LayoutStateOf(file)->selectedCount : 0;
  if (selected == 0) {
    const bool editing = EditActivity == kEditText && ActiveTextEdit != nullptr;
    // A null file counts as nothing selected and falls through to the text scope.
    if (file != nullptr && file->mode == kLayoutMode && !editing) {
      GetIndString(scope, kScopeTexts, kDefaultScope);
      ParamText(scope, empty, empty, empty);
      return;
    }
    GetIndString(scope, kScopeTexts, kTextScope);
  } else if (gSelectionSummary.fieldCount == 1) {
    GetIndString(scope, kScopeTexts, kOneFieldScope);
    FieldDisplayNameWithRepetition(file, gSelectionSummary.firstFieldRef, name);
  } else {
    GetIndString(scope, kScopeTexts, kObjectsScope);
  }
  ParamText(empty, scope, empty, name);
}
