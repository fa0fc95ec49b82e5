// What the front-end's Wine tests share: the message boxes shown (recorded and answered),
// scratch folders of the run, and the library loaded by full path with its entries.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace front_end_test {

inline std::vector<std::string> gShown;  // texts of the message boxes shown
inline HHOOK gHook;
// Called first for each dialog as it is activated: true when it is the test's own (not a
// message box).
inline bool (*gOnDialog)(HWND dialog) = nullptr;

// Questions are answered No instead while this is set.
inline bool gAnswerNo = false;

// Message boxes are recorded and answered Yes (when they ask) or OK.
inline LRESULT CALLBACK CatchMessageBoxes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND w = reinterpret_cast<HWND>(wParam);
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && !(gOnDialog && gOnDialog(w)) && GetDlgItem(w, 0xFFFF)) {
      char text[512] = {};
      GetDlgItemTextA(w, 0xFFFF, text, sizeof text);
      gShown.push_back(text);
      const int answer = GetDlgItem(w, IDYES) ? (gAnswerNo ? IDNO : IDYES) : IDOK;
      PostMessageA(w, WM_COMMAND, answer, 0);
    }
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// Message boxes need a display; without one (the plain run) their texts are not
// checked, and the run on a private display (TESSORY_REQUIRE_DISPLAY) checks them.
inline bool CanShowWindows() {
  HWND probe = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}

// The texts shown, as far as they can be seen here.
inline bool ShownAre(const std::vector<std::string>& expected) {
  if (!CanShowWindows() && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) return true;
  EXPECT_EQ(gShown, expected);
  return gShown == expected;
}

inline std::string BinFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  return path;
}

// One folder per run: the plain run and the display run may overlap.
inline std::string RunFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = std::strrchr(path, '\\') + 1;
  name.erase(name.rfind('.'));
  return BinFolder() + "\\" + name + "_" + std::to_string(GetCurrentProcessId());
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A user dictionary with no words: its header and a zero count.
inline const std::string kEmptyUserDictionary("HVUSP1\r\n\0\0\0\0", 12);

inline std::string Scratch(const std::string& name) {
  std::string dir = RunFolder();
  CreateDirectoryA(dir.c_str(), nullptr);
  dir += "\\" + name;
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

inline void CopyInto(const std::string& file, const std::string& folder, const char* as = nullptr) {
  std::string to = folder + "\\" + (as ? as : file.c_str());
  SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(CopyFileA((BinFolder() + "\\" + file).c_str(), to.c_str(), FALSE)) << file;
}

inline void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA f;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &f);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = f.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = dir + "\\" + name;
      if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &f));
    FindClose(h);
  }
  RemoveDirectoryA(dir.c_str());
}

