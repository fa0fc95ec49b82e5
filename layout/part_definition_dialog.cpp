/*
 * Runs a modal dialog over one part record and turns the chosen type, break field and paging
 * options into the record's fields. The setup code fills the controls from the record, the event
 * loop keeps the controls and a shared DialogState in step, and OK passes through a check that can
 * refuse and leave the dialog open. The record is written only once those checks have passed. What
 * the index means depends on the mode: the part being changed, or the part that will follow a new
 * one. For an existing part the result also goes into the window's list, after which the caller
 * repaints as much as the change requires.
 */
#include "part_definition_dialog.h"

#include <algorithm>
#include <cstring>

#include "dialogs.h"
#include "document_windows.h"
#include "error_alerts.h"
#include "field_list_builders.h"
#include "layout_mode_passes.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "list_control.h"
#include "part_view.h"
#include "relationship_dialogs.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_resources.h"
#include "undo.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
// The radio items must stay contiguous and in the order of kItemTypes, because the code converts
// with item - kFirstType: item 6 gives entry 3, the body.
constexpr int16_t kFirstType = 3, kSubSummaryItem = 7, kLastType = 10;
constexpr int16_t kFieldsItem = 11, kCountItem = 12, kBreakBeforeItem = 13, kBreakEveryItem = 14;
constexpr int16_t kRestartItem = 15, kOccurrencesItem = 16, kMayBreakItem = 17, kDiscardItem = 18;
constexpr int16_t kRelationshipItem = 19;
constexpr int32_t kMostOccurrences = 32767;
constexpr int16_t kPartNames = 1;
// The part type of radio items 3 to 10; item 7 is either sub-summary.
constexpr uint8_t kItemTypes[8] = {kPartTitleHeader, kPartHeader, kPartLeadingGrandSummary, kPartBody,
                                   kPartTrailingSubSummary, kPartTrailingGrandSummary, kPartFooter,
                                   kPartTitleFooter};
// kAsk doubles as "no placement chosen"; ApplyPartDefinition then returns false and the dialog
// stays open.
constexpr uint8_t kLeading = kPartLeadingSubSummary, kTrailing = kPartTrailingSubSummary, kAsk = 0xFF;

bool IsSubSummary(uint8_t type) { return type == kPartLeadingSubSummary || type == kPartTrailingSubSummary; }

// Both sub-summary types share item 7, so the item alone does not tell leading from trailing;
// SubSummaryPlacement settles that at OK. An unlisted type falls back to item 3.
int16_t ItemOfType(uint8_t type) {
  if (IsSubSummary(type)) return kSubSummaryItem;
  for (int16_t i = 0; i < 8; ++i)
    if (kItemTypes[i] == type) return int16_t(kFirstType + i);
  return kFirstType;
}

// Parts deleted but kept for undo still occupy list entries, so neighbours must be searched for
// and not taken as index - 1 or index + 1.
bool Visible(const LayoutPart* p) { return (p->partFlags & kPartDeletedForUndo) == 0; }

// The visible part before index (-1 none) and after it (-1 none).
int16_t VisibleBefore(const PartList* list, int16_t index) {
  for (int16_t i = int16_t(index - 1); i >= 0; --i)
    if (Visible(PartAt(list, i))) return i;
  return -1;
}
int16_t VisibleAfter(const PartList* list, int16_t index) {
  for (int16_t i = int16_t(index + 1); i < list->count; ++i)
    if (Visible(PartAt(list, i))) return i;
  return -1;
}
// Passing count as the position starts the search at the last entry; an empty list gives -1.
int16_t LastVisible(const PartList* list) { return VisibleBefore(list, list->count); }
// The result is an int so that -1, for no part, stays apart from the unsigned part types.
int TypeAt(const PartList* list, int16_t index) { return index < 0 ? -1 : PartAt(list, index)->partType; }

// What the event loop and its helpers share. radio is the item number of the checked type, and a
// field of length 0 means that no break field is chosen.
struct DialogState {
  FileRecord* file;
  int16_t mode;
  int16_t index;
  int16_t radio;
  Str255 relationship;
  Str255 field;
  ListHandle fields;
};

bool FieldChosen(const DialogState& s) { return s.field[0] != 0; }

void UpdateOkButton(const DialogState& s) { EnableDItem(kOK, s.radio != kSubSummaryItem || FieldChosen(s)); }

