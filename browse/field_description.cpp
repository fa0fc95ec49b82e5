#include "field_description.h"

#include <cstring>

#include "file_record.h"
#include "format_records.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "text_format_font.h"

void DescribeFieldObject(FileRecord* file, int16_t index, const LayoutObject* object,
                         FieldObjectDescription* description) {
  *description = {};
  description->index = index;
  description->object = *object;
  // The renderer's defaults for what the object's style does not say.
  unsigned char style[kFieldStyleSize] = {};
  TextFormat defaults = {};
  defaults.size = 12;
  defaults.flags = kAlignLeft;
  std::memcpy(style, &defaults, sizeof defaults);
  style[kStylePen] = kTransparentPattern;
  style[kStyleFill] = kTransparentPattern;
  style[kStyleBaseline] = kTransparentPattern;
  ReadObjectStyle(style, object, LayoutStateOf(file)->layoutSlot);
  std::memcpy(&description->format, style, sizeof description->format);
  FillFormat fill{};
  std::memcpy(&fill, style + kStyleFill, sizeof fill);
  description->fillPattern = fill.pattern;
  description->fill = fill.colour;
  UseTextFormatFont(file, &description->format);
}
