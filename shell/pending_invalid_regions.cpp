// The invalid regions the program's MDI children accumulate in their ports' coordinates,
// handed over to Windows at the frame's timer (without erasing: the paint erases).
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "pending_services.h"
#include "tb_regions.h"
#include "tb_window_record.h"

namespace {

WindowRecord* RecordOfChild(HWND hwnd) {
  for (int16_t i = 0; i < kDocumentSlots; ++i)
    if (WindowTable[i].kind != kWindowKindFree && WindowTable[i].window == hwnd)
      return &WindowTable[i];
  return nullptr;
}

void HandOver(WindowRecord* record, HWND hwnd) {
  RgnHandle region = static_cast<RgnHandle>(record->invalidRegion);
  if (region && !ML_EmptyRgn(region)) {
    // Port coordinates to the window's own: undo the port's origin.
    const Point origin = record->port.origin;
    const int32_t count = ML_RgnRectCount(region);
    for (int32_t i = 0; i < count; ++i) {
      Rect r{};
      if (!ML_RgnRectAt(region, i, &r)) continue;
      RECT device{r.left - origin.h, r.top - origin.v, r.right - origin.h, r.bottom - origin.v};
      InvalidateRect(hwnd, &device, FALSE);
    }
    ML_SetEmptyRgn(region);
  }
  record->regionPending = 0;
}

}  // namespace

void FlushPendingInvalidRegions() {
  HWND client = static_cast<HWND>(MdiClientWindow);
  if (!client || !WindowTable) return;
  for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindow(w, GW_OWNER)) continue;
    WindowRecord* record = RecordOfChild(w);
    if (record && record->regionPending) HandOver(record, w);
  }
}
