// The Access Privileges submenu's commands, each a dialog of the record layer.
#include "access_menu_command.h"

#include "access_dialogs.h"
#include "file_record.h"
#include "layout_access.h"
#include "password_records.h"

void AccessPrivilegesMenuCommand(FileRecord* file, int16_t item) {
  if (!file || item < kDefinePasswordsItem || item > kAccessOverviewItem) return;
  // The menu is enabled only for such files; a command sent any other way is held to the
  // same rule.
  if (!(CurrentPrivilegeWord(file) & kPrivilegeEntireFile) || !FileIsLocal(file)) return;
  switch (item) {
    case kDefinePasswordsItem:
      DefineAccessDialogs(file, kDefinePasswordsMode);
      break;
    case kDefineGroupsItem:
      DefineAccessDialogs(file, kDefineGroupsMode);
      break;
    default:
      AccessPrivilegesDialog(file, kAnchorNone, nullptr, false);
      break;
  }
  // The dialogs may have taken the layout or its fields away from this password.
  CheckLayoutAccess(file, true);
}
