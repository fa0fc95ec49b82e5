// Registers the list class "ZT3List" through the resource library's own export, as the
// program does at start-up; dialogs holding list controls need it before they are made.
#pragma once
#include <windows.h>

inline bool RegisterLibraryListClass(HMODULE library) {
  using RegisterProc = WORD(WINAPI*)(WNDPROC);
  auto reg = reinterpret_cast<RegisterProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "_RegisterListClass@4")));
  return reg != nullptr && reg(DefWindowProcA) != 0;
}
