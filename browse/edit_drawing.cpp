// The editor's side of a content pass: the edited field is drawn by the editor and kept
// out of the renderer's clip.
#include <algorithm>

#include "content_view.h"
#include "draw_options.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_regions.h"
#include "tb_system.h"

namespace {
QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }
}  // namespace

// Returns 1 whenever the window owns a field, layout or kind 5 edit, even if nothing was cut from
// the clip; *savedClip tells the two apart. A region handed back there belongs to the caller until
// AfterDrawWindow restores and disposes it.
Boolean BeforeDrawWindow(FileRecord* window, RgnHandle* savedClip, Boolean redrawEdit) {
  *savedClip = nullptr;
  if (window == nullptr || window != EditOwner ||
      (EditKind != kEditKindField && EditKind != kEditKindLayout && EditKind != 5))
    return 0;
  // The window shows another record, so the field's place is left to the renderer and the clip
  // stays whole.
  if (EditKind == kEditKindField && !OwnerShowsEditedRecord()) return 1;
  Rect exclude = Edit.frame;
  bool excluding = true;
  switch (EditActivity) {
    case kEditText:
      if (Text() != nullptr) {
        if (redrawEdit) QTEUpdate(Text());
        // For text only the editor's view rectangle is kept out, not the whole frame, so the
        // renderer still draws what lies between the two.
        QTEGetViewRect(Text(), &exclude);
      }
      break;
    case kEditButtons:
    case kEditPopUpMenu:
      break;
    default:
      excluding = false;  // containers and others are drawn by the renderer
  }
  // A field in a portal may stick out past the visible rows, and only the part inside them is cut.
  // With a frame from 90 to 130 and content ending at 110, the cut runs from 90 to 110; if nothing
  // is left, no cut is made.
  if (excluding && Edit.object.portalIndex >= 0 && Edit.portal.objectIndex == Edit.object.portalIndex) {
    const Rect& c = Edit.portal.content;
    exclude = {std::max(exclude.left, c.left), std::max(exclude.top, c.top),
               std::min(exclude.right, c.right), std::min(exclude.bottom, c.bottom)};
    if (exclude.left >= exclude.right || exclude.top >= exclude.bottom) excluding = false;
  }
  // Focusing comes before the clip is read, since the region saved and changed below is that of
  // the current port.
  FocusFileWindow(window, 4);
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (excluding && port != nullptr) {
    RgnHandle saved = ML_NewRgn();
    RgnHandle cut = ML_NewRgn();
    if (saved != nullptr && cut != nullptr) {
      ML_GetClip(port, saved);
      ML_RectRgn(cut, &exclude);
      RgnHandle clip = ML_NewRgn();
      if (clip != nullptr) {
        // The new clip is the old one less the excluded rectangle, so limits already set on the
        // port still hold.
        ML_DiffRgn(saved, cut, clip);
        ML_SetClip(port, clip);
        ML_DisposeRgn(clip);
      }
      *savedClip = saved;
      // Ownership has passed to the caller; clearing the local keeps the disposal below from
      // freeing the region.
      saved = nullptr;
    }
    if (saved != nullptr) ML_DisposeRgn(saved);
    if (cut != nullptr) ML_DisposeRgn(cut);
  }
  return 1;
}

void AfterDrawWindow(FileRecord* window, RgnHandle savedClip, Boolean) {
  if (window == nullptr || window != EditOwner ||
      (EditKind != kEditKindField && EditKind != kEditKindLayout && EditKind != 5))
    return;
  // A selected portal row is highlighted again over what a full pass drew afresh.
  if (EditActivity == kEditPortalRow && !DrawOption(kDrawOverlay)) DrawPortalRowHighlight(0);
  // The bars the program draws itself go over the pass: the session portal's and the field's.
  if (EditKind == kEditKindField && !DrawOption(kDrawOverlay)) {
    const Point none = {0, 0};
    if (Edit.portal.objectIndex >= 0 && Edit.portal.hasScrollBar)
      DrawOrTrackScrollBar(kBarDraw, none, Edit.portal.scrollValue, Edit.portal.scrollMaximum, 1, 0);
    if (EditActivity == kEditText && (Edit.flags & kEditScrollBarField))
      DrawOrTrackScrollBar(kBarDraw, none, 0, 0, 1, 1);
  }
  // Null means BeforeDrawWindow cut nothing, so there is no clip to put back.
  if (savedClip == nullptr) return;
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  if (port != nullptr) ML_SetClip(port, savedClip);
  // Disposed even without a current port, as this function is the region's last owner.
  ML_DisposeRgn(savedClip);
}

void InvalidateActiveEdit(Boolean erase) {
  if (EditOwner == nullptr || EditOwner->window == nullptr) return;
  // Erasing acts on the current port, so the window must be focused by then. With contentPending
  // set only the invalidation is done.
  if (erase && !ContentViewOf(EditOwner)->contentPending) {
    GrafPtr port = nullptr;
    GetCurrentPort(&port);
    if (port != nullptr) ML_EraseRect(port, &Edit.frame);
  }
  ML_InvalRect(EditOwner->window->window, &Edit.frame);
}

// The rectangles are left untouched when nothing or just a portal row is edited, so callers should
// initialise them. When the window shows another record they are filled in although the result is
// 0.
Boolean ActiveEditBounds(Rect* view, Rect* frame) {
  if (EditKind == kEditKindNone || EditActivity == kEditNone || EditActivity == kEditPortalRow) return 0;
  if (EditActivity == kEditText && Text() != nullptr && !(Edit.flags & kEditScrollBarField)) {
    QTEGetViewRect(Text(), view);
    QTEGetDestRect(Text(), frame);
  } else {
    *view = Edit.text;
    *frame = Edit.frame;
  }
  return EditKind != kEditKindField || OwnerShowsEditedRecord();
}

void FocusActiveEdit() {
  if (EditOwner == nullptr) return;
  FocusFileWindow(EditOwner, EditKind == kEditKindTabOrder ? 1 : 4);
  if (EditKind == kEditKindField && Edit.object.portalIndex >= 0 &&
      Edit.portal.objectIndex == Edit.object.portalIndex) {
    GrafPtr port = nullptr;
    GetCurrentPort(&port);
    const Rect& a = EditOwner->areaRect;
    const Rect& c = Edit.portal.content;
    // The clip is the overlap of the window's area and the portal's visible rows.
    Rect r = {std::max(a.left, c.left), std::max(a.top, c.top), std::min(a.right, c.right),
              std::min(a.bottom, c.bottom)};
    // Without an overlap the sides would cross. An area ending at 300 and a portal starting at 340
    // give left 340 and right 300; right is raised to 340, leaving an empty clip.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    if (port != nullptr) ML_ClipRect(port, &r);
  }
}
