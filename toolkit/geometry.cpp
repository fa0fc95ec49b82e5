/*
 * Does rectangle and point arithmetic on 16-bit coordinates, converts them to and from 32-bit
 * ones, and scales integers with rounding. The routines share no state and do not test their
 * pointers for null. Sums are made in int and cut back to 16 bits, so a coordinate pushed past
 * 32767 wraps rather than stopping there.
 */
#include "geometry.h"

void RectSet(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  *r = Rect{left, top, right, bottom};
}

void RectOffset(Rect* r, int16_t dh, int16_t dv) {
  r->left = int16_t(r->left + dh);
  r->right = int16_t(r->right + dh);
  r->top = int16_t(r->top + dv);
  r->bottom = int16_t(r->bottom + dv);
}

// Negative amounts grow the rectangle. Too large an inset makes the edges cross, which RectIsEmpty
// then reports as empty: 0 to 10 inset by 6 becomes 6 to 4.
void RectInset(Rect* r, int16_t dh, int16_t dv) {
  r->left = int16_t(r->left + dh);
  r->top = int16_t(r->top + dv);
  r->right = int16_t(r->right - dh);
  r->bottom = int16_t(r->bottom - dv);
}

bool RectIsEmpty(const Rect* r) { return r->bottom <= r->top || r->right <= r->left; }

// Each result is complete before it is assigned, so dst may be the same rectangle as a or b.
void RectUnion(const Rect* a, const Rect* b, Rect* dst) {
  bool ea = RectIsEmpty(a), eb = RectIsEmpty(b);
  if (ea && eb) {
    *dst = Rect{0, 0, 0, 0};
  } else if (ea) {
    *dst = *b;
  } else if (eb) {
    *dst = *a;
  } else {
    *dst = Rect{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                a->right > b->right ? a->right : b->right,
                a->bottom > b->bottom ? a->bottom : b->bottom};
  }
}

bool RectContainsPoint(Point pt, const Rect* r) {
  return r->left <= pt.h && pt.h < r->right && r->top <= pt.v && pt.v < r->bottom;
}

bool RectEqual(const Rect* a, const Rect* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void PointSet(Point* pt, int16_t h, int16_t v) { *pt = Point{h, v}; }
void PointAdd(Point delta, Point* pt) {
  pt->h = int16_t(pt->h + delta.h);
  pt->v = int16_t(pt->v + delta.v);
}
void PointSubtract(Point delta, Point* pt) {
  pt->h = int16_t(pt->h - delta.h);
  pt->v = int16_t(pt->v - delta.v);
}
bool PointEqual(Point a, Point b) { return a.h == b.h && a.v == b.v; }

void ShortRectToRECT(const Rect* r, Rect32* rect32) {
  *rect32 = Rect32{r->left, r->top, r->right, r->bottom};
}
void RECTToShortRect(const Rect32* rect32, Rect* r) {
  *r = Rect{int16_t(rect32->left), int16_t(rect32->top), int16_t(rect32->right),
            int16_t(rect32->bottom)};
}
void ShortPointToPOINT(Point pt, Point32* point32) { *point32 = Point32{pt.h, pt.v}; }
void POINTToShortPoint(Point32 point32, Point* pt) {
  *pt = Point{int16_t(point32.x), int16_t(point32.y)};
}

int32_t MulDiv32(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t p = int64_t(a) * b;
  bool negative = (p < 0) != (c < 0);
  // The magnitudes are taken in 64 bits because negating INT32_MIN would overflow in 32.
  uint64_t n = uint64_t(p < 0 ? -p : p), d = uint64_t(c < 0 ? -int64_t(c) : c);
  // Adding half the divisor rounds to the nearest: for -7 × 1 ÷ 2, (7 + 1) / 2 is 4, and the sign
  // makes it -4.
  uint64_t q = (n + d / 2) / d;
  // A negative result may have the magnitude 2147483648, one more than a positive one.
  if (q > uint64_t(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? int32_t(-int64_t(q)) : int32_t(q);
}
