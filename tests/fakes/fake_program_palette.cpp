// The program's palette as the toolkit's tests set it: none unless a test gives one, so
// that cells are drawn in plain RGB. In a file of its own, so that tests linking the
// shell's colour tables take only this.
#include "toolkit_fakes.h"

namespace fakes {
void*& ProgramPaletteForTests() {
  static void* palette = nullptr;
  return palette;
}
}  // namespace fakes

void* ProgramPalette() { return fakes::ProgramPaletteForTests(); }
