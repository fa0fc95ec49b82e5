// Specify Calculation (dialog 5003): one formula of the working copy, built from the file's
// fields, the operators and the functions, compiled on OK with the offending text selected
// when the compiler refuses it.
#include <cstring>
#include <initializer_list>

#include "calc_function_list.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "field_change_records.h"
#include "field_definition_changes.h"
#include "field_list_builders.h"
#include "field_option_dialogs.h"
#include "formula_byte_code.h"
#include "formula_compiler.h"
#include "formula_text.h"
#include "kind_keys.h"
#include "list_control.h"
#include "relationship_dialogs.h"
#include "string_list_menus.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// Runs a modal formula editor for one of a field draft's three formulas, chosen by mode. Setup
// shows the stored text in readable form and fills the lists, and the loop then inserts fields,
// operators and functions at the selection. OK and the storage button both go through the same
// compile step, which hands the typed text to the draft and, on failure, selects the offending
// part and keeps the dialog open. In mode 0 a snapshot taken at opening decides whether OK counts
// as a change.
constexpr int16_t kDialogId = 5003;
constexpr int16_t kOK = 1, kCancel = 2, kFieldsItem = 3, kOperatorsItem = 4, kFunctionsItem = 5,
                  kFormulaItem = 6, kRepeatingItem = 7, kMaximumItem = 8, kValuesLabel = 9,
                  kResultLabel = 10, kResultPopup = 11, kMustBeLabel = 12, kMustBeType = 13,
                  kFirstInsertButton = 14, kQuotesButton = 20, kLastInsertButton = 21,
                  kRelationshipItem = 22, kHeading = 24, kInsertField = 25, kInsertOperator = 26,
                  kInsertFunction = 27, kBooleanNote = 28, kViewPopup = 30,
                  kStorageButton = 32, kEvaluateItem = 33, kValidateItem = 35,
                  kValidationHeading = 36;
constexpr int16_t kResultTypeMenu = 41, kViewMenu = 10010;
constexpr int16_t kTypeNames = 2, kBooleanName = 8, kOperatorNames = 6, kOperatorCount = 11;
constexpr int16_t kFormulaContext = 7;
// InsertText refuses any insertion that would bring the text to this size or beyond.
constexpr int32_t kFormulaLimit = 32760;
constexpr int kOwnKeyMax = 50;
constexpr uint16_t kEvaluateAlways = 0x0020;
constexpr uint16_t kValidateAlways = 0x0200;
constexpr uint8_t kTextType = 1, kDateType = 3, kContainerType = 5;
constexpr int16_t kResultTypeInUse = 3056;
constexpr int16_t kDialogFontSize = 9;

// State of one run of the dialog. The text and code members point at the draft's own handle
// fields, so storing through them changes the draft itself. The lists, the menus and codeCopy
// belong to the dialog and are released by SpecifyCalculation at the end. The opening members are
// filled in mode 0 only.
struct CalcDialog {
  FieldDraft* draft;
  int16_t mode;
  DialogPtr dialog;
  Handle* text;
  Handle* code;
  int32_t openingLength;
  Handle codeCopy;
  FieldDefinition openingDefinition;
  Str255 ownKey;  // empty: none for the compiler's circular test
  Str255 relationship;
  ListHandle fields, operators, functions;
  MenuHandle resultMenu, viewMenu, relationshipMenu;
};

// Asks for at most one byte, which is enough to tell empty from not empty without fetching a long
// formula. The handle returned is the caller's to free.
bool HasText() {
  bool cut = false;
  Handle h = GetItemTextHandle(kFormulaItem, 1, &cut);
  const bool any = h != nullptr && (GetHandleSize(h) > 0 || cut);
  if (h) DisposeHandle(h);
  return any;
}

void UpdateOkState() {
  const bool any = HasText();
  EnableDItem(kOK, any);
  EnableDItem(kStorageButton, any);
  // With an empty formula OK is disabled, so Cancel becomes the default button.
  SetDialogDefaultItems(any ? kOK : kCancel, kCancel);
}

// Formula positions to the control's: each line end before them is two characters there.
int32_t ControlPosition(Handle text, int32_t at) {
  // In "a, line end, b" the position 2 before b becomes 3, as one line end lies ahead of it.
  // Counting stops at the end of the text even if the position lies beyond.
  int32_t lineEnds = 0;
  const char* p = *text;
  for (int32_t i = 0; i < at && i < int32_t(GetHandleSize(text)); ++i)
    if (p[i] == '\r') ++lineEnds;
  return at + lineEnds;
}

