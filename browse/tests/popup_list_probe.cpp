// What the pop-up test reads of the list control (its header cannot be included beside the
// value lists' own).
#include "list_control.h"

int16_t ProbeListRowHeight(void* list) { return ListPtr(static_cast<ListHandle>(list))->rowHeight; }
int32_t ProbeListRowCount(void* list) { return ListPtr(static_cast<ListHandle>(list))->rowCount; }
void ProbeSelectListRow(void* list, int32_t row) { ListSelectRow(static_cast<ListHandle>(list), row, true); }
void ProbeDisposeList(void* list) {
  ListHandle l = static_cast<ListHandle>(list);
  ListDispose(&l);
}
