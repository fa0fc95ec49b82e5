// Drawing ports: QuickDraw-style drawing over a Windows device context. Every routine
// takes the port to draw into first. Coordinates are the port's local ones: the device
// shows local point `origin` at its top left. Under Windows the port draws with GDI; in
// the native build a port records each call as one line of text (tb_port_log.h).
//
// Patterns: 8 rows of 8 bits, most significant bit leftmost; a set bit is drawn in the
// foreground colour, a clear one in the background colour. Pen modes are the
// QuickDraw pattern modes: 8 copy, 9 or (set bits darken), 10 xor (set bits invert, so
// drawing twice restores the pixels), 11 bic (set bits whiten); other values act as 8.
#pragma once

#include "tb_api.h"
#include "tb_regions.h"
#include "tb_types.h"

typedef uint8_t Pattern[8];

struct RGBColor {
  uint16_t red, green, blue;
};

constexpr uint8_t kScreenPortKind = 0;
constexpr uint8_t kPrintingPortKind = 2;  // set by the print engine on its own port

constexpr int16_t kPatCopy = 8;
constexpr int16_t kPatOr = 9;
constexpr int16_t kPatXor = 10;
constexpr int16_t kPatBic = 11;

// Picture comment that brackets hairlines for printers; a screen port ignores it.
constexpr int16_t kLineWidthComment = 182;
// Picture comments of PostScript: the text that follows is PostScript (no data), and the
// PostScript itself in the comment's handle, which a printing port passes to its driver.
constexpr int16_t kPostScriptBeginComment = 194;
constexpr int16_t kPostScriptHandleComment = 192;

// Text justification of HTBDrawStringPtr.
constexpr int16_t kJustLeft = 0;
constexpr int16_t kJustCenter = 1;
constexpr int16_t kJustRight = -1;
constexpr int16_t kJustFull = 2;  // blanks widened so the text fills the width

struct GrafPort {
  uint8_t kind;  // kScreenPortKind or kPrintingPortKind
  void* dc;      // device context (HDC); nil for a port that only records
  Rect portRect;
  Point origin;
  RgnHandle clipRgn;  // owned by the port
  Point penLoc;
  Point penSize;
  int16_t penMode;
  Pattern penPat;
  RGBColor foreColor, backColor;
  int16_t txFont, txSize, txFace;
  void* device;  // the drawing side's own state
};
typedef GrafPort* GrafPtr;

TB_BEGIN_C
// Prepares a port over dc (nil: nothing is drawn, calls are still recorded): origin
// (0, 0), clip = portRect, pen 1 x 1 black copy, black on white, system font 12.
// False when no memory is left for the clip region (the port is then unusable).
Boolean ML_OpenPort(GrafPtr port, void* dc, uint8_t kind, const Rect* portRect);
void ML_ClosePort(GrafPtr port);

void ML_SetOrigin(GrafPtr port, int16_t h, int16_t v);  // portRect and clip move with it
void ML_ClipRect(GrafPtr port, const Rect* r);
void ML_SetClip(GrafPtr port, RgnHandle rgn);  // the port keeps a copy
void ML_GetClip(GrafPtr port, RgnHandle rgn);

void ML_PenSize(GrafPtr port, int16_t width, int16_t height);
void ML_PenMode(GrafPtr port, int16_t mode);
void ML_PenPat(GrafPtr port, const Pattern pat);
void ML_PenNormal(GrafPtr port);  // 1 x 1, black pattern, copy
void ML_RGBForeColor(GrafPtr port, const RGBColor* c);
void ML_RGBBackColor(GrafPtr port, const RGBColor* c);
// Old-style colour constants: 30 white, 33 black, 69 yellow, 137 magenta, 205 red,
// 273 cyan, 341 green, 409 blue; any other value draws black.
void ML_ForeColor(GrafPtr port, int32_t color);
void ML_BackColor(GrafPtr port, int32_t color);
void ML_TextFont(GrafPtr port, int16_t font);
void ML_TextSize(GrafPtr port, int16_t size);
void ML_TextFace(GrafPtr port, int16_t face);

