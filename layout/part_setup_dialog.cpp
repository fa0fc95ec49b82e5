#include "part_setup_dialog.h"

#include <cstring>
#include <vector>

#include "band_operations.h"
#include "dialogs.h"
#include "layout_commands.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "list_control.h"
#include "part_changes.h"
#include "part_definition_dialog.h"
#include "part_view.h"
#include "size_palette.h"
#include "window_content.h"

namespace {

constexpr int16_t kDone = 1, kCreate = 2, kChange = 3, kDelete = 4, kList = 5;
constexpr uint8_t kUndoDelete = 4;
// Heights of a part made here: a body is roomy, a footer and the rest a line or so.
constexpr int16_t kNewBodyHeight = 234, kNewFooterHeight = 18, kNewPartHeight = 19;

bool Movable(uint8_t type) { return type >= kPartLeadingSubSummary && type <= kPartTrailingSubSummary; }

struct Setup {
  FileRecord* file;
  ListHandle list;
  // The records the movable rows carry (row data = slot + 1), taken when the list is filled.
  std::vector<LayoutPart> copies;
};

// One row per part, deleted ones too, named as the part; the body and sub-summaries carry a
// copy of their record and may be dragged, the others are fixed.
bool FillPartList(Setup& s, bool redraw) {
  PartList* parts = PartListOf(s.file);
  ListDeleteRows(s.list, 0, ListPtr(s.list)->rowCount);
  s.copies.clear();
  if (parts->count > 0 && !ListAddRows(s.list, 0, parts->count)) return false;
  for (int16_t i = 0; i < parts->count; ++i) {
    Str255 name;
    GetPartName(s.file, i, name);
    ListSetRowText(s.list, i, name);
    const LayoutPart* part = PartAt(parts, i);
    if (Movable(part->partType)) {
      s.copies.push_back(*part);
      ListSetRowFlag(s.list, i, kRowFlagData, int32_t(s.copies.size()));
      ListSetRowFlag(s.list, i, kRowFlagNoMove, 0);
    } else {
      ListSetRowFlag(s.list, i, kRowFlagData, 0);
      ListSetRowFlag(s.list, i, kRowFlagNoMove, 1);
    }
  }
  if (redraw) ListDraw(s.list);
  return true;
}

void UpdateButtons(const Setup& s) {
  int32_t row = -1;
  const bool selected = ListGetSelection(s.list, &row) && row >= 0;
  EnableDItem(kChange, selected);
  EnableDItem(kDelete, selected);
  SetDialogDefaultItems(selected ? kChange : kDone, kDone);
}

void ClearSelection(Setup& s) {
  ListSelectRow(s.list, -1, false);
  UpdateButtons(s);
}

// The part a movable row stands for: the body, or the sub-summary on the same break field.
int16_t PartOfRow(const Setup& s, int32_t row) {
  const int32_t slot = ListGetRowFlag(s.list, row, kRowFlagData);
  if (slot < 1 || slot > int32_t(s.copies.size())) return -1;
  const LayoutPart& copy = s.copies[size_t(slot - 1)];
  const PartList* parts = PartListOf(s.file);
  for (int16_t i = 0; i < parts->count; ++i) {
    const LayoutPart* p = PartAt(parts, i);
    if (copy.partType == kPartBody ? p->partType == kPartBody
                                   : Movable(p->partType) && p->partType != kPartBody &&
                                         std::memcmp(p->breakField, copy.breakField, sizeof copy.breakField) == 0)
      return i;
  }
  return -1;
}

// After a click in the list: a movable row dragged to another place moves its part there,
// when the move is allowed; a refused move puts the list back.
void ReorderFromPartList(Setup& s) {
  int32_t row = -1;
  if (ListGetSelection(s.list, &row) && row >= 0 && !ListGetRowFlag(s.list, row, kRowFlagNoMove)) {
    const int16_t from = PartOfRow(s, row);
    if (from >= 0 && from != row) {
      int16_t delta = int16_t(row - from);
      if (ConfirmPartMove(s.file, from, &delta)) {
        PartListOf(s.file)->partDelta = delta;
        ApplyPartReorder(s.file, from, 0);
        // Leading and trailing may have changed with the move: the names follow.
        FillPartList(s, true);
        ListSelectRow(s.list, row, true);
        ComputePartLabelRects(s.file, 0);
        InvalidateWindowContent(s.file);
      } else {
        ListSelectRow(s.list, -1, false);
        FillPartList(s, true);
      }
    }
  }
  UpdateButtons(s);
}

void CreatePart(Setup& s) {
  ClearSelection(s);
  LayoutPart part{};
  InitPartRecord(&part);
  if (!PartDefinitionDialog(s.file, kCreatePartMode, &part, -1)) return;
  part.partHeight = part.partType == kPartBody     ? kNewBodyHeight
                    : part.partType == kPartFooter ? kNewFooterHeight
                                                   : kNewPartHeight;
  int16_t index = -1;
  if (!AddLayoutPart(s.file, &part, &index)) return;
  ComputePartLabelRects(s.file, 1);
  const LayoutPart* added = PartAt(PartListOf(s.file), index);
  ShiftObjectsInBand(s.file, added->partTop, 32767, added->partHeight);
  FillPartList(s, true);
  InvalidateWindowContent(s.file);
}

void ChangePart(Setup& s) {
  int32_t row = -1;
  if (!ListGetSelection(s.list, &row) || row < 0 || row >= PartListOf(s.file)->count) return;
  LayoutPart part = *PartAt(PartListOf(s.file), int16_t(row));
  if (!PartDefinitionDialog(s.file, kChangePartMode, &part, int16_t(row))) return;
  FillPartList(s, true);
  ListSelectRow(s.list, row, true);
  UpdateButtons(s);
  InvalidateWindowContent(s.file);
}

void DeletePart(Setup& s) {
  int32_t row = -1;
  if (!ListGetSelection(s.list, &row) || row < 0 || row >= PartListOf(s.file)->count) return;
  if (IsLastRemainingPart(s.file)) return;
  const int16_t index = int16_t(row);
  if (ConfirmRemovePart(s.file, index, 0)) {
    LayoutWindowState* state = LayoutStateOf(s.file);
    PartList* parts = PartListOf(s.file);
    state->undoKind = kUndoDelete;
    state->undoDirection = 1;
    parts->changeKind = kPartDeletedChange;
    ApplyPartVisibility(s.file, index);
    state->undoDirection = 0;
    // Gone for good: the dialog's changes cannot be undone.
    CommitPartChange(s.file);
    state->undoKind = 0;
    ComputePartLabelRects(s.file, 0);
    FillPartList(s, true);
    InvalidateWindowContent(s.file);
  }
  ClearSelection(s);
  FocusDItem(kList);
}

}  // namespace

