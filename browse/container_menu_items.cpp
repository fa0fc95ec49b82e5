// The active container's items in the field's context menu, from its value's parts.
#include <cstring>

#include "container_services.h"
#include "container_values.h"
#include "edit_session.h"
#include "field_context_menu.h"
#include "menu_setup.h"
#include "tb_menus.h"

namespace {
// Builds the context menu items for the active container by walking the parts in its value's
// header. Each item added also gets an entry in the command table, and count carries the last
// item's number from one helper to the next. Actions are routed to Edit's Select All, so the menu
// needs no commands of its own.
constexpr int16_t kContainerMenuTexts = 71;
constexpr int16_t kRecordSoundText = 1, kPlaySoundText = 2, kPlayMovieText = 3;
constexpr int16_t kSelectAllItem = 10;  // Edit's Select All performs the active container's action

void AppendSeparator(MenuHandle popup, ContextMenuCommand* table, int16_t* count) {
  static const unsigned char kSeparator[] = {1, '-'};
  M_AppendMenu(popup, kSeparator);
  // The separator was appended last, so the item count is its number; it takes a table entry too,
  // which keeps table positions in step with the menu.
  const int16_t at = CountMItems(popup);
  SetContextMenuEntry(table, at, kFieldContextMenuId, kNoCommand, kNoCommand);
  *count = at;
}

// One action: the default item, then a separator.
void AppendAction(MenuHandle popup, int16_t text, bool enabled, ContextMenuCommand* table, int16_t* count) {
  AppendStringToContextMenu(popup, kContainerMenuTexts, text, enabled, kEditMenuId, kSelectAllItem, table,
                            count);
  // Must precede the separator, which moves count on to itself.
  ML_SetDefaultItem(popup, *count);
  AppendSeparator(popup, table, count);
}

bool IsType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }
}  // namespace

void AppendContainerMenuItems(MenuHandle popup, ContextMenuCommand* table, int16_t* count) {
  if (popup == nullptr || EditActivity != kEditContainer) return;
  const bool mayChange = !(Edit.flags & kEditReadOnly);
  ContainerValue header;
  ClearContainerValue(&header);
  // An empty or unreadable value offers just recording, disabled when the field is read-only or no
  // recording is available.
  if (Edit.containerKey[0] == 0 ||
      !ReadMultiPartHeader(Edit.containerFile, kContainerFieldClass, Edit.containerKey, &header, true, false)) {
    AppendAction(popup, kRecordSoundText, SoundRecordingAvailable() && mayChange, table, count);
    return;
  }
  // One item per kind: a value with both PATH and moov parts gets a single movie item.
  bool sound = false, movie = false, object = false;
  for (int i = 0; i < header.partCount && i < kContainerMaxParts; ++i) {
    const unsigned char* type = header.parts[i].type;
    if (IsType(type, "snd ") && !sound) {
      sound = true;
      AppendAction(popup, kPlaySoundText, true, table, count);
    } else if ((IsType(type, "PATH") || IsType(type, "moov")) && !movie) {
      movie = true;
      AppendAction(popup, kPlayMovieText, MoviesAvailable() != 0, table, count);
    } else if (IsType(type, "EMBO") && !object) {
      object = true;
      AppendObjectVerbs(popup, count, table);
    }
  }
}
