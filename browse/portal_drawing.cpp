// Portals: the related records of the drawn record in rows, each row drawn through the
// portal's member objects, with the portal style's fills and pen.
#include <algorithm>
#include <cstring>

#include "colors.h"
#include "document_tables.h"
#include "draw_options.h"
#include "draw_primitives.h"
#include "exchange_drawing.h"
#include "layout_renderer.h"
#include "object_records.h"
#include "record_cursors.h"
#include "relationships.h"
#include "renderer_state.h"
#include "slide_lists.h"
#include "zoom.h"

namespace {

constexpr uint16_t kPortalAlternateFill = 0x0002;
constexpr int16_t kLightGrayPattern = 8, kLayoutRowColour = 0x4E;
constexpr int16_t kApplicationFont = 1, kRowLabelSize = 9;

GrafPtr Port() { return CurrentPort; }

// Only even rows can take the alternate fill, and only when the portal's flag asks for it: with
// the flag set, rows 2 and 4 use it and rows 1 and 3 the ordinary fill; without it every row uses
// the ordinary one. A transparent pattern leaves the row's background as it is.
void FillPortalRow(const unsigned char* style, const LayoutObject& portal, int16_t row,
                   const Rect* rowRect, const Rect* portalRect) {
  FillFormat fill;
  int offset = (row % 2 == 0 && (portal.portal.portalFlags & kPortalAlternateFill))
                   ? kPortalStyleAlternate
                   : kPortalStyleFill;
  // The format is copied out of the byte array, not read through a cast pointer, so the offset
  // need not suit the structure's alignment.
  std::memcpy(&fill, style + offset, sizeof fill);
  if (fill.pattern == kTransparentPattern) return;
  Rect r = *rowRect;
  // Only top and bottom are cut to the portal; the caller builds the row with the portal's own
  // left and right.
  r.top = std::max(r.top, portalRect->top);
  r.bottom = std::min(r.bottom, portalRect->bottom);
  if (r.bottom <= r.top) return;
  Pattern pat;
  GetPatternByIndex(fill.pattern, ColourRef(fill.colour), pat);
  ML_FillRect(Port(), &r, pat);
  ML_ForeColor(Port(), kOldBlack);
  ML_BackColor(Port(), kOldWhite);
}

// Layout mode: the first row of a portal of several rows is shaded and names the portal's
// relationship, so that the designer sees where the rows repeat.
void DrawLayoutModeFirstRow(const LayoutObject& portal, const Rect* rowRect) {
  Rect r = *rowRect;
  if (r.bottom <= r.top || r.right <= r.left) return;
  RgnHandle saved = ML_NewRgn();
  RgnHandle row = ML_NewRgn();
  if (saved == nullptr || row == nullptr) {
    ML_DisposeRgn(saved);
    ML_DisposeRgn(row);
    return;
  }
  // The port's clip is saved before it is narrowed, and put back once the label is drawn.
  ML_GetClip(Port(), saved);
  ML_RectRgn(row, &r);
  // Intersecting with the saved clip keeps the shading and the label inside whatever the caller
  // already limited drawing to.
  ML_SectRgn(row, saved, row);
  ML_SetClip(Port(), row);
  Pattern pat;
  GetPatternByIndex(kLightGrayPattern, ColorIndexToColorRef(kLayoutRowColour), pat);
  ML_PenNormal(Port());
  ML_PenPat(Port(), pat);
  // In this mode the pattern is added to the row already drawn and does not replace it, so the
  // members stay visible under the shading.
  ML_PenMode(Port(), kPatOr);
  ML_PaintRect(Port(), &r);
  ML_PenNormal(Port());
  ML_ForeColor(Port(), kOldBlack);
  Str255 name;
  GetRelationshipName(CurrentFile, portal.portal.relationshipId, name);
  ML_TextFont(Port(), kApplicationFont);
  ML_TextSize(Port(), int16_t(ZoomValue(kRowLabelSize)));
  ML_TextFace(Port(), 0);
  const int16_t inset = int16_t(ZoomValue(4));
  // The name carries its length in byte 0 and its text from byte 1. The width is what is left of
  // the row after the inset, held at 0 for a row narrower than that.
  HTBDrawStringPtr(Port(), name + 1, name[0], int16_t(r.left + inset), int16_t(r.bottom - inset),
                   int16_t(std::max(0, r.right - r.left - inset)), kJustLeft);
  ML_SetClip(Port(), saved);
  ML_DisposeRgn(row);
  ML_DisposeRgn(saved);
  ML_BackColor(Port(), kOldWhite);
}

}  // namespace