// Replaces the selection by building a new text from the part before it, the insert and the part
// after it. If memory runs out or the limit is reached, the control is left as it was. The length
// is passed separately, so the bytes need no length prefix.
void InsertText(const unsigned char* insert, int32_t length) {
  if (GetFocusedItem() != kFormulaItem) FocusDItem(kFormulaItem);
  int32_t start = 0, end = 0;
  GetITextSelection(kFormulaItem, &start, &end);
  Handle text = GetItemTextHandle(kFormulaItem, kFormulaLimit + 1, nullptr);
  if (text == nullptr) return;
  const int32_t size = int32_t(GetHandleSize(text));
  // Clamped to the fetched text so that none of the three copies below gets a negative length or
  // reads past its end.
  if (start > size) start = size;
  if (end > size) end = size;
  if (end < start) end = start;
  // A text of 32750 bytes with nothing selected still takes 9 more bytes, but 10 would reach 32760
  // and are refused.
  if (size - (end - start) + length >= kFormulaLimit) {
    DisposeHandle(text);
    return;
  }
  const int32_t newSize = size - (end - start) + length;
  Handle made = NewHandle(newSize);
  if (made == nullptr) {
    DisposeHandle(text);
    return;
  }
  char* out = *made;
  std::memcpy(out, *text, size_t(start));
  std::memcpy(out + start, insert, size_t(length));
  std::memcpy(out + start + length, *text + end, size_t(size - end));
  DisposeHandle(text);
  SetItemTextBytes(kFormulaItem, *made, newSize);
  // Keeps the last "(" of the insert. For "Abs(x)" inserted at 10 that is offset 3, so positions
  // 14 to 15 are selected and typing replaces the x. Without a parenthesis the caret goes behind
  // the insert.
  int32_t open = -1;
  for (int32_t i = 0; i < length; ++i)
    if (insert[i] == '(') open = i;
  int32_t from = start + length, to = from;
  if (open >= 0) {
    from = start + open + 1;
    to = start + length - 1;
  }
  // The new text is used for the conversion, since line ends in the insert or before it shift the
  // control's positions.
  SelectItemText(kFormulaItem, ControlPosition(made, from), ControlPosition(made, to));
  DisposeHandle(made);
  FocusDItem(kFormulaItem);
}

void InsertString(const unsigned char* text) { InsertText(text + 1, text[0]); }

// The button's own caption is the text it inserts, so captions and formula symbols cannot drift
// apart. The "&" characters are dropped because Windows uses them to mark the access key.
void InsertButtonCaption(int16_t item) {
  Str255 caption, plain;
  GetDialogItemText(CurrentDialog, item, caption);
  plain[0] = 0;
  for (int i = 1; i <= caption[0]; ++i)
    if (caption[i] != '&') plain[++plain[0]] = caption[i];
  InsertString(plain);
  // After the quotes the caret steps back one character, from 12 to 11 for instance, so that
  // typing lands between them.
  if (item == kQuotesButton) {
    int32_t start = 0, end = 0;
    GetITextSelection(kFormulaItem, &start, &end);
    Handle text = GetItemTextHandle(kFormulaItem, kFormulaLimit, nullptr);
    if (text != nullptr && start > 0) {
      const int32_t at = ControlPosition(text, start - 1);
      SelectItemText(kFormulaItem, at, at);
    }
    if (text != nullptr) DisposeHandle(text);
  }
}

// Operators are framed with blanks, so "+" goes in as " + ", while functions go in as they stand.
// The row is deselected afterwards.
void InsertSelectedRow(ListHandle list, bool spaced) {
  int32_t row = -1;
  Str255 text;
  if (list == nullptr || !ListGetSelection(list, &row) || !ListGetRowText(list, row, text)) return;
  if (spaced) {
    Str255 framed;
    framed[0] = 0;
    framed[++framed[0]] = ' ';
    // Stops at 254 bytes to leave room for the closing blank within the 255 a length byte can
    // count.
    for (int i = 1; i <= text[0] && framed[0] < 254; ++i) framed[++framed[0]] = text[i];
    framed[++framed[0]] = ' ';
    InsertString(framed);
  } else {
    InsertString(text);
  }
  ListSelectRow(list, row, false);
}

