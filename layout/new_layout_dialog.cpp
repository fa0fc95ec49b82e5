/*
 * Asks for a new layout's name, kind and header, then runs the further dialogs the kind needs.
 * SpecifyFieldOrder keeps the chosen fields twice, as list rows and as records of a working level,
 * tied together by the row keys in FieldOrderState. On OK HandOverChosen copies those records to
 * the hand-over level; the working level is deleted on OK and Cancel alike. NewLayoutDialog closes
 * its own dialog before it opens the next one, and a cancel at either stage makes the result
 * false.
 */
#include "new_layout_dialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "content_areas.h"
#include "dialogs.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "field_list_builders.h"
#include "file_record.h"
#include "label_contents.h"
#include "label_setup_dialog.h"
#include "layout_mode_passes.h"
#include "list_control.h"
#include "new_layout_fields.h"
#include "new_layout_placement.h"
#include "pstring.h"
#include "relationship_dialogs.h"
#include "scoped_file_number.h"
#include "serial_key.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr uint16_t kFieldOrderDialogFlags = 0x40;
constexpr int16_t kLayoutNameMax = 63;
constexpr int16_t kTooManyFieldsError = 3402;
constexpr int16_t kMoveTextsList = 12, kMoveRightItem = 3, kClearItem = 4, kMoveItem = 5;
constexpr int16_t kUnlimitedLines = 32767;

// The header a new layout of kind gets (the printer's border as its margins).
void PrepareHeader(FileRecord* file, uint8_t kind, Boolean inMenu, LayoutHeader* header) {
  InitLayoutHeader(header);
  // Sets the flags outright, so it has to come before the kinds add theirs.
  header->layoutFlags = inMenu ? 0 : kLayoutNotInMenu;
  if (kind == kColumnarReport || kind == kWideColumnar)
    header->layoutFlags |= kLayoutListView | kLayoutLabelColumn;
  if (kind == kLabelsLayout) header->layoutFlags |= kLayoutColumnsDown | kLayoutInColumns | kLayoutLabelColumn;
  // Defaults for both words; for labels NewLayoutDialog replaces them later with the label width
  // and the number across.
  header->layoutWord4 = 0;
  header->layoutWord6 = 2;
  GetPageMargins(file, &header->margins, true);
}

// The working list of dialog 501: its level below kind 255, and the serial key of each
// chosen row.
struct FieldOrderState {
  FileRecord* file = nullptr;
  int16_t maximum = 0;
  ListHandle fields = nullptr, chosen = nullptr;  // item 5's rows are field keys
  Str255 relationship = {0};                      // of item 8; empty: the file itself
  MenuHandle relationships = nullptr;
  // Entry i is the key in work of row i of chosen. Adding or deleting a row has to change both, or
  // rows and records no longer match.
  std::vector<std::string> rowKeys;  // serial keys of the rows of item 6
  FileNumber work = kNoFileNumber;
};

