/*
 * Limits how long a test may run and closes windows it leaves behind. A GoogleTest listener counts
 * test starts and ends in a shared serial and signals an event, while a watcher thread waits on
 * that event with a timeout. A timeout with the serial odd and unchanged means one test has used
 * up its time. Both threads close windows through the same helper and record it in a flag that the
 * test program reads at the end.
 */
#include "window_watchdog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::atomic<bool> gFired{false};
std::atomic<long> gTestSerial{0};  // odd while a test runs
HANDLE gWake = nullptr;            // signalled at every test start and end
DWORD gPeriodMs = 90000;
char gTestName[256] = "";  // written by the test thread only while no test runs

struct Window {
  HWND handle;
  DWORD thread;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  DWORD process = 0;
  DWORD thread = GetWindowThreadProcessId(window, &process);
  // Hidden windows and those of other processes are left out, so they are neither closed nor
  // counted as left open.
  if (process == GetCurrentProcessId() && IsWindowVisible(window))
    reinterpret_cast<std::vector<Window>*>(param)->push_back({window, thread});
  return TRUE;
}

std::vector<Window> OpenWindows() {
  std::vector<Window> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string Describe(HWND window) {
  char title[256] = "";
  char kind[128] = "";
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, kind, sizeof kind);
  return std::string("\"") + title + "\" (class " + kind + ")";
}

// Cancels and closes every window; true when there was one.
bool CloseWindows(const char* reason) {
  std::vector<Window> windows = OpenWindows();
  for (const Window& w : windows) {
    std::printf("window watchdog: %s: closing %s\n", reason, Describe(w.handle).c_str());
    // Windows lets only the creating thread destroy a window, so windows of other threads are sent
    // messages instead.
    if (w.thread == GetCurrentThreadId()) {
      DestroyWindow(w.handle);
    } else {
      // A dialog ends its modal loop on Cancel; any other window closes.
      PostMessageA(w.handle, WM_COMMAND, IDCANCEL, 0);
      PostMessageA(w.handle, WM_CLOSE, 0, 0);
    }
  }
  std::fflush(stdout);
  return !windows.empty();
}

DWORD WINAPI Watch(void*) {
  for (;;) {
    long serial = gTestSerial.load();
    // A signal means a test started or ended, so the wait begins again with a full period.
    if (WaitForSingleObject(gWake, gPeriodMs) == WAIT_OBJECT_0) continue;
    // An even serial means no test is running, and a changed one means the test ended just as the
    // wait timed out.
    if ((serial & 1) == 0 || gTestSerial.load() != serial) continue;
    std::string reason =
        std::string(gTestName) + " still running after " + std::to_string(gPeriodMs / 1000) + " s";
    // Set even when no window is found, so a test that overran fails the program although it may
    // finish later.
    gFired = true;
    if (!CloseWindows(reason.c_str())) {
      std::printf("window watchdog: %s, with no window open\n", reason.c_str());
      std::fflush(stdout);
    }
    // The second period gives the test time to unwind once its windows are closed; only the same
    // serial after it ends the process.
    if (WaitForSingleObject(gWake, gPeriodMs) == WAIT_OBJECT_0) continue;
    if (gTestSerial.load() != serial) continue;
    std::printf("window watchdog: %s did not end after its windows were closed\n", gTestName);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
  }
}

class Listener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(gTestName, sizeof gTestName, "%s.%s", test.test_suite_name(), test.name());
    ++gTestSerial;
    SetEvent(gWake);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    // The serial turns even before the leftover windows are closed, so the watcher no longer
    // treats this test as running.
    ++gTestSerial;
    SetEvent(gWake);
    std::string reason = std::string(gTestName) + " left a window open";
    if (CloseWindows(reason.c_str())) gFired = true;
  }
};

}  // namespace

void InstallWindowWatchdog(int seconds) {
  if (const char* text = std::getenv("TESSORY_WINDOW_WATCHDOG_SECONDS")) seconds = std::atoi(text);
  // Text that is not a number reads as 0 and, like a negative value, falls back to 90 seconds.
  if (seconds <= 0) seconds = 90;
  gPeriodMs = DWORD(seconds) * 1000;
  // An auto-reset event, so each signal releases one wait; it must exist before the listener and
  // the thread use it.
  gWake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  testing::UnitTest::GetInstance()->listeners().Append(new Listener);
  CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
}

bool WindowWatchdogFired() { return gFired.load(); }
