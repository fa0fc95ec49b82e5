// A test suite whose menus come from the resource library (ZTRSRC.res beside the tests),
// loaded once by InitMenus, with the recording fakes cleared before each test.
#pragma once

#include <gtest/gtest.h>

#include "command_fakes.h"
#include "menu_setup.h"
#include "shell_fakes.h"
#include "tb_resources.h"

extern "C" void* LoadResourceFileForHost(const char* path);
extern "C" void ReleaseResourceFileForHost(void* library);

class LibraryMenusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = LoadResourceFileForHost("ZTRSRC.res");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
    InitMenus();
  }
  static void TearDownTestSuite() {
    DisposeMenus();
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library);
  }
  void SetUp() override {
    shellfakes::Reset();
    shellfakes::ResetCommandFakes();
  }
  static inline void* library = nullptr;
};