// A disabled option is also unticked, because ApplyPartDefinition reads only the check marks and
// would otherwise store an option the type does not offer.
void EnableOption(int16_t item, bool enable) {
  EnableDItem(item, enable);
  if (!enable) SetItemChecked(item, false);
}

// Order matters here: Discard depends on the tick that the May Break line may just have removed,
// and the count on that of Break Every. For item 9, the footer, May Break is unticked first and
// Discard therefore goes too.
void UpdatePartOptions(DialogState* s) {
  const int16_t r = s->radio;
  EnableOption(kMayBreakItem, r != 3 && r != 4 && r != 9 && r != 10);
  EnableOption(kDiscardItem, IsItemChecked(kMayBreakItem));
  EnableOption(kRestartItem, r != 8 && r != 10);
  EnableOption(kBreakBeforeItem, r >= 6 && r <= 8);
  EnableOption(kBreakEveryItem, r >= 5 && r <= 8);
  EnableDItem(kOccurrencesItem, r >= 5 && r <= 8);
  EnableDItem(kCountItem, IsItemChecked(kBreakEveryItem));
  EnableDItem(kRelationshipItem, r == kSubSummaryItem);
  // Leaving the sub-summary type drops the break field, so coming back to it needs a fresh choice
  // before OK is enabled.
  if (r != kSubSummaryItem) {
    if (s->fields != nullptr) ListSelectRow(s->fields, -1, false);
    s->field[0] = 0;
  }
}

// Only the types that fit between the neighbours of the position stay enabled.
void RestrictPartTypes(const PartList* list, int16_t mode, int16_t index) {
  int p = -1, n = -1;
  if (mode == kChangePartMode) {
    p = TypeAt(list, VisibleBefore(list, index));
    n = TypeAt(list, VisibleAfter(list, index));
  } else if (index < 0) {
    // With no part below, n stays -1 and the second loop does not run.
    p = TypeAt(list, LastVisible(list));
  } else {
    p = TypeAt(list, VisibleBefore(list, index));
    // A new part goes above index, so the part now at index becomes its lower neighbour; in change
    // mode that entry is the part itself and is passed over.
    n = TypeAt(list, index);
  }
  for (int t = p; t >= 0; --t) {
    if (IsSubSummary(uint8_t(t))) {
      // Item 7 stands for two types, so meeting one of them is not enough to disable it; the
      // neighbour itself must rule out both.
      if (p == kPartTrailingGrandSummary || p == kPartFooter) EnableDItem(kSubSummaryItem, false);
    } else {
      EnableDItem(ItemOfType(uint8_t(t)), false);
    }
  }
  for (int t = n; t >= 0 && t <= kPartTitleFooter; ++t) {
    if (IsSubSummary(uint8_t(t))) {
      if (n == kPartHeader || n == kPartLeadingGrandSummary) EnableDItem(kSubSummaryItem, false);
    } else {
      EnableDItem(ItemOfType(uint8_t(t)), false);
    }
  }
}

uint8_t AskPlacement() {
  switch (AskChoiceAlert(kPartPlacementQuestion)) {
    case 1: return kTrailing;
    case 3: return kLeading;
    default: return kAsk;
  }
}

// Leading or trailing for a sub-summary at the dialog's position; kAsk after Cancel.
uint8_t SubSummaryPlacement(FileRecord* file, int16_t mode, int16_t index) {
  const PartList* list = PartListOf(file);
  int16_t body = -1;
  const bool hasBody = FindPartByType(file, kPartBody, &body);
  if (mode == kChangePartMode) {
    if (hasBody) {
      if (index < body) return kLeading;
      if (index > body) return kTrailing;
      // The body itself is being turned into a sub-summary, so it lies on neither side.
      return AskPlacement();
    }
    // Without a body the neighbours decide: what follows a trailing sub-summary is trailing, and
    // what precedes a leading one is leading.
    if (TypeAt(list, VisibleBefore(list, index)) == kTrailing) return kTrailing;
    if (TypeAt(list, VisibleAfter(list, index)) == kLeading) return kLeading;
    return AskPlacement();
  }
  if (mode == kPlacePartMode) {
    // The new part lands above index, so choosing the body's own index gives a leading
    // sub-summary, while -1, below the last part, gives a trailing one.
    if (hasBody) return index >= 0 && TypeAt(list, index) <= kPartBody ? kLeading : kTrailing;
    if (index < 0) return TypeAt(list, LastVisible(list)) == kTrailing ? kTrailing : AskPlacement();
    if (TypeAt(list, index) <= kPartLeadingSubSummary) return kLeading;
    if (TypeAt(list, VisibleBefore(list, index)) == kTrailing) return kTrailing;
  }
  return AskPlacement();
}

