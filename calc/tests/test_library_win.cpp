/*
 * Loads the DLL once and registers a non-null handle on each call.
 */
#include <windows.h>

#include "tb_resources.h"
#include "test_library.h"

bool UseResourceLibrary() {
  static void* instance = LoadLibraryA("ZTRSRC.dll");
  return instance != nullptr && SetZTToolsResourceInstance(instance);
}
