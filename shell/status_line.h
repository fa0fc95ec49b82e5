// The status bar along the bottom of the frame.
#pragma once

#include "tb_types.h"

// Shows or hides the status bar and lays the frame out again; nothing when it already is
// in that state or the frame does not exist yet.
void ShowStatusLine(Boolean show);
