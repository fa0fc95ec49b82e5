// The shell's platform flag for tests that do not run its start-up: the look before the
// new shell unless a test sets it. In a file of its own, so that tests defining the flag
// themselves do not take this one.
#include "app_globals.h"

Boolean HasNewShell = 0;
