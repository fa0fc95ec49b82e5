// Tabs (dialog 5024): the tab stops of a paragraph style in a list, each with its type,
// alignment character, fill character and position; with Apply while a text is edited.
#include <cmath>
#include <cstring>

#include "default_format.h"
#include "dialogs.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "text_format_dialogs.h"
#include "list_control.h"
#include "number_utils.h"
#include "pending_services.h"
#include "ruler_unit_values.h"
#include "tb_qte.h"
#include "tb_resources.h"
#include "text_format_rules.h"
#include "undo.h"

namespace {

// Edits the tab stops of a ParaStyle in place through a modal dialog whose list rows run parallel
// to para->tabs, row i showing stop i. New and Set read the fields into a TabStop, refuse a
// position already taken by another stop, change the style and then rewrite the rows and the
// selection. Item states are worked out again after each dialog event that doesn't end the loop.
// DoTabsFormat runs the dialog on copies of the default format and stores them only after OK.
constexpr int16_t kTabsDialog = 5024;
constexpr int16_t kOK = 1, kCancel = 2, kApply = 3, kClear = 4, kLeftRadio = 5, kAlignRadio = 8;
constexpr int16_t kList = 9, kAlignChar = 10, kUnitLabel = 11, kPosition = 14, kFillChar = 15;
constexpr int16_t kFirstBitmap = 16, kNew = 20, kSet = 23;
constexpr int16_t kTypeBitmap = 420, kUnitLabels = 19, kFillTexts = 550;
constexpr int16_t kUndoParagraph = 5;
constexpr int32_t kAllParagraphAttributes = 0x80FF;
constexpr int16_t kDuplicateTab = 3603;
constexpr int16_t kMaximumTabs = 20;
constexpr double kSmallestPosition = 0.01;
// Tab types (0 left, 1 right, 2 centred, 3 on a character) and their radios.
constexpr int16_t kTypeRadio[] = {5, 7, 6, 8};
// The same exchange of 1 and 2 as in kTypeRadio: item 17 gets bitmap index 2 and item 18 index 1.
constexpr int16_t kBitmapIndex[] = {0, 2, 1, 3};

bool Editing() { return EditActivity == kEditText && ActiveTextEdit != nullptr; }

// Shared by the helpers for one run of the dialog. para belongs to the caller and is changed
// directly; the list belongs to TabsDialog, which disposes it.
struct TabsState {
  FileRecord* file;
  uint8_t unit;
  ListHandle list;
  ParaStyle* para;
};

// The inverse of kTypeRadio: radio 6 gives type 2 and radio 7 type 1. A radio outside the group
// gives 0, left.
int16_t TypeOfRadio(int16_t radio) {
  for (int16_t t = 0; t < 4; ++t)
    if (kTypeRadio[t] == radio) return t;
  return 0;
}

double PositionOf(const TabsState& s, const TabStop& tab) {
  return ZoomedPixelsToRulerUnit(s.file, tab.position, s.unit);
}

// Rewrites every row, since adding, moving or removing one stop can shift the others. The list
// must already have tabCount rows.
void WriteRows(const TabsState& s) {
  for (int16_t i = 0; i < s.para->tabCount; ++i) {
    Str255 text;
    NumberToFixedText(PositionOf(s, s.para->tabs[i]), 3, text);
    ListSetRowText(s.list, i, text);
  }
}

void ShowTab(const TabsState& s, const TabStop& tab, bool positionShown) {
  // The mask keeps the index within the four radios whatever kind holds.
  CheckRadioInGroup(kLeftRadio, kAlignRadio, kTypeRadio[tab.kind & 3], false);
  SetITextChar(kAlignChar, uint8_t(tab.alignChar & 0xFF));
  SetITextChar(kFillChar, uint8_t(tab.fillChar & 0xFF));
  SetEditItemRealRange(kPosition, PositionOf(s, tab), kSmallestPosition, RulerUnitMaximum(s.unit), 3);
  // Blanked after the call above, so that the field keeps its limits although it shows no number.
  if (!positionShown) {
    const unsigned char empty[1] = {0};
    SetIText(kPosition, empty);
  }
  SelIText(CurrentDialog, kPosition, 0, 32767);
}

// The fields of a tab not yet set: the system's decimal separator, no fill, no position.
void ShowNewTab(const TabsState& s) {
  TabStop tab{};
  tab.alignChar = LocaleDecimalSeparator();
  Str255 fill;
  GetIndString(fill, kFillTexts, 2);
  // A Pascal string: byte 0 is the length, so the character is taken from byte 1 and only if there
  // is one.
  tab.fillChar = fill[0] ? fill[1] : 0;
  ListSelectRow(s.list, -1, false);
  ShowTab(s, tab, false);
}

void SelectAndShow(const TabsState& s, int16_t index) {
  ListSelectRow(s.list, -1, false);
  ListSelectRow(s.list, index, true);
  ShowTab(s, s.para->tabs[index], true);
}

// A blank field and one below 0.01 both count as no position, so an entered 0 can't become a tab
// stop.
bool PositionGiven() {
  Str255 text;
  GetIText(kPosition, text);
  return text[0] > 0 && GetItemReal(kPosition) >= kSmallestPosition;
}

int32_t SelectedRow(const TabsState& s) {
  int32_t row = -1;
  return ListGetSelection(s.list, &row) ? row : -1;
}

// New needs a position and room below 20 stops, Set a position and a selected row, Clear just the
// row. The alignment character is open only for the type that aligns on one.
void EnableItems(const TabsState& s) {
  const bool position = PositionGiven();
  const bool selected = SelectedRow(s) >= 0;
  EnableDItem(kClear, selected);
  EnableDItem(kNew, position && s.para->tabCount < kMaximumTabs);
  EnableDItem(kSet, position && selected);
  EnableDItem(kFillChar, position);
  EnableDItem(kAlignChar, GetCheckedRadio(kLeftRadio, kAlignRadio, false) == kAlignRadio);
}

// Callers make sure a position was given. It is converted back to zoomed pixels, the form in which
// stops are stored and compared.
TabStop ReadTab(const TabsState& s) {
  TabStop tab{};
  tab.kind = TypeOfRadio(GetCheckedRadio(kLeftRadio, kAlignRadio, false));
  tab.fillChar = GetITextFirstChar(kFillChar);
  tab.alignChar = GetITextFirstChar(kAlignChar);
  tab.position = RulerUnitToZoomedPixels(s.file, GetItemReal(kPosition), s.unit);
  return tab;
}

// The index of the stop at that position, -1 none.
int16_t StopAt(const TabsState& s, Fixed position) {
  for (int16_t i = 0; i < s.para->tabCount; ++i)
    if (s.para->tabs[i].position == position) return i;
  return -1;
}

void AddTab(TabsState& s) {
  const TabStop tab = ReadTab(s);
  if (StopAt(s, tab.position) >= 0) {
    ShowErrorAlert(kDuplicateTab);
    return;
  }
  // The returned index is where the stop went in. The list row is inserted at the same index to
  // keep rows and stops parallel; a negative result leaves the list alone.
  const int16_t index = QTEAddTab(s.para, &tab);
  if (index < 0) return;
  ListAddRows(s.list, index, 1);
  WriteRows(s);
  SelectAndShow(s, index);
}

void SetTab(TabsState& s) {
  const int32_t row = SelectedRow(s);
  if (row < 0) return;
  const TabStop tab = ReadTab(s);
  const int16_t other = StopAt(s, tab.position);
  // Finding the selected stop itself is no duplicate, so its type or fill can be changed without
  // moving it: with row 2 selected, a match at 2 passes and a match at 1 is refused.
  if (other >= 0 && other != row) {
    ShowErrorAlert(kDuplicateTab);
    return;
  }
  // A new position can change the stop's place in the order, so the selection follows the returned
  // index and not the old row.
  const int16_t index = QTEReplaceTab(s.para, int16_t(row), &tab);
  WriteRows(s);
  SelectAndShow(s, index);
}

void ClearTab(TabsState& s) {
  const int32_t row = SelectedRow(s);
  if (row < 0) return;
  QTERemoveTab(s.para, int16_t(row));
  ListDeleteRows(s.list, row, 1);
  WriteRows(s);
  if (s.para->tabCount > 0) {
    // The last remaining stop is selected, so Clear can be pressed repeatedly until none is left.
    // Then focus goes to Cancel, since Clear gets disabled without a selection.
    SelectAndShow(s, int16_t(s.para->tabCount - 1));
    FocusDItem(kClear);
  } else {
    ShowNewTab(s);
    FocusDItem(kCancel);
  }
}

}  // namespace

