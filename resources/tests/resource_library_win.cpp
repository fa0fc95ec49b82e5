/*
 * Loads the resource DLL by bare name; null on failure.
 */
#include <windows.h>

#include "resource_library.h"

void* OpenResourceLibraryForTest() { return LoadLibraryA("ZTRSRC.dll"); }