// The list gives the field's key, not its visible name, so the name is looked up together with the
// chosen relationship. A row with an empty key inserts nothing.
void InsertSelectedField(CalcDialog& d) {
  int32_t row = -1;
  Str255 key, name;
  if (d.fields == nullptr || !ListGetSelectedText(d.fields, &row, key) || key[0] == 0) return;
  FieldDisplayName(d.draft->file, d.relationship, key, name);
  InsertString(name);
  ListSelectRow(d.fields, row, false);
}

// Entries 1 to 5 have the same numbers as the field types, so the pop-up's value can be used as a
// type directly.
MenuHandle NewResultTypeMenu() { return NewTextMenu(kResultTypeMenu, kTypeNames, 1, 5); }

void ShowMustBe(int16_t mode, uint8_t type) {
  Str255 name;
  // Modes 2 and 3 require a yes-or-no result whatever the field's type is, so they show the
  // Boolean name instead of the type's.
  GetIndString(name, kTypeNames, (mode == 2 || mode == 3) ? kBooleanName : int16_t(type));
  if (name[0] < 255) name[++name[0]] = '.';
  SetDialogItemText(CurrentDialog, kMustBeType, name);
}

void HideItems(DialogPtr dialog, std::initializer_list<int16_t> items) {
  for (int16_t i : items) HideDItem(dialog, i);
}

// Must run before anything uses the text or code members. Mode 3 takes the validation pair, mode 4
// the auto-enter pair and the remaining modes the calculation pair.
void ChoosePair(CalcDialog& d) {
  FieldDraft* f = d.draft;
  if (d.mode == 3) {
    d.text = &f->validationText;
    d.code = &f->validationCode;
  } else if (d.mode == 4) {
    d.text = &f->autoEnterText;
    d.code = &f->autoEnterCode;
  } else {
    d.text = &f->formulaText;
    d.code = &f->formulaCode;
  }
}

// False for a missing or empty key and for the two-byte key 1, 0; callers then skip lookups of a
// stored field.
bool IsExistingField(const FieldDraft* f) {
  return f->fieldKey != nullptr && f->fieldKey[0] > 0 &&
         !(f->fieldKey[0] == 2 && f->fieldKey[1] == 1 && f->fieldKey[2] == 0);
}

// A name held by the draft wins over the one in the file, so a renamed field shows its new name.
// The copy takes one byte more than the length, for the length byte itself. The result is empty if
// neither name exists.
void DraftName(const FieldDraft* f, Str255 name) {
  name[0] = 0;
  if (f->fieldName != nullptr && f->fieldName[0] > 0) {
    std::memcpy(name, f->fieldName, size_t(f->fieldName[0]) + 1);
  } else if (IsExistingField(f)) {
    GetFieldName(f->file, f->fieldKey, name);
  }
}