// True only after OK; a dialog or list that can't be made also gives false. para is edited during
// the loop, so after Cancel it may hold the abandoned changes and must not be used. In format only
// the kOwnParagraphStyle flag changes.
Boolean TabsDialog(FileRecord* file, int16_t tabIndex, Boolean live, ParaStyle* para,
                   TextFormat* format) {
  if (!para || !format) return 0;
  if (live && Editing()) {
    int32_t mask = kAllParagraphAttributes;
    // While a text is being edited, its own paragraph style replaces what the caller passed in
    // para.
    QTEContinuousParaStyle(static_cast<QTEHandle>(ActiveTextEdit), para, &mask);
    RecordUndoAction(file, ActiveTextEdit, kUndoParagraph);
  }
  // The count bounds the loops over para->tabs and the list rows, so it is forced into 0 to 20
  // first: -1 becomes 0 and 25 becomes 20.
  para->tabCount = int16_t(para->tabCount < 0 ? 0 : para->tabCount > kMaximumTabs ? kMaximumTabs : para->tabCount);
  DialogPtr dialog = GetNewDialog(kTabsDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  if (!live) HideDItem(dialog, kApply);
  // Limits first: limiting an edit makes it again, without its text.
  LimitDialogItemText(dialog, kAlignChar, 1);
  LimitDialogItemText(dialog, kFillChar, 1);
  TabsState s{file, MeasurementUnitOf(file), nullptr, para};
  Rect bounds = {0, 0, 120, 80};
  s.list = ListNew(dialog, &bounds, kList, ListDefaultFont, ListDefaultSize, 0, kListBarInside, false);
  if (!s.list) {
    DisposeDialog(&dialog);
    return 0;
  }
  InstallListItem(kList, s.list);
  ListAddRows(s.list, 0, para->tabCount);
  WriteRows(s);
  AddRadioGroup(kLeftRadio, kAlignRadio, kLeftRadio, false);
  for (int16_t t = 0; t < 4; ++t) SetIndexedBitmapItem(int16_t(kFirstBitmap + t), kTypeBitmap, kBitmapIndex[t]);
  Str255 label;
  // Unit 0 takes string 3 of the list, unit 1 string 4, and so on.
  GetIndString(label, kUnitLabels, int16_t(s.unit + 3));
  SetIText(kUnitLabel, label);
  // A tabIndex that names no stop selects the first one.
  if (para->tabCount > 0)
    SelectAndShow(s, tabIndex >= 0 && tabIndex < para->tabCount ? tabIndex : 0);
  else
    ShowNewTab(s);
  EnableItems(s);
  ShowDialog(dialog);
  bool applied = false;
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK) {
      // OK also takes in a position still in the field. With the stop at 1 selected and 2 typed,
      // the stop at 1 stays and one at 2 is added; at the selected stop's own position the stop is
      // replaced; on another stop's position the entry is dropped without an alert.
      if (PositionGiven()) {
        const TabStop tab = ReadTab(s);
        const int16_t at = StopAt(s, tab.position);
        const int32_t row = SelectedRow(s);
        if (at < 0)
          QTEAddTab(para, &tab);
        else if (at == row)
          QTEReplaceTab(para, int16_t(row), &tab);
      }
      // Tested after the pending stop was taken in, since that can change tabCount. The flag goes
      // off only when no stops remain and the style equals the default.
      if (para->tabCount == 0 && QTEIsDefaultParaStyle(para, para->alignment, LineSpacingOfFormat(format)))
        format->flags = uint16_t(format->flags & ~kOwnParagraphStyle);
      else
        format->flags |= kOwnParagraphStyle;
      break;
    }
    if (item == kCancel) {
      // Without an Apply the document is untouched and there is nothing to undo.
      if (applied) PerformUndo(file);
      break;
    }
    switch (item) {
      case kList: {
        const int32_t row = SelectedRow(s);
        if (row >= 0 && row < para->tabCount)
          ShowTab(s, para->tabs[row], true);
        else
          ShowNewTab(s);
        break;
      }
      case kNew: AddTab(s); break;
      case kSet: SetTab(s); break;
      case kClear: ClearTab(s); break;
      case kApply:
        // Applies the stops already set; a position typed but not yet added with New or Set isn't
        // included.
        ApplyParagraphChange(file, *para, *format, kTabStopsAttribute);
        applied = true;
        break;
      default: break;
    }
    // Also reached after typing or a radio click, which is how the buttons follow the fields.
    EnableItems(s);
  }
  ListDispose(&s.list);
  DisposeDialog(&dialog);
  return item == kOK;
}

void DoTabsFormat(FileRecord* file, int16_t tabIndex, Boolean live) {
  // The dialog works on copies, so Cancel leaves the defaults as they were.
  TextFormat format = gDefaultFormat.text;
  ParaStyle para;
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  if (!TabsDialog(file, tabIndex, live, &para, &format)) return;
  // Stored before ApplyFormatCommand, which is told only which attribute to apply and isn't handed
  // the new style.
  gDefaultFormat.text = format;
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  MarkRulersDirty(file);
  ApplyFormatCommand(file, kTabStopsAttribute, 0);
}
