/*
 * Both directions clamp the length byte to maximum, so a record's text needs room for maximum + 1
 * bytes: with maximum 7, a 10-character entry is stored as its first 7.
 */
#include "format_dialog_texts.h"

#include <algorithm>
#include <cstring>

#include "dialogs.h"

void SetLimitedItemText(int16_t item, const uint8_t* text, int maximum) {
  LimitDialogItemText(CurrentDialog, item, int16_t(maximum));
  Str255 t;
  t[0] = uint8_t(std::min<int>(text[0], maximum));
  std::memcpy(t + 1, text + 1, t[0]);
  SetIText(item, t);
}

void GetLimitedItemText(int16_t item, uint8_t* text, int maximum) {
  Str255 t;
  GetIText(item, t);
  text[0] = uint8_t(std::min<int>(t[0], maximum));
  std::memcpy(text + 1, t + 1, text[0]);
}
