// Whether a point of the layout lies where a list view repeats its records.
#include "content_view.h"

Boolean PointInBodyPart(FileRecord* file, Point point) {
  if (!ListViewShown(file)) return 1;
  const ContentView* view = ContentViewOf(file);
  if (view->rowHeight <= 0) return 0;  // no body part
  return point.v >= view->bodyTop && point.v < view->bodyTop + view->rowHeight &&
         ContentRecordCount(file) > 0;
}
