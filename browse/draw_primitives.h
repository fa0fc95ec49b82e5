// Pens and shapes shared by the renderer and Layout mode's object code. Everything acts on the
// current port; widths and sizes are pixels after zoom unless said otherwise.
#pragma once

#include <cstdint>

#include "colors.h"
#include "format_records.h"
#include "tb_ports.h"
#include "tb_types.h"

// 0 stays 0; from 75 % zoom the zoomed width, below it one more; at least 1.
int16_t ZoomedPenWidth(int16_t width);

// Ends any open hairline; pattern 1 or width 0 gives no pen; a colour that cannot be shown
// gives pattern 1; a negative width a hairline, a positive one ZoomedPenWidth.
void SetObjectPen(int8_t width, uint8_t pattern, ColorValue colour);
// Ends the hairline's comment (if one is open) and returns the pen to 1 x 1 normal.
void EndObjectPen();
// 1, 2, 6, 7, 8 the standard patterns, others from pattern list 128.
void SetPenPatternByIndex(int16_t index);
// One pixel pen and, on a printer port, line-width comment 182 with (5, 1) before the drawing;
// EndObjectPen puts (1, 1) after it.
void BeginHairline();

ColorRef ColourRef(ColorValue colour);

// Below 100 % an empty rectangle gets at least 1 pixel; above 100 % (or when printing) lines
// are offset by half a zoomed pixel, other shapes with a hairline pen shrink their right and
// bottom by one zoomed pixel less one and move by half of it.
void AdjustFrameRectForZoom(Rect* r, Boolean hairline, uint8_t objectType);
// The zoomed 16 pixels when the smaller side of the unzoomed bounds is at least 36 units,
// else the zoomed 10.
int16_t RoundRectCornerSize(const Rect* layoutBounds);
// 5 rectangle, 6 rounded rectangle (corner less reduction, at least 0), 7 oval.
void FrameShape(uint8_t objectType, const Rect* r, int16_t corner, int16_t reduction);
void FillShape(uint8_t objectType, const Rect* r, int16_t corner, uint8_t pattern,
               ColorValue colour);

void OutsetRectByPen(Rect* r, int16_t width);
void InsetRectByPen(Rect* r, int16_t width);
// A line object from its unzoomed bounds: type 3 top-right to bottom-left, type 4 top-left to
// bottom-right, the far ends pulled in by the pen so it stays inside.
void DrawLineObject(const Rect* layoutBounds, uint8_t objectType, int8_t penWidth);

// The clip of the port becomes r's half above (upper) or below the mitred diagonals.
void ClipToUpperLeftBevel(const Rect* r, Boolean upper);
// The 3-D effect of a shape after its fill, when the display shows colour.
void Draw3DEffect(uint8_t objectType, const Rect* r, int16_t corner, int8_t penWidth,
                  uint8_t penPattern, uint8_t fillPattern, ColorValue fillColour);

// Shape drawing of the renderer: fill, 3-D effect, frame, background white.
struct ShapeLook {
  uint8_t penPattern;
  int8_t penWidth;
  ColorValue penColour;
  uint8_t fillPattern;
  uint8_t effect;  // 3-D effect byte, 0 none
  ColorValue fillColour;
};
void DrawShape(uint8_t objectType, const Rect* layoutBounds, Rect zoomed, const ShapeLook* look);
