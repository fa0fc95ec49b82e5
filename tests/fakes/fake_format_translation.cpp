// Translation of as-entered texts between two files' formats, recorded; the text is left
// as it is.
#include <string>

#include "fakes.h"
#include "intl_formats.h"

void XlatTextBetweenFiles(FileRecord*, FileRecord*, StringPtr text, int16_t kind,
                          Boolean findMode) {
  fakes::Log().push_back("XlatTextBetweenFiles " + std::to_string(kind) + " " +
                         std::to_string(findMode) + " " + fakes::Text(text));
}
