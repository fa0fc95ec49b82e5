// The zoomed (standard) size of a document window: as large as its content needs, within
// the bounds it may take.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Browse and Find in list view are as tall as the bounds allow.
constexpr int32_t kListViewZoomHeight = 8000;

// rect (the window's, in the bounds' coordinates) becomes the window's size for content of
// contentWidth x contentHeight, each side no larger than the bounds and moved back inside
// them; nonContent* are the window's parts outside its content. Nothing changes unless both
// content sizes are above 0.
void StandardWindowRect(Rect* rect, const Rect& bounds, int32_t contentWidth,
                        int32_t contentHeight, int16_t nonContentWidth, int16_t nonContentHeight);