// Fills the dialog before it is shown. The snapshot comes first, and the OK state last because it
// depends on the formula text being in place.
void SetUp(CalcDialog& d) {
  DialogPtr dialog = d.dialog;
  FieldDraft* f = d.draft;
  ChoosePair(d);
  if (d.mode == 0) {
    d.openingLength = *d.text != nullptr ? int32_t(GetHandleSize(*d.text)) : 0;
    d.openingDefinition = f->definition;
    if (*d.code != nullptr) {
      // HandToHand replaces the variable with a handle to a duplicate, so the draft's code is
      // copied, not shared. If that fails, the missing copy later makes CalculationChanged report
      // a change.
      d.codeCopy = *d.code;
      if (HandToHand(&d.codeCopy) != 0) {
        d.codeCopy = nullptr;
        ShowErrorAlert(2);
        SetCurrentDialog(dialog);
      }
    }
  }
  Str255 name;
  DraftName(f, name);
  if (name[0] > 0) {
    // The dialog has one heading for validation and one for the other modes; the one that does not
    // apply is hidden, and without a field name both are.
    HideDItem(dialog, d.mode == 3 ? kHeading : kValidationHeading);
    ParamText(nullptr, name, nullptr, nullptr);
  } else {
    HideItems(dialog, {kHeading, kValidationHeading});
  }
  SetEditItemOptions(kFormulaItem, kEditOptionMultiLine | kEditOptionScrollBar | kEditOptionNoAutoScroll);
  if (d.mode == 0) {
    HideItems(dialog, {kMustBeLabel, kMustBeType, kBooleanNote, kValidateItem});
    d.resultMenu = NewResultTypeMenu();
    if (d.resultMenu != nullptr)
      InstallPopupMenuItem(kResultPopup, 0, int16_t(f->definition.type), d.resultMenu, 0, false, true);
    // The repetition count runs from 2 to 1000 and stays disabled until the repeating box is
    // checked.
    SetEditItemLongRange(kMaximumItem, 2, 2, 1000);
    EnableDItem(kMaximumItem, false);
  } else {
    HideItems(dialog, {kStorageButton, kResultLabel, kResultPopup, kRepeatingItem, kMaximumItem,
                       kValuesLabel});
    if (d.mode != 4) HideDItem(dialog, kEvaluateItem);
    if (d.mode != 3) HideDItem(dialog, kValidateItem);
    ShowDItem(dialog, kMustBeLabel);
    if (d.mode == 2 || d.mode == 3)
      ShowDItem(dialog, kBooleanNote);
    else
      HideDItem(dialog, kBooleanNote);
    ShowMustBe(d.mode, f->definition.type);
    ShowDItem(dialog, kMustBeType);
  }
  const unsigned char none[1] = {0};
  d.relationship[0] = 0;
  if (NewFieldList(f->file, dialog, kFieldsItem, none, none, &d.fields) && d.fields != nullptr) {
    ListPtr(d.fields)->doubleClickItem = kInsertField;
    InstallListItem(kFieldsItem, d.fields);
  }
  CreateRelationshipPopup(none, true, &d.relationshipMenu, dialog, kRelationshipItem, f->file);
  Rect bounds{0, 0, 0, 0};
  d.operators = ListNew(dialog, &bounds, kOperatorsItem, 0, kDialogFontSize, 0, kListBarInside, false);
  if (d.operators != nullptr) {
    ListSetAdd(ListPtr(d.operators)->options, kListKeepsRows);
    ListPtr(d.operators)->doubleClickItem = kInsertOperator;
    if (ListAddRows(d.operators, -1, kOperatorCount))
      for (int16_t i = 1; i <= kOperatorCount; ++i) {
        Str255 op;
        GetIndString(op, kOperatorNames, i);
        // String lists count from 1 and rows from 0.
        ListSetRowText(d.operators, i - 1, op);
      }
    InstallListItem(kOperatorsItem, d.operators);
  }
  d.viewMenu = ML_GetMenu(kViewMenu);
  // Entry 1 is selected to match the by-name view loaded below, since a view is the entry number
  // less one.
  if (d.viewMenu != nullptr) InstallPopupMenuItem(kViewPopup, 0, 1, d.viewMenu, 0, false, true);
  Rect functionBounds{0, 0, 0, 0};
  d.functions =
      ListNew(dialog, &functionBounds, kFunctionsItem, 0, kDialogFontSize, 0, kListBarInside, false);
  if (d.functions != nullptr) {
    ListSetAdd(ListPtr(d.functions)->options, kListKeepsRows);
    ListSetAdd(ListPtr(d.functions)->options, kListHeaderRows);
    ListPtr(d.functions)->doubleClickItem = kInsertFunction;
    FillFunctionList(f->file, d.functions, kFunctionsByName);
    InstallListItem(kFunctionsItem, d.functions);
  }
  // A text compiled before holds the compiler's stored form: it is shown as display text.
  Handle shown = *d.text;
  // Works on a duplicate because the conversion rewrites its handle, and the draft's stored form
  // must survive a Cancel. For 100 stored bytes the size passed is 656. If duplicating fails, the
  // control is left empty.
  if (shown != nullptr && HandToHand(&shown) == 0) {
    const int32_t size =
        RegenerateFormulaText(f->file, shown, int32_t(GetHandleSize(shown)) * 4 + 256);
    SetItemTextBytes(kFormulaItem, *shown, size);
    DisposeHandle(shown);
  }
  d.ownKey[0] = 0;
  // Only modes 0 and 4 give the compiler a key of their own. A new field, or one whose key exceeds
  // 50 bytes, gets the key made by MakeKindKey; other modes leave it empty, which Compile passes
  // on as null.
  if (d.mode == 0 || d.mode == 4) {
    if (IsExistingField(f) && f->fieldKey[0] <= kOwnKeyMax)
      std::memcpy(d.ownKey, f->fieldKey, size_t(f->fieldKey[0]) + 1);
    else
      MakeKindKey(d.ownKey, 0);
  }
  if (d.mode == 0 && (f->definition.entryOptions & kEntryRepeating) != 0) {
    SetItemChecked(kRepeatingItem, true);
    EnableDItem(kMaximumItem, true);
    SetItemLong(kMaximumItem, f->definition.repetitions);
  }
  if (d.mode == 0 || d.mode == 4)
    SetItemChecked(kEvaluateItem, (f->definition.entryOptions & kEvaluateAlways) == 0);
  if (d.mode == 3) SetItemChecked(kValidateItem, (f->definition.validation & kValidateAlways) == 0);
  UpdateOkState();
}

