/*
 * Loads and releases the resource file at TB_TEST_RES_PATH natively.
 */
#include "tb_test_resources.h"
#include "toolbox.h"

void* OpenTestResources() { return LoadResourceFileForHost(TB_TEST_RES_PATH); }
void CloseTestResources(void* instance) { ReleaseResourceFileForHost(instance); }
