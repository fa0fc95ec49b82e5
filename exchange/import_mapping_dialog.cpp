// Dialog 5039, Import Field Mapping.
#include "import_mapping_dialog.h"

#include <cstring>
#include <string>

#include "access_privileges.h"
#include "control_labels.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "exchange_reader.h"
#include "file_errors.h"
#include "file_record.h"
#include "import_scan.h"
#include "import_state.h"
#include "import_types.h"
#include "list_control.h"
#include "password_records.h"
#include "pending_services.h"
#include "script_engine.h"
#include "tb_fonts.h"
#include "tb_menus.h"

namespace {

constexpr int16_t kMappingDialog = 5039;
constexpr int16_t kImportItem = 1, kCancelItem = 2, kDataList = 3, kFieldList = 4,
                  kDataTitle = 5, kFieldsTitle = 6, kAddRadio = 7, kReplaceRadio = 8,
                  kPreviousItem = 10, kNextItem = 11, kPositionItem = 12, kCharsetLabel = 13,
                  kCharsetPopup = 14, kViewPopup = 16, kAddKey = 17, kReplaceKey = 18,
                  kDefineFieldsItem = 19;
constexpr int16_t kCharsetMenu = 44, kViewByMenu = 10009;
constexpr int16_t kNoArrowBitmap = 530;  // 531 is the arrow
constexpr ErrorNumber kNothingSelected = 409;
constexpr int16_t kListFontSize = 9;
constexpr int16_t kDialogFont = 1, kDialogFontSize = 8;  // the templates' font

// One run of the dialog. The lists are parallel: row i of data shows the source value that goes
// into the field named in row i of fields, so a row's position is the mapping itself.
struct Mapping {
  FileRecord* file = nullptr;
  ListHandle data = nullptr, fields = nullptr;
  MenuHandle viewMenu = nullptr, charsetMenu = nullptr;
  std::vector<TargetField> targets;
  std::vector<SourceField> sources;
  bool databaseSource = false;
  ImportScan scan;
  // True while scan holds something that ReleaseImportScan must free.
  bool scanning = false;
};

// The data list scrolls with the field list, row for row.
ListHandle ScrolledWithFields = nullptr;
// The list's callback passes only a row count, so the other list has to be reached through a
// file-level pointer.
void FieldListScrolled(int32_t rows) {
  if (ScrolledWithFields) ListScroll(ScrolledWithFields, rows);
}

void SetP(StringPtr to, const std::string& s) {
  to[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(to + 1, s.data(), to[0]);
}

int32_t Rows(ListHandle list) { return list ? ListPtr(list)->rowCount : 0; }

// The comparison takes in the length byte, so a key that merely begins another does not match, and
// an empty key finds nothing. The result points into m.targets and is void once that vector is
// replaced.
const TargetField* TargetOfKey(const Mapping& m, const unsigned char* key) {
  for (const TargetField& t : m.targets)
    if (key[0] > 0 && std::memcmp(t.fieldKey, key, size_t(key[0]) + 1) == 0) return &t;
  return nullptr;
}

// List rows hold no key, so the name is the way back from a row to its field. It must match byte
// for byte, which requires that rows show names uncut.
const TargetField* TargetOfName(const Mapping& m, ConstStr255Param name) {
  for (const TargetField& t : m.targets)
    if (name[0] > 0 && std::memcmp(t.name, name, size_t(name[0]) + 1) == 0) return &t;
  return nullptr;
}

void GrowTo(ListHandle list, int32_t count) {
  if (Rows(list) < count) ListAddRows(list, Rows(list), count - Rows(list));
}

// Both lists as long as the longer.
void EvenRows(Mapping& m) {
  // With 12 source values and 8 fields the field list gets 4 blank rows. Equal lengths let the two
  // lists scroll together to the end.
  const int32_t n = Rows(m.data) > Rows(m.fields) ? Rows(m.data) : Rows(m.fields);
  GrowTo(m.data, n);
  GrowTo(m.fields, n);
}

// The field list's rows: each field's name with its arrow; a target that cannot receive
// data dimmed, without an arrow.
void ShowFieldRows(Mapping& m, const std::vector<ImportOrderEntry>& rows) {
  GrowTo(m.fields, int32_t(rows.size()));
  // The loop covers every row of the list, not just those in rows, so names and arrows left by a
  // longer order are wiped.
  for (int32_t i = 0; i < Rows(m.fields); ++i) {
    const TargetField* t = size_t(i) < rows.size() ? TargetOfKey(m, rows[size_t(i)].fieldKey) : nullptr;
    const unsigned char empty[1] = {0};
    ListSetRowText(m.fields, i, t ? t->name : empty);
    // False for a blank row as well, which then takes no arrow. Where it is true, t was found, so
    // i lies inside rows and the index below holds.
    const bool importable = t && IsImportableTarget(m.file, *t, m.databaseSource);
    ListSetRowFlag(m.fields, i, kRowFlagDisabled, t && !importable);
    ListSetRowFlag(m.fields, i, kRowFlagNoCheck, !importable);
    ListSetRowFlag(m.fields, i, kRowFlagCheck, importable && rows[size_t(i)].import ? 1 : 0);
  }
  EvenRows(m);
}

// The stored order into the field list. Rows that do not fit (the list's memory runs out)
// are dropped from the rows and from the file's stored order.
void LoadStoredRows(Mapping& m, std::vector<ImportOrderEntry>* rows) {
  int32_t fit = int32_t(rows->size());
  // All rows are added in one go; if that is refused they are added singly, and fit ends as the
  // number the list accepted.
  if (!ListAddRows(m.fields, 0, fit)) {
    fit = 0;
    while (fit < int32_t(rows->size()) && ListAddRows(m.fields, fit, 1)) ++fit;
  }
  for (int32_t i = 0; i < fit; ++i) {
    const TargetField* t = TargetOfKey(m, (*rows)[size_t(i)].fieldKey);
    // An entry without a known field keeps its blank row, so the entries after it stay beside
    // their source values.
    if (t == nullptr) continue;
    ListSetRowText(m.fields, i, t->name);
    Str255 shown;
    // Reading the text back shows whether the list really took it. The length byte is compared
    // too, so a shortened name counts as a failure.
    if (!ListGetRowText(m.fields, i, shown) || std::memcmp(shown, t->name, size_t(t->name[0]) + 1) != 0) {
      fit = i;  // its text did not fit
      break;
    }
  }
  // If the text of row 30 out of 40 fails, fit is 30: rows 30 to 39 leave the list and the vector,
  // and the shorter order is stored.
  if (fit < int32_t(rows->size())) {
    ListDeleteRows(m.fields, fit, Rows(m.fields) - fit);
    rows->resize(size_t(fit));
    StoreImportOrder(m.file, *rows);
  }
  ShowFieldRows(m, *rows);
}

// The rows as they stand now, read back from the list (a drag moves them there); trimmed,
// up to the last row that names a field.
std::vector<ImportOrderEntry> CurrentRows(const Mapping& m, bool trim = true) {
  // Without trim the blank rows at the end are kept, so that DefineFieldsFromMapping can put new
  // fields into them.
  std::vector<ImportOrderEntry> rows;
  for (int32_t i = 0; i < Rows(m.fields); ++i) {
    ImportOrderEntry e{};
    Str255 name;
    const TargetField* t = ListGetRowText(m.fields, i, name) ? TargetOfName(m, name) : nullptr;
    if (t) {
      std::memcpy(e.fieldKey, t->fieldKey, size_t(t->fieldKey[0]) + 1);
      e.import = ListGetRowFlag(m.fields, i, kRowFlagCheck) != 0;
    }
    // A blank row is pushed as an empty entry; leaving it out would shift each later field to the
    // wrong source value.
    rows.push_back(e);
  }
  while (trim && !rows.empty() && rows.back().fieldKey[0] == 0) rows.pop_back();
  return rows;
}

// The record shown: its values in the data list, its position in item 12, the arrows.
void ShowRecord(Mapping& m) {
  // The list grows for a longer record but does not shrink for a shorter one. Rows past the
  // record's last value are set to empty text, so nothing of the previous record stays visible.
  GrowTo(m.data, int32_t(m.scan.values.size()));
  for (int32_t i = 0; i < Rows(m.data); ++i) {
    Str255 text;
    SetP(text, size_t(i) < m.scan.values.size() ? m.scan.values[size_t(i)] : std::string());
    ListSetRowText(m.data, i, text);
  }
  EvenRows(m);
  Str255 position;
  ScanPositionText(m.scan, CurrentImport.recordCount, position);
  SetIText(kPositionItem, position);
  EnableDItem(kPreviousItem, m.scan.previousEnabled);
  EnableDItem(kNextItem, m.scan.nextEnabled);
  ListDraw(m.data);
}

// After a scan step: where the button pressed went dim, the other one (or Import) takes the
// default and the focus.
void MoveDefaultFrom(const Mapping& m, int16_t pressed) {
  // Pressing Next up to the last record dims Next, and Previous becomes the default if it is
  // enabled. If neither can be used, Import does.
  const bool dim = pressed == kNextItem ? !m.scan.nextEnabled : !m.scan.previousEnabled;
  if (!dim) return;
  const int16_t other = pressed == kNextItem ? kPreviousItem : kNextItem;
  const bool otherOn = pressed == kNextItem ? m.scan.previousEnabled : m.scan.nextEnabled;
  const int16_t next = otherOn ? other : kImportItem;
  SetDefaultButton(next);
  FocusDItem(next);
}

// From the source's start: the names, else record 1.
void StartScan(Mapping& m) {
  // The old scan must be released before it is overwritten, or what it holds could no longer be
  // freed. This matters when the character set changes, which starts the scan a second time.
  if (m.scanning) ReleaseImportScan(m.file, &m.scan);
  m.scan = ImportScan{};
  m.scanning = BeginImportScan(m.file, &m.scan) != 0;
  ShowRecord(m);
}

// Also passed to CutLabelToWidth as its measuring function, hence the pointer and length. The
// length must lie in 0 to 255 to fit the Str255.
int16_t DialogTextWidth(const unsigned char* text, int16_t length) {
  Str255 s;
  s[0] = uint8_t(length);
  std::memcpy(s + 1, text, size_t(length));
  return ML_StringWidth(s, kDialogFont, kDialogFontSize, 0);
}

// A title cut with "..." to the item's width less that of the item's own text, its
// placeholder left out.
void FitTitleToItem(DialogPtr dialog, int16_t item, char placeholder, Str255 title) {
  int16_t kind = 0;
  void* control = nullptr;
  Rect r{};
  GetDItem(dialog, item, &kind, &control, &r);
  // Without the control there is no width to fit, and the title stays whole.
  if (control == nullptr) return;
  Str255 text;
  GetDialogItemText(dialog, item, text);
  std::string rest(reinterpret_cast<const char*>(text + 1), text[0]);
  const std::string mark = {'^', placeholder};
  for (size_t at; (at = rest.find(mark)) != std::string::npos;) rest.erase(at, 2);
  // An item 200 wide whose fixed text measures 60 leaves 140 for the title; a negative remainder
  // is passed on as 0.
  const int16_t width = int16_t(r.right - r.left -
                                DialogTextWidth(reinterpret_cast<const unsigned char*>(rest.data()),
                                                int16_t(rest.size())));
  CutLabelToWidth(title, width > 0 ? width : 0, DialogTextWidth);
}

// Define Fields from the dialog: the order chosen is applied again; under Import Order the
// rows stay and the fields made meanwhile go into the empty rows, then into new rows.
void DefineFieldsFromMapping(Mapping& m) {
  // Taken before DefineFields, while the names in the list still match m.targets. The copy of the
  // old targets serves to tell afterwards which fields are new.
  std::vector<ImportOrderEntry> rows = CurrentRows(m, false);
  const std::vector<TargetField> before = m.targets;
  DefineFields(m.file);
  m.targets = ReadTargetFields(m.file);
  // Without the view menu no other order can have been chosen, so the rows are treated as the
  // user's own.
  const int16_t order = m.viewMenu ? GetPopupItemValue(kViewPopup) : int16_t(kViewImportOrder);
  if (order >= kViewMatchingNames && order < kViewImportOrder) {
    ShowFieldRows(m, FieldListInOrder(m.file, ImportViewOrder(order), m.sources, m.databaseSource,
                                      CurrentRows(m)));
  } else {
    // Rows of fields deleted meanwhile are empty now.
    for (ImportOrderEntry& e : rows)
      if (e.fieldKey[0] && !TargetOfKey(m, e.fieldKey)) e = ImportOrderEntry{};
    // The position only moves forward, so new fields fill the gaps from the top. Rows A, blank, B
    // with new fields C and D become A, C, B, D.
    size_t at = 0;
    for (const TargetField& t : m.targets) {
      bool existed = false;
      // Fields are compared by key, so one that was merely renamed is not taken for a new one and
      // keeps its row.
      for (const TargetField& b : before)
        existed = existed || std::memcmp(b.fieldKey, t.fieldKey, size_t(t.fieldKey[0]) + 1) == 0;
      if (existed) continue;
      ImportOrderEntry e{};
      std::memcpy(e.fieldKey, t.fieldKey, size_t(t.fieldKey[0]) + 1);
      e.import = IsImportableTarget(m.file, t, m.databaseSource);
      while (at < rows.size() && rows[at].fieldKey[0] != 0) ++at;
      if (at < rows.size()) rows[at] = e;
      else rows.push_back(e);
    }
    ShowFieldRows(m, rows);
  }
  ListDraw(m.fields);
}

ListHandle NewMappingList(DialogPtr dialog, int16_t item) {
  Rect bounds{0, 0, 0, 0};
  ListHandle list = ListNew(dialog, &bounds, item, 0, kListFontSize, 0, kListBarInside, false);
  if (list == nullptr) return nullptr;
  ListSetAdd(ListPtr(list)->options, kListKeepsRows);
  InstallListItem(item, list);
  return list;
}

void SetUpPopups(Mapping& m, DialogPtr dialog) {
  m.viewMenu = ML_GetMenu(kViewByMenu);
  if (m.viewMenu) {
    // Only the first source field is looked at: if it has no name, the source counts as having
    // none and Matching Names cannot be chosen.
    if (m.sources.empty() || m.sources.front().name.empty())
      DisableItem(m.viewMenu, kViewMatchingNames);
    InstallPopupMenuItem(kViewPopup, 0, kViewLastOrder, m.viewMenu, 0, false, true);
  }
  if (m.databaseSource) {
    HideDItem(dialog, kCharsetLabel);
    HideDItem(dialog, kCharsetPopup);
    // charsetMenu stays null for a database source, and Release skips it.
    return;
  }
  m.charsetMenu = ML_GetMenu(kCharsetMenu);
  // Popup items count from 1 and ImportCharacterSet from 0, so set 2 shows as item 3. The
  // kCharsetPopup case takes the 1 off again.
  if (m.charsetMenu)
    InstallPopupMenuItem(kCharsetPopup, 0, int16_t(ImportCharacterSet + 1), m.charsetMenu, 0,
                         false, true);
  // For this type the popup stays visible with its present choice but cannot be changed.
  if (CurrentImport.type == kImportDbf) {
    EnableDItem(kCharsetLabel, false);
    EnableDItem(kCharsetPopup, false);
  }
}

// Also called after a setup that failed halfway, so each part is tested before it is freed. The
// scroll pointer is cleared first, so that no callback can reach the data list once it is gone.
void Release(Mapping& m, DialogPtr* dialog) {
  ScrolledWithFields = nullptr;
  if (m.scanning) ReleaseImportScan(m.file, &m.scan);
  if (m.data) ListDispose(&m.data);
  if (m.fields) ListDispose(&m.fields);
  if (*dialog) DisposeDialog(dialog);
  if (m.viewMenu) M_DisposeMenu(m.viewMenu);
  if (m.charsetMenu) M_DisposeMenu(m.charsetMenu);
  ParamText(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

// On entry rows is the stored order, which LoadStoredRows may shorten; pressing Import replaces it
// with the rows on screen. The dialog is built, filled from the order and the scan, then run in a
// loop until Cancel or an Import with at least one arrow.
MappingAnswer ImportMappingWindow(FileRecord* file, std::vector<ImportOrderEntry>* rows) {
  Mapping m;
  m.file = file;
  m.targets = ReadTargetFields(file);
  m.databaseSource = CurrentImport.type == kImportDatabase;
  for (const SourceFieldName& n : ReadSourceFieldNames(file))
    m.sources.push_back(SourceField{n.name, n.type, n.kind});
  Str255 importTitle, targetTitle;
  std::memcpy(importTitle, ExchangeFileSpec.name, size_t(ExchangeFileSpec.name[0]) + 1);
  std::memcpy(targetTitle, file->spec.name, size_t(file->spec.name[0]) + 1);
  const unsigned char none[1] = {0};
  // The titles can be cut only once the items' sizes are known, so the dialog is made with empty
  // parameters. The cut titles are set afterwards and the texts refreshed.
  ParamText(none, none, nullptr, nullptr);
  DialogPtr dialog = GetNewDialog(kMappingDialog, 0);
  // Nothing but the parameter texts has been set up yet, so there is nothing to release. The
  // separate answer lets the caller tell this from a cancel.
  if (dialog == nullptr) return MappingAnswer::kNoWindow;
  FitTitleToItem(dialog, kDataTitle, '0', importTitle);
  FitTitleToItem(dialog, kFieldsTitle, '1', targetTitle);
  ParamText(importTitle, targetTitle, nullptr, nullptr);
  RefreshDialogTexts(dialog);
  // The tests run from left to right and stop at the first failure, so a list not reached stays
  // null for Release.
  if (DialogSetUpFailed(dialog) || !(m.data = NewMappingList(dialog, kDataList)) ||
      !(m.fields = NewMappingList(dialog, kFieldList))) {
    Release(m, &dialog);
    return MappingAnswer::kCancelled;
  }
  ListRecord* r = ListPtr(m.fields);
  ListSetAdd(r->options, kListCheckColumn);
  ListSetAdd(r->options, kListHandleColumn);
  ListSetCheckBitmaps(m.fields, kNoArrowBitmap, 2);
  // Set only now that both lists exist, and before the field list gets its scroll callback.
  ScrolledWithFields = m.data;
  ListPtr(m.fields)->scrolled = FieldListScrolled;
  // The data list is read only: the field list is where the user works.
  std::memset(ListPtr(m.data)->clickOptions, 0, sizeof ListPtr(m.data)->clickOptions);
  // The order is loaded before the scan, because the loop after StartScan takes arrows off rows
  // that must already be there.
  LoadStoredRows(m, rows);
  // Fills m.scan.values, which the loop below needs. With 10 fields per record and 7 values shown,
  // rows 7 to 9 lose their arrow and rows from 10 on are left alone.
  StartScan(m);
  // Values of a record shorter than the source's count: their rows lose the arrow.
  for (int32_t i = int32_t(m.scan.values.size()); i < Rows(m.fields); ++i)
    if (CurrentImport.fieldsPerRecord >= 0 && i < CurrentImport.fieldsPerRecord)
      ListSetRowFlag(m.fields, i, kRowFlagCheck, 0);
  const bool mayCreate = (file->privilegeFlags & kMayCreateRecords) != 0;
  const bool mayEdit = (file->privilegeFlags & kMayEditRecords) != 0;
  // The mode is adjusted before the radio buttons are set up, so that they start from it. When
  // both privileges are missing the second test decides, and the mode is add.
  if (!mayCreate) CurrentImport.mode = kImportReplaceMode;
  if (!mayEdit) CurrentImport.mode = kImportAddMode;
  AddRadioGroup(kAddRadio, kReplaceRadio,
                CurrentImport.mode == kImportReplaceMode ? kReplaceRadio : kAddRadio, false);
  EnableDItem(kAddRadio, mayCreate);
  EnableDItem(kAddKey, mayCreate);
  EnableDItem(kReplaceRadio, mayEdit);
  EnableDItem(kReplaceKey, mayEdit);
  // The structure may change only in a file open here alone, with full access, no script
  // waiting on it.
  EnableDItem(kDefineFieldsItem, FileIsLocal(file) &&
                                     (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) &&
                                     !ScriptEngine.paused);
  SetUpPopups(m, dialog);
  ShowDialog(dialog);
  int16_t item = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancelItem) break;
    if (item == kImportItem) {
      *rows = CurrentRows(m);
      // An arrow counts only in a row that names a field. If there is none, the alert appears and
      // the dialog stays open with its rows as they were.
      bool any = false;
      for (const ImportOrderEntry& e : *rows) any = any || (e.fieldKey[0] && e.import);
      if (any) break;
      ShowErrorAlert(kNothingSelected);
      continue;
    }
    switch (item) {
      case kNextItem:
        ScanNextRecord(file, &m.scan);
        ShowRecord(m);
        MoveDefaultFrom(m, kNextItem);
        break;
      case kPreviousItem:
        ScanPreviousRecord(file, &m.scan);
        ShowRecord(m);
        MoveDefaultFrom(m, kPreviousItem);
        break;
      case kAddRadio:
      case kReplaceRadio:
        // This changes only the buttons; CurrentImport.mode is read from them after the loop, and
        // only for Import.
        CheckRadioInGroup(kAddRadio, kReplaceRadio, item, false);
        break;
      case kAddKey:
      case kReplaceKey:
        // The key items stand for the radio buttons and are translated to them, since the group
        // knows only the two radios.
        CheckRadioInGroup(kAddRadio, kReplaceRadio, item == kAddKey ? kAddRadio : kReplaceRadio, false);
        break;
      case kDefineFieldsItem:
        DefineFieldsFromMapping(m);
        break;
      case kFieldList:
        // A row moved by the user: the rows are the user's own order now.
        if (ListPtr(m.fields)->changed) {
          // Cleared so that the next plain click in the list is not taken for another move.
          ListPtr(m.fields)->changed = 0;
          // Were the popup left on a sorted order, Define Fields would apply that order again and
          // undo the user's drag.
          if (m.viewMenu) SetPopupItemValue(kViewPopup, kViewImportOrder);
        }
        break;
      case kViewPopup: {
        const int16_t order = GetPopupItemValue(kViewPopup);
        // Choosing Import Order falls outside this range and leaves the rows as they stand. The
        // other orders are worked out from the present rows.
        if (order >= kViewMatchingNames && order < kViewImportOrder)
          ShowFieldRows(m, FieldListInOrder(file, ImportViewOrder(order), m.sources,
                                            m.databaseSource, CurrentRows(m)));
        ListDraw(m.fields);
        break;
      }
      case kCharsetPopup: {
        const int16_t choice = GetPopupItemValue(kCharsetPopup);
        // Choosing the current set again is ignored, because StartScan would throw the user back
        // to the start of the source.
        if (choice >= 1 && choice <= 4 && uint8_t(choice - 1) != ImportCharacterSet) {
          ImportCharacterSet = uint8_t(choice - 1);
          StartScan(m);
        }
        break;
      }
      default:
        break;
    }
  }
  // Read before Release, while the radio buttons still exist. After Cancel the mode keeps the
  // value it had when the dialog opened, including the adjustment for privileges.
  if (item == kImportItem)
    CurrentImport.mode = GetCheckedRadio(kAddRadio, kReplaceRadio, false) == kReplaceRadio
                             ? kImportReplaceMode
                             : kImportAddMode;
  Release(m, &dialog);
  return item == kImportItem ? MappingAnswer::kImport : MappingAnswer::kCancelled;
}

// The window is reached through this registration, so its signature must stay the one
// SetImportMappingWindow takes.
void InstallImportMappingWindow() { SetImportMappingWindow(ImportMappingWindow); }
