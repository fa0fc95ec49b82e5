// Bringing the active field into view: its record first, then its portal row, then the
// field's selection, row or frame.
#include "edit_scrolling.h"

#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "pending_services.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "tb_qte.h"
#include "window_scroll_bars.h"
#include "zoom.h"

void ScrollActiveEditIntoView(Boolean drawNow, Boolean onlyWhenHidden) {
  if (EditKind != kEditKindField || EditOwner == nullptr) return;
  FileRecord* owner = EditOwner;
  FocusFileWindow(owner, 4);
  // Unless asked to draw a record already in view, the scrolls below only invalidate: the
  // window is drawn once afterwards.
  const bool showsRecord = OwnerShowsEditedRecord();
  const bool locked = !(drawNow && showsRecord);
  if (locked) RaiseScrollLock(owner);
  if (!showsRecord) ScrollToCurrentRecord(owner);
  const bool inPortal = Edit.object.portalIndex >= 0 && Edit.portal.objectIndex == Edit.object.portalIndex;
  if (inPortal || EditActivity == kEditPortalRow) ScrollPortalToActiveRow();
  const int16_t areaWidth = int16_t(owner->areaRect.right - owner->areaRect.left);
  switch (EditActivity) {
    case kEditText:
      if (ActiveTextEdit != nullptr && !(onlyWhenHidden && (Edit.flags & kEditScrollBarField))) {
        const int16_t frameWidth = int16_t(Edit.frame.right - Edit.frame.left);
        QTESelView(static_cast<QTEHandle>(ActiveTextEdit), frameWidth <= areaWidth - ZoomValue(20));
      }
      break;
    case kEditPortalRow: {
      Rect row;
      PortalRowRect(&row);
      ScrollRectIntoView(&row, onlyWhenHidden || row.right - row.left > areaWidth);
      break;
    }
    default:
      ScrollRectIntoView(&Edit.frame, onlyWhenHidden);
      break;
  }
  FocusActiveEdit();
  if (locked) LowerScrollLock(owner);
}

void ScrollActiveEditIntoView(Boolean whole) { ScrollActiveEditIntoView(whole, 0); }
