// The options of a summary field (dialog 8110): the kind of summary, its variant, the field
// summarised and, for a weighted average or a subtotaled fraction, the second field.
#include <cstring>

#include "dialogs.h"
#include "error_alerts.h"
#include "field_change_records.h"
#include "field_dependencies.h"
#include "field_list_builders.h"
#include "field_option_dialogs.h"
#include "list_control.h"
#include "relationship_dialogs.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_resources.h"

namespace {

// Runs the modal dialog that edits a draft's summaryOptions. SummaryOptionsDialog fills the
// controls from the draft and loops; UpdateItems adapts captions, visible items and selectable
// rows to the checked kind, and UpdateOk follows the field selection. On OK, Store writes the
// controls into the draft and Validate then checks that draft, so a rejected choice leaves the
// dialog open for another try. The result is true only if the accepted options differ from the
// stored ones.
constexpr int16_t kSummaryDialog = 8110, kLabelStrings = 8110;
enum : int16_t {
  kOkItem = 1, kCancelItem = 2, kFirstKind = 3, kLastKind = 9, kVariantItem = 10,
  kFieldsItem = 11, kSecondItem = 12, kSecondLabel = 13, kRelationshipItem = 22,
};
// The values are the radio item numbers less 2, so kTotal is item 3 and kFraction item 9;
// CheckedKind depends on both keeping this order.
enum : uint8_t { kTotal = 1, kAverage = 2, kCount = 3, kMinimum = 4, kMaximum = 5,
                 kDeviation = 6, kFraction = 7 };
constexpr uint8_t kText = 1, kNumber = 2, kDate = 3, kTime = 4, kContainer = 5;
constexpr int16_t kCircular = 3111, kNeedsNumber = 3117, kNeedsValue = 3119,
                  kNeedsSortable = 3058;

// relationshipId is a length-prefixed string; length zero means the second field comes from the
// draft's own file.
struct SummaryDialog {
  FieldDraft* draft;
  DialogPtr dialog;
  ListHandle fields, second;
  MenuHandle relationships;
  unsigned char relationshipId[256];
};

void Copy(StringPtr to, ConstStr255Param from) { std::memcpy(to, from, size_t(from[0]) + 1); }
bool Same(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}
bool IsDataOrCalculation(uint8_t kind) {
  return kind == kFieldKindStored || kind == kFieldKindStoredCalculation ||
         kind == kFieldKindUnstoredCalculation;
}
bool IsNumberDateTime(uint8_t type) { return type == kNumber || type == kDate || type == kTime; }

uint8_t CheckedKind() {
  return uint8_t(GetCheckedRadio(kFirstKind, kLastKind, false) - 2);
}

// The file list 12 shows: this one, or the related file of the chosen relationship.
FileRecord* SecondFile(SummaryDialog& s) {
  if (s.relationshipId[0] == 0) return s.draft->file;
  FileRecord* related = nullptr;
  if (!GetRelatedFile(s.draft->file, s.relationshipId, true, &related)) return nullptr;
  return related;
}

// Rows become selectable or not by the test; a row that stops being selectable is
// deselected.
template <typename Test>
void MarkRows(ListHandle list, FileRecord* file, Test selectable) {
  if (list == nullptr) return;
  int32_t selected = -1;
  const bool hasSelection = ListGetSelection(list, &selected) && selected >= 0;
  for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
    Str255 key;
    uint8_t kind = 0, type = 0;
    if (file && ListGetRowText(list, row, key) && key[0] > 0)
      GetFieldKindAndType(file, key, &kind, &type);
    // Without a file no row is selectable. A row without a key reaches the test as kind 0 and type
    // 0.
    const bool ok = file && selectable(kind, type);
    ListSetRowFlag(list, row, kRowFlagDisabled, ok ? 0 : 1);
    if (!ok && hasSelection && row == selected) ListSelectRow(list, row, false);
  }
  ListDraw(list);
}

bool HasSelection(ListHandle list) {
  int32_t row = -1;
  return list && ListGetSelection(list, &row) && row >= 0;
}

