// Preview mode of a document window: entering and leaving it (Preview keeps a zoom of its
// own), the page's extent and areas in the window, and scrolling the page.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Exchanges the window's zoom with the one the other modes keep while Preview shows.
void SwapPreviewZoom(FileRecord* file);
// The cached picture goes, the zooms are exchanged and the pagination starts over.
void EnterPreview(FileRecord* file);
// The cached picture, the page number and the pages known go, with the page index; the
// other modes' zoom comes back and the flags are cleared.
void LeavePreview(FileRecord* file);
// The paper's width and height at the window's zoom: Preview's content extent.
void PreviewPageSize(FileRecord* file, int32_t* width, int32_t* height);
// The content rectangle and its top-left corner; for area 4 the origin moves into the page
// by the zoomed fixed margins of the layout (the right one on even facing pages), else by
// the printer's unprintable border.
void PreviewContentRect(FileRecord* file, Rect* rect, Point* origin, uint8_t area);
// Moves the page area's pixels by (-dh, -dv) and invalidates what was uncovered.
void ScrollPreview(FileRecord* file, int16_t dh, int16_t dv);
