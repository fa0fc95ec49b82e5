// The highlight of a selected portal row, and the active field moved with a scroll.
#include <algorithm>

#include "container_services.h"
#include "content_view.h"
#include "edit_session.h"
#include "file_record.h"
#include "portal_rows.h"
#include "port_stack.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "tb_window_record.h"

namespace {

// Format flags of a portal that keep its rows' own background under the highlight.
constexpr uint16_t kPortalKeepsBackground = 0x0004 | 0x0400;

void Move(Rect* r, int16_t dv) {
  r->top = int16_t(r->top + dv);
  r->bottom = int16_t(r->bottom + dv);
}

}  // namespace

// Uses only the part of the current row inside the portal's content, so a row scrolled half out
// never touches what lies around the portal. Inverting the same pixels twice restores them,
// whereas the invalidating form leaves the row to be drawn again.
void DrawPortalRowHighlight(Boolean invalidate) {
  PortalEditState& p = Edit.portal;
  if (!p.rowSelected || EditOwner == nullptr || ContentViewOf(EditOwner)->contentPending) return;
  Rect row;
  PortalRowRect(&row);
  const Rect cut = {std::max(row.left, p.content.left), std::max(row.top, p.content.top),
                    std::min(row.right, p.content.right), std::min(row.bottom, p.content.bottom)};
  if (cut.left >= cut.right || cut.top >= cut.bottom) return;
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (invalidate) {
    if (port != nullptr && !(p.object.optionFlags & kPortalKeepsBackground)) ML_EraseRect(port, &cut);
    if (EditOwner->window != nullptr) ML_InvalRect(EditOwner->window->window, &cut);
  } else if (port != nullptr) {
    ML_InvertRect(port, &cut);
  }
}

void OffsetActiveEditRects(int16_t delta) {
  Move(&Edit.frame, delta);
  Move(&Edit.text, delta);
  // The active handle is treated as a text edit only in these three activities; in others just the
  // rectangles move.
  if (ActiveTextEdit != nullptr && (EditActivity == kEditText || EditActivity == kEditButtons ||
                                    EditActivity == kEditPopUpMenu))
    QTEOffsetView(static_cast<QTEHandle>(ActiveTextEdit), 0, delta);
}

void OffsetActiveEdit(FileRecord* window, int16_t delta, Boolean withPortal) {
  // Only the window that owns the edit, with a field being edited, has anything to move.
  if (delta == 0 || window == nullptr || window != EditOwner || EditKind != kEditKindField) return;
  OffsetActiveEditRects(delta);
  // The frame has already been moved, so the movie is placed at its new position.
  if (EditActivity == kEditContainer) {
    if (Edit.flags & kEditMovieLoaded) PlaceContainerMovie(&Edit.frame);
    if (Edit.flags & kEditOleInPlace) ZtOleUpdateIPObjectRects(window);
  }
  // A negative object index means that the session is in no portal, and its rectangles are then
  // left alone.
  if (withPortal && Edit.portal.objectIndex >= 0) {
    Move(&Edit.portal.content, delta);
    Move(&Edit.portal.scrollBar, delta);
  }
}
