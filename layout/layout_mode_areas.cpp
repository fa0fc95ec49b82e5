/*
 * Works out which rectangle of a Layout-mode window a focus area covers, where its origin lies and
 * how far the layout scrolls. The view options are read afresh at each call, so nothing is kept
 * here between calls. Rulers shrink the rectangle itself, while the label column and page margins
 * only move the origin inside it.
 */
#include "layout_mode_areas.h"

#include "content_areas.h"
#include "content_view.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "window_content.h"
#include "zoom.h"

namespace {

Boolean GraphicRulers(const FileRecord* file) { return (file->viewOptions & kViewGraphicRulers) != 0; }
Boolean TextRuler(const FileRecord* file) { return (file->viewOptions & kViewTextRuler) != 0; }

}  // namespace

void LayoutContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area) {
  *rect = ContentViewOf(file)->contentRect;
  if (area >= 3) {
    if (TextRuler(file)) rect->top = int16_t(rect->top + kTextRulerBandHeight);
    // Either ruler costs the top one thickness, and both together still cost only one, besides the
    // text ruler's band.
    if (GraphicRulers(file) || TextRuler(file)) rect->top = int16_t(rect->top + RulerThickness);
    if (GraphicRulers(file)) rect->left = int16_t(rect->left + RulerThickness);
  }
  origin->h = rect->left;
  origin->v = rect->top;
  // The origin is now the rectangle's corner, which is final for areas other than 4.
  if (area != 4) return;
  if (LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn)
    origin->h = int16_t(origin->h + LabelColumnWidth);
  if (file->viewOptions & kViewPageMargins) {
    Rect m;
    GetPageMargins(file, &m, 0);
    origin->h = int16_t(origin->h + ZoomValue(m.left));
    origin->v = int16_t(origin->v + ZoomValue(m.top));
  }
}

void LayoutContentExtent(FileRecord* file, int32_t* width, int32_t* height) {
  *width = ZoomValue(kLayoutExtent);
  *height = ZoomValue(kLayoutExtent);
  if (file->viewOptions & kViewPageMargins) {
    Rect m;
    GetPageMargins(file, &m, 0);
    *height += ZoomValue(m.top) + ZoomValue(m.bottom);
  }
  if (GraphicRulers(file)) *width += RulerThickness;
}