// Works in three passes: the related records are walked and each row's fill and members drawn,
// then the layout mode label, then frame and dividing lines. When measuring, the walk only counts
// rows and nothing is painted.
void DrawPortalObject(const Rect* layoutBounds, const Rect* zoomed) {
  // Member objects re-enter DrawLayoutObject: what the portal needs of itself stays here.
  const LayoutObject portal = Renderer.object;
  const int16_t portalIndex = Renderer.objectIndex;
  const int16_t dh = Renderer.offsetH, dv = Renderer.offsetV;
  // Each six-byte entry starts out with a transparent pattern, so an entry that ReadObjectStyle
  // leaves untouched paints nothing.
  unsigned char style[kPortalStyleSize] = {kTransparentPattern, 0, 0, 0, 0, 0,
                                           kTransparentPattern, 0, 0, 0, 0, 0,
                                           kTransparentPattern, 0, 0, 0, 0, 0};
  ReadObjectStyle(style, &portal, CurrentLayoutSlot());
  int16_t rows = std::max<int16_t>(1, portal.portal.rows);
  // The division drops the remainder: a portal 100 high with 3 rows has rows of 33, and the last
  // unit belongs to no row. The lower bound of 1 keeps a very flat portal from getting rows of no
  // height.
  int16_t rowHeight = int16_t(std::max(1, (layoutBounds->bottom - layoutBounds->top) / rows));
  bool measuring = DrawOption(kDrawMeasuring);
  RecordCursor* related = nullptr;
  RecordWalk walk;  // the cursor keeps its address until the walk ends
  bool walking = false;
  // When a condition fails no cursor is opened and used stays 0, but the frame is still drawn or
  // the measurement still recorded.
  if (!DrawOption(kDrawFindRequests) && !DrawOption(kDrawBlankRecord) && DrawCursor &&
      portal.portal.relationshipId[0] > 0 && !(portal.stateFlags & 0x02)) {
    if (OpenRelatedCursor(DrawCursor, portal.portal.relationshipId, 0, &related) == 0 &&
        related)
      walking = BeginRecordWalk(related, false, &walk);
  }
  int16_t used = 0;
  if (walking) {
    DrawOptions saved = LayoutDrawOptions;
    // Sliding is off only while the rows are walked; the saved options come back after the loop.
    RemoveDrawOption(&LayoutDrawOptions, kDrawSliding);
    RecordCursor* savedRow = Renderer.rowCursor;
    unsigned char savedRelationship[6];
    std::memcpy(savedRelationship, Renderer.rowRelationship, sizeof savedRelationship);
    for (int16_t row = 1; row <= rows; ++row) {
      int32_t step = 1;
      // Too few related records end the loop early, so the remaining rows get neither fill nor
      // members.
      if (!WalkRecords(related, &step, false)) break;
      ++used;
      if (!measuring) {
        int16_t offset = int16_t(rowHeight * (row - 1));
        Rect rowRect = {layoutBounds->left, int16_t(layoutBounds->top + offset),
                        layoutBounds->right, int16_t(layoutBounds->top + offset + rowHeight)};
        ZoomRect(&rowRect);
        FillPortalRow(style, portal, row, &rowRect, zoomed);
        // While the members draw, the renderer points at this row's record and relationship. Both
        // are put back after each row, so nothing drawn later takes the related cursor for its
        // own.
        Renderer.rowCursor = related;
        std::memcpy(Renderer.rowRelationship, portal.portal.relationshipId,
                    sizeof Renderer.rowRelationship);
        // The members stand directly after the portal in the object list, so the first object that
        // belongs elsewhere ends the row. A member placed apart from that run would not be drawn
        // here.
        for (int16_t j = int16_t(portalIndex + 1); j < Renderer.objectCount; ++j) {
          LayoutObject* member = LayoutObjectAt(j, Renderer.objects);
          if (member->portalIndex != portalIndex) break;
          // The offset is in unzoomed layout units, like dv: with rows of 20, row 3 draws its
          // members 40 further down.
          DrawLayoutObject(member, j, dh, int16_t(dv + offset));
        }
        Renderer.rowCursor = savedRow;
        std::memcpy(Renderer.rowRelationship, savedRelationship, sizeof savedRelationship);
      }
    }
    LayoutDrawOptions = saved;
    // The pass's copy of the object is the portal's again.
    Renderer.object = portal;
    Renderer.objectIndex = portalIndex;
    Renderer.offsetH = dh;
    Renderer.offsetV = dv;
    EndRecordWalk(related);
  }
  // The cursor may be open even though no walk began, so closing it does not depend on walking.
  if (related) CloseRecordCursor(&related);
  if (!measuring && CurrentFile && CurrentFile->mode == kLayoutMode && rows > 1) {
    Rect first = {layoutBounds->left, layoutBounds->top, layoutBounds->right,
                  int16_t(layoutBounds->top + rowHeight)};
    ZoomRect(&first);
    DrawLayoutModeFirstRow(portal, &first);
  }
  // The frame and the lines between rows go over the rows' fills.
  LineFormat pen;
  std::memcpy(&pen, style + kPortalStylePen, sizeof pen);
  if (!measuring && pen.pattern != kTransparentPattern && pen.width != 0) {
    Rect frame = *zoomed;
    AdjustFrameRectForZoom(&frame, int8_t(pen.width) < 0, kRectangleObject);
    SetObjectPen(int8_t(pen.width), pen.pattern, pen.colour);
    ML_FrameRect(Port(), &frame);
    for (int16_t row = 1; row < rows; ++row) {
      // The position is multiplied out first and zoomed last, so rounding does not add up from row
      // to row. The loop stops before rows, which gives 3 rows 2 lines.
      int16_t y = int16_t(ZoomValue(layoutBounds->top + rowHeight * row));
      ML_MoveTo(Port(), frame.left, y);
      ML_LineTo(Port(), int16_t(frame.right - 1), y);
    }
    EndObjectPen();
  }
  // The height passed on is that of the unused rows: with rows of 20, 5 rows and 2 records it is
  // 60.
  if (measuring)
    RecordDrawnObject(layoutBounds, 0, 0, 1, int16_t(rowHeight * (rows - used)), used);
}
