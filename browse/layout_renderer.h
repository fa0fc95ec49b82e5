// The layout renderer: every drawing of records through a layout is one pass, opened by
// BeginLayoutDrawing and closed by EndLayoutDrawing, drawing part by part (DrawLayoutPart) or
// object by object (DrawLayoutObject) with the options the caller set in LayoutDrawOptions, for
// the drawn record in DrawCursor, into the current port for the current file.
#pragma once

#include <cstdint>

#include "layout_objects.h"
#include "tb_types.h"

struct RecordCursor;

// False, nothing changed, when a pass is open already (its object list is held) or the current
// file's layout cannot be had. Else: pen comment, portal context and slides cleared, DrawMode
// set, the edit session's field-read hook taken off for the pass, the layout's objects taken,
// and with element 20 empty slide lists made.
Boolean BeginLayoutDrawing();
// The slide lists go (element 20), the objects are released, the hook is given back, DrawMode 0.
void EndLayoutDrawing();

// Draws a copy of object (index in the layout's list) offset by (dh, dv) layout units: its
// overlay with element 2, else the object. Nothing without a current file and port.
void DrawLayoutObject(const LayoutObject* object, int16_t index, int16_t dh, int16_t dv);
// The format dialogs' sample: the field object alone, for cursor.
void DrawFieldSample(const LayoutObject* object, int16_t index, int16_t dh, int16_t dv,
                     RecordCursor* cursor, uint16_t flags);
// One part for the drawn record with its top at drawnTop (layout units, window coordinates);
// clip in window pixels or nil. Nothing for an index outside the part list or outside a pass.
void DrawLayoutPart(int16_t partIndex, int16_t horizontalOffset, int16_t drawnTop,
                    int16_t verticalScroll, const Rect* clip);
void DrawLayoutPartIfVisible(int16_t partIndex, int16_t horizontalOffset, int16_t drawnTop);

// The renderer's drawing of one object (after DrawLayoutObject copied it).
void DrawObjectByType();
// Field objects (type 0): frame, fill, repetitions and values.
void DrawFieldObject(Boolean measuring);
// Portals (type 11): related records in rows through the member objects.
void DrawPortalObject(const Rect* layoutBounds, const Rect* zoomed);
// The overlay of the current object by the overlay kind (1 to 4).
void DrawObjectOverlay();

// Window coordinates that can reach the toolbox: values beyond +-32000 become 32000.
int16_t CapCoordinate(int32_t v);
// r (pixels) crosses the top or bottom edge of the print engine's band: its text then always
// goes through the text engine.
Boolean CrossesPrintBand(const Rect* r);
// The port's visible region meets r (pixels).
Boolean RectMeetsVisibleRegion(const Rect* r);
// The slot of the current file's layout in the object cache.
int16_t CurrentLayoutSlot();
