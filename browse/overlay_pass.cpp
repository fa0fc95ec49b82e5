// The overlay pass after a record was drawn: the frames of the enterable fields drawn, drawn
// over or removed, and objects whose content changed invalidated, by the overlay kind.
#include "colors.h"
#include "document_tables.h"
#include "draw_options.h"
#include "draw_primitives.h"
#include "field_geometry.h"
#include "layout_renderer.h"
#include "renderer_state.h"
#include "tb_system.h"
#include "zoom.h"

namespace {

constexpr uint8_t kRedrawMarks = 0x1C;
constexpr uint8_t kRedrawErase = 0x04, kRedrawClipped = 0x10;
constexpr uint16_t kFormatFramesOverdrawn = 0x0100;
constexpr uint8_t kOverlayXorFrames = 1, kOverlayRemoveFrames = 2, kOverlayFrames = 3,
                  kOverlayInvalidate = 4;

GrafPtr Port() { return CurrentPort; }

// Marks the rectangle for a later update. The index is checked against the list first, because the
// object being drawn is a copy and the marks have to go from the list's own entry.
void Invalidate(const Rect* r) {
  if (CurrentWindow) ML_InvalRect(CurrentWindow->window, r);
  // The marks are cleared in the stored list, so the next overlay pass sees them done.
  if (Renderer.objects && Renderer.objectIndex >= 0 && Renderer.objectIndex < Renderer.objectCount)
    LayoutObjectAt(Renderer.objectIndex, Renderer.objects)->stateFlags &= uint8_t(~kRedrawMarks);
}

// Frames the whole field, then draws one line for each repetition after the first: at its left
// edge when the count is negative, at its top edge when positive. A count of -3 gives vertical
// lines at repetitions 2 and 3.
void FrameEnterableField(const Rect* zoomed, int16_t mode) {
  ML_PenSize(Port(), 1, 1);
  ML_PenMode(Port(), mode);
  SetPenPatternByIndex(7);
  ML_ForeColor(Port(), kOldBlack);
  ML_FrameRect(Port(), zoomed);
  const LayoutObject& o = Renderer.object;
  int16_t count = o.field.repetitions, shown = count < 0 ? int16_t(-count) : count;
  Rect layout = o.bounds, frame;
  Point step;
  for (int16_t rep = 2; rep <= shown; ++rep) {
    RepetitionFrameRect(&layout, count, shown, rep, &frame, &step);
    // The repetition's frame is worked out in layout units and zoomed afterwards, as the outer
    // rectangle was.
    ZoomRect(&frame);
    ML_MoveTo(Port(), frame.left, frame.top);
    if (count < 0)
      ML_LineTo(Port(), frame.left, int16_t(frame.bottom - 1));
    else
      ML_LineTo(Port(), int16_t(frame.right - 1), frame.top);
  }
  ML_PenNormal(Port());
}

}  // namespace

void DrawObjectOverlay() {
  LayoutObject& o = Renderer.object;
  Rect zoomed = o.bounds;
  ZoomRect(&zoomed);
  // Objects outside the visible region are skipped unless they carry kRedrawClipped.
  if (!(o.stateFlags & kRedrawClipped) && !RectMeetsVisibleRegion(&zoomed)) return;
  bool marked = o.stateFlags & kRedrawMarks;
  uint8_t kind = Renderer.overlayKind;
  bool edited = Renderer.objectIndex == Renderer.editedObjectIndex;
  switch (o.objectType) {
    case kFieldObject: {
      bool enterable = FieldIsEnterable(&o, CurrentFile);
      if (kind == kOverlayInvalidate) {
        if (enterable && marked) {
          // A field with kFormatFramesOverdrawn is not erased, but it is invalidated like the
          // others.
          if (!(o.optionFlags & kFormatFramesOverdrawn)) ML_EraseRect(Port(), &zoomed);
          Invalidate(&zoomed);
        }
      } else if (kind == kOverlayFrames) {
        // The field being edited gets no frame here.
        if (enterable && !edited) FrameEnterableField(&zoomed, kPatCopy);
        if (marked) Invalidate(&zoomed);
      } else if (kind == kOverlayXorFrames) {
        // In exclusive-or mode a second identical drawing takes the frame away again. In the body
        // of a list view this needs a drawn record.
        if (enterable && (!Renderer.listView || !Renderer.partIsBody || DrawCursor))
          FrameEnterableField(&zoomed, kPatXor);
      } else if (kind == kOverlayRemoveFrames) {
        if (o.optionFlags & kFormatFramesOverdrawn) {
          ML_ForeColor(Port(), kOldWhite);
          FrameEnterableField(&zoomed, kPatCopy);
          ML_ForeColor(Port(), kOldBlack);
        } else if (enterable || (o.stateFlags & kRedrawErase) ||
                   (Renderer.listView && !Renderer.partIsBody)) {
          // Besides enterable fields, this reaches fields marked for erasing and those in
          // list-view parts other than the body.
          ML_EraseRect(Port(), &zoomed);
          Invalidate(&zoomed);
        }
      }
      break;
    }
    case kPortalObject:
      // The portal depends on its erase mark alone, not on the overlay kind; its rows are drawn at
      // once as well as invalidated.
      if (o.stateFlags & kRedrawErase) {
        Invalidate(&zoomed);
        Rect layout = o.bounds;
        DrawPortalObject(&layout, &zoomed);
      }
      break;
    case kTextObject:
      // A text object with this option is invalidated when marked, and even unmarked when the kind
      // is frames or invalidate and recordKind is 1.
      if ((o.text.textOptions & 0x0008) &&
          (marked || ((kind == kOverlayFrames || kind == kOverlayInvalidate) &&
                      Renderer.recordKind == 1)))
        Invalidate(&zoomed);
      break;
    default:
      break;
  }
}
