/*
 * Loads the resource file once and passes a non-null instance to the toolbox.
 */
#include "tb_resources.h"
#include "test_library.h"

#ifndef CALC_TEST_RES
#define CALC_TEST_RES "ZTRSRC.res"
#endif

bool UseResourceLibrary() {
  static void* instance = LoadResourceFileForHost(CALC_TEST_RES);
  return instance != nullptr && SetZTToolsResourceInstance(instance);
}
