// The shared styled-text records and their error procedures.
#include "shared_text_edit.h"

#include "error_alerts.h"
#include "tb_desktop.h"
#include "tb_memory.h"
#include "zoom.h"

QTEHandle EditingTextRecord = nullptr;
QTEHandle DrawingTextRecord = nullptr;
RgnHandle TextEditScratchRegion = nullptr;
Handle TextEditScratchHandle = nullptr;
int16_t LastTextEditError = 0;
Fixed (*TextZoomProc)(Fixed) = nullptr;
Fixed (*TextUnzoomProc)(Fixed) = nullptr;

namespace {

constexpr int16_t kWidthTables = 128;

// The engine's scaling slots take just a number, so these supply CurrentFile, read at the moment
// of the call; the scaling follows the current file without the slots being set again.
Fixed ZoomForCurrentFile(Fixed v) { return ZoomFixed(v, CurrentFile); }
Fixed UnzoomForCurrentFile(Fixed v) { return UnzoomFixed(v, CurrentFile); }

}  // namespace

void EditingTextError(QTEHandle, int16_t code) {
  LastTextEditError = code;
  if (code >= 2 && code <= 6) ShowErrorAlert(kTextEngineAlert);
}

void DrawingTextError(QTEHandle, int16_t code) { LastTextEditError = code; }

void EmptyTextRecord(QTEHandle te) {
  if (!te) return;
  Boolean drawing = QTEGetEditDraw(te);
  // Drawing is off while the whole text is selected and deleted, then set back to what it was, so
  // a record that was already not drawing stays that way.
  QTESetEditDraw(te, 0);
  QTESetSelect(te, 0, kQTEMaxTextLength);
  QTEDelete(te);
  QTESetEditDraw(te, drawing);
}

void InitSharedTextEdit() {
  LastTextEditError = 0;
  // A true-colour screen counts its colours as negative: only one of two colours is monochrome.
  int32_t colours = ML_DisplayColorCount();
  // A count of -1 or 256 passes 1, a count of 2 passes 0.
  ML_QTEInit(colours < 0 || colours > 2 ? 1 : 0, kWidthTables);
  TextEditScratchRegion = ML_NewRgn();
  TextEditScratchHandle = MemNewHandle(0, 0);
  EditingTextRecord = QTENew(&kOffScreenTextRect);
  DrawingTextRecord = QTENew(&kOffScreenTextRect);
  TextZoomProc = ZoomForCurrentFile;
  TextUnzoomProc = UnzoomForCurrentFile;
  QTEProcs editing{};
  editing.error = EditingTextError;
  QTESetProcs(EditingTextRecord, &editing);
  QTEProcs drawing{};
  drawing.error = DrawingTextError;
  QTESetProcs(DrawingTextRecord, &drawing);
}

// The records go before QTEShutdown, while the engine that made them is still running. With the
// pointers cleared, a later EmptyTextRecord on them returns at once.
void DisposeSharedTextEdit() {
  QTEDispose(EditingTextRecord);
  QTEDispose(DrawingTextRecord);
  EditingTextRecord = DrawingTextRecord = nullptr;
  ML_DisposeRgn(TextEditScratchRegion);
  TextEditScratchRegion = nullptr;
  MemDisposeHandle(TextEditScratchHandle);
  TextEditScratchHandle = nullptr;
  QTEShutdown();
}
