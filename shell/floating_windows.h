// Floating palettes, bringing a window forward, and the tracking of the system's own
// dialogs (file, print, colour) through their hook procedures. Windows build only.
#pragma once

#include <windows.h>

#include "tb_types.h"

struct WindowRecord;

// A floating palette ("ZTDBFLOAT") owned by the frame: kind 9, visible, in the toolbox
// layer's window list with a port on its window. Nil when memory or the window fails.
WindowRecord* NewFloatingWindow(ConstStr255Param title, const Rect* bounds);
void DisposeFloatingWindow(WindowRecord* record);
// Shows the window, brings it to the top and activates it; nothing for nil.
void SelectWindowRecord(WindowRecord* record);
// Called by the hook procedures of the system's dialogs with what they received.
void TrackSystemDialog(UINT message, WPARAM flag, HWND dialog);
