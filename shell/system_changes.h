// The frame's answers to changes of the whole system: its colours, and memory running low.
#pragma once

// WM_SYSCOLORCHANGE: the colours kept from the system are read again, the status bar is
// told, and every document window is drawn again in the new colours, frame and bars too.
void WinUiSysColorChanged();
// WM_COMPACTING: the program's heaps give back the free memory they hold.
void MemMaximize();
