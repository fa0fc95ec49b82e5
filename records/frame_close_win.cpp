/*
 * Destroys the frame window through Win32, skipping a null FrameWindow.
 */
#include <windows.h>

#include "app_globals.h"
#include "frame_close.h"

void DestroyFrameForFatalExit() {
  if (FrameWindow != nullptr) DestroyWindow(static_cast<HWND>(FrameWindow));
}
