// Format attributes from the current default format.
#include "default_format.h"
#include "text_format_apply.h"

void ApplyFormatAttributeToText(FileRecord* owner, QTEHandle record, int16_t code) {
  ApplyTextFormatAttribute(owner, record, &gDefaultFormat.text, code);
}
