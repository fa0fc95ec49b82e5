// What a drawing pass keeps between its calls: the object being drawn (a copy), where it is
// drawn, the drawn record, the current part, what the print engine hands in, and the slides
// of the current object. Module-level; valid between BeginLayoutDrawing and EndLayoutDrawing.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "layout_objects.h"
#include "tb_types.h"

struct RecordCursor;

struct RendererState {
  // The current layout's objects, taken for the pass; nil outside one.
  Handle objects;
  int16_t objectCount;
  // The object being drawn: a copy, its index and the offsets (layout units) it is drawn at.
  LayoutObject object;
  int16_t objectIndex;
  int16_t offsetH, offsetV;
  // Inside a portal row the row's related cursor and the portal's relationship (length 0
  // outside a row).
  RecordCursor* rowCursor;
  unsigned char rowRelationship[6];
  // The object the edit session edits in place (element 0), -1 when none.
  int16_t editedObjectIndex;
  // Set by the content view for the overlay pass.
  uint8_t overlayKind;  // 1 .. 4
  uint8_t recordKind;
  // The current part.
  int16_t partIndex;
  Boolean listView;
  Boolean partIsBody;
  uint8_t partFillPattern;
  ColorValue partFillColour;
  // Kept by the print engine: the band whose edges text may cross, the numbers and the time
  // the symbols show, and the printer's resolution (dots per inch).
  int16_t bandTop, bandHeight;
  int32_t pageNumber;
  int32_t printRecordNumber;
  uint32_t printTime;
  int16_t printerDotsPerInch;
  // Slides applied to the current object, and the used rows a portal takes from its entry.
  int16_t slideH, slideV;
  int16_t portalRowsUsed;
  // The open hairline's line-width comment (a 4-byte handle), nil when none.
  Handle penComment;
  // The field-read hook the edit session's file had before the pass.
  FieldValueHook savedReadHook;
  FileRecord* hookFile;
};

extern RendererState Renderer;
// The record a pass draws: in form view the window's current cursor, in list view the cursor
// walking the rows.
extern RecordCursor* DrawCursor;

// The portal context and the slides back to none.
void ResetRendererObjectState();
