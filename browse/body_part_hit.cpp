// Points of the content view in layout terms: where a list view repeats its records, and a
// point of the window's record area turned into layout units for the part it lies in.
#include "content_view.h"
#include "layout_parts.h"
#include "zoom.h"

namespace {

// The layout top of the part of type, or 0 when the layout has none.
int32_t PartTop(FileRecord* file, uint8_t type) {
  int16_t index = -1;
  if (!FindPartByType(file, type, &index)) return 0;
  const LayoutPart* part = PartAt(PartListOf(file), index);
  return part != nullptr ? part->partTop : 0;
}

}  // namespace

Boolean PointInBodyPart(FileRecord* file, Point point) {
  if (!ListViewShown(file)) return 1;
  const ContentView* view = ContentViewOf(file);
  if (view->rowHeight <= 0) return 0;  // no body part
  return point.v >= view->bodyTop && point.v < view->bodyTop + view->rowHeight &&
         ContentRecordCount(file) > 0;
}

// The point comes relative to the record area's top-left (area 4), in the current record's
// frame for list rows (RowAtPoint moved it there); the form view's scroll is not in it.
void WindowPointToLayout(FileRecord* file, uint8_t partType, Point* point) {
  const ContentView* view = ContentViewOf(file);
  const int32_t h = UnzoomValue(point->h + view->horizontalOffset);
  if (!ListViewShown(file)) {
    *point = {int16_t(h), int16_t(UnzoomValue(point->v + view->verticalOffset))};
    return;
  }
  // Header and footer are held in area 3: the header from the content's top, the footer
  // from the record area's bottom, where the list draws them.
  const int32_t fromAreaTop = point->v + view->recordArea.top - view->contentRect.top;
  const int32_t rowTop = ZoomValue(view->currentRowOffset) - view->verticalOffset;
  int32_t v;
  switch (partType) {
    case kPartHeader:
      v = PartTop(file, kPartHeader) + UnzoomValue(fromAreaTop);
      break;
    case kPartFooter:
      v = PartTop(file, kPartFooter) +
          UnzoomValue(fromAreaTop - (view->recordArea.bottom - view->contentRect.top));
      break;
    case kPartTrailingGrandSummary:
      v = PartTop(file, kPartTrailingGrandSummary) + UnzoomValue(point->v - rowTop) -
          (ContentRecordCount(file) > 0 ? view->rowHeight : 0);
      break;
    default:  // the body, the leading summary above it, and a point beside the record area
      v = view->bodyTop + UnzoomValue(point->v - rowTop);
      break;
  }
  *point = {int16_t(h), int16_t(v)};
}
