/*
 * Loads the 3-D control library at run time and forwards calls to it through function pointers
 * kept in file-level variables. BindCtl3d fills the pointers and registers the program, and
 * UnbindCtl3d unregisters it, clears them and frees the library. The wrappers test their own
 * pointer rather than the Windows version, so they may be called before binding, after unbinding
 * or when a single entry could not be found.
 */
#include "ctl3d_binding.h"

#include <windows.h>

#include <cstring>

#include "app_globals.h"

namespace {

typedef BOOL(WINAPI* RegisterProc)(HINSTANCE);
typedef BOOL(WINAPI* AutoSubclassProc)(HINSTANCE);
typedef BOOL(WINAPI* UnregisterProc)(HINSTANCE);
typedef BOOL(WINAPI* SubclassCtlExProc)(HWND, int);
typedef BOOL(WINAPI* UnAutoSubclassProc)();
typedef BOOL(WINAPI* SubclassDlgProc)(HWND, WORD);
typedef HBRUSH(WINAPI* CtlColorExProc)(UINT, WPARAM, LPARAM);

// Holds the load reference that UnbindCtl3d gives back; null whenever BindCtl3d returned early.
HMODULE gLibrary = nullptr;
RegisterProc gRegister = nullptr;
AutoSubclassProc gAutoSubclass = nullptr;
UnregisterProc gUnregister = nullptr;
SubclassCtlExProc gSubclassCtlEx = nullptr;
UnAutoSubclassProc gUnAutoSubclass = nullptr;
SubclassDlgProc gSubclassDlg = nullptr;
CtlColorExProc gCtlColorEx = nullptr;

void ClearEntries() {
  gRegister = nullptr;
  gAutoSubclass = nullptr;
  gUnregister = nullptr;
  gSubclassCtlEx = nullptr;
  gUnAutoSubclass = nullptr;
  gSubclassDlg = nullptr;
  gCtlColorEx = nullptr;
}

// Looks the name up in gLibrary, which must be set first. GetProcAddress answers null for a name
// the library does not export, and that null is what the wrappers test.
template <typename T>
void Bind(T* entry, const char* name) {
  *entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(gLibrary, name)));
}

}  // namespace

Boolean Ctl3dLibraryPath(char* path, uint32_t size) {
  static const char kName[] = "\\CTL3D32.DLL";
  const UINT n = GetSystemDirectoryA(path, size);
  // On success n leaves out the terminator, while sizeof kName (13) includes one: a 19-character
  // folder needs 32 bytes. If the buffer is too small for the folder, n is the size required, so
  // the same test rejects it.
  if (n == 0 || n + sizeof kName > size) return 0;
  std::memcpy(path + n, kName, sizeof kName);
  return 1;
}

void BindCtl3d(void* instance) {
  ClearEntries();
  if (WindowsVersion >= 0x400) return;  // the system draws 3-D controls itself
  char path[MAX_PATH];
  if (!Ctl3dLibraryPath(path, sizeof path)) return;
  HMODULE library = LoadLibraryA(path);
  // Handles below 32 follow the 16-bit LoadLibrary convention for error codes; the null of a
  // failed 32-bit load is caught here too.
  if (reinterpret_cast<uintptr_t>(library) < 32) {
    if (library) FreeLibrary(library);
    return;
  }
  gLibrary = library;
  Bind(&gRegister, "Ctl3dRegister");
  Bind(&gAutoSubclass, "Ctl3dAutoSubclass");
  Bind(&gUnregister, "Ctl3dUnregister");
  Bind(&gSubclassCtlEx, "Ctl3dSubclassCtlEx");
  Bind(&gUnAutoSubclass, "Ctl3dUnAutoSubclass");
  Bind(&gSubclassDlg, "Ctl3dSubclassDlgFunc");
  Bind(&gCtlColorEx, "Ctl3dCtlColorExFunc");
  if (gRegister) gRegister(static_cast<HINSTANCE>(instance));
}

void UnbindCtl3d(void* instance) {
  // Unregistering has to come first, while the library's code is still mapped; the pointers are
  // then cleared so that none is left pointing into a freed module.
  if (gUnregister) gUnregister(static_cast<HINSTANCE>(instance));
  ClearEntries();
  if (gLibrary) FreeLibrary(gLibrary);
  gLibrary = nullptr;
}

Boolean Ctl3dBound() { return gLibrary != nullptr; }

void Ctl3dAutoSubclassApp(void* instance) {
  if (gAutoSubclass) gAutoSubclass(static_cast<HINSTANCE>(instance));
}

void SubclassCtl3d(void* control, uint16_t controlType) {
  if (gSubclassCtlEx) gSubclassCtlEx(static_cast<HWND>(control), controlType);
}

int32_t Ctl3dUnAutoSubclassApp() { return gUnAutoSubclass ? gUnAutoSubclass() : 0; }

int32_t Ctl3dSubclassDialog(void* dialog, uint16_t flags) {
  return gSubclassDlg ? gSubclassDlg(static_cast<HWND>(dialog), flags) : 0;
}

intptr_t Ctl3dCtlColor(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return gCtlColorEx ? reinterpret_cast<intptr_t>(gCtlColorEx(message, wParam, lParam)) : 0;
}
