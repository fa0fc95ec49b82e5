// What the renderer asks of Data exchange (exchange/): patterns by index with their colour
// (not built there yet: declared here under the owner's name, stood in for by
// tests/fakes/fake_exchange_drawing.cpp), container values drawn in a rectangle and pictures
// fitted into frames.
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

// Container values drawn and pictures fitted into frames: exchange/container_drawing.h
// (the renderer's tests draw them through tests/fakes/fake_exchange_drawing.cpp).
#include "container_drawing.h"
