// The maker's files: HALVARD.INI, the maker directory, support files.
#include "hv_library.h"
#include "hv_maker_directory.h"

#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>

#include "hv_property_lists.h"

namespace {

char gIniPath[MAX_PATH];
// Empty until FindHalvardFile settles it, which LocateSupportFile tests before using it.
char gMakerDirectory[MAX_PATH];

bool IsDirectory(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Does no length check: `out` must hold MAX_PATH characters and callers test Fits first. An empty
// folder gives the bare name.
void Join(char* out, const char* folder, const char* name) {
  std::strcpy(out, folder);
  size_t n = std::strlen(out);
  if (n > 0 && out[n - 1] != '\\') std::strcat(out, "\\");
  std::strcat(out, name);
}

bool Fits(const char* folder, const char* name) { return std::strlen(folder) + std::strlen(name) + 2 < MAX_PATH; }

bool ChooseDirectory(char* chosen);

}  // namespace

// OF_EXIST opens and closes the file again, so there is no handle to release. A name without a
// folder is looked for along OpenFile's own search path, not just in the current folder.
HV_API int FileExists(const char* path) {
  OFSTRUCT of = {};
  return path && OpenFile(path, &of, OF_EXIST) != HFILE_ERROR ? 1 : 0;
}

// Settles the ini path and the maker directory: the recorded or found one, else the user's choice,
// else a drive root. It may show a modal dialog, so a caller can wait here. Once gIniPath is
// filled, later calls return at once.
HV_API int FindHalvardFile(HMODULE module) {
  if (gIniPath[0]) return 1;
  char windows[MAX_PATH];
  UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
  if (n == 0 || !Fits(windows, "HALVARD.INI")) return 0;
  Join(gIniPath, windows, "HALVARD.INI");
  if (!FileExists(gIniPath)) return 0;
  char recorded[MAX_PATH] = {};
  GetPrivateProfileStringA("Halvard", "Halvard Directory", "", recorded, MAX_PATH, gIniPath);
  char moduleFile[MAX_PATH] = {};
  // A null module stands for this library here; GetModuleFileNameA itself would take null as the
  // executable.
  DWORD m = GetModuleFileNameA(module ? module : HvState().instance, moduleFile, MAX_PATH);
  if (m == 0 || m >= MAX_PATH) moduleFile[0] = 0;
  if (char* slash = std::strrchr(moduleFile, '\\')) slash[0] = 0;
  MakerDirectoryChoice choice = ChooseMakerDirectory(recorded, windows, moduleFile, IsDirectory);
  // The length test lets the copy and its NUL fit; a longer directory is treated as not found and
  // the user is asked.
  if (!choice.directory.empty() && choice.directory.size() < MAX_PATH) {
    std::strcpy(gMakerDirectory, choice.directory.c_str());
    if (choice.writeToIni) WritePrivateProfileStringA("Halvard", "Halvard Directory", gMakerDirectory, gIniPath);
    return 1;
  }
  char chosen[MAX_PATH] = {};
  if (ChooseDirectory(chosen)) {
    std::strcpy(gMakerDirectory, chosen);
    WritePrivateProfileStringA("Halvard", "Halvard Directory", chosen, gIniPath);
  } else {
    // After a cancel the root serves only while the library stays loaded: it is not written to the
    // ini, so a later load searches again.
    std::strcpy(gMakerDirectory, MakerDirectoryFallback(windows).c_str());
  }
  // Dispatches the messages waiting after the dialog, which can call back into this library.
  // gIniPath is already set by then, so a nested FindHalvardFile returns without a second dialog.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 1;
}

// Except on Win32s the buffer is left untouched, not filled with the fallback, so callers must
// initialise it, as LocateSupportFile does.
HV_API int HvProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                      int size, HMODULE module) {
  if (!HvIsWin32s()) return 0;
  FindHalvardFile(module);
  return static_cast<int>(GetPrivateProfileStringA(section, key, fallback, buffer, static_cast<DWORD>(size), gIniPath));
}

// The fallback is narrowed to 16 signed bits: 40000 becomes -25536. Except on Win32s the result is
// 0, whatever the fallback.
HV_API int HvProfileInt(const char* section, const char* key, int fallback, HMODULE module) {
  if (!HvIsWin32s()) return 0;
  FindHalvardFile(module);
  return static_cast<int>(GetPrivateProfileIntA(section, key, static_cast<int16_t>(fallback), gIniPath));
}

HV_API int HvWriteProfileString(const char* section, const char* key, const char* value, HMODULE module) {
  if (!HvIsWin32s()) return 0;
  FindHalvardFile(module);
  return WritePrivateProfileStringA(section, key, value, gIniPath) ? 1 : 0;
}

