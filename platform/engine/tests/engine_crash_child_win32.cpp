// Win32 side of the crash test's child: a second copy of the test program, started with a
// flag before the test framework runs, reporting through an inherited pipe, ended by
// TerminateProcess.
#include <windows.h>

#include <stdlib.h>
#include <wchar.h>

#include "engine_crash_child.h"

namespace enginetest {

constexpr const wchar_t* kChildFlag = L"--engine-crash-child";
constexpr UINT kKilled = 137;

struct CrashChild {
  HANDLE process;
  HANDLE reports;
};

static HANDLE g_reportPipe = nullptr;
static void Report(uint32_t seq) {
  DWORD n = 0;
  if (!WriteFile(g_reportPipe, &seq, sizeof seq, &n, nullptr) || n != sizeof seq) ExitProcess(5);
}

// A copy started as the child: flag, path, seed, first batch, the pipe's handle value.
static const bool g_child = [] {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv && argc == 6 && wcscmp(argv[1], kChildFlag) == 0) {
    char path[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, argv[2], -1, path, MAX_PATH, nullptr, nullptr);
    uint32_t seed = uint32_t(wcstoul(argv[3], nullptr, 10));
    uint32_t from = uint32_t(wcstoul(argv[4], nullptr, 10));
    g_reportPipe = reinterpret_cast<HANDLE>(uintptr_t(wcstoul(argv[5], nullptr, 10)));
    RunCrashChild(path, seed, from, Report);
  }
  if (argv) LocalFree(argv);
  return false;
}();

CrashChild* StartCrashChild(const std::string& path, uint32_t seed, uint32_t from) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return nullptr;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);  // only the child's end goes across
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string cmd = std::string("\"") + exe + "\" --engine-crash-child \"" + path + "\" " +
                    std::to_string(seed) + " " + std::to_string(from) + " " +
                    std::to_string(uintptr_t(writeEnd));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                           &pi);
  CloseHandle(writeEnd);  // the child holds the only writer: its end ends the reports
  if (!ok) {
    CloseHandle(readEnd);
    return nullptr;
  }
  CloseHandle(pi.hThread);
  return new CrashChild{pi.hProcess, readEnd};
}

bool NextCrashReport(CrashChild* child, uint32_t* seq) {
  DWORD n = 0;
  return ReadFile(child->reports, seq, sizeof *seq, &n, nullptr) && n == sizeof *seq;
}

bool KillCrashChild(CrashChild* child, int* status) {
  TerminateProcess(child->process, kKilled);
  WaitForSingleObject(child->process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child->process, &code);
  *status = int(code);
  return code == kKilled;
}

void EndCrashChild(CrashChild* child) {
  CloseHandle(child->reports);
  CloseHandle(child->process);
  delete child;
}

void PauseMicroseconds(uint32_t us) { Sleep(us / 1000); }

}  // namespace enginetest