void UpdateItems(SummaryDialog& s) {
  const uint8_t kind = CheckedKind();
  Str255 text;
  if (kind == kMinimum || kind == kMaximum) {
    HideDItem(s.dialog, kVariantItem);
    HideDItem(s.dialog, kSecondLabel);
  } else {
    // Indexed by kind, giving the string number of the variant's caption: an average (2) takes
    // string 2, a fraction (7) string 4. The entries for 4 and 5 are not reached, since the branch
    // above takes minimum and maximum.
    static const int16_t kCaption[8] = {0, 1, 2, 3, 0, 0, 8, 4};
    GetIndString(text, kLabelStrings, kCaption[kind]);
    SetIText(kVariantItem, text);
    ShowDItem(s.dialog, kVariantItem);
  }
  // Nothing here clears the check box when the kind changes, so the kind is tested too; a running
  // total has a variant but no second field.
  const bool withSecond = IsItemChecked(kVariantItem) && (kind == kAverage || kind == kFraction);
  if (withSecond) {
    GetIndString(text, kLabelStrings, kind == kAverage ? 5 : 6);
    SetIText(kSecondLabel, text);
    ShowDItem(s.dialog, kSecondLabel);
    ShowDItem(s.dialog, kSecondItem);
    ShowDItem(s.dialog, kRelationshipItem);
    if (s.relationships) {
      EnableItem(s.relationships, 1);
      // A weighted average takes its weight from the same file, so a relationship left over from a
      // fraction is dropped: the pop-up returns to item 1 and the second list is loaded again.
      if (kind == kAverage && s.relationshipId[0] != 0) {
        s.relationshipId[0] = 0;
        SetPopupItemValue(kRelationshipItem, 1);
        LoadFieldList(s.draft->file, s.relationshipId, nullptr, s.second);
      }
      // The relationships lie between the current file's separator and the one above
      // "Define Relationships...", whose own state (the user's privilege) is left alone.
      const int16_t last = int16_t(CountMItems(s.relationships) - 2);
      // With 8 items, last is 6: items 3 to 6 are the relationships, 7 is the separator and 8 the
      // definition command.
      for (int16_t item = 3; item <= last; ++item) {
        if (kind == kAverage)
          DisableItem(s.relationships, item);
        else
          EnableItem(s.relationships, item);
      }
    }
  } else {
    HideDItem(s.dialog, kSecondLabel);
    HideDItem(s.dialog, kSecondItem);
    HideDItem(s.dialog, kRelationshipItem);
  }
  MarkRows(s.fields, s.draft->file, [kind](uint8_t k, uint8_t t) {
    return IsDataOrCalculation(k) && (kind == kCount ? t >= kText && t <= kContainer
                                                     : IsNumberDateTime(t));
  });
  // SecondFile depends on relationshipId, so this comes after the reset above. When no related
  // file is found it returns null and the second list has no selectable row.
  if (withSecond) {
    MarkRows(s.second, SecondFile(s), [kind](uint8_t k, uint8_t t) {
      if (kind == kAverage)
        return (IsDataOrCalculation(k) || k == kFieldKindGlobal) && (t == kNumber || t == kTime);
      return IsDataOrCalculation(k) && t >= kText && t <= kTime;
    });
  }
}

void UpdateOk(SummaryDialog& s) {
  const bool selected = HasSelection(s.fields);
  EnableDItem(kOkItem, selected);
  // Cancel becomes the default while nothing is selected, so that the default button is not the
  // disabled OK.
  SetDialogDefaultItems(selected ? kOkItem : kCancelItem, kCancelItem);
}

void Store(SummaryDialog& s) {
  SummaryOptions& o = s.draft->summaryOptions;
  int32_t row = -1;
  Str255 key;
  if (ListGetSelection(s.fields, &row) && row >= 0 && ListGetRowText(s.fields, row, key) &&
      key[0] < sizeof o.summarisedField)
    Copy(o.summarisedField, key);
  o.option = IsItemChecked(kVariantItem) ? 1 : 0;
  o.kind = CheckedKind();
  // Cleared in full because Copy writes just the length byte and the text, while
  // SummaryOptionsChanged compares raw bytes; a shorter key would otherwise leave a stale tail.
  std::memset(o.secondField, 0, sizeof o.secondField);
  if (o.option && (o.kind == kAverage || o.kind == kFraction)) {
    Str255 ref;
    if (ListGetSelection(s.second, &row) && row >= 0 && ListGetRowText(s.second, row, key)) {
      MakeFieldRefKey(s.relationshipId, key, 1, ref);
      // A reference too long for the field turns the variant off, as a missing selection does, so
      // no weighted or subtotaled choice is kept without its second field.
      if (ref[0] < sizeof o.secondField) Copy(o.secondField, ref);
      else o.option = 0;
    } else {
      o.option = 0;
    }
  }
}

// 0, or the error that keeps the dialog open.
int16_t Validate(SummaryDialog& s) {
  FileRecord* file = s.draft->file;
  const unsigned char* own = s.draft->fieldKey;
  SummaryOptions& o = s.draft->summaryOptions;
  if (!o.option || (o.kind != kAverage && o.kind != kFraction))
    std::memset(o.secondField, 0, sizeof o.secondField);
  int16_t error = 0;
  uint8_t kind = 0, type = 0;
  // Tested first, so that a field naming itself is reported as circular and not as having the
  // wrong type.
  if (Same(o.summarisedField, own)) {
    error = kCircular;
  } else {
    if (o.summarisedField[0]) GetFieldKindAndType(file, o.summarisedField, &kind, &type);
    const bool exists = kind != 0 && kind != kFieldKindSummary;
    if (!(exists && (IsNumberDateTime(type) ||
                     (o.kind == kCount && (type == kText || type == kContainer)))))
      error = o.kind == kCount ? kNeedsValue : kNeedsNumber;
  }
  Str255 relationship, secondKey;
  relationship[0] = secondKey[0] = 0;
  if (o.secondField[0]) {
    int16_t repetition = 1;
    SplitFieldRefKey(o.secondField, relationship, secondKey, &repetition);
  }
  if (error == 0 && o.secondField[0]) {
    // The same key in a related file names a different field, so this is circular only when the
    // relationship is empty.
    if (relationship[0] == 0 && Same(secondKey, own)) {
      error = kCircular;
    } else {
      FileRecord* related = nullptr;
      uint8_t k = 0, t = 0;
      if (GetRelatedFile(file, relationship, true, &related) && related)
        GetFieldKindAndType(related, secondKey, &k, &t);
      const bool exists = k != 0 && k != kFieldKindSummary;
      // Text is enough for the second field of a fraction but not for the weight of an average.
      // The list is narrower than this test for an average: it offers Number and Time but no Date.
      if (!(exists && IsNumberDateTime(t))) {
        if (o.kind == kAverage)
          error = kNeedsValue;
        else if (!(exists && t == kText))
          error = kNeedsSortable;
      }
    }
  }
  if (error == 0 && o.summarisedField[0] && !FieldDependencyCheck(file, own, o.summarisedField))
    error = kCircular;
  // Runs even when an earlier test failed, so a circular second field replaces the earlier error.
  // Related fields are left out, since the check is made with keys of this file.
  if (o.secondField[0] && relationship[0] == 0 && !Same(secondKey, own) &&
      !FieldDependencyCheck(file, own, secondKey))
    error = kCircular;
  return error;
}

