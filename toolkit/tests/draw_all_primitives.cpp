#include "draw_all_primitives.h"

#include <cstring>

#include "bitmaps.h"
#include "port_stack.h"
#include "tb_ports.h"

namespace {

void Text(GrafPtr port, const char* s, int16_t h, int16_t v, int16_t width, int16_t just) {
  HTBDrawStringPtr(port, reinterpret_cast<const unsigned char*>(s), int16_t(std::strlen(s)), h, v,
                   width, just);
}

}  // namespace

void DrawAllPrimitives(void* dc, int width, int height) {
  GrafPort port;
  Rect bounds{0, 0, int16_t(width), int16_t(height)};
  ML_OpenPort(&port, dc, kScreenPortKind, &bounds);
  ML_EraseRect(&port, &bounds);
  Pattern pat;
  RGBColor black{0, 0, 0}, red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF}, white{0xFFFF, 0xFFFF, 0xFFFF};

  // Frames with a thick pen, and paints in the standard patterns 2, 6, 7, 8.
  ML_PenSize(&port, 2, 3);
  Rect r{4, 4, 44, 34};
  ML_FrameRect(&port, &r);
  ML_PenNormal(&port);
  const int16_t patterns[] = {2, 6, 7, 8};
  for (int i = 0; i < 4; ++i) {
    ML_GetIndexedPattern(patterns[i], pat);
    ML_PenPat(&port, pat);
    Rect p{int16_t(50 + 12 * i), 4, int16_t(60 + 12 * i), 34};
    ML_PaintRect(&port, &p);
  }
  // A pattern of the library's list, in colour.
  ML_RGBForeColor(&port, &blue);
  ML_GetIndexedPattern(20, pat);
  Rect fill{100, 4, 140, 34};
  ML_FillRect(&port, &fill, pat);
  ML_RGBForeColor(&port, &black);

  // Ovals and rounded rectangles.
  ML_PenNormal(&port);
  Rect oval{146, 4, 186, 34};
  ML_FrameOval(&port, &oval);
  ML_RGBForeColor(&port, &red);
  Rect dot{192, 4, 232, 34};
  ML_PaintOval(&port, &dot);
  ML_RGBForeColor(&port, &black);
  Rect rr{4, 40, 54, 70};
  ML_PenSize(&port, 2, 2);
  ML_FrameRoundRect(&port, &rr, 16, 12);
  ML_PenNormal(&port);
  Rect rr2{60, 40, 110, 70};
  ML_GetIndexedPattern(7, pat);
  ML_PenPat(&port, pat);
  ML_PaintRoundRect(&port, &rr2, 20, 20);
  ML_PenNormal(&port);

  // Lines: thin, thick diagonal, one-pixel-high pen.
  ML_MoveTo(&port, 116, 40);
  ML_LineTo(&port, 170, 70);
  ML_PenSize(&port, 3, 2);
  ML_MoveTo(&port, 116, 70);
  ML_LineTo(&port, 170, 42);
  ML_PenNormal(&port);
  ML_MoveTo(&port, 176, 55);
  ML_LineTo(&port, 232, 55);

  // Pen modes over a half-black block: or, xor, bic.
  Rect block{4, 76, 236, 96};
  Rect half{4, 76, 236, 86};
  ML_GetIndexedPattern(2, pat);
  ML_FillRect(&port, &half, pat);
  const int16_t modes[] = {kPatOr, kPatXor, kPatBic};
  ML_GetIndexedPattern(7, pat);
  ML_PenPat(&port, pat);
  for (int i = 0; i < 3; ++i) {
    ML_PenMode(&port, modes[i]);
    Rect m{int16_t(10 + 76 * i), 78, int16_t(70 + 76 * i), 94};
    ML_PaintRect(&port, &m);
  }
  ML_PenNormal(&port);
  ML_FrameRect(&port, &block);

  // Invert, then scroll part of it, with the uncovered strip erased.
  Rect inv{4, 100, 60, 130};
  ML_InvertRect(&port, &inv);
  Rect scroll{30, 100, 60, 130};
  RgnHandle update = ML_NewRgn();
  ML_ScrollRect(&port, &scroll, 6, 4, update);
  ML_DisposeRgn(update);

  // Clipping to a region of two rectangles, through a moved origin.
  RgnHandle clip = ML_NewRgn(), second = ML_NewRgn();
  Rect c1{66, 100, 96, 130}, c2{100, 110, 130, 120};
  ML_RectRgn(clip, &c1);
  ML_RectRgn(second, &c2);
  ML_UnionRgn(clip, second, clip);
  ML_SetClip(&port, clip);
  ML_SetOrigin(&port, -10, 0);
  ML_GetIndexedPattern(6, pat);
  ML_PenPat(&port, pat);
  Rect big{50, 95, 130, 135};  // local: device 60..140
  ML_PaintRect(&port, &big);
  ML_SetOrigin(&port, 0, 0);
  ML_ClipRect(&port, &bounds);
  ML_DisposeRgn(clip);
  ML_DisposeRgn(second);
  ML_PenNormal(&port);

  // Comment 182 is for printers: nothing on a screen port.
  ML_PicComment(&port, kLineWidthComment, 0, nullptr);

  // Text, each justification, in a framed box 100 wide.
  ML_TextFont(&port, 3);
  ML_TextSize(&port, 10);
  const int16_t justs[] = {kJustLeft, kJustCenter, kJustRight, kJustFull};
  for (int i = 0; i < 4; ++i) {
    int16_t v = int16_t(146 + 10 * i);
    Text(&port, "ab cd ef", 136, v, 100, justs[i]);
  }
  Rect box{135, 136, 237, 178};
  ML_FrameRect(&port, &box);

  // A library bitmap, plain and stretched.
  SetCurrentPort(&port);
  ML_RGBBackColor(&port, &white);
  DrawResourceBitmap(0, 524, Point{4, 140}, kBitmapCopy, false);
  Rect stretched{30, 140, 70, 176};
  ML_DrawLibraryBitmap(&port, 525, &stretched, 0xCC0020);
  SetCurrentPort(nullptr);
  ML_ClosePort(&port);
}
