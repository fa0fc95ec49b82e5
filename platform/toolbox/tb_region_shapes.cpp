// Regions made from outlines: a polygon filled by the winding rule, and a region's edges
// moved in or out.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tb_regions.h"

namespace {

struct Crossing {
  double h;
  int direction;  // +1 an edge going down, -1 going up
};

// Spans of one pixel row whose centre the winding number covers.
void RowSpans(const Point* points, int32_t count, int32_t y, std::vector<std::pair<int32_t, int32_t>>* spans) {
  const double yc = y + 0.5;
  std::vector<Crossing> crossings;
  for (int32_t i = 0; i < count; ++i) {
    const Point a = points[i], b = points[(i + 1) % count];
    if (a.v == b.v) continue;
    const int32_t lo = std::min(a.v, b.v), hi = std::max(a.v, b.v);
    if (yc < lo || yc >= hi) continue;
    const double h = a.h + (yc - a.v) * double(b.h - a.h) / double(b.v - a.v);
    crossings.push_back({h, b.v > a.v ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& x, const Crossing& y) { return x.h < y.h; });
  int winding = 0;
  double from = 0;
  for (const Crossing& c : crossings) {
    const int before = winding;
    winding += c.direction;
    if (before == 0 && winding != 0) {
      from = c.h;
    } else if (before != 0 && winding == 0) {
      // Pixel columns whose centre lies in [from, c.h).
      const int32_t x0 = int32_t(std::ceil(from - 0.5)), x1 = int32_t(std::ceil(c.h - 0.5));
      if (x1 > x0) {
        if (!spans->empty() && spans->back().second >= x0)
          spans->back().second = std::max(spans->back().second, x1);
        else
          spans->push_back({x0, x1});
      }
    }
  }
}

int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// One step of erosion (shrink) or dilation (grow) along one axis.
void StepRgn(RgnHandle rgn, int16_t dh, int16_t dv, bool shrink) {
  RgnHandle a = ML_NewRgn(), b = ML_NewRgn();
  if (a && b) {
    ML_CopyRgn(rgn, a);
    ML_OffsetRgn(a, dh, dv);
    ML_CopyRgn(rgn, b);
    ML_OffsetRgn(b, int16_t(-dh), int16_t(-dv));
    if (shrink) {
      ML_SectRgn(rgn, a, rgn);
      ML_SectRgn(rgn, b, rgn);
    } else {
      ML_UnionRgn(rgn, a, rgn);
      ML_UnionRgn(rgn, b, rgn);
    }
  }
  ML_DisposeRgn(a);
  ML_DisposeRgn(b);
}

}  // namespace

extern "C" {

void ML_PolygonRgn(RgnHandle rgn, const Point* points, int32_t count) {
  if (!rgn) return;
  ML_SetEmptyRgn(rgn);
  if (!points || count < 3) return;
  int32_t top = points[0].v, bottom = points[0].v;
  for (int32_t i = 1; i < count; ++i) {
    top = std::min<int32_t>(top, points[i].v);
    bottom = std::max<int32_t>(bottom, points[i].v);
  }
  std::vector<Rect> rects;
  std::vector<std::pair<int32_t, int32_t>> previous, spans;
  size_t bandStart = 0;  // the rectangles of the rows that repeat the previous row's spans
  for (int32_t y = top; y < bottom; ++y) {
    spans.clear();
    RowSpans(points, count, y, &spans);
    if (!spans.empty() && spans == previous) {
      for (size_t i = bandStart; i < rects.size(); ++i) rects[i].bottom = Clamp16(y + 1);
      continue;
    }
    bandStart = rects.size();
    for (const auto& s : spans)
      rects.push_back(Rect{Clamp16(s.first), Clamp16(y), Clamp16(s.second), Clamp16(y + 1)});
    previous = spans;
  }
  tb::SetDisjointRects(rgn, rects.data(), int32_t(rects.size()));
}

void ML_InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  if (!rgn) return;
  for (int32_t i = 0; i < std::abs(int32_t(dh)); ++i) StepRgn(rgn, 1, 0, dh > 0);
  for (int32_t i = 0; i < std::abs(int32_t(dv)); ++i) StepRgn(rgn, 0, 1, dv > 0);
}

}  // extern "C"
