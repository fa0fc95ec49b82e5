/*
 * Keeps sets of drawing options as bits in three bytes, with the shared set and drawing mode that
 * layout passes consult.
 */
#include "draw_options.h"

DrawOptions LayoutDrawOptions = {{0, 0, 0}};
uint8_t DrawMode = 0;

void ClearDrawOptions(DrawOptions* options) {
  options->bits[0] = options->bits[1] = options->bits[2] = 0;
}

void AddDrawOption(DrawOptions* options, int16_t element) {
  if (element < 0 || element >= 24) return;
  // Element 11 is bit 3 of byte 1, so 8 is merged in and the other bits stay.
  options->bits[element / 8] = uint8_t(options->bits[element / 8] | (1u << (element % 8)));
}

void RemoveDrawOption(DrawOptions* options, int16_t element) {
  if (element < 0 || element >= 24) return;
  options->bits[element / 8] = uint8_t(options->bits[element / 8] & ~(1u << (element % 8)));
}

Boolean HasDrawOption(const DrawOptions* options, int16_t element) {
  if (element < 0 || element >= 24) return false;
  return (options->bits[element / 8] >> (element % 8)) & 1;
}
