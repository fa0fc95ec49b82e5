// Labels of the 3-D controls and the small placement routines their drawing uses.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Width in pixels of a text (no "&" markers in it).
typedef int16_t (*LabelWidthProc)(const unsigned char* text, int16_t length);

// Cuts a label to width: the text without its "&" markers is shortened with "..." until
// it fits, then the markers go back before the characters that remain. "&&" is a plain
// ampersand and stays doubled. A label that fits is left as it is.
void CutLabelToWidth(Str255 label, int16_t width, LabelWidthProc measure);

// Moves r, keeping its size: centred in bounds both ways; left edge offset right of the
// bounds' left; right edge offset left of the bounds' right; bottom offset above the
// bounds' bottom.
void CenterRectIn(Rect* r, const Rect* bounds);
void PlaceRectLeft(int16_t offset, Rect* r, const Rect* bounds);
void PlaceRectRight(int16_t offset, Rect* r, const Rect* bounds);
void PlaceRectBottom(int16_t offset, Rect* r, const Rect* bounds);
