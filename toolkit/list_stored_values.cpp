// The stored value of a list row: what a row's key names in the list's source.
#include "list_control.h"
#include "list_internal.h"

void ListGetStoredRowValue(ListHandle list, int32_t row, Str255 value) {
  value[0] = 0;
  Str255 text;
  if (!list || !ListPtr(list)->rowSource || !list_detail::StoredRows) return;
  if (!ListGetRowText(list, row, text)) return;
  list_detail::StoredRows->value(list, text, value);
}
