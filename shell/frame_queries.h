// What the menus and the command dispatcher ask of the frame and its MDI children. The
// program answers from its windows (frame_queries.cpp); native tests link a fake.
#pragma once

#include <cstdint>

#include "tb_types.h"
#include "window_search.h"

struct FileRecord;
struct WindowRecord;
struct WindowMenuRules;

// Another window of the program (a palette, a dialog) is up.
Boolean OtherProgramWindowExists();
// An embedded object is active in place.
Boolean InPlaceObjectActive();
// File > Close: the active MDI child gets WM_SYSCOMMAND SC_CLOSE.
void PostCloseToActiveChild();
// Tile (1), Cascade (2), Arrange Icons (3) of the MDI client.
void ArrangeDocumentWindows(int16_t how);
// Maximises the active child, or restores it when it is maximised.
void ToggleActiveChildZoom();
Boolean ActiveChildIsZoomed();
// Window menu list: whether the command names an MDI child other than the active one.
// Decided by the child whose id the command is, never by titles.
Boolean CommandNamesOtherChild(uint16_t commandId);
// The Insert key is held.
Boolean InsertKeyDown();
// Posts a message of the program's own to the frame.
void PostFrameMessage(uint32_t message);
// The first document window among the MDI client's children that has no owner; nil when
// none is left.
WindowRecord* FirstDocumentChild();
// Hides the document window and has the MDI client destroy it.
void DestroyDocumentWindow(WindowRecord* window);
// The client rectangle of the MDI client (the default rectangle of a document window).
void GetMdiClientRect(Rect* rect);
// Destroys the frame window; the message loop then ends.
void DestroyFrameWindow();
// Shows a document window, makes it the active MDI child and restores it when minimised.
void ShowDocumentWindow(WindowRecord* window);
// Erases and invalidates the whole of the file's document window.
void InvalidateWholeWindow(FileRecord* file);
// The Window menu of the frame's bar: its item count, whether a document window is
// minimised, and its enabling.
int16_t WindowMenuItemCount();
Boolean IconicDocumentWindowExists();
void ApplyWindowMenuRules(const WindowMenuRules& rules);