// The pen hangs below and to the right of the path; frames lie inside their rectangle.
void ML_MoveTo(GrafPtr port, int16_t h, int16_t v);
void ML_LineTo(GrafPtr port, int16_t h, int16_t v);
void ML_FrameRect(GrafPtr port, const Rect* r);
void ML_PaintRect(GrafPtr port, const Rect* r);  // pen pattern and mode
void ML_EraseRect(GrafPtr port, const Rect* r);  // background colour
void ML_InvertRect(GrafPtr port, const Rect* r);
void ML_FillRect(GrafPtr port, const Rect* r, const Pattern pat);  // copy mode
void ML_FrameOval(GrafPtr port, const Rect* r);
void ML_PaintOval(GrafPtr port, const Rect* r);
void ML_FrameRoundRect(GrafPtr port, const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void ML_PaintRoundRect(GrafPtr port, const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void ML_PaintRgn(GrafPtr port, RgnHandle rgn);
void ML_InvertRgn(GrafPtr port, RgnHandle rgn);  // twice restores the pixels
// The outline of rgn inside it, the pen's width and height thick, in the pen's pattern
// and mode (XOR twice restores the pixels).
void ML_FrameRgn(GrafPtr port, RgnHandle rgn);

// Moves the pixels of r by (dh, dv) within r; the uncovered part is erased and, when
// updateRgn is not nil, returned in it (local coordinates).
void ML_ScrollRect(GrafPtr port, const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn);

// Printer comments; a screen port records nothing and draws nothing.
void ML_PicComment(GrafPtr port, int16_t kind, int16_t dataSize, Handle data);

// Text in the Macintosh set with its left at h and its baseline at v, laid out in a
// box of the given width by justification (kJustLeft ...).
void HTBDrawStringPtr(GrafPtr port, const unsigned char* text, int16_t length, int16_t h, int16_t v,
                      int16_t width, int16_t justification);
int16_t HTBStringWidth(GrafPtr port, const unsigned char* text, int16_t length);
// Ascent and descent in pixels of the port's font, size and style (GetFontInfo).
void ML_GetFontMetrics(GrafPtr port, int16_t* ascent, int16_t* descent);
// ML_GetFontMeasures for text drawn into port: a printing port with a device context measures
// on that device in its units (its size is the height in them, as it draws), so that printed
// lines are as high and as wide as the font is in points; any other port, or nil, measures at
// the screen exactly as ML_GetFontMeasures does.
void ML_GetPortFontMeasures(GrafPtr port, int16_t fontNumber, int16_t size, int16_t style,
                            int16_t* ascent, int16_t* descent, int16_t* leading,
                            int16_t widths[256]);

// A bitmap of the resource library (RT_BITMAP id) stretched into dst with a Windows
// raster operation. False when the library has no such bitmap.
Boolean ML_DrawLibraryBitmap(GrafPtr port, int16_t id, const Rect* dst, uint32_t rasterOp);
Boolean ML_GetLibraryBitmapSize(int16_t id, int16_t* width, int16_t* height);

// Standard patterns by the program's index: 1 white, 2 black, 6 dark gray, 7 gray,
// 8 light gray; any other index from the pattern list "PAT#128" of the resource
// library (index 1 first), white when the list lacks it.
void ML_GetIndexedPattern(int16_t index, Pattern pat);
// A pattern of a pattern list: list 0 is the system's (item 1 black, 3 dark gray, 4 gray,
// 20 white, 23 light gray), list 128 the resource library's "PAT#128" (item 1 first).
// White for any other list or item.
void ML_GetIndPattern(Pattern pat, int16_t listId, int16_t index);
// The pattern as a monochrome 8 x 8 bitmap (an HBITMAP the caller deletes; nil in the
// native build): set bits are drawn in the text colour, clear ones in the background's.
void* PatternToBitmap(const Pattern pat);
TB_END_C
