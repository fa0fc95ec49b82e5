// A sheet of every 3-D control kind in every state, both panel styles, and the colour and
// pattern palettes' cells, drawn into a device context for the approved picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

constexpr int kControlSheetWidth = 400, kControlSheetHeight = 360;

// The colours of a CLUT resource of the library (u16 flags, u16 count, RR GG BB 00 each).
std::vector<COLORREF> LibraryClut(HMODULE library, const char* name);
// Bytes of a named RCDATA resource of the library; empty when missing.
std::vector<uint8_t> LibraryData(HMODULE library, const char* name);

void DrawControlSheet(HDC dc, HMODULE library);

// The line-width menu of the library as it shows: its two text items, then the bars of
// items 3 to 11 (item 5 checked, item 7 selected), one under the other.
constexpr int kLineWidthSheetWidth = 160, kLineWidthSheetHeight = 240;
void DrawLineWidthSheet(HDC dc, HMODULE library);