// The copy is not bounded by a size, so the buffer must hold MAX_PATH characters.
HV_API int HvMakerDirectory(char* buffer, HMODULE module) {
  if (!HvIsWin32s() || !buffer) return 0;
  FindHalvardFile(module);
  std::strcpy(buffer, gMakerDirectory);
  return 1;
}

namespace {

// Tries the user directory, then either the module's folder or OpenFile's search, then on Win32s
// the maker directory. On success `name` is replaced by the path found; on 0 it is left as it was.
// A name with a backslash is accepted unchanged, without a look at the disk.
int LocateSupportFile(char* name, int capacity, HMODULE module, bool inModuleFolder) {
  if (!name || capacity <= 0) return 0;
  if (std::strchr(name, '\\')) return 1;
  char found[MAX_PATH] = {};
  char userDir[MAX_PATH] = {}, key[64] = {};
  // The ini key is itself a library string. On Win32s this call also runs FindHalvardFile, which
  // fills gMakerDirectory for the last step; elsewhere userDir stays empty and the next step is
  // skipped.
  if (HvLoadString(kStrUserDirectory, key, sizeof key))
    HvProfileString("Halvard", key, "", userDir, MAX_PATH, module);
  char trial[MAX_PATH];
  if (userDir[0] && Fits(userDir, name)) {
    Join(trial, userDir, name);
    if (FileExists(trial)) std::strcpy(found, trial);
  }
  if (!found[0] && inModuleFolder) {
    char folder[MAX_PATH];
    DWORD m = GetModuleFileNameA(module, folder, MAX_PATH);  // none: the executable's
    char* slash = (m > 0 && m < MAX_PATH) ? std::strrchr(folder, '\\') : nullptr;
    if (slash) {
      slash[1] = 0;
      if (Fits(folder, name)) {
        Join(trial, folder, name);
        if (FileExists(trial)) std::strcpy(found, trial);
      }
    }
  }
  if (!found[0] && !inModuleFolder) {
    // The file found is the file opened: take the full path the search found.
    OFSTRUCT of = {};
    // szPathName holds at most 128 characters, so it fits in `found`.
    if (OpenFile(name, &of, OF_EXIST) != HFILE_ERROR) std::strcpy(found, of.szPathName);
  }
  if (!found[0] && HvIsWin32s() && gMakerDirectory[0] && Fits(gMakerDirectory, name)) {
    Join(trial, gMakerDirectory, name);
    if (FileExists(trial)) std::strcpy(found, trial);
  }
  if (!found[0]) return 0;
  // The capacity includes the NUL: a path of 20 characters needs 21.
  if (static_cast<int>(std::strlen(found)) >= capacity) return 0;
  std::strcpy(name, found);
  return 1;
}

}  // namespace

HV_API int SP_HFIsFileInPath(char* name, int capacity, HMODULE module, int, int, int) {
  return LocateSupportFile(name, capacity, module, false);
}

HV_API int HFIsFile(char* name, int capacity, HMODULE module, int, int, int) {
  return LocateSupportFile(name, capacity, module, true);
}

// The Choose Directory dialog: an open-file dialog whose OK takes the folder shown.
HV_API UINT_PTR ChooseDirHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr uint32_t kChosenKey = 5;

// `chosen` must hold MAX_PATH characters and start empty, because success is judged by its
// content. The result of GetOpenFileNameA is not used: the hook closes the dialog itself.
bool ChooseDirectory(char* chosen) {
  char title[128] = {}, file[MAX_PATH] = "x";
  HvLoadString(kStrFindHalvardDirectory, title, sizeof title);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetFocus();
  ofn.hInstance = HvState().instance;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = title;
  // Without OFN_EXPLORER the hook receives the messages of the dialog itself, which is how it sees
  // IDOK and can read stc1.
  ofn.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  ofn.lpTemplateName = "ChooseDirDlg";
  ofn.lpfnHook = ChooseDirHookProc;
  ofn.lCustData = reinterpret_cast<LPARAM>(chosen);
  GetOpenFileNameA(&ofn);
  return chosen[0] != 0;
}

}  // namespace

// Keeps the caller's buffer as a property of the dialog from WM_INITDIALOG until OK; the buffer
// stays valid because ChooseDirectory waits for the dialog. The pointer travels as a uint32_t,
// which relies on a 32-bit build. Cancel is left to the dialog, so `chosen` stays empty.
HV_API UINT_PTR ChooseDirHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
    SetListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(dialog), kChosenKey,
                    static_cast<uint32_t>(ofn->lCustData));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    auto* chosen = reinterpret_cast<char*>(
        GetListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(dialog), kChosenKey));
    if (chosen) GetDlgItemTextA(dialog, stc1, chosen, MAX_PATH);
    RemoveListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(dialog), kChosenKey);
    EndDialog(dialog, IDOK);
    // TRUE keeps the dialog's own OK handling, which would go on to treat the name as a file, from
    // running.
    return TRUE;
  }
  return FALSE;
}
