// What a double-click with the option key opens on a field or text object: the format
// command of its result type.
#include "text_format_dialogs.h"
#include "layout_click_partners.h"

void FormatCommandForResult(FileRecord* file, uint8_t resultType) {
  switch (resultType) {
    case 1:
      DoTextFormat(file);
      break;
    case 2:
      DoNumberFormat(file);
      break;
    case 3:
      DoDateFormat(file);
      break;
    case 4:
      DoTimeFormat(file);
      break;
    default:  // the graphic format's dialog is not among these
      break;
  }
}
