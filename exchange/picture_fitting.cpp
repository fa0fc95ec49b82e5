// A picture's rectangle placed in a frame by the graphic format word.
#include <cstdint>

#include "container_drawing.h"

void FitPictureInFrame(const Rect* picture, const Rect* frame, uint16_t format, Rect* out) {
  const Rect& p = *picture;
  const Rect& f = *frame;
  const int32_t pw = p.right - p.left, ph = p.bottom - p.top;
  const int32_t fw = f.right - f.left, fh = f.bottom - f.top;
  const bool larger = pw > fw || ph > fh;
  const bool scale = (larger && (format & kFormatReduce)) || (!larger && (format & kFormatEnlarge));
  const bool proportional = scale && (format & kFormatProportional);
  int32_t left = f.left, top = f.top, right = f.right, bottom = f.bottom;
  if (!scale) {
    right = left + pw;
    bottom = top + ph;
  } else if (!proportional) {
    *out = f;  // filled exactly, no alignment
    return;
  } else if (pw != 0 && ph != 0 && fw != 0 && fh != 0) {
    // rw = pw / fw against rh = ph / fh, and the sides divided by them, in whole numbers so
    // that an exact quotient is never a hair short of itself.
    const double rw = double(pw) / fw, rh = double(ph) / fh;
    if (rw > rh)
      bottom = top + int32_t(int64_t(ph) * fw / pw);
    else
      right = left + int32_t(int64_t(pw) * fh / ph);
  }
  const int32_t dw = right - left, dh = bottom - top;
  int32_t dx, dy;
  if (format & kFormatAlignLeft)
    dx = 0;
  else if (format & kFormatAlignRight)
    dx = f.right - right;
  else
    dx = f.left + fw / 2 - dw / 2 - left;
  if (format & kFormatAlignTop)
    dy = 0;
  else if (format & kFormatAlignBottom)
    dy = f.bottom - bottom;
  else
    dy = f.top + fh / 2 - dh / 2 - top;
  *out = Rect{int16_t(left + dx), int16_t(top + dy), int16_t(right + dx), int16_t(bottom + dy)};
}
