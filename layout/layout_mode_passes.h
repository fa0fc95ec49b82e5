// Services of the Layout-mode drawing, selection and part-editing passes that the parts and
// the content drawing call. They are built with those passes; the tests link
// tests/fakes/fake_layout_services.cpp.
#pragma once

#include <cstdint>

#include "band_operations.h"
#include "field_repetitions.h"
#include "part_editing.h"
#include "text_reflow.h"
#include "selection_operations.h"
#include "file_numbers.h"
#include "format_records.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// Part labels: recomputes the label rectangles, with recomputeTops every part's top too.
void ComputePartLabelRects(FileRecord* file, Boolean recomputeTops);
// The rectangle of a part's band; with palette set it is shown in the Size palette.
void PartBandRect(FileRecord* file, int16_t index, Rect* band, Boolean palette);
// Applies the window's pending part change (kind and part delta of its part list) to index.
void ApplyBoundaryChange(FileRecord* file, int16_t index);
// Records the kind of the next undoable action (kind 0 clears Undo).
void RecordUndoAction(FileRecord* file, void* data, int16_t kind);
// Undo and Redo of the pending part change (the part list's change kind is set).
void UndoPartChange(FileRecord* file);
// Commits the pending part change before a new undoable action is recorded.
void CommitPartChange(FileRecord* file);

// Drawing a Layout-mode window, in the order DrawWindowContent calls them: the rulers
// (RulersShown flags), the parts (first: bands and fills, else: boundaries and labels),
// the ruler lines, the objects (full: every object, else: the selection handles), the
// T-squares and the tab-order marks.
void DrawRulers(FileRecord* file, uint8_t rulerFlags);
void DrawPartsPass(FileRecord* file, Boolean first);
void DrawRulerLines(FileRecord* file);
void DrawLayoutObjectsPass(FileRecord* file, Boolean full);
void DrawTSquares(FileRecord* file);
void DrawTabOrderMarks(FileRecord* file, Boolean invalidateOnly);
// The rulers' bitmaps and digit strip, and the text ruler's controls, made at start-up.
void InitRulerBitmaps();
void InitRulers();
// Clicks offered before the objects see them: a tab-order number, a T-square dragged.
void TabOrderClick(FileRecord* file, Point point);
Boolean TrackTSquare(Point point);

// The rulers' pointer marks follow the mouse (window coordinates) while a drag runs; hidden
// when it ends.
void UpdateRulerPointerMarks(FileRecord* file, Point point);
void HideRulerPointerMarks(FileRecord* file);
// The rulers mark the extent of a rectangle (layout units) being drawn or moved; hidden after.
void ShowRulerExtentMarks(FileRecord* file, const Rect* rect);
void HideRulerExtentMarks(FileRecord* file);
// The Size palette shows a position or a rectangle (layout units) while something is dragged.
void SizePaletteShowPoint(Point point);
void SizePaletteShowRect(const Rect* rect, Boolean zoomed);

struct LayoutHeader;
