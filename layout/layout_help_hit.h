// What the context-help pointer finds in a Layout-mode window besides the rulers: a part's
// label or a T-square line.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Help kinds of the layout area.
constexpr int16_t kHelpPartLabel = 1, kHelpTSquare = 3;

// point: window coordinates. helpId 174 and kind 0 to start with; where the point in the
// layout area's focus (area 3 with vertical labels, 4 otherwise); rect the element found
// (empty when none), in that focus. True when a label or a T-square is under the point.
Boolean HelpHitTestLayout(FileRecord* file, Point point, int16_t* helpId, int16_t* kind, Rect* rect,
                          Point* where);
