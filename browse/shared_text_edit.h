// The two styled-text records the whole program shares, made at start-up and disposed at
// shutdown: the editing record (every in-place edit) and the drawing record (static text
// laid out and drawn without disturbing the editor), a scratch region and a scratch
// handle, and the engine's error procedures.
#pragma once

#include "tb_qte.h"
#include "tb_regions.h"
#include "tb_types.h"

// Both records rest off-screen, empty, between uses.
constexpr Rect kOffScreenTextRect{-10000, -10000, -9000, -9000};
// The alert every engine error from 2 to 6 of the editing record shows.
constexpr int16_t kTextEngineAlert = 2011;

extern QTEHandle EditingTextRecord;
extern QTEHandle DrawingTextRecord;
extern RgnHandle TextEditScratchRegion;
extern Handle TextEditScratchHandle;
// The code the engine last reported through either record's error procedure; 0 none.
extern int16_t LastTextEditError;
// The engine's paragraph scaling: layout units to the current window's zoom, and back.
extern Fixed (*TextZoomProc)(Fixed);
extern Fixed (*TextUnzoomProc)(Fixed);

// Clears the last error, starts the engine (colour display, 128 width tables), makes the
// scratch region and handle, the editing record and then the drawing record, sets the
// zoom slots and installs the error procedures. Creation has no failure path of its own:
// a record that could not be made stays nil and every engine routine ignores nil.
void InitSharedTextEdit();
// Disposes both records and the scratch region, then stops the engine.
void DisposeSharedTextEdit();

// Deletes all text of a record without drawing (its drawing state is kept).
void EmptyTextRecord(QTEHandle te);

// The editing record's error procedure: records the code; 2 to 6 show alert 2011.
void EditingTextError(QTEHandle te, int16_t code);
// The drawing record's: records the code only.
void DrawingTextError(QTEHandle te, int16_t code);
