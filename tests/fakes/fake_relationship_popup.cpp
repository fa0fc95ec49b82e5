// The relationship pop-up of dialogs, for native tests: no menu is made and nothing is
// chosen, so a dialog's list stays on the file's own fields.
#include "relationship_dialogs.h"

void CreateRelationshipPopup(ConstStr255Param, Boolean, MenuHandle* menu, DialogPtr, int16_t,
                             FileRecord*) {
  *menu = nullptr;
}
Boolean HandleRelationshipPopup(StringPtr, Boolean, MenuHandle, DialogPtr, int16_t, FileRecord*) {
  return false;
}
void DisposeRelationshipPopup(MenuHandle* menu) { *menu = nullptr; }
