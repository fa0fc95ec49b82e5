// Format attributes from the current default format.
#include <cstring>

#include "default_format.h"
#include "text_format_apply.h"

void ApplyFormatAttributeToText(FileRecord* owner, QTEHandle record, int16_t code) {
  ParaStyle paragraph;
  // The default format holds its paragraph style as an array, copied here into a real ParaStyle;
  // the assertion stops the build if their sizes part.
  static_assert(sizeof paragraph == sizeof gDefaultFormat.paraStyle);
  std::memcpy(&paragraph, gDefaultFormat.paraStyle, sizeof paragraph);
  ApplyTextFormatAttribute(owner, record, &gDefaultFormat.text, code, &paragraph);
}