// The run's scratch folder goes when the run ends.
struct ScratchCleanup : ::testing::Environment {
  void TearDown() override {
    RemoveTree(RunFolder());
  }
};
inline const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// One copy of the library, loaded by full path, with its entries.
struct FrontEnd {
  HMODULE module = nullptr;
  explicit FrontEnd(const std::string& folder) {
    module = LoadLibraryA((folder + "\\HVLNGENU.dll").c_str());
    EXPECT_NE(module, nullptr);
  }
  ~FrontEnd() {
    if (!module) return;
    Call<int(__stdcall*)()>("FreeSpeller")();
    FreeLibrary(module);
  }
  template <typename F> F Call(const char* name) {
    auto f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  int Init() { return Call<int(__stdcall*)()>("SPInitSpeller")(); }
  int Load(const std::string& main, const char* user, uint8_t& mainFlag, uint8_t& userFlag) {
    return Call<int(__stdcall*)(const char*, const char*, int, int, uint8_t*, uint8_t*, int)>("SP_LoadSpell")(
        main.c_str(), user, 0, 0, &mainFlag, &userFlag, 0);
  }
  int Unload(uint8_t& mainFlag, uint8_t& userFlag) {
    return Call<int(__stdcall*)(uint8_t*, uint8_t*)>("SP_UnloadSpell")(&mainFlag, &userFlag);
  }
  int FindBadWord(const char* text, int length, int32_t& checked, int32_t& offset, int32_t& wordLength) {
    return Call<int(__stdcall*)(const char*, int, int32_t*, int32_t*, int32_t*, int)>("SP_FindBadWord")(
        text, length, &checked, &offset, &wordLength, 0);
  }
};

// While it lives, the module's calls of one imported function go to `replacement`: its
// import slot holding the function's address is found and pointed elsewhere, then put back.
struct ImportReplaced {
  void** slot = nullptr;
  void* original = nullptr;
  ImportReplaced(HMODULE module, const char* library, const char* name, void* replacement) {
    original = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), name));
    auto* base = reinterpret_cast<uint8_t*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!original || !imports.VirtualAddress) return;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name && !slot; ++d) {
      if (_stricmp(reinterpret_cast<const char*>(base + d->Name), library) != 0) continue;
      for (auto** s = reinterpret_cast<void**>(base + d->FirstThunk); *s; ++s)
        if (*s == original) {
          slot = s;
          break;
        }
    }
    if (slot) Write(replacement);
  }
  ~ImportReplaced() {
    if (slot) Write(original);
  }
  void Write(void* to) {
    DWORD was = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
    *slot = to;
    VirtualProtect(slot, sizeof *slot, was, &was);
  }
};

// Drives a modal dialog of the library from a timer: one step a tick, a step answering false
// is tried again at the next tick. A step may run a nested modal loop (a message box, a file
// dialog); ticks meanwhile wait for it.
using Step = std::function<bool(HWND dialog)>;
inline std::vector<Step> gSteps;
inline size_t gNextStep = 0;
inline bool gStepRunning = false;
inline std::string gDrivenTitle;
inline int gStepTries = 0;
inline bool gDriveGaveUp = false;
// A step still waiting after this many ticks (about ten seconds) fails the test and cancels.
constexpr int kMostStepTries = 330;

inline void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("#32770", gDrivenTitle.c_str());
  if (gStepRunning || !dialog) return;
  if (gNextStep >= gSteps.size()) {
    KillTimer(nullptr, timer);
    return;
  }
  gStepRunning = true;
  if (gSteps[gNextStep](dialog)) {
    ++gNextStep;
    gStepTries = 0;
  } else if (++gStepTries > kMostStepTries) {
    ADD_FAILURE() << "step " << gNextStep << " of the " << gDrivenTitle << " dialog never became ready";
    gDriveGaveUp = true;
    gNextStep = gSteps.size();
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  gStepRunning = false;
}

// Starts driving the dialog titled `title` with `steps`; Driven() says whether all ran.
inline UINT_PTR DriveDialog(const std::string& title, std::vector<Step> steps) {
  gDrivenTitle = title;
  gSteps = std::move(steps);
  gNextStep = 0;
  gStepTries = 0;
  gStepRunning = false;
  gDriveGaveUp = false;
  return SetTimer(nullptr, 0, 30, RunStep);
}
inline bool Driven() { return gNextStep == gSteps.size() && !gDriveGaveUp; }

inline Step Click(int item) {
  return [item](HWND d) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
    return true;
  };
}
inline Step Type(int item, const std::string& text) {
  return [item, text](HWND d) {
    SetFocus(GetDlgItem(d, item));
    SetDlgItemTextA(d, item, text.c_str());
    return true;
  };
}
inline Step Do(std::function<void(HWND)> action) {
  return [action](HWND d) {
    action(d);
    return true;
  };
}
inline std::string ItemText(HWND d, int item) {
  char text[512] = {};
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}
inline std::vector<std::string> ListItems(HWND d, int item) {
  HWND list = GetDlgItem(d, item);
  std::vector<std::string> out;
  const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    out.push_back(text);
  }
  return out;
}

}  // namespace front_end_test
