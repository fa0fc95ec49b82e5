/*
 * Converts between layout units and pixels by a resolution step and then a zoom step, each left
 * out when it does not apply. The integer functions read CurrentFile, CurrentPort and
 * PreferenceFlags at each call, so these must be set first. The Fixed functions take their file as
 * an argument but still follow the current port and preferences. The integer steps lose fractions,
 * so a round trip may not return its input.
 */
#include "zoom.h"

#include "geometry.h"
#include "port_stack.h"
#include "preferences.h"
#include "tb_desktop.h"
#include "tb_fixed.h"
#include "tb_numbers.h"

int16_t ScreenDotsPerInch = 72;

namespace {

bool ResolutionApplies(const FileRecord* file) {
  if (!(PreferenceFlags & kPrefExpand)) return false;
  if (CurrentPort && CurrentPort->kind == kPrintingPortKind) return false;
  if (file && file->mode == kPreviewMode) return false;
  // Also keeps the unzoom functions from dividing by a resolution of 0.
  return ScreenDotsPerInch > 0;
}

int16_t ZoomOf(const FileRecord* file) { return file ? file->zoom : 100; }

// The product is formed in 64 bits so that large coordinates do not overflow before the division.
int32_t ZoomStep(int32_t v, int16_t zoom) { return int32_t(int64_t(v) * zoom / 100); }

int32_t UnzoomStep(int32_t v, int16_t zoom) {
  return zoom == 0 ? 0 : int32_t(int64_t(v) * 100 / zoom);
}

int32_t UnzoomResolution(int32_t v) {
  return ResolutionApplies(CurrentFile) ? MulDiv32(v, 72, ScreenDotsPerInch) : v;
}

}  // namespace

void InitZoomScaling() { ScreenDotsPerInch = ML_ScreenDpi(); }

// At 96 dpi with "Expand" and 50 %, 100 becomes 133 and then 66.
int32_t ZoomValue(int32_t v) {
  if (ResolutionApplies(CurrentFile)) v = MulDiv32(v, ScreenDotsPerInch, 72);
  int16_t zoom = ZoomOf(CurrentFile);
  if (zoom != 100) v = ZoomStep(v, zoom);
  return v;
}

int32_t UnzoomValue(int32_t v) {
  // The resolution goes first here too, not in reverse order: at 96 dpi and 50 %, 133 becomes 100
  // and then 200.
  v = UnzoomResolution(v);
  int16_t zoom = ZoomOf(CurrentFile);
  if (zoom != 100) v = UnzoomStep(v, zoom);
  return v;
}

void ZoomPoint(Point* pt) {
  pt->h = int16_t(ZoomValue(pt->h));
  pt->v = int16_t(ZoomValue(pt->v));
}

void UnzoomPoint(Point* pt) {
  pt->h = int16_t(UnzoomValue(pt->h));
  pt->v = int16_t(UnzoomValue(pt->v));
}

void ZoomRect(Rect* r) {
  r->left = int16_t(ZoomValue(r->left));
  r->right = int16_t(ZoomValue(r->right));
  r->top = int16_t(ZoomValue(r->top));
  r->bottom = int16_t(ZoomValue(r->bottom));
  // At 25 % the edges 8 and 9 both come to 2, so the far edge moves to 3.
  if (ZoomOf(CurrentFile) < 100) {
    if (r->bottom == r->top) r->bottom = int16_t(r->bottom + 1);
    if (r->right == r->left) r->right = int16_t(r->right + 1);
  }
}

void UnzoomRect(Rect* r) {
  int32_t left = UnzoomResolution(r->left), top = UnzoomResolution(r->top);
  int32_t right = UnzoomResolution(r->right), bottom = UnzoomResolution(r->bottom);
  int16_t zoom = ZoomOf(CurrentFile);
  if (zoom > 100) {
    left = UnzoomStep(left, zoom);
    top = UnzoomStep(top, zoom);
    right = UnzoomStep(right, zoom);
    bottom = UnzoomStep(bottom, zoom);
  } else if (zoom < 100) {
    // Thickness is measured after the resolution step but before unzooming. At 50 %, edges 6 and 7
    // become 12 and 13, where plain unzooming would give 14.
    int32_t height = bottom - top, width = right - left;
    top = UnzoomStep(top, zoom);
    bottom = height == 1 ? top + 1 : UnzoomStep(bottom, zoom);
    left = UnzoomStep(left, zoom);
    right = width == 1 ? left + 1 : UnzoomStep(right, zoom);
  }
  *r = Rect{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}

Fixed ZoomFixed(Fixed value, const FileRecord* file) {
  if (ResolutionApplies(file))
    value = FixMul(value, FixDiv(Long2Fix(ScreenDotsPerInch), Long2Fix(72)));
  int16_t zoom = ZoomOf(file);
  if (zoom != 100) value = FixMul(value, FixDiv(Long2Fix(zoom), Long2Fix(100)));
  return value;
}

Fixed UnzoomFixed(Fixed value, const FileRecord* file) {
  if (ResolutionApplies(file))
    value = FixMul(value, FixDiv(Long2Fix(72), Long2Fix(ScreenDotsPerInch)));
  int16_t zoom = ZoomOf(file);
  // Must come before the division by the zoom below.
  if (zoom == 0) return 0;
  if (zoom != 100) value = FixMul(value, FixDiv(Long2Fix(100), Long2Fix(zoom)));
  return value;
}
