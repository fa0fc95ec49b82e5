// What the four modes share about a document window's content: the page margins of its
// layout (the drawing is window_content.h).
// The page-setup rectangles, view options and content rectangles are kept with the
// window's layout state (ContentStateOf) until the window's record carries them.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// View-option bits.
constexpr uint32_t kViewGridSnap = 0x2, kViewRulerLines = 0x4, kViewTSquares = 0x8,
                   kViewGraphicRulers = 0x10, kViewPageMargins = 0x100,
                   kViewTextRuler = 0x800000;

// The view options are the file record's (viewOptions), the content rectangle and the
// content-invalid byte the content view's (ContentViewOf).
struct WindowContentState {
  Rect pageRect;       // printer points; right and bottom the printable width and height
  Rect paperRect;      // relative to the page's top-left: left and top zero or negative
  int32_t previewPage;
  int16_t horizontalResolution, verticalResolution;  // of the page setup: 72 units per inch
  Rect layoutAreaRect;  // the content less the status area and rulers
};
WindowContentState* ContentStateOf(const FileRecord* file);

// The page margins of the window's layout in layout units (left, top, right, bottom as
// distances from the paper's edges): the layout's own margins when it has them (left and
// right exchanged on even Preview pages of a facing-pages layout), else, and always with
// printerBorderOnly, the printer's unprintable border.
void GetPageMargins(FileRecord* file, Rect* margins, Boolean printerBorderOnly);
