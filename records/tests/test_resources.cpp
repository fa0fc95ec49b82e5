/*
 * Opens the library once per process; a failed open is remembered too.
 */
#include "test_resources.h"

#include "sys_resource_library.h"
#include "tb_resources.h"

bool UseTestStringLists() {
  static void* instance = OpenResourceLibrary("records_test_strings");
  return instance != nullptr && SetZTToolsResourceInstance(instance);
}