// The break field's definition, looked up in the file its relationship reaches.
bool CheckBreakField(DialogState* s) {
  FileRecord* related = nullptr;
  uint8_t kind = 0, type = 0;
  bool usable = false;
  if (FieldChosen(*s) && GetRelatedFile(s->file, s->relationship, true, &related) && related != nullptr) {
    GetFieldKindAndType(related, s->field, &kind, &type);
    constexpr uint8_t kSummaryKind = 3, kGlobalKind = 5, kContainerType = 5;
    usable = kind != 0 && kind != kSummaryKind && kind != kGlobalKind && type != kContainerType;
  }
  if (usable) return true;
  int16_t code = kUnusableBreakFieldError;
  Str255 key;
  MakeFieldRefKey(s->relationship, s->field, 1, key);
  // The item calls work on the current dialog, so it is saved across the alert and set again
  // before the list and focus are touched.
  DialogPtr dialog = CurrentDialog;
  ShowDefinitionError(&code, key, key, s->file);
  SetCurrentDialog(dialog);
  FocusDItem(kFieldsItem);
  if (s->fields != nullptr) ListSelectRow(s->fields, -1, false);
  s->field[0] = 0;
  return false;
}

// All refusals come before the first write to part, so a false result leaves the caller's record
// as it was.
bool ApplyPartDefinition(DialogState* s, LayoutPart* part) {
  uint8_t type = kItemTypes[s->radio - kFirstType];
  Str255 key = {0};
  if (s->radio == kSubSummaryItem) {
    if (!CheckBreakField(s)) {
      UpdateOkButton(*s);
      return false;
    }
    DialogPtr dialog = CurrentDialog;
    type = SubSummaryPlacement(s->file, s->mode, s->index);
    SetCurrentDialog(dialog);
    if (type == kAsk) return false;
    MakeFieldRefKey(s->relationship, s->field, 1, key);
    // Only a visible part with the same placement and the same key is a duplicate; one field may
    // have both a leading and a trailing sub-summary.
    const PartList* list = PartListOf(s->file);
    for (int16_t i = 0; i < list->count; ++i) {
      const LayoutPart* other = PartAt(list, i);
      if (!Visible(other) || other->partType != type) continue;
      // The part being changed would otherwise match itself when its field is kept.
      if (s->mode == kChangePartMode && i == s->index) continue;
      if (other->breakField[0] != key[0] || std::memcmp(other->breakField + 1, key + 1, key[0]) != 0) continue;
      s->field[0] = 0;
      ListSelectRow(s->fields, -1, false);
      ShowErrorAlert(kDuplicateSubSummaryError);
      SetCurrentDialog(dialog);
      UpdateOkButton(*s);
      return false;
    }
  }
  if (key[0] > kBreakFieldKeyMax) key[0] = 0;  // no key longer than the record holds
  part->partType = type;
  // Only the five option bits are cleared; the other flags, such as the deleted-for-undo mark,
  // carry over.
  uint16_t flags = uint16_t(part->partFlags & ~(kPartRestartPageNumbers | kPartBreakBefore | kPartMayBreak |
                                               kPartDiscardRemainder | kPartBreakEvery));
  if (IsItemChecked(kRestartItem)) flags |= kPartRestartPageNumbers;
  if (IsItemChecked(kBreakBeforeItem)) flags |= kPartBreakBefore;
  if (IsItemChecked(kMayBreakItem)) flags |= kPartMayBreak;
  if (IsItemChecked(kDiscardItem)) flags |= kPartDiscardRemainder;
  part->breakEvery = 0;
  if (IsItemChecked(kBreakEveryItem)) {
    flags |= kPartBreakEvery;
    // The count has to fit an int16_t and be at least 1: 0 becomes 1 and 40000 becomes 32767. With
    // the option off, breakEvery stays 0.
    part->breakEvery = int16_t(std::clamp<int32_t>(GetItemLong(kCountItem), 1, kMostOccurrences));
  }
  part->partFlags = flags;
  // The whole key is zeroed first, so a shorter key leaves no old bytes behind it and other part
  // types end up with an empty one.
  std::memset(part->breakField, 0, sizeof part->breakField);
  if (IsSubSummary(type)) std::memcpy(part->breakField, key, size_t(key[0]) + 1);
  if (s->mode == kChangePartMode) {
    PartList* list = PartListOf(s->file);
    if (s->index >= 0 && s->index < list->count) {
      std::memcpy(PartAt(list, s->index), part, kPartStoredSize);
      if ((LayoutStateOf(s->file)->header.layoutFlags & kLayoutLabelColumn) == 0)
        ComputePartLabelRects(s->file, false);
    }
  }
  return true;
}

