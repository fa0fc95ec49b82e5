// Regions: sets of pixels made of rectangles, kept as disjoint rectangles. Both builds
// compute them the same way; the Windows drawing side turns one into an HRGN only to
// clip or paint with it. Every routine accepts a nil region and then does nothing
// (queries answer as for an empty region).
#pragma once

#include "tb_api.h"
#include "tb_types.h"

typedef struct TBRegion* RgnHandle;

TB_BEGIN_C
RgnHandle ML_NewRgn(void);  // empty; nil when no memory is left
void ML_DisposeRgn(RgnHandle rgn);
void ML_SetEmptyRgn(RgnHandle rgn);
void ML_RectRgn(RgnHandle rgn, const Rect* r);  // an empty rectangle gives an empty region
void ML_CopyRgn(RgnHandle src, RgnHandle dst);
void ML_OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);
void ML_SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);  // dst may be a or b
void ML_UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void ML_DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean ML_EmptyRgn(RgnHandle rgn);
Boolean ML_EqualRgn(RgnHandle a, RgnHandle b);  // same pixels
Boolean ML_PtInRgn(Point pt, RgnHandle rgn);
void ML_GetRegionBounds(RgnHandle rgn, Rect* bounds);  // all zeros when empty
// The disjoint rectangles, for drawing sides: count, and rectangle i.
int32_t ML_RgnRectCount(RgnHandle rgn);
Boolean ML_RgnRectAt(RgnHandle rgn, int32_t i, Rect* r);
// Shapes as regions, the pixels their painting covers (tb_ports.h): the oval inscribed in
// r, and the rectangle with corners of an ovalWidth x ovalHeight ellipse.
void ML_OvalRgn(RgnHandle rgn, const Rect* r);
void ML_RoundRectRgn(RgnHandle rgn, const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
// The polygon through count points (closed back to the first), filled with the winding
// rule: a pixel belongs when its centre lies inside, the edges counting by direction so
// that overlapping loops stay filled. Fewer than 3 points give an empty region.
void ML_PolygonRgn(RgnHandle rgn, const Point* points, int32_t count);
// Moves every edge inward by dh and dv (outward when negative); a region thinner than
// twice the inset vanishes where it is thin.
void ML_InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);
TB_END_C

namespace tb {
// Replaces the region by rectangles that the caller guarantees disjoint (rows of
// spans); empty ones are dropped. Linear, where unions are quadratic.
void SetDisjointRects(RgnHandle rgn, const Rect* rects, int32_t count);
}  // namespace tb
