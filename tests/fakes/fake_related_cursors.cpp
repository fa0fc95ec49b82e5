// The record layer's related cursors are not built yet: for the renderer's tests a related
// record is never there (error 101), so portals show no rows.
#include "record_cursors.h"

int16_t OpenRelatedCursor(RecordCursor*, const unsigned char*, int32_t, RecordCursor** cursor) {
  *cursor = nullptr;
  return 101;
}
