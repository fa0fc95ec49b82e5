// Layout mode's format panel of the status area (Windows only).
#pragma once

#include "tb_types.h"

struct FileRecord;

// Draws the panel from the window's copy of the current pen and fill: the swatches, the
// line-width readout, the five palette controls and the row images. dc is an HDC at the
// window's origin.
void DrawStatusFormatPanelOn(void* dc, FileRecord* file);
// The same on the window, when it shows its status area in Layout mode.
void DrawStatusFormatPanel(FileRecord* file);
// A press on one of the five controls: true when the point was on one (whatever came of it).
Boolean FormatPanelClick(FileRecord* file, Point point);
// The current format's pen and fill from the selected objects of the window's layout (the
// object firstObject, when not -1, merged first), differing values marked mixed; the file's
// default format when nothing is selected. The window's copy of them follows.
void LoadFormatFromSelection(int16_t firstObject, FileRecord* file);
// Image index of the status image list (bitmap 350, 20 x 17 cells) centred in region,
// a pixel right and down when pressed.
void DrawStatusImage(void* dc, int16_t index, const Rect& region, Boolean pressed);
// Frees the panel's images (at shutdown).
void DisposeStatusFormatPanel();
