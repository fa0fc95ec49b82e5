// Container values drawn: a stored value's picture, metafile, EPS text (on a PostScript
// printer), picture-file reference or sound picture, fitted into a field's frame by its
// graphic format word; a placeholder text when none can be drawn.
#pragma once

#include <cstdint>

#include "colors.h"
#include "container_values.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FileRecord;

// The graphic format word.
constexpr uint16_t kFormatReduce = 0x01;        // reduce a picture larger than the frame
constexpr uint16_t kFormatEnlarge = 0x02;       // enlarge a picture smaller than the frame
constexpr uint16_t kFormatProportional = 0x04;  // keep proportions while scaling
constexpr uint16_t kFormatAlignLeft = 0x08;
constexpr uint16_t kFormatAlignTop = 0x10;
constexpr uint16_t kFormatAlignRight = 0x20;    // when not left
constexpr uint16_t kFormatColourise = 0x40;     // a filled picture takes the field's colour
constexpr uint16_t kFormatAlignBottom = 0x80;   // when not top

// Draw flags of the renderer.
constexpr uint16_t kDrawToPostScript = 0x01;     // the output goes to a PostScript printer
constexpr uint16_t kDrawWhilePrinting = 0x02;
constexpr uint16_t kDrawOleFrames = 0x04;        // frames around OLE objects
constexpr uint16_t kDrawUpdateLinks = 0x08;      // bring OLE links up to date before printing

// What a container value is drawn with: the frame (already zoomed), the graphic format, the
// fill and the draw flags.
struct ContainerDrawing {
  Rect rect;
  uint16_t graphicFormat;
  uint8_t fillPattern;
  ColorRef fillColour;
  uint16_t flags;
};

// Draws the stored value whose item key is value (length bytes, not length-prefixed) into the
// current port: the parts are read from holder's file (file's when nil). Every failure is
// silent: a part that cannot be read falls through to the next choice or to the placeholder.
void DrawContainerValue(uint16_t drawFlags, const ContainerDrawing* drawing,
                        const unsigned char* value, int32_t length, FileRecord* file,
                        FileRecord* holder);
// The destination of a picture of picture's size in frame by the graphic format: unscaled
// at its size, scaled to fill the frame, or scaled keeping its proportions; aligned by the
// format's bits, centred on an axis without one (a frame-filling picture is not aligned).
void FitPictureInFrame(const Rect* picture, const Rect* frame, uint16_t graphicFormat, Rect* out);
// The natural rectangle of a value in memory (nil data parts are skipped) or of a stored
// one: the first 'PICT' (its frame), 'META' (its header's rectangle), 'PTFR' (its
// rectangle) or 'snd ' (the sound picture's frame); empty when there is none.
void ContainerNaturalBounds(const ContainerValue* value, Rect* bounds);
void StoredContainerNaturalBounds(FileRecord* record, const unsigned char* itemKey, Rect* bounds);
// The placeholder: rect (unzoomed) zoomed and fitted into the frame, framed, with the
// bitmap of the resource library (0 none) and text item of list 32 followed by appended
// (nil none), wrapped inside.
void DrawContainerPlaceholder(const ContainerDrawing* drawing, const Rect* rect, int16_t textItem,
                              int16_t bitmapId, ConstStr255Param appended);
