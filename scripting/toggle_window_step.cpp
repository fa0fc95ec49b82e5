// Toggle Window: zoom to the content's size, restore, maximise or minimise the window.
#include "document_showing.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "script_engine.h"
#include "step_dispatch.h"
#include "window_search.h"
#include "window_steps.h"

namespace {

// Two option bits of the current step pick one of four actions. With neither set the window is
// minimised and the step ends there; both together fit it to its content, the first alone ends the
// maximised state, and the second alone maximises it. These three look at the placement first and
// finish with UpdateDocumentWindow.
constexpr uint32_t kChoiceBit = 1u << 7, kSecondChoiceBit = 1u << 10;

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The zoomed rectangle kept inside the client: one that does not fit starts at its top-left.
Rect ZoomedPlace(FileRecord* file, const Rect& place) {
  Rect client{};
  GetMdiClientRect(&client);
  Rect rect = place;
  ComputeZoomRect(file, &rect, &client);
  if (rect.left < client.left || rect.top < client.top || rect.right > client.right ||
      rect.bottom > client.bottom) {
    // The size must be taken before left and top change. In a client from 0 to 800, a rectangle
    // from 700 to 1000 moves to 0 to 300; one larger than the client keeps its size and still
    // reaches past the edge.
    const int16_t width = int16_t(rect.right - rect.left), height = int16_t(rect.bottom - rect.top);
    rect.left = client.left;
    rect.top = client.top;
    rect.right = int16_t(client.left + width);
    rect.bottom = int16_t(client.top + height);
  }
  return rect;
}

}  // namespace

ErrorNumber ToggleWindowStep(FileRecord* file) {
  if (file == nullptr || file->window == nullptr) return kStepFailedSilently;
  WindowRecord* window = file->window;
  const uint32_t options = ScriptEngine.currentStep.options;
  const bool first = (options & kChoiceBit) != 0, second = (options & kSecondChoiceBit) != 0;
  if (!first && !second) {
    MinimizeDocumentWindow(window);
    return kNoError;
  }
  Rect place{};
  Boolean minimised = 0, maximised = 0;
  GetDocumentWindowPlacement(file, &place, &minimised, &maximised);
  const bool front = FrontDocumentWindow() == window;
  if (first && second) {
    // Showing a minimised window restores it.
    if (minimised) ShowDocumentWindow(window);
    const Rect rect = ZoomedPlace(file, place);
    if (maximised && !SameRect(rect, place)) {
      // The zoom calls below act on the active child, so the window has to be shown first.
      if (!front && !minimised) ShowDocumentWindow(window);
      if (ActiveChildIsZoomed()) ToggleActiveChildZoom();
    }
    MoveDocumentWindow(file, rect);
  } else if (first) {
    if (!front || minimised) ShowDocumentWindow(window);
    if (maximised && ActiveChildIsZoomed()) ToggleActiveChildZoom();
  } else {
    if (minimised || !front) ShowDocumentWindow(window);
    MaximizeDocumentWindow(file);
  }
  UpdateDocumentWindow(window, 1);
  return kNoError;
}
