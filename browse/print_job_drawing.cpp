// The job's parts drawn by the layout renderer: the record, numbers and time the symbols show,
// the body area the text objects may cross, the measuring pass of sliding parts and the part
// itself at the printer's scale on the job's port.
#include <cstring>

#include "colors.h"
#include "document_tables.h"
#include "draw_options.h"
#include "file_record.h"
#include "layout_renderer.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "printer_resolution.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "slide_lists.h"
#include "zoom.h"

namespace {

// A window coordinate of the page at the printer's scale (the zoom step truncates like
// ZoomValue's).
int16_t Scaled(int32_t v, int32_t percent) { return CapCoordinate(v * percent / 100); }

}  // namespace

namespace {
Boolean SavedEightColours = false;
}  // namespace

// Colour reduction: layout pages print in the eight colours, the text engine's too.
Boolean BeginJobDrawing() {
  if (!BeginLayoutDrawing()) return false;
  SavedEightColours = EightColorMode;
  if (PrintState.colourReduction) {
    EightColorMode = true;
    QTESetStandardColor(DrawingTextRecord, true);
  }
  return true;
}

void EndJobDrawing() {
  if (PrintState.colourReduction) QTESetStandardColor(DrawingTextRecord, false);
  EightColorMode = SavedEightColours;
  EndLayoutDrawing();
}

int16_t RenderJobPart(const PartDrawing* part, Boolean measure) {
  return RenderPartAtScale(part, measure, PrinterScalePercent());
}

int16_t RenderPartAtScale(const PartDrawing* part, Boolean measure, int32_t scale) {
  FileRecord* file = PrintState.file;
  if (file == nullptr) return 0;
  Renderer.pageNumber = PrintState.pageNumber;
  Renderer.printRecordNumber = PrintState.recordCounter;
  Renderer.printTime = PrintState.jobTime;
  const int16_t savedZoom = file->zoom;
  const int32_t percent = measure ? 100 : scale;
  file->zoom = int16_t(percent);
  Renderer.bandTop = Scaled(part->bodyTop, percent);
  Renderer.bandHeight = Scaled(part->bodyHeight, percent);
  Rect clip = {Scaled(part->area.left, percent), Scaled(part->area.top, percent),
               Scaled(part->area.right, percent), Scaled(part->area.bottom, percent)};
  RemoveDrawOption(&LayoutDrawOptions, kDrawMeasuring);
  if (measure) {
    RemoveDrawOption(&LayoutDrawOptions, kDrawSliding);
    AddDrawOption(&LayoutDrawOptions, kDrawMeasuring);
    PartShrink = 0;
  }
  // The footer's clip reaches its extra clip above the page y: passed as the scroll that the
  // renderer takes off the clip's top.
  DrawLayoutPart(part->partIndex, part->area.left, part->pageY, part->extraClip, &clip);
  int16_t shrink = 0;
  if (measure) {
    shrink = PartShrink;
    RemoveDrawOption(&LayoutDrawOptions, kDrawMeasuring);
    AddDrawOption(&LayoutDrawOptions, kDrawSliding);
  }
  file->zoom = savedZoom;
  return shrink;
}
