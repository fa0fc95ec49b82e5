// The shell's platform flag for tests that do not run its start-up: the new shell's look,
// which the program has on every system it runs on here, unless a test sets it. In a file
// of its own, so that tests defining the flag themselves do not take this one.
#include "app_globals.h"

Boolean HasNewShell = 1;
