// A document window's two scroll bars (ids 1 and 2, the vertical one 32-bit through
// BigCtl) and its grow box, their layout, ranges and actions, and scrolling the content.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kHorizontalBarId = 1;
constexpr int16_t kVerticalBarId = 2;
extern const char kGrowBoxClass[];  // "ZTDB3GROW"

// Makes both bars and the grow box (the class is registered on first use); tool 1, 100 %.
void CreateWindowScrollBars(FileRecord* file);
// The content rectangle: the window less the status area, the vertical bar and the bottom
// bar, at origin 0.
void WindowContentRect(FileRecord* file, Rect* content);
// Places bars and grow box for the window's size; with redraw, invalidates the content when
// the ranges or positions changed.
void LayoutScrollBars(FileRecord* file, Boolean redraw);
// The window's size changed: erases where the old bottom bar or grow box lay.
void InvalidateResizedEdges(FileRecord* file);
void EnableScrollBars(FileRecord* file, Boolean active);
// The ranges from the mode's content extent; nil keeps a position.
void UpdateScrollRanges(FileRecord* file, const int16_t* hpos = nullptr,
                        const int32_t* vpos = nullptr);
void SetScrollRanges(FileRecord* file, int32_t hmax, int32_t vmax, const int16_t* hpos,
                     const int32_t* vpos);
void ResetScrollPositions(FileRecord* file);
int32_t ScrollPageSize(FileRecord* file, Boolean vertical);
int16_t HorizontalScrollValue(FileRecord* file);
int32_t VerticalScrollValue(FileRecord* file);
int32_t ScrollMaximum(FileRecord* file, Boolean vertical);
// Scrolls the content, the deltas clipped to the ranges: the drawn pixels move and only
// the uncovered strip is drawn.
void ScrollWindowBy(FileRecord* file, int32_t dh, int32_t dv);
// A part of the toolbox layer's controls (20 to 23) or the Home and End keys' codes.
void ScrollBarAction(FileRecord* file, Boolean vertical, int16_t part);
// WM_HSCROLL and WM_VSCROLL of the document window.
void HandleScrollMessage(FileRecord* file, Boolean vertical, uintptr_t wParam, intptr_t lParam);
void ThumbTrack(FileRecord* file, Boolean vertical, int16_t position);
// Whether the grow box shows a size grip: the new shell, and its window not maximised.
Boolean WantSizeGrip(void* growBox);
// WM_GETMINMAXINFO of a document window (quadrupleHeight: the minimum height x 4 first).
void AdjustMinTrackSize(void* minMaxInfo, Boolean quadrupleHeight);

// Into view for the current window: a point or rectangle of the content in zoomed pixels
// (scroll origin 0), kept 20 pixels inside the visible area. onlyWhenHidden: a rectangle
// partly in view stays where it is.
void ScrollPointIntoView(Point point);
void ScrollRectIntoView(const Rect* rect, Boolean onlyWhenHidden);

// Auto-scroll while dragging in the content: the WIN.INI [windows] Drag* settings, read
// at start-up (the inset in pixels, the delay and interval kept in ticks).
extern int16_t DragScrollInset;
extern uint32_t DragScrollDelay, DragScrollInterval;
void LoadDragScrollSettings();
// The deltas for a point of the drag (window pixels), clipped to the ranges; false when
// the point is inside the zone or outside the window.
Boolean AutoScrollDeltas(FileRecord* file, Point point, int32_t* dh, int32_t* dv);
// Starts, keeps or ends the auto-scroll by the deltas' direction and scrolls when it is due.
void AutoScrollStep(FileRecord* file, int32_t dh, int32_t dv);
// Bringing an edit into view raises the window's scroll lock for its time, so that the
// scrolls it makes only invalidate and the window is drawn once afterwards (kept with the
// window's frame state).
void RaiseScrollLock(const FileRecord* file);
void LowerScrollLock(const FileRecord* file);
// A drag in the content is auto-scrolling the window (hit testing leaves its presses alone).
Boolean DragUnderWay();
// The deltas clipped so both scroll values stay within their ranges.
void ScrollLimits(FileRecord* file, int32_t* dh, int32_t* dv);
