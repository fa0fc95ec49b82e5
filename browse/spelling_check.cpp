// The spelling dialog over a session: the file's dictionaries loaded, the dialog placed where
// it was left (unless that would hardly show on this screen), the session's texts fed to it,
// and its place, context pane and the file's settings kept afterwards.
#include "spelling_check.h"

#include "field_editing.h"
#include "file_record.h"
#include "help_ids.h"
#include "module_binding.h"
#include "pstring.h"
#include "spelling_dictionaries.h"
#include "spelling_session.h"
#include "spelling_typing.h"
#include "tb_winui.h"

namespace {
constexpr uint16_t kSpellingDialogHelp = 61696;
constexpr int16_t kCountLabelList = 25010;
constexpr int16_t kLeastShown = 10;
constexpr Rect kFrontEndPlaces = {-1, -1, -1, -1};
}  // namespace

Boolean SpellingRectOffScreen(const Rect& r, int16_t screenWidth, int16_t screenHeight) {
  return r.bottom < kLeastShown || r.right < kLeastShown || r.top + kLeastShown > screenHeight ||
         r.left + kLeastShown > screenWidth;
}

void CheckSpelling(FileRecord* file, int16_t scope) {
  if (file == nullptr || CurrentSpelling != nullptr || !LoadFileDictionaries(file)) return;
  SpellingDictionaries* settings = FileSpellingSettings(file);
  const Boolean automatic = settings->placement == kPlacementAutomatic;
  PushHelpContext(kSpellingDialogHelp);
  int16_t width = 0, height = 0;
  ML_ScreenSize(&width, &height);
  if (SpellingRectOffScreen(settings->dialogRect, width, height)) settings->dialogRect = kFrontEndPlaces;
  Rect rect = settings->dialogRect;
  Ptr record = nullptr;
  SpellerOpenSpellDialog(&record, Speller.userPresent, automatic, settings->contextPaneShown, &rect);
  SpellingSession session;
  if (record != nullptr && BeginSpellingSession(file, scope, &session)) {
    session.dialogRecord = record;
    const bool recordScope = scope == kSpellRecord || scope == kSpellAllRecords || scope == kSpellLayoutText;
    // The record scopes write their replacements into the fields, the layout's into its text
    // objects: the field or text being edited is left first so that what was typed is
    // checked too.
    bool ready = recordScope ? DeactivateFieldEditor(file, true) != 0 : TakeActiveTextBlock(&session) != 0;
    if (ready) {
      Str255 label, finish;
      GetStrListItem(label, kCountLabelList, scope == kSpellCorrectWord ? 1 : 2);
      finish[0] = 0;
      SpellerDoSpellDialog(record, label, finish, session.wordsChecked, session.questionable,
                           scope == kSpellCorrectWord ? 1 : 0, 1, nullptr);
      if (recordScope) DeactivateFieldEditor(file, true);
    }
    EndSpellingSession();
  }
  if (record != nullptr) {
    uint8_t shown = settings->contextPaneShown;
    SpellerCloseSpellDialog(record, &shown, &rect);
    SpellerDisposeDialogRecord(record);
    settings->dialogRect = rect;
    settings->contextPaneShown = shown;
  }
  PopHelpContext();
  if (!automatic) StoreFileSpellingSettings(file);
  if (!TypingSpellCheckActive(file)) UnloadSpeller();
  Speller.wordFlagged = false;
}
