// EPS pass-through: on a PostScript printer an EPS part's own text is sent inside picture
// comments, placed by its bounding box on the fitted rectangle and clipped to the frame.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Sends one line to the printer of the current port as the two PostScript comments (194,
// then 192 with the text in a handle), a carriage return appended when asked.
void SendPostScriptLine(const char* text, int32_t length, Boolean addLineEnd);
// llx, lly, urx, ury of the text's "%%BoundingBox:" comment; false when there is none or its
// numbers are missing.
bool FindEpsBoundingBox(const uint8_t* eps, int32_t size, int32_t box[4]);
// The pass-through of eps into frame, its natural rectangle (zoomed) fitted by format. A text
// without a bounding box sends nothing.
void SendEpsPassThrough(const Rect* frame, const Rect* natural, uint16_t format, const uint8_t* eps,
                        int32_t size);