// Turning repetition on also selects the whole count, ready to be typed over.
void EnableMaximum(DialogPtr dialog) {
  const bool on = IsItemChecked(kRepeatingItem);
  EnableDItem(kMaximumItem, on);
  if (on) SelIText(dialog, kMaximumItem, 0, 32767);
}

// Refusals of a new result type for a field others rely on; true when it may stand.
bool ResultTypeAllowed(CalcDialog& d) {
  FieldDraft* f = d.draft;
  // Only the calculation of a field already in the file can have dependents on its result type.
  if (d.mode != 0 || !IsExistingField(f)) return true;
  const uint8_t type = f->definition.type;
  if (type != kTextType && type != kDateType && type != kContainerType) return true;
  Str255 other;
  int16_t code = 0;
  // The summary test comes first, and the relationship test runs only for a container type when
  // the first found nothing. One code therefore describes the first conflict, and other names what
  // is involved.
  if (FindFieldUse(f->file, f->fieldKey, f->definition.kind, type, kUseBySummaryType, other) !=
      kFieldNotUsed) {
    code = kResultTypeInUse;
  } else if (type == kContainerType &&
             FindFieldUse(f->file, f->fieldKey, f->definition.kind, type, kUseByRelationship,
                          other) == kFieldUsedByRelationship) {
    code = kContainerMatchField;
  }
  if (code == 0) return true;
  ShowDefinitionError(&code, f->fieldKey, other, f->file);
  // The alert may have made another dialog current, so this one is restored before its items are
  // used again.
  SetCurrentDialog(d.dialog);
  return false;
}

