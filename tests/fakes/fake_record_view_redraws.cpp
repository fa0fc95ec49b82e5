// The Browse window redraws the record layer asks for, counted (fake_record_neighbours.h).
// A member of its own: a link that has the content view takes the real ones.
#include "fake_record_neighbours.h"
#include "content_drawing.h"
#include "record_layer_services.h"

void RedrawFieldInRecord(RecordCursor*, ConstStr255Param, ConstStr255Param, int16_t, int16_t,
                         Boolean, int16_t) {
  fakes::CountNeighbourCall("redraw");
}
void DrawRecordInView(RecordCursor*, int16_t, int16_t) { fakes::CountNeighbourCall("drawRecord"); }
void RefreshRecordView(RecordCursor*, Boolean) { fakes::CountNeighbourCall("refreshView"); }
void InvalidateRecordView(FileRecord*, Boolean, Boolean) { fakes::CountNeighbourCall("invalidateView"); }
void RedrawPortals(FileRecord*, ConstStr255Param, ConstStr255Param) { fakes::CountNeighbourCall("redrawPortals"); }
void RedrawRecordListFrom(FileRecord*, ConstStr255Param recordId, Boolean isRequest, Boolean atEnd,
                          Boolean listChanged) {
  fakes::CountNeighbourCall("redrawList");
  fakes::RecordListRedraw(recordId, isRequest, atEnd, listChanged);
}
