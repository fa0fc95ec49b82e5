// The rulers' pointer and extent marks draw nothing (layout_rulers' ruler_marks.cpp).
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"
#include "tb_types.h"

void UpdateRulerPointerMarks(FileRecord*, Point) {}
void HideRulerPointerMarks(FileRecord*) {}
void ShowRulerExtentMarks(FileRecord*, const Rect*) {}
void HideRulerExtentMarks(FileRecord*) {}