bool SummaryOptionsChanged(FieldDraft* draft) {
  SummaryOptions stored{};
  // When no stored options can be read, the draft counts as changed.
  if (!GetSummaryOptions(draft->file, draft->fieldKey, false, &stored)) return true;
  return std::memcmp(&stored, &draft->summaryOptions, sizeof stored) != 0;
}

void SelectFirstIfNone(SummaryDialog& s) {
  if (!HasSelection(s.fields)) ListSelectFirstRow(s.fields);
}

}  // namespace

Boolean SummaryOptionsDialog(FieldDraft* draft) {
  SummaryDialog s{};
  s.draft = draft;
  SummaryOptions& o = draft->summaryOptions;
  if (o.kind < kTotal || o.kind > kFraction) o.kind = kTotal;
  Str255 name;
  if (draft->fieldName != nullptr)
    Copy(name, draft->fieldName);
  else
    GetFieldName(draft->file, draft->fieldKey, name);
  const unsigned char empty[1] = {0};
  ParamText(name, empty, empty, empty);
  s.dialog = GetNewDialog(kSummaryDialog, 0);
  if (s.dialog == nullptr) return false;
  AddRadioGroup(kFirstKind, kLastKind, int16_t(o.kind + 2), false);
  SetItemChecked(kVariantItem, o.option == 1);
  Str255 secondKey;
  int16_t repetition = 1;
  s.relationshipId[0] = secondKey[0] = 0;
  if (o.secondField[0]) SplitFieldRefKey(o.secondField, s.relationshipId, secondKey, &repetition);
  if (NewFieldList(draft->file, s.dialog, kFieldsItem, empty, o.summarisedField, &s.fields))
    InstallListItem(kFieldsItem, s.fields);
  if (NewFieldList(draft->file, s.dialog, kSecondItem, s.relationshipId, secondKey, &s.second))
    InstallListItem(kSecondItem, s.second);
  CreateRelationshipPopup(s.relationshipId, true, &s.relationships, s.dialog, kRelationshipItem,
                          draft->file);
  // The order matters: UpdateItems may deselect a row that the kind rules out, then a first row is
  // chosen if none is left, and OK is set from the result.
  UpdateItems(s);
  SelectFirstIfNone(s);
  UpdateOk(s);
  ShowDialog(s.dialog);
  bool accepted = false;
  for (bool done = false; !done;) {
    int16_t item = 0;
    ModalDialog(s.dialog, &item);
    if (item == kOkItem && HasSelection(s.fields)) {
      Store(s);
      int16_t error = Validate(s);
      if (error != 0) {
        SaveDialogParams(s.dialog);
        ShowDefinitionError(&error, draft->fieldKey, empty, draft->file);
        RestoreDialogParams(s.dialog);
      } else {
        MarkStructureChanged(draft->file);
        accepted = done = true;
      }
    } else if (item == kCancelItem) {
      done = true;
    } else if (item >= kFirstKind && item <= kLastKind) {
      UpdateItems(s);
      SelectFirstIfNone(s);
    } else if (item == kVariantItem) {
      UpdateItems(s);
    } else if (item == kRelationshipItem) {
      // The file is looked up before and after the pop-up is handled, so the list is also loaded
      // again when the id leads to another file than it did.
      FileRecord* before = SecondFile(s);
      if (HandleRelationshipPopup(s.relationshipId, true, s.relationships, s.dialog,
                                  kRelationshipItem, draft->file) ||
          before != SecondFile(s))
        LoadFieldList(draft->file, s.relationshipId, nullptr, s.second);
      UpdateItems(s);
    }
    UpdateOk(s);
  }
  DisposeRelationshipPopup(&s.relationships);
  ListDispose(&s.second);
  ListDispose(&s.fields);
  DisposeDialog(&s.dialog);
  return accepted && SummaryOptionsChanged(draft);
}