// Order matters here. The type is checked before anything changes, then the typed text replaces
// the draft's text, and only a successful compile lets the check boxes reach the definition. Each
// failure returns false with the dialog still usable.
bool Compile(CalcDialog& d) {
  FieldDraft* f = d.draft;
  if (!ResultTypeAllowed(d)) return false;
  PushCursor(kWaitCursor);
  Handle typed = GetItemTextHandle(kFormulaItem, kFormulaLimit, nullptr);
  if (typed == nullptr) {
    PopCursor();
    ShowErrorAlert(2);
    SetCurrentDialog(d.dialog);
    return false;
  }
  // The draft takes ownership of the typed handle, so the former text is freed here and typed must
  // not be.
  if (*d.text != nullptr) DisposeHandle(*d.text);
  *d.text = typed;
  if (*d.code == nullptr) *d.code = NewHandle(0);
  if (*d.code == nullptr) {
    PopCursor();
    ShowErrorAlert(2);
    SetCurrentDialog(d.dialog);
    return false;
  }
  // Emptied so that code from an earlier compile cannot remain.
  SetHandleSize(*d.code, 0);
  if (d.mode == 0 || d.mode == 3 || d.mode == 4) MarkStructureChanged(f->file);
  // The compiler rewrites the text it is given: the control's text is compiled from a copy,
  // so that error offsets stay those of what the user sees.
  Handle shown = typed;
  // If the duplicate cannot be made, compiling goes on and the error positions are applied to the
  // rewritten text instead.
  if (HandToHand(&shown) != 0) shown = nullptr;
  int16_t errorStart = 0, errorEnd = 0;
  ErrorNumber error = 0;
  const Boolean ok = CompileFormula(f->file, *d.text, *d.code, d.ownKey[0] > 0 ? d.ownKey : nullptr,
                                    &errorStart, &errorEnd, &error, kFormulaContext);
  PopCursor();
  if (!ok) {
    const Handle positions = shown != nullptr ? shown : *d.text;
    // The compiler's offsets count a line end as one character, while the control counts two.
    const int32_t from = ControlPosition(positions, errorStart);
    const int32_t to = ControlPosition(positions, errorEnd);
    SelectItemText(kFormulaItem, from, to);
    Str255 wrong;
    wrong[0] = 0;
    const int32_t size = int32_t(GetHandleSize(positions));
    // The offending text is cut to the 255 bytes its length byte can count, and also stops at the
    // end of the text.
    for (int32_t i = errorStart; i < errorEnd && i < size && wrong[0] < 255; ++i)
      wrong[++wrong[0]] = uint8_t((*positions)[i]);
    if (shown != nullptr) DisposeHandle(shown);
    int16_t code = int16_t(error);
    ShowDefinitionError(&code, d.ownKey, wrong, f->file);
    SetCurrentDialog(d.dialog);
    FocusDItem(kFormulaItem);
    // Selected a second time because the alert and the change of focus come between; the first
    // selection is there while the alert is up.
    SelectItemText(kFormulaItem, from, to);
    return false;
  }
  if (shown != nullptr) DisposeHandle(shown);
  if (d.mode == 0) {
    if (IsItemChecked(kRepeatingItem)) {
      f->definition.entryOptions |= kEntryRepeating;
      // The count is read only when repetition is on, so turning it off leaves the former number
      // in the definition.
      f->definition.repetitions = int16_t(GetItemLong(kMaximumItem));
    } else {
      f->definition.entryOptions &= uint16_t(~kEntryRepeating);
    }
  }
  if (d.mode == 0 || d.mode == 4) {
    if (IsItemChecked(kEvaluateItem))
      f->definition.entryOptions &= uint16_t(~kEvaluateAlways);
    else
      f->definition.entryOptions |= kEvaluateAlways;
  }
  if (d.mode == 3) {
    if (IsItemChecked(kValidateItem))
      f->definition.validation &= uint16_t(~kValidateAlways);
    else
      f->definition.validation |= kValidateAlways;
  }
  return true;
}

// A null first handle counts as empty, but a null second one never matches, not even an empty
// first.
bool SameBytes(Handle a, Handle b) {
  const Size n = a != nullptr ? GetHandleSize(a) : 0;
  if (b == nullptr || GetHandleSize(b) != n) return false;
  return n == 0 || std::memcmp(*a, *b, size_t(n)) == 0;
}

// Tells the caller whether mode 0's OK altered the field. It compares the definition members that
// matter to a calculation first and then the compiled code.
bool CalculationChanged(CalcDialog& d) {
  const FieldDefinition& now = d.draft->definition;
  const FieldDefinition& was = d.openingDefinition;
  if (now.kind != was.kind || now.type != was.type || now.indexState != was.indexState ||
      now.indexLanguage != was.indexLanguage)
    return true;
  if ((now.entryOptions & kEntryRepeating) != (was.entryOptions & kEntryRepeating) ||
      now.repetitions != was.repetitions)
    return true;
  if ((now.entryOptions & kEvaluateAlways) != (was.entryOptions & kEvaluateAlways)) return true;
  if (d.codeCopy == nullptr || !SameBytes(*d.code, d.codeCopy)) return true;
  const int32_t length = *d.text != nullptr ? int32_t(GetHandleSize(*d.text)) : 0;
  // Reached when the code is identical. If the text grew from 12 to 14 bytes, as with added
  // blanks, the text alone is written to the file here and the answer stays false.
  if (length != d.openingLength && IsExistingField(d.draft)) {
    unsigned char textKind[4], codeKind[4];
    MakeKindKey(textKind, 5);
    MakeKindKey(codeKind, 6);
    PutFieldFormula(d.draft->file, d.draft->fieldKey, textKind, codeKind, *d.text, nullptr);
  }
  return false;
}

