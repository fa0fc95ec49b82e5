// Drawing the graphic rulers (their bands, ticks, numbers and the unit box), the dotted ruler
// lines across the layout, the unit box's click, and the context help over the bands.
// DrawRulers, DrawRulerLines and InitRulerBitmaps are declared with the other drawing passes
// (layout_mode_passes.h).
#pragma once

#include <cstdint>

#include "tb_events.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FileRecord;

// The 3-D control colour of a system colour index, and the small interface font, that the
// rulers and the Size palette draw with.
RGBColor SystemColour(int16_t index);
void UseSmallFont(GrafPtr port);

void DrawHorizontalRuler(FileRecord* file, uint8_t flags);
void DrawVerticalRuler(FileRecord* file, uint8_t flags);
void DrawUnitBox(FileRecord* file, uint8_t flags);
// One unit's number (RulerNumberValue's text) at a tick of a band.
void DrawRulerNumber(Boolean horizontal, int16_t position, int16_t right, int16_t bottom,
                     int32_t value);

// A press in the unit box of a Layout-mode window with the vertical band: tracked, and on a
// release inside the unit cycles. point in the ruler area's coordinates.
void TrackUnitBox(FileRecord* file, Point point);
// Inches, then centimetres, then pixels; the rulers and the Size palette show the new unit.
void CycleMeasurementUnit(FileRecord* file);

// The shell's press in a ruler band (where in window coordinates): the unit box's click; the
// rulers keep the current cursor (false: the status area's own handling follows).
void RulerMouseDown(FileRecord* file, const EventRecord* event);
Boolean AdjustRulerCursor(FileRecord* file, Point point);
// At quitting.
void DisposeRulerResources();

// The context help under the mouse (point in window coordinates): area kind 2 on a graphic
// band or the unit box, 4 on the text ruler's band.
Boolean RulerHelpHit(FileRecord* file, Point point, int16_t* helpTopic, int16_t* areaKind,
                     Rect* rect, Point* localPoint);

// The rotated digit strip is not rendered (no rotated text yet), so the vertical numbers are
// written upright, as when rendering it fails. Starting (InitRulerBitmaps) has the pointer
// marks follow every cursor change; disposing stops that.
void DisposeRulerBitmaps();
