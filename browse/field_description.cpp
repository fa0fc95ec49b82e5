/*
 * Builds a field object's description by way of a raw style buffer: defaults go in first, the
 * object's own style is read over them, and the text format and fill are then copied out into
 * typed structs.
 */
#include "field_description.h"

#include <cstring>

#include "file_record.h"
#include "format_records.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "text_format_font.h"

void ReadFieldStyleOverDefaults(unsigned char* style, const LayoutObject* object, int16_t slot) {
  std::memset(style, 0, kFieldStyleSize);
  TextFormat defaults = {};
  defaults.size = 12;
  defaults.flags = kAlignLeft;
  // The text format occupies the start of the record, which is why DescribeFieldObject copies it
  // from offset 0.
  std::memcpy(style, &defaults, sizeof defaults);
  style[kStylePen] = kTransparentPattern;
  style[kStyleFill] = kTransparentPattern;
  style[kStyleBaseline] = kTransparentPattern;
  // Comes last, so that the defaults remain only where the object's style sets nothing.
  ReadObjectStyle(style, object, slot);
}

void DescribeFieldObject(FileRecord* file, int16_t index, const LayoutObject* object,
                         FieldObjectDescription* description) {
  *description = {};
  description->index = index;
  description->object = *object;
  unsigned char style[kFieldStyleSize];
  ReadFieldStyleOverDefaults(style, object, LayoutStateOf(file)->layoutSlot);
  std::memcpy(&description->format, style, sizeof description->format);
  FillFormat fill{};
  std::memcpy(&fill, style + kStyleFill, sizeof fill);
  description->fillPattern = fill.pattern;
  description->fill = fill.colour;
  UseTextFormatFont(file, &description->format);
}
