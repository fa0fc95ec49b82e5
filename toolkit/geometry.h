// Rectangle and point routines shared by every subsystem, and the conversions to the
// 32-bit geometry of Windows. Rectangles are left, top, right, bottom; points
// horizontal, vertical; a point passed by value is one 32-bit word, horizontal low.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Windows' RECT and POINT: 32-bit members in the same order.
struct Rect32 {
  int32_t left, top, right, bottom;
};
struct Point32 {
  int32_t x, y;
};

void RectSet(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void RectOffset(Rect* r, int16_t dh, int16_t dv);
void RectInset(Rect* r, int16_t dh, int16_t dv);
// As Windows' UnionRect: an empty rectangle adds nothing; two empty ones give zeros.
void RectUnion(const Rect* a, const Rect* b, Rect* dst);
// True when left <= h < right and top <= v < bottom.
bool RectContainsPoint(Point pt, const Rect* r);
bool RectEqual(const Rect* a, const Rect* b);
bool RectIsEmpty(const Rect* r);  // bottom <= top or right <= left
void PointSet(Point* pt, int16_t h, int16_t v);
void PointAdd(Point delta, Point* pt);
void PointSubtract(Point delta, Point* pt);
bool PointEqual(Point a, Point b);

// Widen with sign extension; narrow by truncation to 16 bits.
void ShortRectToRECT(const Rect* r, Rect32* rect32);
void RECTToShortRect(const Rect32* rect32, Rect* r);
void ShortPointToPOINT(Point pt, Point32* point32);
void POINTToShortPoint(Point32 point32, Point* pt);

// Windows' MulDiv: a × b ÷ c in 64 bits, rounded to the nearest (halves away from
// zero); -1 when c is 0 or the result does not fit.
int32_t MulDiv32(int32_t a, int32_t b, int32_t c);
