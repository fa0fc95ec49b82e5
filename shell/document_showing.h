// What opening asks of the document windows on screen and of the frame (a fake in native
// tests).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Shows an opened window as its mode asks: 0 and 4 shown and selected, 1 and 2 minimised
// without activation, 3 shown and selected.
void ShowOpenedWindow(FileRecord* file, uint8_t mode);
// An open file's window brought forward: shown, selected, restored when iconic.
void BringWindowForward(FileRecord* file);
// Posts a command to the frame, or its close (behind anything posted before).
void PostFrameCommand(uint16_t commandId);
void PostFrameClose();
Boolean FrameIsIconic();
// Maximises the window in the MDI client, or moves it (no z-order change, no activation).
void MaximizeDocumentWindow(FileRecord* file);
void MoveDocumentWindow(FileRecord* file, const Rect& bounds);

// A keyboard message is queued (looked at, not removed).
Boolean KeyEventWaiting();
// The window's normal rectangle in MDI-client coordinates (for a minimised or maximised
// window its restored place) and whether it is minimised or maximised.
void GetDocumentWindowPlacement(FileRecord* file, Rect* bounds, Boolean* minimised,
                                Boolean* maximised);
