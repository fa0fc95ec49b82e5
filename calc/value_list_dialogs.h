// The user side of value lists: Define Value Lists (dialog 8200, on the definition-list
// driver), Specify Fields for Value List (8210), Edit Value List (5019, in value_lists.h)
// and the value-list chooser, a pop-up menu of a file's value lists in other dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "definition_list_dialog.h"
#include "file_record.h"
#include "tb_menus.h"
#include "tb_types.h"
#include "value_lists.h"

constexpr int16_t kDefineValueListsDialogId = 8200;
constexpr int16_t kSpecifyValueListFieldsDialogId = 8210;
constexpr int16_t kEditValueListDialogId = 5019;
constexpr int16_t kValueListChooserMenuId = 13000;
constexpr int16_t kValueListNameError = 3152;
// A value list's custom values are kept to what one edit field takes (typing past it is
// refused with the field's length alert); longer text, as from another program, is
// cut when stored, and the user is told.
constexpr int32_t kValueListTextLimit = 32760;

// The callback's memory across calls, handed to the driver as its context. The stored
// layout is the 1032-byte area the driver is given; the fields below fill its first 776
// bytes and the rest is kept free.
struct DefineValueListsWork {
  Str255 firstName;      // the first field's display name as last shown
  Str255 secondName;     // the second field's display name as last shown
  uint16_t enabledItems;  // bit 0 item 12, bit 1 item 16, bit 2 item 19
  uint8_t nameEdited;     // the name field differs from the current definition's name
  uint8_t pad;
  FileRecord* fieldFile;  // the file holding the current definition's fields; nil: none
  Str255 fileTitle;       // the field file's title as last shown; empty: the defining file
  uint8_t reserved[256];
};
static_assert(offsetof(DefineValueListsWork, secondName) == 256);
static_assert(offsetof(DefineValueListsWork, enabledItems) == 512);
static_assert(offsetof(DefineValueListsWork, nameEdited) == 514);
static_assert(offsetof(DefineValueListsWork, fieldFile) == 516);
static_assert(offsetof(DefineValueListsWork, fileTitle) == 520);
static_assert(offsetof(DefineValueListsWork, reserved) == 776);
static_assert(sizeof(DefineValueListsWork) == 1032, "the work area is 1032 bytes");

// True when the user may define value lists in the file (not read-only, the privilege).
Boolean MayDefineValueLists(const FileRecord* file);

// The chooser menu: (with create, first made) filled with the file's value lists and
// installed into popupItem of the current dialog; then selectedKey (may be nil) selected.
void BuildValueListPopup(FileRecord* file, int16_t popupItem, int16_t labelItem, MenuHandle* menu,
                         const unsigned char* selectedKey, Boolean create, Boolean popupFlag);
void SelectValueListPopupItem(FileRecord* file, MenuHandle menu, int16_t popupItem,
                              const unsigned char* key);
// After a choice in the pop-up: chosenKey holds the current choice and receives the new one
// (empty: none). "Define Value Lists..." runs the dialog and rebuilds the menu.
void HandleValueListPopup(FileRecord* file, int16_t popupItem, MenuHandle* menu,
                          unsigned char* chosenKey);
void DisposeValueListPopup(MenuHandle* menu);

// Dialog 8200 with the value list selectedKey names selected first; nothing when the user
// may not define value lists.
void DefineValueListsDialog(FileRecord* file, unsigned char* selectedKey);
Boolean DefineValueListsCallback(int16_t message, DefinitionDialogState* state);
// Dialog 8210 over a copy of definition (flags in memory order); true when the user
// confirmed a change, which is then in definition.
Boolean SpecifyValueListFields(ValueListDefinition* definition, FileRecord* file);

// The values of an edit item of the current dialog, cut to kValueListTextLimit; when cut,
// the user is told and the item shows what is kept.
Handle TakeValueListText(int16_t item);
