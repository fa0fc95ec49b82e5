// Native build: no screen; the progress line is only kept.
#include "tb_splash.h"

extern "C" {
int16_t ShowHalvardScreen(void) { return 0; }
void HalvardSplashMessage(const char* text) { tb::SetSplashText(text); }
void HideHalvardScreen(void) { tb::SetSplashText(""); }
}
