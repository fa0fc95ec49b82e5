/*
 * Loads the resource file once per process, remembering even a failure.
 */
#include "tb_resources.h"
#include "test_resources.h"

bool UseTestStringLists() {
  static void* instance = LoadResourceFileForHost(RECORDS_TEST_RES);
  return instance != nullptr && SetZTToolsResourceInstance(instance);
}
