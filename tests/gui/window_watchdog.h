// The watchdog of every in-process window test (Windows build). A test may open windows
// and dialogs, but never leave one open, and never wait on one it did not open: a test
// still running after the watchdog's time gets every window of the process cancelled and
// closed, and a test that ends with a window still up gets it closed; either fails the
// program, naming the test and each window. A test that still does not end after a second
// period ends the program with exit code 3, so nothing waits for a test runner's timeout.
#pragma once

// Registers the watchdog with GoogleTest; call after InitGoogleTest. seconds is the time a
// single test may take (TESSORY_WINDOW_WATCHDOG_SECONDS overrides it).
void InstallWindowWatchdog(int seconds);
// True when the watchdog closed anything; the program must then fail.
bool WindowWatchdogFired();