// Keeps the length byte: a key of 3 bytes becomes a string of 4, which Bytes can hand back to the
// database as a key.
std::string Text(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

int32_t RowCount(ListHandle list) { return list != nullptr ? ListPtr(list)->rowCount : 0; }

// One button serves both directions, so its text follows the list that has the selection; with no
// selection it is disabled. Has to run after each change of selection or rows.
void UpdateFieldOrderButtons(FieldOrderState& s) {
  int32_t row = -1;
  Str255 text;
  if (ListGetSelection(s.fields, &row)) {
    GetStrListItem(text, kMoveTextsList, kMoveRightItem);
    EnableDItem(kFieldOrderMove, true);
  } else if (ListGetSelection(s.chosen, &row)) {
    GetStrListItem(text, kMoveTextsList, kClearItem);
    EnableDItem(kFieldOrderMove, true);
  } else {
    GetStrListItem(text, kMoveTextsList, kMoveItem);
    EnableDItem(kFieldOrderMove, false);
  }
  SetIText(kFieldOrderMove, text);
  EnableDItem(kFieldOrderMoveAll, RowCount(s.fields) > 0);
  EnableDItem(kFieldOrderClearAll, RowCount(s.chosen) > 0);
}

// Appends field row to the chosen list; false (3402 told) when the list is full.
bool MoveField(FieldOrderState& s, int32_t row) {
  Str255 fieldKey;
  if (row < 0 || !ListGetRowText(s.fields, row, fieldKey) || fieldKey[0] == 0) return false;
  if (RowCount(s.chosen) >= s.maximum) {
    Str255 number;
    ErrorNumberText(s.maximum, number);
    ParamText(number, nullptr, nullptr, nullptr);
    ShowErrorAlert(kTooManyFieldsError);
    return false;
  }
  // The candidate: the field with the pop-up's relationship.
  Str255 ref, name;
  MakeFieldRefKey(s.relationship, fieldKey, 1, ref);
  SerialKey serial;
  if (!NextSerialKey(s.work, serial)) return false;
  // The record is stored before its row exists. Should adding the row fail, the record has no
  // entry in rowKeys, so it is not handed over and goes with the working level.
  DbPut(s.work, serial, ref);
  FieldDisplayName(s.file, s.relationship, fieldKey, name);
  // The field's own row stays in fields, so choosing it again adds a second row with its own
  // serial key.
  const int32_t at = RowCount(s.chosen);
  if (!ListAddRows(s.chosen, at, 1)) return false;
  ListSetRowText(s.chosen, at, name);
  s.rowKeys.push_back(Text(serial));
  return true;
}

void ClearChosen(FieldOrderState& s, int32_t row) {
  if (row < 0 || size_t(row) >= s.rowKeys.size()) return;
  // Has to come before the erase, which destroys the bytes of the key.
  DbDelete(s.work, Bytes(s.rowKeys[size_t(row)]));
  s.rowKeys.erase(s.rowKeys.begin() + row);
  ListDeleteRows(s.chosen, row, 1);
}

// The chosen fields in row order under fresh serial keys of the hand-over level.
void HandOverChosen(FieldOrderState& s) {
  ScopedFileNumber handOver;
  KindKey key;
  MakeKindKey(key, kNewLayoutHandOverKind);
  // Takes an existing level as well as making a new one, and adds to what it holds;
  // DeleteHandOverLevel is what removes it.
  DbGetOrPutPtr(s.file->settingsWriteStore, key, handOver.n);
  unsigned char value[256];
  // Goes by rowKeys rather than by walking work, so records without a row are left out and the new
  // serial keys follow the rows.
  for (const std::string& row : s.rowKeys) {
    SerialKey serial;
    if (DbGet(s.work, Bytes(row), value) && NextSerialKey(handOver.n, serial)) DbPut(handOver.n, serial, value);
  }
}

}  // namespace

Boolean SpecifyFieldOrder(FileRecord* file, int16_t maximum) {
  FieldOrderState s;
  s.file = file;
  s.maximum = maximum;
  ScopedFileNumber work;
  KindKey workKey;
  MakeKindKey(workKey, kFieldOrderWorkKind);
  DbGetOrPutPtr(file->settingsWriteStore, workKey, work.n);
  s.work = work.n;
  DialogPtr dialog = GetNewDialog(kFieldOrderDialog, kFieldOrderDialogFlags);
  // Stays Cancel when the dialog or one of the lists cannot be made, so such a failure returns
  // false and hands over nothing.
  int16_t item = kCancel;
  if (dialog != nullptr && !DialogSetUpFailed(dialog)) {
    CreateRelationshipPopup(s.relationship, true, &s.relationships, dialog,
                            kFieldOrderRelationship, file);
    NewFieldList(file, dialog, kFieldOrderFields, s.relationship, nullptr, &s.fields);
    // Clicks and keys reach a list only once it is the item's.
    if (s.fields != nullptr) InstallListItem(kFieldOrderFields, s.fields);
    Rect chosenBounds = {0, 0, 150, 200};
    s.chosen = ListNew(dialog, &chosenBounds, kFieldOrderChosen, ListDefaultFont, ListDefaultSize, 0,
                       kListBarInside, false);
    if (s.chosen != nullptr) InstallListItem(kFieldOrderChosen, s.chosen);
  }
  if (s.fields != nullptr && s.chosen != nullptr) {
    UpdateFieldOrderButtons(s);
    ShowDialog(dialog);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kOK || item == kCancel) break;
    // A check box's click has already turned it over in the dialog manager.
      int32_t row = -1;
      switch (item) {
        case kFieldOrderRelationship:
          // Another file's fields: the list shows them, the chosen ones stay.
          if (HandleRelationshipPopup(s.relationship, true, s.relationships, dialog,
                                      kFieldOrderRelationship, file))
            LoadFieldList(file, s.relationship, nullptr, s.fields);
          break;
        // A selection in one list clears the other's, which leaves the Move button a single
        // meaning.
        case kFieldOrderFields:
          if (ListGetSelection(s.fields, &row)) ListSelectRow(s.chosen, -1, false);
          break;
        case kFieldOrderChosen:
          if (ListGetSelection(s.chosen, &row)) ListSelectRow(s.fields, -1, false);
          break;
        case kFieldOrderMove:
          if (ListGetSelection(s.fields, &row))
            MoveField(s, row);
          else if (ListGetSelection(s.chosen, &row))
            ClearChosen(s, row);
          break;
        case kFieldOrderMoveAll:
          // Stops at the first field that fails, so a full list raises its alert once: with
          // maximum 3, nothing chosen yet and 5 fields, three are moved and the fourth raises it.
          for (int32_t r = 0; r < RowCount(s.fields) && MoveField(s, r); ++r) {
          }
          break;
        // The loop ends because each row has its entry in rowKeys; for a row without one
        // ClearChosen returns and deletes nothing.
        case kFieldOrderClearAll:
          while (RowCount(s.chosen) > 0) ClearChosen(s, 0);
          FocusDItem(kFieldOrderFields);
          break;
        default:
          break;
      }
      UpdateFieldOrderButtons(s);
    }
  }
  // Reads the working records through rowKeys, so it has to run before the working level is
  // deleted below.
  if (item == kOK) HandOverChosen(s);
  if (s.fields != nullptr) ListDispose(&s.fields);
  if (s.chosen != nullptr) ListDispose(&s.chosen);
  DisposeRelationshipPopup(&s.relationships);
  if (dialog != nullptr) DisposeDialog(&dialog);
  // The working list never outlives the dialog.
  DbDelete(file->settingsWriteStore, workKey);
  return item == kOK;
}

