// What the status area's format panel reads of Layout mode and the palettes, for window
// tests that never press it: no selection, nothing mixed, every change refused.
#include "colors.h"
#include "default_format.h"
#include "file_record.h"
#include "layout_window_state.h"
#include "selection_format.h"

DefaultFormat gDefaultFormat{};
FormatAttributeSet gMixedAttributes{};
Boolean AttributeInSet(const FormatAttributeSet*, FormatAttribute) { return 0; }
LayoutWindowState* LayoutStateOf(const FileRecord*) {
  static LayoutWindowState state{};
  return &state;
}
Boolean CanModifyLayout(FileRecord*) { return 0; }
void ApplyToSelection(FileRecord*, int16_t) {}
ColorRef PaletteItemColor(int16_t) { return 0; }
int16_t PaletteItemForColor(ColorRef) { return 0; }
