/*
 * Turns a format's file font index into a system font, selects it in the current port if there is
 * one, then measures it and stores the results in the format.
 */
#include "text_format_font.h"

#include "document_tables.h"
#include "layout_services.h"
#include "tb_fonts.h"
#include "tb_ports.h"

void UseTextFormatFont(FileRecord* owner, TextFormat* format) {
  if (!format) return;
  int16_t font = FileFontNumber(format->font, owner);
  int16_t face = int16_t(format->style & 0xFF);
  if (CurrentPort) {
    ML_TextFont(CurrentPort, font);
    ML_TextSize(CurrentPort, format->size);
    ML_TextFace(CurrentPort, face);
  }
  int16_t ascent = 0, descent = 0, leading = 0, widths[256];
  // Measured for the port it draws into: a printer's in its own units.
  ML_GetPortFontMeasures(CurrentPort, font, format->size, face, &ascent, &descent, &leading,
                         widths);
  format->ascent = ascent;
  // With ascent 9, descent 3 and leading 1 the line height is 13.
  format->lineHeight = int16_t(ascent + descent + leading);
}