void StorageOptions(CalcDialog& d) {
  // The decision below reads the compiled code, so a formula that does not compile never gets to
  // the storage options.
  if (!Compile(d)) return;
  FieldDraft* f = d.draft;
  const Boolean cannotStore =
      FormulaNeedsUnstored(f->file, *d.code, int32_t(GetHandleSize(*d.code)));
  // A formula that cannot be stored has its kind and index state forced before the options open,
  // so they start from a valid combination.
  if (cannotStore) {
    f->definition.kind = kFieldKindUnstoredCalculation;
    f->definition.indexState = 0;
  }
  CalcStorageOptions(f, cannotStore);
  SetCurrentDialog(d.dialog);
}

}  // namespace

// Returns true only for OK, and in mode 0 only if CalculationChanged agrees. A null draft, a mode
// outside 0 to 4 or a dialog that cannot be made gives false. Each list and menu is checked before
// use, as any of them may have failed to be created.
Boolean SpecifyCalculation(FieldDraft* draft, int16_t mode) {
  if (draft == nullptr || mode < 0 || mode > 4) return false;
  PushCursor(kWaitCursor);
  CalcDialog d{};
  d.draft = draft;
  d.mode = mode;
  d.dialog = GetNewDialog(kDialogId, 0);
  if (d.dialog == nullptr) {
    PopCursor();
    return false;
  }
  SetUp(d);
  PopCursor();
  ShowDialog(d.dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(d.dialog, &item);
    if (item == kCancel) break;
    if (item == kOK) {
      // Checked again here, so an OK that arrives with an empty formula is ignored.
      if (!HasText()) continue;
      // The loop ends on OK only after a successful compile; otherwise the user goes on editing.
      if (Compile(d)) break;
      continue;
    }
    if (item == kFormulaItem) {
      UpdateOkState();
    } else if (item == kRepeatingItem && mode == 0) {
      EnableMaximum(d.dialog);
    } else if (item == kValuesLabel && mode == 0) {
      // Clicking the label acts like clicking the box, which this branch has to toggle itself.
      ToggleItemCheck(kRepeatingItem);
      EnableMaximum(d.dialog);
    } else if (item == kResultPopup && mode == 0) {
      const int16_t value = GetPopupItemValue(kResultPopup);
      // Written to the draft at once because Compile tests the type found there.
      if (value >= 1 && value <= 5) draft->definition.type = uint8_t(value);
    } else if (item >= kFirstInsertButton && item <= kLastInsertButton) {
      InsertButtonCaption(item);
      UpdateOkState();
    } else if (item == kRelationshipItem) {
      if (HandleRelationshipPopup(d.relationship, true, d.relationshipMenu, d.dialog,
                                  kRelationshipItem, draft->file) &&
          d.fields != nullptr) {
        const unsigned char none[1] = {0};
        // The list is reloaded only when the pop-up handler reports a change, and the kept
        // relationship also qualifies names inserted later.
        LoadFieldList(draft->file, d.relationship, none, d.fields);
      }
    } else if (item == kInsertField) {
      InsertSelectedField(d);
      UpdateOkState();
    } else if (item == kInsertOperator) {
      InsertSelectedRow(d.operators, true);
      UpdateOkState();
    } else if (item == kInsertFunction) {
      InsertSelectedRow(d.functions, false);
      UpdateOkState();
    } else if (item == kViewPopup) {
      // Pop-up entry 1 is view 0, entry 2 is view 1, and so on.
      FillFunctionList(draft->file, d.functions, int16_t(GetPopupItemValue(kViewPopup) - 1));
      if (d.functions != nullptr) ListDraw(d.functions);
    } else if (item == kStorageButton && mode == 0) {
      StorageOptions(d);
    }
  }
  // The lists go before the dialog they were created in.
  if (d.fields != nullptr) ListDispose(&d.fields);
  if (d.operators != nullptr) ListDispose(&d.operators);
  if (d.functions != nullptr) ListDispose(&d.functions);
  DisposeDialog(&d.dialog);
  // Evaluated after the dialog is gone, which works because the comparison needs only the draft
  // and the snapshot. It has to come before codeCopy is freed.
  const bool answer = item == kOK && (mode != 0 || CalculationChanged(d));
  if (d.codeCopy != nullptr) DisposeHandle(d.codeCopy);
  if (d.resultMenu != nullptr) M_DisposeMenu(d.resultMenu);
  if (d.viewMenu != nullptr) M_DisposeMenu(d.viewMenu);
  DisposeRelationshipPopup(&d.relationshipMenu);
  return answer;
}
