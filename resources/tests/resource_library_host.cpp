/*
 * Loads the native resource file by bare name for tests.
 */
#include "resource_library.h"
#include "toolbox.h"

void* OpenResourceLibraryForTest() { return LoadResourceFileForHost("ZTRSRC.res"); }
