/*
 * Keeps track of which port, file and window are current, and sets a document window's origin and
 * clip for the area being drawn. Pushing records the current port, with its file and focus area
 * where they belong together; popping goes back through the focusing code, so the area is set up
 * again if it changed in between. Area rectangles come from routines installed per mode, which
 * must be in place before a content area is focused.
 */
#include "port_stack.h"

namespace {

// Entry 1 is the first push; entry 0 is unused.
PortStackEntry gStack[kPortStackSize + 1];
int32_t gDepth = 0;

// Indexed by file mode. The lookups turn Find into Browse first, so a routine installed under Find
// is not called.
WindowAreaProc gAreaProcs[4];
ContentExtentProc gExtentProcs[4];

bool InUse(const FileRecord* file) { return file && file->mainFile != kFreeFileSlot; }

GrafPtr WindowPort(const FileRecord* file) { return file->window ? &file->window->port : nullptr; }

// Steps 1, 2 and 4 of focusing: the file, its window and, last, its secondary port.
void MakeCurrent(FileRecord* file) {
  CurrentPort = WindowPort(file);
  CurrentFile = file;
  CurrentWindow = file->window;
  CurrentDocumentPort = file->window;
}

}  // namespace

void SetCurrentPort(GrafPtr port) { CurrentPort = port; }
void GetCurrentPort(GrafPtr* port) { *port = CurrentPort; }

void PushPort() {
  ++gDepth;
  if (gDepth > kPortStackSize) return;
  PortStackEntry& e = gStack[gDepth];
  e.port = CurrentPort;
  e.file = nullptr;
  e.area = 0;
  FileRecord* file = CurrentFile;
  // For a port foreign to the current file only the port is saved, and the pop then leaves
  // CurrentFile alone.
  if (InUse(file) && CurrentPort &&
      (CurrentPort == WindowPort(file) || CurrentPort == file->secondaryPort)) {
    e.file = file;
    e.area = file->focusArea;
  }
}

void PopPort() {
  if (gDepth <= 0) return;
  if (gDepth <= kPortStackSize) {
    const PortStackEntry e = gStack[gDepth];
    if (e.file)
      FocusFileWindow(e.file, e.area);
    else
      SetCurrentPort(e.port);
  }
  --gDepth;
}

int32_t PortStackDepth() { return gDepth; }

void FocusFileWindow(FileRecord* file, uint8_t area) {
  if (!InUse(file)) return;
  MakeCurrent(file);
  // Origin and clip are redone only when the area changes; storing area 0 therefore forces the
  // next focus on a real area to set them up afresh.
  if (area != file->focusArea) {
    file->focusArea = area;
    GrafPtr port = WindowPort(file);
    if (area == 1) {
      ML_SetOrigin(port, 0, 0);
      if (port) ML_ClipRect(port, &port->portRect);
    } else if (area > 1) {
      Point origin{0, 0};
      GetWindowAreaRect(file, &file->areaRect, &origin, area);
      // With a scroll position of 100 and an area origin of 20, the port origin becomes 80, and an
      // areaRect.left of 20 moves to 100, the first visible content coordinate.
      int16_t h = int16_t(file->scrollPosition.h - origin.h);
      int16_t v = int16_t(file->scrollPosition.v - origin.v);
      ML_SetOrigin(port, h, v);
      file->areaRect.left = int16_t(file->areaRect.left + h);
      file->areaRect.right = int16_t(file->areaRect.right + h);
      file->areaRect.top = int16_t(file->areaRect.top + v);
      file->areaRect.bottom = int16_t(file->areaRect.bottom + v);
      ML_ClipRect(port, &file->areaRect);
    }
  }
  if (file->secondaryPort) CurrentPort = file->secondaryPort;
}

// Leaves focusArea, origin and clip as they were.
void SetCurrentFile(FileRecord* file) {
  if (!InUse(file)) return;
  MakeCurrent(file);
  if (file->secondaryPort) CurrentPort = file->secondaryPort;
}

void FocusWindow(WindowRecord* window, uint8_t area) {
  if (!window) return;
  if (window->kind == kWindowKindDocument)
    FocusFileWindow(reinterpret_cast<FileRecord*>(window->refCon), area);
  else
    SetCurrentPort(&window->port);
}

void SetModeAreaRoutines(uint8_t mode, WindowAreaProc area, ContentExtentProc extent) {
  if (mode > kPreviewMode) return;
  gAreaProcs[mode] = area;
  gExtentProcs[mode] = extent;
}

void GetWindowAreaRect(FileRecord* file, Rect* areaRect, Point* origin, uint8_t area) {
  if (!file || file->mode > kPreviewMode) return;
  // Find mode shares Browse mode's content routines.
  uint8_t mode = file->mode == kFindMode ? kBrowseMode : file->mode;
  if (gAreaProcs[mode]) gAreaProcs[mode](file, areaRect, origin, area);
}

void GetContentExtent(FileRecord* file, int32_t* width, int32_t* height) {
  if (!file || file->mode > kPreviewMode) return;
  uint8_t mode = file->mode == kFindMode ? kBrowseMode : file->mode;
  if (gExtentProcs[mode]) gExtentProcs[mode](file, width, height);
}
