// Where the frame window opens: the "Window" value of the preferences holds four decimal
// integers separated by single blanks: left, top, width, height.
#pragma once

#include <cstdint>

constexpr int32_t kUseDefaultPosition = int32_t(0x80000000);  // CW_USEDEFAULT

struct FramePlacement {
  int32_t left, top, width, height;
  bool maximize;  // the value was missing: open maximised, the position left to Windows
};

// value nil: the key is missing. Any number that does not parse (or a value of another
// shape) gives kUseDefaultPosition for all four. Otherwise the width and height are cut
// to the screen and left and top moved so that the window lies inside the screen on
// every side. maximize only when the value is missing and showCommand is a normal show
// (SW_SHOWNORMAL, SW_SHOW, SW_SHOWDEFAULT); the show command is left to the caller.
FramePlacement PlaceFrame(const char* value, int32_t showCommand, int32_t screenWidth,
                          int32_t screenHeight);
