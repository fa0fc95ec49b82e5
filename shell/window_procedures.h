// Window procedures of the four window classes (Windows build only).
#pragma once

#include <windows.h>

#include <cstdint>

#include "tb_types.h"

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FloatingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopupListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A document window's system menu before it opens: Next Window, Minimize and the zoom
// commands as scripts and the window's state allow. Returns 1.
LRESULT AdjustSystemMenu(HMENU menu, HWND window);

// The hand-over of documents by other copies (message 0x5F4): true when something was
// handed over; CommandLine then holds it until RestoreCommandLine.
Boolean ReadDroppedCommandLine(intptr_t lParam);
void RestoreCommandLine();
// Writes the frame's placement to the "Window" key (empty when maximised).
void SaveFramePlacement();
