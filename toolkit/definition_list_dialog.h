// The definition-list dialog driver: one dialog pattern (a list of named definitions on the
// left, Create, Save, Duplicate, Delete and Done, the current definition's items on the
// right) for every class of named definitions. The driver locks the class, works on the
// per-user copy, keeps the list order and stores and deletes the definitions; a callback
// per class shows and edits the current one.
#pragma once

#include <cstdint>

#include "container_values.h"
#include "dialogs.h"
#include "list_control.h"
#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

// Items of the driver's dialogs.
constexpr int16_t kDefinitionDoneItem = 1, kDefinitionCreateItem = 2, kDefinitionStoreItem = 3,
                  kDefinitionSaveItem = 4, kDefinitionDuplicateItem = 5,
                  kDefinitionDeleteItem = 6, kDefinitionListItem = 7;

// Messages to the callback besides the item numbers.
constexpr int16_t kDefinitionMakeList = -5, kDefinitionOpened = -1, kDefinitionShow = -2,
                  kDefinitionEnable = -3, kDefinitionLeave = -9, kDefinitionClosing = -4,
                  kDefinitionCreated = -6, kDefinitionStoredAgain = -7,
                  kDefinitionDeleted = -8;

constexpr int16_t kDefinitionNameLimit = 60;
constexpr int16_t kDefinitionClassInUse = 305;
constexpr int16_t kConfirmDefinitionDelete = 3250;

struct DefinitionDialogState {
  FileRecord* file;
  DialogPtr dialog;
  ListHandle list;                // made by the callback at kDefinitionMakeList
  uint8_t changed;                // stored, deleted or reordered: the driver's result
  unsigned char currentKey[6];    // empty: a new, unsaved definition
  Str255 currentName;             // (callback)
  int32_t currentRow;             // -1 = none
  ContainerValue currentValue;    // (callback)
  uint8_t dirty;                  // (callback) the current definition was edited
  int16_t lastItem;               // -1 at the start, -5 while a click switches, then 7
  uint8_t selectionCleared;
  StringPtr texts[3];             // (callback) ^1..^3, empty by default
  uint8_t countRefresh;           // the ^0 count text is to be refreshed
  uint8_t saveBeforeSwitching;    // (callback) store the current one before leaving it
  void* context;                  // the caller's own record
  int16_t definitionClass;
};

typedef Boolean (*DefinitionCallback)(int16_t message, DefinitionDialogState* state);

// Runs the dialog; true when definitions were stored, deleted or reordered. selectedKey,
// when given, names the definition selected first and receives the key of the row
// selected when Done was accepted.
Boolean RunDefinitionListDialog(FileRecord* file, int16_t dialogId, DefinitionCallback callback,
                                int16_t definitionClass, unsigned char* selectedKey,
                                void* context);
// Appends the names of a class's definitions to the menu in list order; item receives the
// number of the item whose name equals name (case and diacritics counted), else 0.
void AppendDefinitionNamesToMenu(FileRecord* file, int16_t definitionClass, MenuHandle menu,
                                 ConstStr255Param name, int16_t* item);
