// New objects made with the layout tools: a rectangle drawn with a creation tool, a text
// object opened or made with the text tool, and the follow-up dialogs of a new portal or
// button. Points are layout units.
#pragma once

#include <cstdint>

#include "tb_events.h"
#include "tb_types.h"

struct FileRecord;

// Drags of this many units or less in both directions make nothing.
constexpr int16_t kSmallestNewObject = 3;

// The creation kind (a LayoutObject type, 10 for the pointer, 12 a button) of a tool (1..8).
uint8_t CreationKindOfTool(int16_t tool);
// The same for the file's current tool.
uint8_t ToolCreationKind(FileRecord* file);
// A creation tool (3 to 8) draws a new object from the point; its index, -1 when none.
int16_t CreationToolClick(FileRecord* file, const EventRecord* event, Point point);
// The text tool at a point: the text object there opened, else a new one made (mayDrag: its
// box may be drawn first; false when typing with nothing selected).
void TextToolClick(FileRecord* file, Point point, Boolean mayDrag);
// Makes a text object in rectangle and begins editing it.
void CreateTextObject(FileRecord* file, const Rect* rectangle, Boolean fixedWidth);
// The follow-up of a new portal (Portal Setup) or button (its definition, then its label);
// cancelled, the new objects go and Undo is cleared.
void FinishNewObject(FileRecord* file, uint8_t kind, int16_t index);
// The status area's field tool dragged onto the current file's layout from global (screen
// coordinates): a new field object where it is dropped, and Specify Field for it.
void PlaceNewFieldObject(Point global);
