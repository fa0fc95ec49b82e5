// The start-up screen: three pictures of the resource library (SBITMAP 301 to 303 on a
// display of 256 colours or more, 311 to 313 on fewer) and one line of progress text.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// Shows the screen centred on the display. 0 when shown (natively: nothing to show, 0);
// 1 when no resource library was handed over or a picture is missing or damaged;
// 2 when the window cannot be made. Nothing stays behind on a refusal.
int16_t ShowHalvardScreen(void);
// Replaces the progress line (code page 1252 text) and repaints it at once; nothing
// while the screen is not shown.
void HalvardSplashMessage(const char* text);
// Closes the screen; nothing when it is not shown.
void HideHalvardScreen(void);
// The progress line last given (empty when none), for tests.
const char* HalvardSplashText(void);
TB_END_C

namespace tb {
// Keeps the progress line that HalvardSplashText answers.
void SetSplashText(const char* text);
// The pixels of a bitmap file ("BM" header, info header, colour table, rows): true and
// the offsets of its info header and pixels when every part lies inside size bytes.
bool SplashBitmapParts(const uint8_t* data, uint32_t size, uint32_t* infoOffset,
                       uint32_t* bitsOffset, int32_t* width, int32_t* height);
}  // namespace tb
