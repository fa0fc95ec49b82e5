// main of the in-process window tests: GoogleTest with the window watchdog.
#include <gtest/gtest.h>

#include <cstdio>

#include "window_watchdog.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InstallWindowWatchdog(90);
  int result = RUN_ALL_TESTS();
  if (WindowWatchdogFired()) {
    std::printf("FAILED: the window watchdog closed windows a test left open (see above)\n");
    std::fflush(stdout);
    return 1;
  }
  return result;
}
