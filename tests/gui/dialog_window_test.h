// A suite of in-process dialog tests: the built resource library (ZTRSRC.dll beside the test)
// loaded once with the dialog manager started over it, and each test skipped where Wine has
// no display to make windows on (the run under Xvfb sets TESSORY_REQUIRE_DISPLAY and checks
// them). A suite's own SetUp calls this one first and returns when it skipped or failed.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app_globals.h"
#include "dialogs.h"
#include "tb_resources.h"

// The resource library loaded and the dialog manager started over it, and stopped again:
// once per suite.
inline HMODULE StartDialogsOverLibrary() {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  ResourceInstance = library;
  SetZTToolsResourceInstance(library);
  InitDialogs();
  return library;
}
inline void StopDialogsOverLibrary(HMODULE* library) {
  TermDialogs();
  SetZTToolsResourceInstance(nullptr);
  ResourceInstance = nullptr;
  if (*library) FreeLibrary(*library);
  *library = nullptr;
}
// Wine makes no windows without a display; the run under Xvfb insists on one.
inline bool NoDisplayForDialogs() { return !std::getenv("DISPLAY") && !std::getenv("TESSORY_REQUIRE_DISPLAY"); }

class DialogWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    ModalActivity = kActivityAppActive;
  }
  // True when the base SetUp skipped or failed the test.
  bool Stopped() const { return IsSkipped() || HasFatalFailure(); }
  static inline HMODULE library_ = nullptr;
};
