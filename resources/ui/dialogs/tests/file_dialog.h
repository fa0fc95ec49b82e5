// The file dialog set up as the program runs it: a hook, every file listed. The caller
// adds an owner, a template and further flags.
#pragma once

#include <windows.h>
#include <commdlg.h>

inline OPENFILENAMEA HookedFileDialog(char* file, DWORD size, LPOFNHOOKPROC hook) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "All Files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = size;
  ofn.Flags = OFN_ENABLEHOOK;
  ofn.lpfnHook = hook;
  return ofn;
}
