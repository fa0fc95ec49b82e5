// What the renderer asks of Data exchange (exchange/): patterns by index with their colour,
// container values drawn in a rectangle, pictures fitted into frames. Not built there yet:
// declared here under the owner's names, stood in for by tests/fakes/fake_exchange_drawing.cpp;
// the declarations move to the owner's header when it lands.
#pragma once

#include <cstdint>

#include "colors.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FileRecord;

// Sets the drawing colour for pattern and colour (SetDrawingColor) and gives the 8-byte
// pattern: 1, 2, 6, 7, 8 the standard ones, others from pattern list 128; pattern 1 when the
// colour cannot be shown.
void GetPatternByIndex(int16_t index, ColorRef colour, Pattern pattern);

// What a container value is drawn with: the rectangle, the graphic format, the fill and flags.
struct ContainerDrawing {
  Rect rect;
  uint16_t graphicFormat;
  uint8_t fillPattern;
  ColorRef fillColour;
  uint16_t flags;
};
// Draws a stored container value (picture, metafile, OLE object) in the rectangle; value is the
// stored value or the key of a layout graphic (length-prefixed).
void DrawContainerValue(uint16_t drawFlags, const ContainerDrawing* drawing,
                        const unsigned char* value, int32_t length, FileRecord* file,
                        FileRecord* holder);
// Places a picture of picture's size in frame by the graphic format (reduce, enlarge, keep
// proportions, alignment).
void FitPictureInFrame(const Rect* picture, const Rect* frame, uint16_t graphicFormat, Rect* out);
