// How the option dialogs show a chosen field or file (quoted, cut to 15 characters with an
// ellipsis), and the field of one part of a dialog chosen through the Specify Field dialog.
#include <cstring>

#include "step_field_dialog.h"
#include "step_option_dialogs.h"
#include "structure_catalog.h"
#include "text_utils.h"

namespace {

constexpr int16_t kShownNameMax = 15;
constexpr uint8_t kOpenQuote = '"', kCloseQuote = '"';

}  // namespace

void CopyKey(unsigned char* to, const unsigned char* from, uint8_t max) {
  const uint8_t n = from[0] > max ? max : from[0];
  to[0] = n;
  std::memcpy(to + 1, from + 1, n);
}

void SpecifyFieldOfPart(unsigned char* key, ScriptStep* scratch, FileRecord* file, DialogPtr dialog,
                        int16_t nameItem) {
  std::memset(scratch->firstArea, 0, sizeof scratch->firstArea);
  CopyKey(scratch->firstArea, key, kFirstAreaMax);
  scratch->options |= kStepTargetField;
  SpecifyStepField(scratch, file);
  CopyKey(key, scratch->firstArea, kFirstAreaMax);
  SetCurrentDialog(dialog);
  SetFieldNameItem(dialog, key, file, nameItem);
}

void SetQuotedItemText(DialogPtr dialog, int16_t item, ConstStr255Param text) {
  Str255 shown{};
  std::memcpy(shown, text, size_t(text[0]) + 1);
  TruncateWithEllipsis(shown, kShownNameMax);
  if (shown[0] != 0) {
    std::memmove(shown + 2, shown + 1, shown[0]);
    shown[1] = kOpenQuote;
    shown[shown[0] + 2] = kCloseQuote;
    shown[0] = uint8_t(shown[0] + 2);
  }
  SetDialogItemText(dialog, item, shown);
}

void SetFieldNameItem(DialogPtr dialog, const unsigned char* key, FileRecord* file, int16_t item) {
  Str255 name{};
  if (key[0] != 0) FieldDisplayNameWithRepetition(file, key, name);
  SetQuotedItemText(dialog, item, name);
}
