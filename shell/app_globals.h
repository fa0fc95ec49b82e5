// Application globals of the shell. (Only what is used so far is declared here.)
#pragma once

// The frame window (a window handle); nil before it is made and after the loop ends.
extern void* FrameWindow;
