// A window leaving Layout mode: what was changed in it is stored and published.
#include "layout_clicks.h"
#include "layout_switching.h"

void LeaveLayoutMode(FileRecord* file) {
  if (file) LeaveLayout(file, 0);
}
