// The current drawing port, the stack drawing code saves it on, and the focusing of a
// document window's areas. None of these routines reports failure: a nil or free
// FileRecord makes the focus routines do nothing.
#pragma once

#include <cstdint>

#include "document_tables.h"
#include "tb_ports.h"

struct PortStackEntry {
  GrafPtr port;
  FileRecord* file;  // nil when the port was not the current file's
  uint8_t area;
};

constexpr int kPortStackSize = 20;

// CurrentPort, CurrentFile and CurrentWindow are the program's globals (document_tables.h).
void SetCurrentPort(GrafPtr port);
void GetCurrentPort(GrafPtr* port);
// Saves the current port, and the current file with its focus area when the port is
// that file's window or secondary port. Pushes beyond 20 are not stored but counted,
// so that their pops stay paired; such a pop restores nothing.
void PushPort();
void PopPort();
// Depth of the stack, counting pushes that were not stored.
int32_t PortStackDepth();

// Focus areas: 0 none (forget the area), 1 the whole window at origin (0, 0), 2 to 4
// areas of the mode's content.
void FocusFileWindow(FileRecord* file, uint8_t area);
void SetCurrentFile(FileRecord* file);
void FocusWindow(WindowRecord* window, uint8_t area);

// The content-rectangle and content-extent routines of one mode (Browse and Find,
// Layout, Preview), installed by their owners.
typedef void (*WindowAreaProc)(FileRecord* file, Rect* areaRect, Point* origin, uint8_t area);
typedef void (*ContentExtentProc)(FileRecord* file, int32_t* width, int32_t* height);
void SetModeAreaRoutines(uint8_t mode, WindowAreaProc area, ContentExtentProc extent);

// A mode outside 0 to 3, or one without routines, leaves the results unchanged.
void GetWindowAreaRect(FileRecord* file, Rect* areaRect, Point* origin, uint8_t area);
void GetContentExtent(FileRecord* file, int32_t* width, int32_t* height);
