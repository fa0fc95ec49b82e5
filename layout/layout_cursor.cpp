// The pointer over a Layout-mode window's content; kept apart from the areas so that what
// measures a window needs no cursor.
#include "cursor_stack.h"
#include "layout_mode_areas.h"

void LayoutCursor(Point, FileRecord*) { SetCursorKind(kArrowCursor); }
