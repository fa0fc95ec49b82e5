// The entries every picture filter exports, by ordinal, as the program calls them.
#pragma once

#include <windows.h>

#include <cstdint>

extern "C" {
// Ordinal 1: the interface version spoken (2); may make the preference block.
typedef int16_t(WINAPI* GetFilterInfoProc)(int16_t version, const char* text, HGLOBAL* prefs,
                                           uint32_t reserved);
// Ordinal 2 (ImportGR or ImportGr): one conversion into the result block.
typedef int16_t(WINAPI* ImportGrProc)(HDC context, uint8_t* fileSpec, uint8_t* pictureInfo,
                                      HGLOBAL prefs);
// Ordinal 3: the preferences dialog, modal to the owner.
typedef void(WINAPI* GetFilterPrefProc)(HINSTANCE host, HWND owner, HGLOBAL prefs, uint32_t one);
}
