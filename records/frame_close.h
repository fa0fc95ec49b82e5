// Destroys the frame window on the way to a fatal exit (nothing in the native build).
#pragma once

void DestroyFrameForFatalExit();
