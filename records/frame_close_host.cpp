#include "frame_close.h"

// The native build has no windows.
void DestroyFrameForFatalExit() {}
