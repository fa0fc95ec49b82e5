/*
 * Builds the list step by step: the record, its options, nine empty rows, then their texts and
 * flags. It is attached to the dialog item last, so a null return leaves nothing installed.
 */
#include "list_sample.h"

#include <cstring>

const char* const kSampleRows[9] = {"Colours", "Countries", "Departments", "Priorities",
                                    "Regions", "Sizes", "States", "Status", "Weekdays"};

ListHandle MakeSampleList(DialogPtr dialog) {
  Rect bounds{0, 0, 0, 0};
  ListHandle list = ListNew(dialog, &bounds, kSampleListItem, 0, 9, 0, kListBarInside, false);
  if (!list) return nullptr;
  ListRecord* r = ListPtr(list);
  ListSetAdd(r->options, kListKeepsRows);
  ListSetAdd(r->options, kListCheckColumn);
  ListSetAdd(r->options, kListHandleColumn);
  ListSetAdd(r->options, kListHandlePerRow);
  r->doubleClickItem = 1;
  r->deleteItem = 6;
  if (!ListAddRows(list, -1, 9)) {
    // The half-made list is freed here; the caller gets null and has nothing to dispose of.
    ListDispose(&list);
    return nullptr;
  }
  for (int i = 0; i < 9; ++i) {
    Str255 t;
    t[0] = uint8_t(std::strlen(kSampleRows[i]));
    std::memcpy(t + 1, kSampleRows[i], t[0]);
    ListSetRowText(list, i, t);
  }
  ListSetRowFlag(list, 1, kRowFlagCheck, 1);
  ListSetRowFlag(list, 4, kRowFlagNoMove, 1);
  InstallListItem(kSampleListItem, list);
  return list;
}
