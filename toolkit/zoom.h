// Layout units (points, 72 per inch) to window pixels and back, by the current file's
// zoom percentage and, with the "Expand" preference, the screen resolution. The
// resolution step never applies on the print engine's port (kind 2) or in Preview.
#pragma once

#include <cstdint>

#include "document_tables.h"

// Vertical dots per inch of the screen, read once at start-up (InitZoomScaling).
extern int16_t ScreenDotsPerInch;
void InitZoomScaling();

// The resolution step rounds (MulDiv); the zoom step truncates toward zero.
int32_t ZoomValue(int32_t v);
// Inverse; 0 when the zoom percentage is 0.
int32_t UnzoomValue(int32_t v);
void ZoomPoint(Point* pt);
void UnzoomPoint(Point* pt);
// Below 100 % a rectangle that came out 0 high or wide grows by 1, so thin objects
// stay visible; unzooming keeps a 1-pixel line 1 unit thick.
void ZoomRect(Rect* r);
void UnzoomRect(Rect* r);
// For a given file (not necessarily the current one); UnzoomFixed gives 0 at zoom 0.
Fixed ZoomFixed(Fixed value, const FileRecord* file);
Fixed UnzoomFixed(Fixed value, const FileRecord* file);
