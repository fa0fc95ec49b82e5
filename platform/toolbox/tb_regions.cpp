// Regions as disjoint rectangles: union appends what the other region adds, difference
// cuts each rectangle into at most four pieces, intersection keeps pairwise overlaps.
#include "tb_regions.h"

#include <algorithm>
#include <new>
#include <vector>

// Set operations on regions held as lists of rectangles, all half-open: right and bottom lie
// outside. Union, difference and the equality test rest on Minus, which cuts every rectangle of
// one list by every rectangle of the other through Subtract. Each operation builds its result in a
// local vector and swaps it in last, so the destination may also be a source. The area comparison
// relies on the rectangles being disjoint and non-empty.
struct TBRegion {
  std::vector<Rect> rects;  // disjoint, none empty
};

namespace {

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Overlap(const Rect& a, const Rect& b, Rect* out) {
  Rect s{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that only share an edge count as apart: spans 0..5 and 5..9 meet in 5..5, which is
  // empty.
  if (Empty(s)) return false;
  *out = s;
  return true;
}

// Appends the parts of a outside b.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  Rect s;
  if (!Overlap(a, b, &s)) {
    out.push_back(a);
    return;
  }
  // The strips above and below take a's full width, and the side pieces only the height of the
  // overlap, so no pixel lands in two pieces. Cutting {3,4,6,7} out of {0,0,10,10} gives
  // {0,0,10,4}, {0,7,10,10}, {0,4,3,7} and {6,4,10,7}: 40 + 30 + 9 + 12 = 91 pixels, which is 100
  // less the 9 removed.
  if (a.top < s.top) out.push_back({a.left, a.top, a.right, s.top});
  if (s.bottom < a.bottom) out.push_back({a.left, s.bottom, a.right, a.bottom});
  if (a.left < s.left) out.push_back({a.left, s.top, s.left, s.bottom});
  if (s.right < a.right) out.push_back({s.right, s.top, a.right, s.bottom});
}

std::vector<Rect> Minus(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  std::vector<Rect> cur = a;
  for (const Rect& cut : b) {
    // Pieces go to a fresh list because Subtract appends while cur is being walked.
    std::vector<Rect> next;
    for (const Rect& r : cur) Subtract(r, cut, next);
    cur.swap(next);
  }
  return cur;
}

int64_t Area(const std::vector<Rect>& v) {
  int64_t n = 0;
  for (const Rect& r : v) n += int64_t(r.right - r.left) * (r.bottom - r.top);
  return n;
}

}  // namespace

extern "C" {

RgnHandle ML_NewRgn(void) { return new (std::nothrow) TBRegion; }
void ML_DisposeRgn(RgnHandle rgn) { delete rgn; }
void ML_SetEmptyRgn(RgnHandle rgn) {
  if (rgn) rgn->rects.clear();
}

void ML_RectRgn(RgnHandle rgn, const Rect* r) {
  if (!rgn) return;
  rgn->rects.clear();
  if (r && !Empty(*r)) rgn->rects.push_back(*r);
}

void ML_CopyRgn(RgnHandle src, RgnHandle dst) {
  if (src && dst && src != dst) dst->rects = src->rects;
}

void ML_OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  if (!rgn) return;
  for (Rect& r : rgn->rects) {
    r.left = int16_t(r.left + dh);
    r.right = int16_t(r.right + dh);
    r.top = int16_t(r.top + dv);
    r.bottom = int16_t(r.bottom + dv);
  }
}

void ML_SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (!a || !b || !dst) return;
  std::vector<Rect> out;
  for (const Rect& x : a->rects)
    for (const Rect& y : b->rects) {
      Rect s;
      if (Overlap(x, y, &s)) out.push_back(s);
    }
  dst->rects.swap(out);
}

void ML_UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (!a || !b || !dst) return;
  std::vector<Rect> out = a->rects;
  // Only the part of b outside a is appended, which keeps the combined list disjoint.
  std::vector<Rect> extra = Minus(b->rects, a->rects);
  out.insert(out.end(), extra.begin(), extra.end());
  dst->rects.swap(out);
}

void ML_DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  if (!a || !b || !dst) return;
  std::vector<Rect> out = Minus(a->rects, b->rects);
  dst->rects.swap(out);
}

Boolean ML_EmptyRgn(RgnHandle rgn) { return !rgn || rgn->rects.empty(); }

Boolean ML_EqualRgn(RgnHandle a, RgnHandle b) {
  std::vector<Rect> none;
  const std::vector<Rect>& x = a ? a->rects : none;
  const std::vector<Rect>& y = b ? b->rects : none;
  // Equal areas are needed too: a 10x10 square inside a 10x20 one leaves nothing after Minus, yet
  // 100 differs from 200.
  return Area(x) == Area(y) && Area(Minus(x, y)) == 0;
}

Boolean ML_PtInRgn(Point pt, RgnHandle rgn) {
  if (!rgn) return 0;
  for (const Rect& r : rgn->rects)
    if (pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom) return 1;
  return 0;
}

void ML_GetRegionBounds(RgnHandle rgn, Rect* bounds) {
  if (!bounds) return;
  *bounds = Rect{0, 0, 0, 0};
  if (!rgn || rgn->rects.empty()) return;
  // Starting from a real rectangle keeps the origin out of the result; starting from zeros would
  // stretch {5,5,8,8} to {0,0,8,8}.
  Rect b = rgn->rects[0];
  for (const Rect& r : rgn->rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  *bounds = b;
}

int32_t ML_RgnRectCount(RgnHandle rgn) { return rgn ? int32_t(rgn->rects.size()) : 0; }

Boolean ML_RgnRectAt(RgnHandle rgn, int32_t i, Rect* r) {
  if (!rgn || !r || i < 0 || i >= int32_t(rgn->rects.size())) return 0;
  *r = rgn->rects[size_t(i)];
  return 1;
}

}  // extern "C"

namespace tb {
// Overlap is not checked here, and overlapping input would be counted twice by Area. The old list
// is cleared before rects is read, so rects must not point into this region.
void SetDisjointRects(RgnHandle rgn, const Rect* rects, int32_t count) {
  if (!rgn) return;
  rgn->rects.clear();
  for (int32_t i = 0; i < count; ++i)
    if (!Empty(rects[i])) rgn->rects.push_back(rects[i]);
}
}  // namespace tb