Boolean NewLayoutDialog(FileRecord* file, Str255 name, uint8_t* kind, LayoutHeader* header) {
  DialogPtr dialog = GetNewDialog(kNewLayoutDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return false;
  }
  LimitDialogItemText(dialog, kNewLayoutName, kLayoutNameMax);
  SetDialogItemText(dialog, kNewLayoutName, name);
  AddRadioGroup(kNewLayoutFirstKind, kNewLayoutLastKind, kNewLayoutFirstKind, false);
  SetItemChecked(kNewLayoutInMenu, true);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK || item == kCancel) break;
    if (item >= kNewLayoutFirstKind && item <= kNewLayoutLastKind)
      CheckRadioInGroup(kNewLayoutFirstKind, kNewLayoutLastKind, item, false);
  }
  // The results are written on OK only, and while the dialog still exists to be read. The kind is
  // the checked item counted from the first: item 7 gives 7 - 5 + 1 = 3.
  if (item == kOK) {
    GetDialogItemText(dialog, kNewLayoutName, name);
    // Shortening a Pascal string takes only its length byte: 70 becomes 63 and the bytes beyond
    // are ignored.
    if (name[0] > kLayoutNameMax) name[0] = kLayoutNameMax;
    if (name[0] == 0) name[0] = 1, name[1] = ' ';
    *kind = uint8_t(GetCheckedRadio(kNewLayoutFirstKind, kNewLayoutLastKind, false) - kNewLayoutFirstKind + 1);
    PrepareHeader(file, *kind, IsItemChecked(kNewLayoutInMenu), header);
  }
  DisposeDialog(&dialog);
  if (item != kOK) return false;
  // name, kind and header are already filled here, even if a further dialog is then cancelled, so
  // the caller has to go by the result.
  switch (*kind) {
    case kColumnarReport:
    case kWideColumnar:
      return SpecifyFieldOrder(file, kUnlimitedLines);
    case kLabelsLayout: {
      LabelLayoutSpec spec{};
      int16_t across = 1, width = 0;
      if (!LabelSetupDialog(&spec, &across, &width)) return false;
      // The labels across become the layout's columns, a label's width their width.
      header->layoutWord4 = width;
      header->layoutWord6 = across;
      // The line limit comes from spec, so the setup dialog has to run first.
      if (!LabelContentsDialog(file, LabelLineCount(spec))) return false;
      // Stored last, so that a cancel in either label dialog leaves no spec behind.
      StoreLabelHandOver(file, spec);
      return true;
    }
    case kEnvelopeLayout:
      return LabelContentsDialog(file, kUnlimitedLines);
    default:
      return true;
  }
}
