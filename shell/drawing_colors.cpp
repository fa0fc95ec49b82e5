// Drawing colours of the current port that also work in black and white.
#include "colors.h"
#include "document_tables.h"

namespace {
GrafPtr Port() { return CurrentPort; }
}  // namespace

void SetForeColorRef(ColorRef ref) {
  // Dropping the top byte lets the comparisons with black and white see the three colour
  // components alone.
  ref &= 0xFFFFFF;
  if (ref == kBlackRef || ref == kWhiteRef || !ColorDisplayFlag) {
    ML_ForeColor(Port(), ref == kBlackRef   ? kOldBlack
                         : ref == kWhiteRef ? kOldWhite
                                            : NearestBlackOrWhiteRef(ref));
    return;
  }
  RGBColor c;
  ColorRefToRGBColor(ref, &c);
  ML_RGBForeColor(Port(), &c);
}

void SetBackColorRef(ColorRef ref) {
  ref &= 0xFFFFFF;
  if (ref == kBlackRef || ref == kWhiteRef || !ColorDisplayFlag) {
    ML_BackColor(Port(), ref == kBlackRef   ? kOldBlack
                         : ref == kWhiteRef ? kOldWhite
                                            : NearestBlackOrWhiteRef(ref));
    return;
  }
  RGBColor c;
  ColorRefToRGBColor(ref, &c);
  ML_RGBBackColor(Port(), &c);
}

Boolean SetRGBDrawingColor(const RGBColor& c, int16_t shade) {
  if (ColorDisplayFlag) {
    // The background is picked for contrast: white behind a colour nearer black or for any shade
    // above 2, black behind a light colour with shade 2 or less.
    const bool whiteBack = shade > 2 || NearestBlackOrWhite(c) == kOldBlack;
    ML_BackColor(Port(), whiteBack ? kOldWhite : kOldBlack);
    ML_RGBForeColor(Port(), &c);
    return 1;
  }
  // Without colour the background is left alone and shade plays no part; the result is 1 only when
  // the foreground became black.
  const int32_t nearest = NearestBlackOrWhite(c);
  ML_ForeColor(Port(), nearest);
  return nearest == kOldBlack;
}

Boolean SetDrawingColor(ColorRef ref, int16_t shade) {
  ref &= 0xFFFFFF;
  if (ColorDisplayFlag) {
    // Black and white are settled here whatever the shade. Passed on to SetRGBDrawingColor, white
    // with a low shade could get a black background instead.
    if (ref == kBlackRef) {
      ML_ForeColor(Port(), kOldBlack);
      ML_BackColor(Port(), kOldWhite);
      return 1;
    }
    if (ref == kWhiteRef) {
      ML_ForeColor(Port(), kOldWhite);
      ML_BackColor(Port(), kOldWhite);
      return 0;
    }
  } else {
    if (ref == kBlackRef) {
      ML_ForeColor(Port(), kOldBlack);
      return 1;
    }
    if (ref == kWhiteRef) {
      ML_ForeColor(Port(), kOldWhite);
      return 0;
    }
    if (EightColorMode) {
      // Reduced by the top bit of each component: red 4, green 2, blue 1.
      static constexpr int32_t kBasic[8] = {33, 409, 341, 273, 205, 137, 69, 30};
      // Components of 200, 100 and 128 give bits 1, 0 and 1, so index 5 and the value 137. Only
      // index 7, with all three top bits set, returns 0.
      const int bits = (Red(ref) >> 7) << 2 | (Green(ref) >> 7) << 1 | (Blue(ref) >> 7);
      ML_ForeColor(Port(), kBasic[bits]);
      return bits != 7;
    }
  }
  RGBColor c;
  ColorRefToRGBColor(ref, &c);
  return SetRGBDrawingColor(c, shade);
}
