// Painting a document window's content for its mode, and what the modes share to do it:
// the page, view and ruler rectangles, the Layout-mode and Preview background, the grey
// outside the layout, the "Access Denied" box, invalidation of the content and of the
// ruler bands, and the program-wide Layout-mode state made at start-up.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Program-wide Layout-mode state (InitLayoutModeState).
extern int16_t RulerThickness;    // a graphic ruler band: 18 pixels, 20 above 96 dpi
extern int16_t LabelColumnWidth;  // the part-label column: small font's height + 5
extern Rect SizePaletteRect;      // where the Size palette shows (screen)
extern Point TabOrderDialogPosition;
extern Boolean TabOrderDialogShown;
extern FileRecord* TabOrderFile;  // the window whose tab order the dialog edits
extern Boolean DrawingWindowContent;  // set while DrawWindowContent draws

// Ruler flags (RulersShown): 1 text ruler, 2 horizontal ruler, 4 vertical ruler.
constexpr uint8_t kTextRulerFlag = 1, kHorizontalRulerFlag = 2, kVerticalRulerFlag = 4;
constexpr int16_t kTextRulerBandHeight = 25;

// For CurrentFile: the page in zoomed content coordinates, the paper's size with paperSize;
// the visible part of its layout area (with clip, also the current port's clip).
void GetLayoutPageRect(Boolean paperSize, Rect* rect);
void GetLayoutViewRect(Rect* rect, Boolean clip);
// The area the ruler bands lie in, in the window's own coordinates.
void GetRulerAreaRect(FileRecord* file, uint8_t rulerFlags, Rect* rect);

// Paints the window's content for its mode; only "Access Denied" for a layout the user may
// not see; nothing when the content lies outside the port's visible region.
void DrawWindowContent(FileRecord* file);
// The whole content is to be redrawn: only the first call after a paint invalidates.
void InvalidateWindowContent(FileRecord* file);
// The ruler bands are to be redrawn (unit, zoom or ruler visibility changed).
void InvalidateRulers(FileRecord* file);
// Layout mode and Preview: page margins, frame, part-label column and the grey outside.
void DrawLayoutBackground(FileRecord* file);
// Mid grey on a colour screen (light grey where the window frame is mid grey), else the
// grey pattern.
void FillOutsideArea(const Rect* rect);
// The grey content with the "Access Denied" box.
void DrawAccessDenied();
// Offered every Layout-mode content click first: true when the click was used.
Boolean LayoutOverlayClick(Point point);
// Once at start-up, after the windows and fonts exist.
void InitLayoutModeState();