void PartSetupDialog(FileRecord* file) {
  if (!CanModifyLayout(file)) return;
  DeselectPart(file);
  ShowPartInSizePalette(file, 0);
  RecordUndoAction(file, nullptr, 0);
  Str255 layoutName;
  LayoutMenuText(file, LayoutStateOf(file)->currentLayoutKey, 0, layoutName);
  ParamText(layoutName, nullptr, nullptr, nullptr);
  DialogPtr dialog = GetNewDialog(kPartSetupDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return;
  }
  Setup s{file, nullptr, {}};
  Rect bounds{0, 0, 0, 0};
  s.list = ListNew(dialog, &bounds, kList, ListDefaultFont, ListDefaultSize, 0, kListBarInside, false);
  if (s.list != nullptr) {
    // Rows are dragged by their handles to another place in the list.
    ListSetAdd(ListPtr(s.list)->options, kListHandleColumn);
    ListSetAdd(ListPtr(s.list)->options, kListHandlePerRow);
    ListSetAdd(ListPtr(s.list)->options, kListKeepsRows);
    InstallListItem(kList, s.list);
  }
  if (s.list == nullptr || !FillPartList(s, false)) {
    DisposeDialog(&dialog);
    InvalidateWindowContent(file);
    return;
  }
  ClearSelection(s);
  ShowDialog(dialog);
  int16_t item = kDone;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kDone) break;
    switch (item) {
      case kCreate:
        CreatePart(s);
        break;
      case kChange:
        ChangePart(s);
        break;
      case kDelete:
        DeletePart(s);
        break;
      case kList:
        ReorderFromPartList(s);
        break;
      default:
        break;
    }
  }
  DisposeDialog(&dialog);
  InvalidateWindowContent(file);
}
