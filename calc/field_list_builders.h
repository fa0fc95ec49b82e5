// Lists of fields and of stored definitions in dialogs: each list control is bound to the
// stored rows it shows (its row texts are keys; the row source draws them), and field lists
// are filled in the file's chosen field order.
#pragma once

#include <cstdint>

#include "dialogs.h"
#include "file_numbers.h"
#include "list_control.h"
#include "tb_types.h"

struct FileRecord;

// The file's field-view byte (FileRecord::fieldView).
constexpr uint8_t kFieldViewCreation = 0;
constexpr uint8_t kFieldViewByName = 1;
constexpr uint8_t kFieldViewByType = 2;
constexpr uint8_t kFieldViewCustom = 3;

// Row kinds of the stored lists made here.
constexpr int16_t kRowKindOwnFields = 0;
constexpr int16_t kRowKindSortEntries = 2;
constexpr int16_t kRowKindFieldTable = 4;
constexpr int16_t kRowKindPasswords = 10;
constexpr int16_t kRowKindNamedDefinitions = 14;
constexpr int16_t kRowKindDefinitionTable = 15;
constexpr int16_t kRowKindRelatedFields = 16;

// A list control on the dialog item bound to the records of store's current level.
// rowCount -1: one row per record of that level. Passwords (kind 10) need full access.
// False (nothing left allocated) when the list cannot be made or bound.
Boolean NewStoredList(DialogPtr dialog, FileRecord* file, FileNumber store, uint8_t rowKind,
                      int16_t item, const uint8_t rowInfo[3], Boolean smallFont,
                      int32_t rowCount, ListHandle* list);
// The fields of the file (empty relationship id), of the file shown as related (nil id) or
// of the related file; a relationship that leads nowhere gives an empty list.
Boolean NewFieldList(FileRecord* file, DialogPtr dialog, int16_t item,
                     const unsigned char* relationshipId, const unsigned char* fieldToSelect,
                     ListHandle* list);
void LoadFieldList(FileRecord* file, const unsigned char* relationshipId,
                   const unsigned char* fieldToSelect, ListHandle list);
// Every row again: the field keys in the file's field view order.
void FillFieldDefinitionList(FileRecord* file, ListHandle list);
// The rows' field keys, in display order, as entries 1 to n of the custom order list of
// store; entries beyond n are left as they are.
void StoreCustomFieldOrder(ListHandle list, FileNumber store);
// Whether the rows, in order, differ from the order of the view (by name or by type) they
// were filled in: true at the first difference, a missing or extra row included. The
// other views have no order of their own to differ from.
Boolean FieldListOrderDiffers(ListHandle list, FileRecord* file, uint8_t view);
// The Sort Records dialog's field list and sort order list (the entries of sortOrder in key
// order, summary entries last with the no-move attribute).
Boolean NewSortOrderList(FileRecord* file, DialogPtr dialog, FileNumber sortOrder,
                         int16_t fieldItem, int16_t orderItem, ListHandle* fieldList,
                         ListHandle* orderList, int32_t* summaryCount);
// Define Fields' list: three columns from x1, x2 and x3 (the last 1500 wide), rows of kind 4
// over the file's field definitions; FillFieldDefinitionList gives it its rows. False (no
// list) when it cannot be made or bound.
Boolean NewFieldDefinitionTable(FileRecord* file, DialogPtr dialog, Rect bounds, int16_t item,
                                int16_t x1, int16_t x2, int16_t x3, ListHandle* list);
// The same list by the name the definition dialogs ask it under.
inline Boolean NewFieldDefinitionList(FileRecord* file, DialogPtr dialog, Rect bounds,
                                      int16_t item, int16_t x1, int16_t x2, int16_t x3,
                                      ListHandle* list) {
  return NewFieldDefinitionTable(file, dialog, bounds, item, x1, x2, x3, list);
}
// The relationships (class 4) in three columns, one row per item of the item list.
Boolean NewDefinitionTable(FileRecord* file, DialogPtr dialog, int16_t item, int16_t x1,
                           int16_t x2, int16_t x3, ListHandle* list);
// The items of a definition class in the order of its item list, drawn by name.
Boolean NewNamedDefinitionList(FileRecord* file, DialogPtr dialog, int16_t item,
                               ListHandle* list, int16_t definitionClass);
