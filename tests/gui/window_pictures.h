// Pictures of what a window test drew, saved as 24-bit bottom-up BMP files for the
// harness's comparison with approved baselines.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Copies w x h pixels from `source` (a window's or the screen's DC) and writes them to `path`;
// `probes`, when given, receives the colour at each of `points` from the same copy.
bool SaveDcPicture(HDC source, int w, int h, const std::string& path,
                   std::vector<COLORREF>* probes = nullptr, const std::vector<POINT>& points = {});

// The window's client area.
bool SaveClientPicture(HWND hwnd, const std::string& path);

// The whole screen, for a look at pop-ups and menus that are windows of their own.
bool SaveScreenPicture(const std::string& path);
