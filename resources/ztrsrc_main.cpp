// The resource library's only code: the module entry.
#include <windows.h>

static HINSTANCE g_instance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  g_instance = instance;
  return TRUE;
}
