// Dialog 5290: the text of a new labels or envelope layout, fields of the file or of a
// related file inserted as merge fields.
#include <string>

#include "dialogs.h"
#include "error_alerts.h"
#include "field_list_builders.h"
#include "label_contents.h"
#include "label_sheets.h"
#include "list_control.h"
#include "relationship_dialogs.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// The item numbers ModalDialog reports for the two buttons that end the loop.
constexpr int16_t kOK = 1, kCancel = 2;

// Returns a copy of the typed bytes and disposes the handle it was given, so callers own nothing.
// A null handle gives an empty text, the same result as an empty field.
std::string ContentsText() {
  std::string text;
  Handle h = GetItemTextHandle(kContentsText, kContentsTextLimit, nullptr);
  if (h == nullptr) return text;
  text.assign(*h, size_t(GetHandleSize(h)));
  DisposeHandle(h);
  return text;
}

// The control counts each line end as two characters.
int32_t ControlOffset(const std::string& text, int32_t offset) {
  // Example: with the text ab, line end, cd and offset 4, one line end lies before the offset, so
  // the result is 5. An offset past the end counts only the line ends that exist.
  int32_t ends = 0;
  for (int32_t i = 0; i < offset && size_t(i) < text.size(); ++i) ends += text[size_t(i)] == '\r';
  return offset + ends;
}

// 3402 with ^0 = the line limit.
void TellLineLimit(int16_t maximumLines) {
  Str255 number;
  ErrorNumberText(maximumLines, number);
  ParamText(number, nullptr, nullptr, nullptr);
  // The alert may leave another dialog current. The item calls after it name no dialog, so the
  // contents dialog is made current again.
  DialogPtr contents = CurrentDialog;
  ShowErrorAlert(kTooManyLabelLines);
  SetCurrentDialog(contents);
}

// Works on the whole text: read it, put the insertion at the selection, cut it to the line limit,
// write it all back. When InsertContentsText returns false the control stays as it was.
void Insert(const std::string& insertion, int16_t maximumLines) {
  std::string text = ContentsText();
  int32_t start = 0, end = 0;
  GetITextSelection(kContentsText, &start, &end);
  if (!InsertContentsText(&text, &start, &end, insertion)) return;
  const bool cut = CutContentsToLines(&text, maximumLines);
  SetItemTextBytes(kContentsText, text.data(), int32_t(text.size()));
  if (cut) TellLineLimit(maximumLines);
  // The cut can leave the caret beyond the text: at 55 in a text cut to 40 bytes it moves to 40.
  // This comes before ControlOffset, which counts line ends in the text as finally written.
  if (start > int32_t(text.size())) start = int32_t(text.size());
  FocusDItem(kContentsText);
  const int32_t at = ControlOffset(text, start);
  SelectItemText(kContentsText, at, at);
}

// OK and Clear only with a text; the default button follows.
void UpdateContentsButtons() {
  // The first character alone decides, so a single space counts as a text.
  const bool some = GetITextFirstChar(kContentsText) != 0;
  EnableDItem(kOK, some);
  EnableDItem(kContentsClear, some);
  SetDefaultButton(some ? kOK : kCancel);
}

}  // namespace

// Runs the dialog and reports whether OK ended it. The text itself goes out through
// StoreMergeTextHandOver, not through a parameter.
Boolean LabelContentsDialog(FileRecord* file, int16_t maximumLines) {
  DialogPtr dialog = GetNewDialog(kLabelContentsDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return false;
  }
  Str255 relationship = {0};
  MenuHandle relationships = nullptr;
  ListHandle fields = nullptr;
  CreateRelationshipPopup(relationship, true, &relationships, dialog, kContentsRelationship, file);
  NewFieldList(file, dialog, kContentsFields, relationship, nullptr, &fields);
  if (fields != nullptr) InstallListItem(kContentsFields, fields);
  // Typing stops below the limit insertions keep to.
  SetEditItemMaxLength(kContentsText, int16_t(kContentsTextLimit - 1));
  SetMultiLineEditItem(kContentsText, true);
  // Starting as Cancel makes a missing field list skip the loop, store nothing, clean up and
  // return false.
  int16_t item = kCancel;
  if (fields != nullptr) {
    UpdateContentsButtons();
    ShowDialog(dialog);
    FocusDItem(kContentsText);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kOK || item == kCancel) break;
      int32_t row = -1;
      Str255 text;
      if (item == kContentsRelationship) {
        if (HandleRelationshipPopup(relationship, true, relationships, dialog, kContentsRelationship, file))
          LoadFieldList(file, relationship, nullptr, fields);
      } else if (item == kContentsInsertField) {
        Str255 name;
        // The tests run in this order because each needs the one before: the row gives the field
        // text, and that gives the display name.
        if (ListGetSelection(fields, &row) && ListGetRowText(fields, row, text) && text[0] != 0 &&
            FieldDisplayName(file, relationship, text, name)) {
          ListSelectRow(fields, -1, false);
          Insert(MergeFieldText(name), maximumLines);
        }
      } else if (item >= kContentsFirstCaption && item <= kContentsLastCaption) {
        // Here the dialog item's own text is what gets inserted; its first byte is the length.
        GetIText(item, text);
        Insert(std::string(reinterpret_cast<const char*>(text + 1), text[0]), maximumLines);
      } else if (item == kContentsClear) {
        SetItemTextBytes(kContentsText, "", 0);
        FocusDItem(kContentsText);
      }
      // Runs after each item that does not end the dialog, since typing, inserting and clearing
      // can all change whether there is a text.
      UpdateContentsButtons();
    }
  }
  if (item == kOK) {
    // Read while the dialog still exists. Insert limits the lines only when something is inserted,
    // so lines added by typing are cut here.
    std::string text = ContentsText();
    if (CutContentsToLines(&text, maximumLines)) TellLineLimit(maximumLines);
    StoreMergeTextHandOver(file, reinterpret_cast<const unsigned char*>(text.data()), int32_t(text.size()));
  }
  if (fields != nullptr) ListDispose(&fields);
  DisposeRelationshipPopup(&relationships);
  DisposeDialog(&dialog);
  return item == kOK;
}
