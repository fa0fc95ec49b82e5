// The areas of a Layout-mode window the port stack focuses (GetWindowAreaRect), its
// scrollable extent, and the pointer over its content.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Layout units each way a layout may grow to.
constexpr int16_t kLayoutExtent = 8000;

// Area 2 the whole content, 3 less the rulers shown, 4 as 3 with the origin moved past the
// part-label column and, with page margins shown, the margins.
void LayoutContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area);
// 8000 points each way, zoomed; plus the margins' height when shown, the ruler's width
// when the rulers are.
void LayoutContentExtent(FileRecord* file, int32_t* width, int32_t* height);
// The pointer over the layout content: the arrow (the tools' own pointers come with them).
void LayoutCursor(Point point, FileRecord* file);
