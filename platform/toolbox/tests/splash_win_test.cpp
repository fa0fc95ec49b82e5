// The start-up screen under Windows, drawn from the resource library's pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tb_resources.h"
#include "tb_splash.h"

namespace {

TEST(SplashScreenWindow, ShowsThePiecesAndGoesAway) {
  void* before = GetZTToolsResourceInstance();
  // With no instance set, the call must return 1 and leave no window of the splash class behind.
  SetZTToolsResourceInstance(nullptr);
  EXPECT_EQ(ShowHalvardScreen(), 1) << "no resource library: refused";
  EXPECT_EQ(FindWindowA("HalvardSplashScreen", nullptr), nullptr);

  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  ASSERT_NE(library, nullptr);
  SetZTToolsResourceInstance(library);
  int16_t shown = ShowHalvardScreen();
  // A result of 2 skips the test unless TESSORY_REQUIRE_DISPLAY is set; then it falls through and
  // fails the assertion below. The instance is restored first because GTEST_SKIP returns at once.
  if (shown == 2 && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) {
    SetZTToolsResourceInstance(before);
    FreeLibrary(library);
    GTEST_SKIP() << "no display to make windows on";
  }
  ASSERT_EQ(shown, 0);
  HWND screen = FindWindowA("HalvardSplashScreen", nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(IsWindowVisible(screen));
  RECT r;
  GetWindowRect(screen, &r);
  // the large picture (151 or 164 wide) beside the wide title (205 or 206), with margins
  EXPECT_GE(r.right - r.left, 151 + 205);
  EXPECT_GE(r.bottom - r.top, 172);
  HalvardSplashMessage("Initializing...");
  EXPECT_STREQ(HalvardSplashText(), "Initializing...");
  HideHalvardScreen();
  // IsWindow rather than IsWindowVisible: the window must be destroyed, not just hidden.
  EXPECT_FALSE(IsWindow(screen));
  // The earlier instance goes back before the library is freed, so the toolbox does not keep an
  // unloaded module.
  SetZTToolsResourceInstance(before);
  FreeLibrary(library);
}

}  // namespace
