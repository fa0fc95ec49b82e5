// The renderer's seam to the styled-text engine: the one record a text object or a field value
// is loaded into, and the few things the renderer does with it. Until the engine lands the
// record is plain text in one format (with colour runs for inserted negative numbers), drawn
// line by line with the toolbox's one-line text; at merge the record becomes the engine's and
// these functions call it (replace: QTEDelete/QTESetStyle/QTEInsert; width and height:
// QTEGetWidth/QTEGetHeight; draw: QTEDraw).
#pragma once

#include <cstdint>
#include <vector>

#include "format_records.h"
#include "tb_ports.h"
#include "tb_types.h"

struct LayoutTextRun {
  int32_t start, end;
  ColorValue colour;
};

struct LayoutText {
  std::vector<unsigned char> text;  // Macintosh character set; returns end lines
  TextFormat format;                // size zoomed, as the port's
  Rect viewRect;
  std::vector<LayoutTextRun> colourRuns;
  Boolean calcAlways, editDraw;  // switched off while symbols are replaced
};

void SetLayoutText(LayoutText* record, const unsigned char* text, int32_t length,
                   const TextFormat* format);
// Replaces start..end by count characters, in colour when not nil. An error of the engine
// (memory, or a text beyond 32000 characters) changes nothing and is returned.
OSErr ReplaceLayoutText(LayoutText* record, int32_t start, int32_t end, const unsigned char* chars,
                        int32_t count, const ColorValue* colour);
// Widest line and total height in pixels of the port's font, each at most limit.
int32_t LayoutTextWidth(const LayoutText* record, int32_t limit);
int32_t LayoutTextHeight(const LayoutText* record, int32_t limit);
// Draws the text in its view rectangle, clipped to clip (and to the port's clip unless
// portClip is false), with the format's alignment.
void DrawLayoutText(const LayoutText* record, const Rect* clip, Boolean portClip);

// The renderer's shared record (the layout text record).
LayoutText& SharedLayoutText();
