// The rulers' start and end: from start-up every cursor change moves the current window's
// pointer marks (the toolbox's cursor stack tells of each change); at quitting that stops.
#include "rulers.h"

#include "cursor_stack.h"
#include "layout_mode_passes.h"
#include "ruler_marks.h"

// The band sizes are measured with the other Layout-mode bands (InitLayoutModeState).
void InitRulerBitmaps() { SetCursorKindChangedProc(RulerCursorChanged); }
void DisposeRulerBitmaps() { SetCursorKindChangedProc(nullptr); }
void DisposeRulerResources() { DisposeRulerBitmaps(); }
