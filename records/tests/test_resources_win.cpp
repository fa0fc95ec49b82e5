#include <windows.h>

#include "tb_resources.h"
#include "test_resources.h"

// The lists are linked into the test program itself.
bool UseTestStringLists() { return SetZTToolsResourceInstance(GetModuleHandleA(nullptr)); }
