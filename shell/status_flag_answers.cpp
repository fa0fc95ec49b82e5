// The windows' answers to the Status function: the field being edited (Browse), the page
// Preview shows and the current layout with the file's layout count (Layout mode).
#include "status_flag_answers.h"

#include <cstring>

#include "edit_session.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "preview_state.h"
#include "record_layer_services.h"
#include "status_flags.h"
#include "structure_catalog.h"

namespace {

Boolean EditedField(FileRecord* file, Str255 name, int32_t* portalRow, int16_t* repetition) {
  // Answers only while a field of this very window is being edited; otherwise the three outputs
  // are left as they were.
  if (EditKind != kEditKindField || EditOwner != file || EditActivity == kEditNone ||
      EditActivity == kEditPortalRow || EditActivity == kEditLayoutOle || Edit.objectIndex < 0)
    return false;
  // The field key belongs to the holder file when one is set, so the name must be looked up there
  // and not in the window's file.
  FileRecord* holder = Edit.field.holder ? Edit.field.holder : file;
  GetFieldName(holder, Edit.field.fieldKey, name);
  *portalRow = Edit.portal.objectIndex >= 0 ? Edit.portal.currentRow : 0;
  *repetition = Edit.field.repetition;
  return true;
}

int32_t PreviewPage(FileRecord* file) { return PreviewStateOf(file)->currentPage; }

int32_t LayoutCount(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // A negative count in the window state means there is none to use, so the layouts stored in the
  // main file are counted instead.
  return state->layoutCount >= 0 ? state->layoutCount : CountStoredLayouts(file->mainFile);
}

// The name is the index entry's kind 1, read under the index's shared lock when shared.
void CurrentLayout(FileRecord* file, Str255 name, int32_t* number) {
  LayoutWindowState* state = LayoutStateOf(file);
  // Byte 0 is the key's length; an empty or overlong key leaves both name and number untouched.
  if (state->currentLayoutKey[0] == 0 || state->currentLayoutKey[0] > kLayoutKeyMax) return;
  *number = state->position;
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  Boolean shared = FileHasUserStore(file);
  // Taken before the first lookup and released after the last. An early return added in between
  // would leave the index locked.
  if (shared) LockNameWait(file->mainFile, indexKey, kLockShared);
  TemporaryNumber index, entry;
  KindKey nameKey;
  MakeKindKey(nameKey, 1);
  Str255 text;
  // Each step needs the one before: the index is found in the main file, the layout's entry in the
  // index, and the name in the entry. If one fails, name stays as it was although number is
  // already set.
  if (index.n != kNoFileNumber && entry.n != kNoFileNumber &&
      DbFindPtr(file->mainFile, indexKey, index.n) &&
      DbFindPtr(index.n, state->currentLayoutKey, entry.n) && DbGet(entry.n, nameKey, text))
    std::memcpy(name, text, size_t(text[0]) + 1);
  if (shared) UnlockName(file->mainFile, indexKey);
}

void UserNameOfPreferences(Str255 name) { CopyUserName(name); }

}  // namespace

void InstallStatusFlagAnswers() {
  // Static, so the pointer handed over stays valid after this function returns. The initialisers
  // are positional and must follow the member order of StatusFlagServices.
  static const StatusFlagServices answers = {EditedField, PreviewPage, LayoutCount,
                                             CurrentLayout, UserNameOfPreferences};
  SetStatusFlagServices(&answers);
}
