// The shell's user name, for tests that link the renderer without the shell's globals (whose
// other globals the shell fakes define).
#include "app_globals.h"

Str31 UserName = {0};
