/*
 * Loads tbtestres.dll as the test resources; closing null does nothing.
 */
#include <windows.h>

#include "tb_test_resources.h"

void* OpenTestResources() { return LoadLibraryA("tbtestres.dll"); }
void CloseTestResources(void* instance) {
  if (instance) FreeLibrary(static_cast<HMODULE>(instance));
}
