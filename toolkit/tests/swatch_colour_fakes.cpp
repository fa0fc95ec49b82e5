// The shell's colour routines the swatches call, over the toolkit tests' fake palette
// (fake_palette_colours.cpp): the real ones read the colour table of the whole program.
#include "colors.h"
#include "document_tables.h"
#include "toolkit_fakes.h"

int16_t PaletteItemForColor(ColorRef ref) {
  const std::vector<uint32_t>& colors = fakes::PaletteColors();
  for (size_t i = 0; i < colors.size(); ++i)
    if ((colors[i] & 0xFFFFFF) == (ref & 0xFFFFFF)) return int16_t(i + 1);
  return 0;
}

void SetForeColorRef(ColorRef ref) {
  if (!CurrentPort) return;
  RGBColor c{uint16_t(Red(ref) * 257), uint16_t(Green(ref) * 257), uint16_t(Blue(ref) * 257)};
  ML_RGBForeColor(CurrentPort, &c);
}