// A grand summary occurs once: a count above 1 goes back to 1 with message 3753.
void CheckGrandSummaryCount(const DialogState& s) {
  if ((s.radio != 5 && s.radio != 8) || GetItemLong(kCountItem) <= 1) return;
  SetItemLong(kCountItem, 1);
  DialogPtr dialog = CurrentDialog;
  SelIText(dialog, kCountItem, 0, 32767);
  Str255 name;
  // GetIndString counts from 1, hence the type number plus one.
  GetIndString(name, kPartNames, int16_t(kItemTypes[s.radio - kFirstType] + 1));
  ParamText(name, nullptr, nullptr, nullptr);
  ShowErrorAlert(kGrandSummaryOnceError);
  SetCurrentDialog(dialog);
}

}  // namespace

Boolean PartDefinitionDialog(FileRecord* file, int16_t mode, LayoutPart* part, int16_t index) {
  DeselectPart(file);
  ShowPartInSizePalette(file, true);
  DialogPtr dialog = GetNewDialog(kPartDefinitionDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return false;
  }
  DialogState s{file, mode, index, kFirstType, {0}, {0}, nullptr};
  int16_t repetition = 0;
  SplitFieldRefKey(part->breakField, s.relationship, s.field, &repetition);
  MenuHandle relationships = nullptr;
  NewFieldList(file, dialog, kFieldsItem, s.relationship, s.field, &s.fields);
  if (s.fields != nullptr) {
    InstallListItem(kFieldsItem, s.fields);
    // A stored field that is no longer in the list is dropped, so a sub-summary then opens with OK
    // disabled.
    const int32_t row = s.field[0] != 0 ? ListFindRow(s.fields, s.field) : -1;
    if (row >= 0) {
      ListSelectRow(s.fields, row, true);
    } else {
      s.field[0] = 0;
    }
  }
  CreateRelationshipPopup(s.relationship, true, &relationships, dialog, kRelationshipItem, file);
  const bool everyOn = (part->partFlags & kPartBreakEvery) != 0;
  SetEditItemLongRange(kCountItem, everyOn ? std::clamp<int32_t>(part->breakEvery, 1, kMostOccurrences) : 1, 1,
                       kMostOccurrences);
  SetItemChecked(kBreakBeforeItem, (part->partFlags & kPartBreakBefore) != 0);
  SetItemChecked(kBreakEveryItem, everyOn);
  SetItemChecked(kRestartItem, (part->partFlags & kPartRestartPageNumbers) != 0);
  SetItemChecked(kMayBreakItem, (part->partFlags & kPartMayBreak) != 0);
  SetItemChecked(kDiscardItem, (part->partFlags & kPartDiscardRemainder) != 0);
  if (everyOn) SelIText(dialog, kCountItem, 0, 32767);
  const PartList* list = PartListOf(file);
  // Part Setup gives no position, so neighbours are not consulted; a type already present is
  // disabled, except for sub-summaries, which may occur more than once.
  if (mode == kCreatePartMode) {
    for (uint8_t t : kItemTypes) {
      int16_t at = -1;
      if (t != kPartTrailingSubSummary && FindPartByType(file, t, &at)) EnableDItem(ItemOfType(t), false);
    }
  } else {
    RestrictPartTypes(list, mode, index);
  }
  // For a new part 0 means undecided: the first enabled type wins, and sub-summary is the fallback
  // if none is enabled.
  s.radio = mode == kChangePartMode ? ItemOfType(part->partType) : int16_t(0);
  for (int16_t i = kFirstType; s.radio == 0 && i <= kLastType; ++i)
    if (IsItemEnabled(i)) s.radio = i;
  if (s.radio == 0) s.radio = kSubSummaryItem;
  AddRadioGroup(kFirstType, kLastType, s.radio, false);
  // This must follow the check marks set above, since it unticks those the type does not allow,
  // and precede UpdateOkButton, since it may clear the field.
  UpdatePartOptions(&s);
  UpdateOkButton(s);
  EnableDItem(kFieldsItem, s.radio == kSubSummaryItem);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancel) break;
    if (item == kOK) {
      // The count is corrected before ApplyPartDefinition reads it, so a grand summary is stored
      // with 1.
      CheckGrandSummaryCount(s);
      if (ApplyPartDefinition(&s, part)) break;
      continue;
    }
    if (item >= kFirstType && item <= kLastType) {
      CheckRadioInGroup(kFirstType, kLastType, item, false);
      if (item == s.radio) continue;
      s.radio = item;
      UpdatePartOptions(&s);
      EnableDItem(kFieldsItem, s.radio == kSubSummaryItem);
      UpdateOkButton(s);
    } else if (item == kFieldsItem) {
      int32_t row = -1;
      if (s.fields != nullptr && ListGetSelection(s.fields, &row) && ListGetRowText(s.fields, row, s.field)) {
        EnableDItem(kOK, true);
      } else {
        s.field[0] = 0;
        UpdateOkButton(s);
      }
    } else if (item == kCountItem) {
      CheckGrandSummaryCount(s);
    } else if (item == kBreakBeforeItem) {
      // Break Before and Break Every exclude each other; ticking one unticks the other.
      if (IsItemChecked(kBreakBeforeItem)) {
        SetItemChecked(kBreakEveryItem, false);
        EnableDItem(kCountItem, false);
      }
    } else if (item == kBreakEveryItem || item == kOccurrencesItem) {
      // A click on the occurrences item counts as a click on the check box, so the box is toggled
      // first and both then share the steps below.
      if (item == kOccurrencesItem) ToggleItemCheck(kBreakEveryItem);
      const bool on = IsItemChecked(kBreakEveryItem);
      EnableDItem(kCountItem, on);
      if (on) {
        SetItemChecked(kBreakBeforeItem, false);
        SelIText(dialog, kCountItem, 0, 32767);
      }
    } else if (item == kMayBreakItem) {
      UpdatePartOptions(&s);
    } else if (item == kRelationshipItem) {
      // Another relationship brings another field list, so the old choice is void and OK waits for
      // a new one.
      if (HandleRelationshipPopup(s.relationship, true, relationships, dialog, kRelationshipItem, file)) {
        if (s.fields != nullptr) LoadFieldList(file, s.relationship, nullptr, s.fields);
        s.field[0] = 0;
        EnableDItem(kOK, false);
      }
    }
  }
  if (s.fields != nullptr) ListDispose(&s.fields);
  DisposeRelationshipPopup(&relationships);
  DisposeDialog(&dialog);
  return item == kOK;
}

