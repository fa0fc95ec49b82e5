// What the list control needs of windows: its item window and scroll bars, the mouse,
// the focus, the system colours and the frame drawn in the parent. The Windows build
// has them in list_window.cpp; native tests link the scripted ones of
// tests/fakes/fake_list_window.cpp. Windows are opaque (HWND in the Windows build).
#pragma once

#include <cstdint>

#include "tb_ports.h"
#include "tb_types.h"

struct ListRecord;
typedef Handle ListHandle;

// System colour indexes asked for (the values of GetSysColor).
constexpr int16_t kListColourWindow = 5, kListColourWindowText = 8, kListColourFrame = 6,
                  kListColourButtonFace = 15, kListColourButtonShadow = 16,
                  kListColourGrayText = 17, kListColourButtonHighlight = 20;

// The item's control window of a dialog, or the parent's first child (item 0).
void* ListItemWindow(void* parent, int16_t item);
Rect ListWindowClientRect(void* window);
// Moves and sizes a window, in its parent's coordinates; sizes it where it is.
void ListMoveWindow(void* window, const Rect* rect);
void ListSizeWindow(void* window, int16_t width, int16_t height);
bool ListWindowVisible(void* window);
bool ListWindowHasFocus(void* window);
// False for a disabled item window (the list then draws every row's text gray).
bool ListWindowEnabled(void* window);
// A list that fills a plain window (no dialog item) is found from its window through
// this link, made by ListNew and broken by ListDispose.
void ListAttachWindow(void* window, ListHandle list);
void ListDetachWindow(void* window);
// Opens the list's port on the window's device context (kept for the window's life).
bool ListOpenWindowPort(WindowRecord* port, void* window);
void ListCloseWindowPort(WindowRecord* port);

// A visible "scrollbar" child of the list window; nil when it cannot be made. The
// vertical bar keeps 32-bit values.
void* ListNewScrollBar(void* window, bool vertical);
void ListDisposeScrollBar(void* bar, bool vertical);
void ListSetScrollRange(void* bar, bool vertical, int32_t page, int32_t maximum);
int32_t ListGetScrollValue(void* bar, bool vertical);
void ListSetScrollValue(void* bar, bool vertical, int32_t value);
int32_t ListGetScrollMaximum(void* bar, bool vertical);
// The 32-bit value of a thumb position of the vertical bar.
int32_t ListScrollValueFromPosition(void* bar, int32_t position);
int16_t ListScrollBarWidth();
int16_t ListScrollBarHeight();

// The mouse while a click is tracked: still down, and where in the window's coordinates.
bool ListStillDown();
Point ListMouseInWindow(void* window);
// A paint message waits for the window; invalidate a local rectangle of it.
bool ListPaintPending(void* window);
void ListInvalidate(void* window, const Rect* rect);

RGBColor ListSystemColour(int16_t index);
uint32_t ListDoubleClickTicks();
bool ListLargeImages();
// The 2-pixel sunken edge (or, in pop-up mode, the 1-pixel black frame) around the
// list's window, in the parent's device context.
void ListDrawItemFrame(const ListRecord* list, bool popupFrame);
// A queued key of the list window (keyboard watching during type-select): message 1 a
// key down, 2 a character; false when none.
bool ListTakeQueuedKey(void* window, int16_t* kind, uint32_t* code);
