// What the renderer does with the styled-text engine: a text object's or a field value's text
// is loaded into the shared drawing record in its object's format, measured there
// (QTEGetWidth, QTEGetHeight) and drawn into the current port; symbols are replaced in it
// (text_symbols.h). One-line texts that fit are drawn as strings without the engine.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;

// The negative colour of the number format of an object's style record.
ColorValue NegativeColourOf(const unsigned char* style);

// The format in the engine's terms: the font of its file font index, face, size and colour.
QTETextStyle TextStyleOfFormat(FileRecord* owner, const TextFormat* format);

// Loads record with length characters of text in the format (alignment, spacing, vertical
// alignment and the character style), laid out in rect of the current port, which it then
// draws into. An engine error leaves the record empty and is returned.
OSErr LoadLayoutText(QTEHandle record, FileRecord* owner, const unsigned char* text,
                     int32_t length, const TextFormat* format, const Rect* rect);

// Draws the record clipped to clip and, unless portClip is false, to the port's clip.
void DrawLayoutText(QTEHandle record, const Rect* clip, Boolean portClip);

// The view widened by 128 pixels to the left, right and top, and down to height below its
// top, every edge within +-32000, so that no line of a text sized to itself is cut.
void WidenLayoutTextView(QTEHandle record, int32_t height);