// The dialog edits a copy, and on OK writes the list entry itself. The old label and type are
// therefore saved beforehand, and the list is fetched again afterwards.
void EditPartDefinition(FileRecord* file, int16_t index) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr || index < 0 || index >= list->count) return;
  LayoutPart copy{};
  std::memcpy(&copy, PartAt(list, index), kPartStoredSize);
  const Rect oldLabel = PartAt(list, index)->labelRect;
  const uint8_t oldType = copy.partType;
  if (!PartDefinitionDialog(file, kChangePartMode, &copy, index)) return;
  list = PartListOf(file);
  const uint8_t newType = PartAt(list, index)->partType;
  auto inRecordGroup = [](uint8_t t) { return t >= kPartLeadingSubSummary && t <= kPartTrailingSubSummary; };
  const bool columns = (LayoutStateOf(file)->header.layoutFlags & kLayoutInColumns) != 0;
  // The area is repainted when the part enters or leaves the range from leading to trailing
  // sub-summary, as when a header becomes a body. Within that range, body to sub-summary always
  // repaints, the reverse only for a layout in columns.
  if (inRecordGroup(oldType) != inRecordGroup(newType) ||
      (oldType == kPartBody && IsSubSummary(newType)) ||
      (IsSubSummary(oldType) && newType == kPartBody && columns))
    InvalidatePartArea(file, index, false);
  const Rect newLabel = PartAt(list, index)->labelRect;
  const bool horizontal = (LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn) == 0;
  if (horizontal && oldLabel.right - oldLabel.left > newLabel.right - newLabel.left) {
    // The old, wider tab is drawn over from the part's top down.
    InvalidatePartArea(file, index, false);
  } else {
    // The new label is at least as wide as the old one, or labels stand in a column, so redrawing
    // the label alone is enough.
    RedrawPartLabel(file, index, &newLabel);
  }
  RecordUndoAction(file, nullptr, kUndoNone);
}
