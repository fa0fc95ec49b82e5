// Dialog 5040, Specify Field Order for Export: the fields reached through the chosen
// relationship, the columns of the export, the character set and the formatting choice.
#include <cstring>
#include <string>
#include <vector>

#include "access_privileges.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "export_order.h"
#include "export_records_command.h"
#include "export_run.h"
#include "field_list_builders.h"
#include "file_record.h"
#include "list_control.h"
#include "pstring.h"
#include "relationship_dialogs.h"
#include "relationships.h"
#include "script_engine.h"
#include "script_step.h"
#include "structure_catalog.h"
#include "tb_menus.h"

namespace {

// Runs the modal dialog in which the user picks the columns of an export. SetUp adjusts the run's
// settings to the file type, builds the controls and loads the stored order; ExportOrderWindow
// then handles clicks until Export or Cancel, and Dispose releases everything. The order list on
// screen and the entries vector describe the same columns and must change together. Export stores
// the entries in the file, while the character set and formatting go into CurrentExportRun.
constexpr int16_t kOrderDialog = 5040;
constexpr int16_t kExportItem = 1, kCancelItem = 2, kPlainRadio = 3, kFormattedRadio = 4,
                  kFieldList = 5, kOrderList = 6, kMoveItem = 7, kSummarizeItem = 8,
                  kRelationshipItem = 9, kMoveAllItem = 10, kClearAllItem = 12, kCharsetPopup = 13,
                  kCharsetLabel = 14, kSummarizeText = 15;
constexpr int16_t kCharsetMenu = 44;
constexpr int16_t kExportStrings = 600, kMoveTitle = 33, kClearTitle = 32;
constexpr ErrorNumber kNoFieldsSelected = 410, kContainerRefused = 3900, kNoAccess = 200;
constexpr uint8_t kDos = 1, kLics = 3, kTypeContainer = 5;
constexpr int16_t kListFontSize = 9;

// The null defaults let Dispose work on a dialog that SetUp left half built.
struct OrderDialog {
  FileRecord* file = nullptr;
  DialogPtr dialog = nullptr;
  ListHandle fields = nullptr, order = nullptr;
  MenuHandle relationshipMenu = nullptr, charsetMenu = nullptr;
  // The relationship whose fields are listed; empty means the file's own fields.
  unsigned char relationshipId[256] = {0};
  // What the Move button does now. SetMoveMode returns early when the mode is unchanged, so the
  // button must start with its move title.
  bool moveMode = true;
  std::vector<std::string> entries;  // the order list's rows, as ExportEntry bytes
};

std::string Bytes(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p), p[0] + 1u); }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

int32_t Rows(ListHandle list) { return list ? ListPtr(list)->rowCount : 0; }

// Called on the other list when one is clicked, so that the Move button refers to a single
// selection.
void Deselect(ListHandle list) {
  int32_t row = -1;
  if (ListGetSelection(list, &row)) ListSelectRow(list, row, false);
}

// Whether the field may become a column; the reasons shown when asked.
bool Exportable(OrderDialog& d, ConstStr255Param relationshipId, ConstStr255Param fieldKey,
                bool messages) {
  // The field is checked in the file that holds it: this file, or the related one when an id is
  // given.
  FileRecord* holder = d.file;
  if (relationshipId[0] != 0 && !GetRelatedFile(d.file, relationshipId, true, &holder)) return false;
  if (holder == nullptr) return false;
  FieldDefinition definition{};
  if (!ReadFieldDefinition(holder, fieldKey, &definition)) return false;
  // Containers can be columns only when the export is a database file.
  if (definition.type == kTypeContainer && CurrentExportRun.type != kExportDatabase) {
    if (messages) ShowErrorAlert(kContainerRefused);
    return false;
  }
  if (FieldAccessible(holder, fieldKey) == 0) {
    if (messages) ShowErrorAlert(kNoAccess);
    return false;
  }
  return true;
}

// The order row's text: the field's display name (a related one with its relationship).
bool AppendRow(OrderDialog& d, const std::string& entry) {
  Str255 relationshipId, fieldKey, breakKey, name;
  if (!SplitExportEntry(U(entry), relationshipId, fieldKey, breakKey)) return false;
  if (!FieldDisplayName(d.file, relationshipId, fieldKey, name)) return false;
  const int32_t row = Rows(d.order);
  if (!ListAddRows(d.order, row, 1)) return false;
  ListSetRowText(d.order, row, name);
  // The entry is recorded only once its row exists, so a failure before this leaves rows and
  // entries in step.
  d.entries.push_back(entry);
  return true;
}

// Appends the field as a column unless it is one already; false when it may not be.
bool Move(OrderDialog& d, ConstStr255Param fieldKey, bool messages) {
  if (!Exportable(d, d.relationshipId, fieldKey, messages)) return false;
  Str255 rel, entry;
  const unsigned char none[1] = {0};
  std::memcpy(rel, d.relationshipId, size_t(d.relationshipId[0]) + 1);
  // An entry carries at most 15 bytes of the relationship id. The cut comes before the duplicate
  // test, so that test compares what would really be stored.
  if (rel[0] > 15) rel[0] = 15;
  if (!MakeExportEntry(rel, fieldKey, none, entry)) return false;
  const std::string e = Bytes(entry);
  for (const std::string& have : d.entries)
    if (have == e) return true;
  return AppendRow(d, e);
}

void SetMoveMode(OrderDialog& d, bool move) {
  if (d.moveMode == move) return;
  d.moveMode = move;
  Str255 title;
  GetStrListItem(title, kExportStrings, move ? kMoveTitle : kClearTitle);
  // The built-in title stands in when the string list has none.
  if (title[0] == 0) CStrToPStrMax(move ? ">> Move >>" : "Clear", 255, title);
  SetDialogItemText(d.dialog, kMoveItem, title);
}

// The stored order as the list can show it: entries whose fields are gone, hidden from the
// password, containers outside a database file, or sub-summaries without their summary and
// break fields are left out.
void LoadStoredOrder(OrderDialog& d) {
  const std::vector<std::string> summarizeBy = ReadSummarizeBy(d.file);
  const bool hasSummarize = HasSummarizeByList(d.file);
  for (const std::string& e : ReadExportOrder(d.file)) {
    Str255 relationshipId, fieldKey, breakKey, name;
    if (!SplitExportEntry(U(e), relationshipId, fieldKey, breakKey)) continue;
    if (!FieldDisplayName(d.file, relationshipId, fieldKey, name)) continue;
    if (breakKey[0] != 0) {
      uint8_t kind = 0, type = 0;
      GetFieldKindAndType(d.file, fieldKey, &kind, &type);
      bool matched = false;
      for (const std::string& s : summarizeBy) matched = matched || s == Bytes(breakKey);
      // A sub-summary entry needs all four: no relationship, a summary field, a stored
      // summarize-by list, and its break key in that list. The keys are compared with their length
      // bytes.
      if (relationshipId[0] != 0 || kind != kFieldKindSummary || !hasSummarize || !matched) continue;
    }
    // No messages here, or opening the dialog could raise an alert for each column left out.
    if (!Exportable(d, relationshipId, fieldKey, false)) continue;
    if (!AppendRow(d, e)) break;  // the list cannot grow
  }
}

void Update(OrderDialog& d) { EnableDItem(kClearAllItem, Rows(d.order) > 0); }

// False can leave some parts made; the caller disposes of them and tells a missing window from a
// later failure by the dialog pointer.
bool SetUp(OrderDialog& d) {
  FileRecord* file = d.file;
  // The settings are fixed before the controls are built, because the radio buttons and the popup
  // start from them. DBF always gets DOS. WKS gets Lotus, except when a running script step
  // restores its setup, which keeps the set already there.
  ExportRun& run = CurrentExportRun;
  // 1, 2.
  if (run.type == kExportDbf)
    run.settings.characterSet = kDos;
  else if (run.type == kExportWks &&
           !(ScriptEngine.running && (ScriptEngine.currentStep.options & kStepRestoreSetup)))
    run.settings.characterSet = kLics;
  // These three formats take plain values only, so the formatted choice is switched off here and
  // its button disabled below.
  const bool plainOnly = run.type == kExportSylk || run.type == kExportDbf || run.type == kExportDif;
  if (plainOnly) run.settings.formatOutput = 0;
  d.dialog = GetNewDialog(kOrderDialog, 0);
  if (d.dialog == nullptr) return false;
  SetDialogDefaultItems(kExportItem, kCancelItem);
  AddRadioGroup(kPlainRadio, kFormattedRadio, run.settings.formatOutput ? kFormattedRadio : kPlainRadio,
                false);
  if (plainOnly) EnableDItem(kFormattedRadio, false);
  d.charsetMenu = ML_GetMenu(kCharsetMenu);
  // Menu items count from 1 and character sets from 0, so set 3 shows as item 4.
  if (d.charsetMenu)
    InstallPopupMenuItem(kCharsetPopup, 0, int16_t(run.settings.characterSet + 1), d.charsetMenu, 0,
                         false, true);
  if (run.type == kExportDbf) {
    EnableDItem(kCharsetPopup, false);
    EnableDItem(kCharsetLabel, false);
  }
  // 3.
  const unsigned char own[1] = {0};
  if (!NewFieldList(file, d.dialog, kFieldList, own, nullptr, &d.fields)) return false;
  InstallListItem(kFieldList, d.fields);
  Rect bounds{0, 0, 0, 0};
  d.order = ListNew(d.dialog, &bounds, kOrderList, 0, kListFontSize, 0, kListBarInside, false);
  if (d.order == nullptr) return false;
  ListSetAdd(ListPtr(d.order)->options, kListKeepsRows);
  InstallListItem(kOrderList, d.order);
  // 6, 7.
  const unsigned char empty[1] = {0};
  SetDialogItemText(d.dialog, kSummarizeText, empty);
  // Comes after the order list is made, since AppendRow adds rows to it.
  LoadStoredOrder(d);
  // 8.
  CreateRelationshipPopup(own, true, &d.relationshipMenu, d.dialog, kRelationshipItem, file);
  // 9. Sub-summaries are not offered: the found set is exported record by record.
  EnableDItem(kSummarizeItem, false);
  EnableDItem(kMoveAllItem, true);
  // Nothing is selected yet; a click in either list enables the button.
  EnableDItem(kMoveItem, false);
  Update(d);
  return true;
}

// Each part is tested because SetUp may have stopped anywhere. The lists and the popup go before
// the dialog they were made in.
void Dispose(OrderDialog& d) {
  if (d.fields) ListDispose(&d.fields);
  if (d.order) ListDispose(&d.order);
  if (d.relationshipMenu) DisposeRelationshipPopup(&d.relationshipMenu);
  if (d.dialog) DisposeDialog(&d.dialog);
  if (d.charsetMenu) M_DisposeMenu(d.charsetMenu);
}

ExportOrderAnswer ExportOrderWindow(FileRecord* file) {
  OrderDialog d;
  d.file = file;
  if (!SetUp(d)) {
    // Read before Dispose, which passes on the address of the dialog pointer.
    const bool made = d.dialog != nullptr;
    Dispose(d);
    return made ? ExportOrderAnswer::kCancelled : ExportOrderAnswer::kNoWindow;
  }
  ShowDialog(d.dialog);
  int16_t item = 0;
  for (;;) {
    ModalDialog(d.dialog, &item);
    if (item == kCancelItem) break;
    if (item == kExportItem) {
      // An export without columns is refused: the alert appears and the dialog stays open.
      if (!d.entries.empty()) break;
      ShowErrorAlert(kNoFieldsSelected);
      continue;
    }
    // The row stays at -1 when a list has no selection, and that disables the Move button.
    int32_t row = -1;
    Str255 key;
    switch (item) {
      case kFieldList:
        Deselect(d.order);
        if (ListGetSelection(d.fields, &row)) SetMoveMode(d, true);
        EnableDItem(kMoveItem, row >= 0);
        break;
      case kOrderList:
        Deselect(d.fields);
        if (ListGetSelection(d.order, &row)) SetMoveMode(d, false);
        EnableDItem(kMoveItem, row >= 0);
        break;
      case kMoveItem:
        if (d.moveMode) {
          if (ListGetSelectedText(d.fields, &row, key) && key[0] > 0 && Move(d, key, true))
            ListDraw(d.order);
        } else if (ListGetSelection(d.order, &row) && size_t(row) < d.entries.size()) {
          ListDeleteRows(d.order, row, 1);
          // The entry goes with its row, at the same index, or later rows would stand for the
          // wrong columns.
          d.entries.erase(d.entries.begin() + row);
          Deselect(d.order);
          ListDraw(d.order);
          EnableDItem(kMoveItem, false);
        }
        break;
      case kRelationshipItem:
        if (HandleRelationshipPopup(d.relationshipId, true, d.relationshipMenu, d.dialog,
                                    kRelationshipItem, file)) {
          // The new field list has no selection, so the button goes off. Columns already chosen
          // stay, as each entry carries its own relationship id.
          LoadFieldList(file, d.relationshipId, nullptr, d.fields);
          EnableDItem(kMoveItem, false);
        }
        break;
      case kMoveAllItem:
        // Fields that may not be exported are passed over without an alert, and those already in
        // the order are not added twice.
        for (int32_t r = 0; r < Rows(d.fields); ++r)
          if (ListGetRowText(d.fields, r, key) && key[0] > 0) Move(d, key, false);
        Deselect(d.fields);
        ListDraw(d.order);
        break;
      case kClearAllItem:
        ListDeleteRows(d.order, 0, Rows(d.order));
        d.entries.clear();
        ListDraw(d.order);
        EnableDItem(kMoveItem, false);
        Deselect(d.fields);
        break;
      default:
        break;
    }
    // Clear All follows the row count after each handled click.
    Update(d);
  }
  ExportRun& run = CurrentExportRun;
  // The controls are read after Cancel as well as Export, and before Dispose removes them.
  run.settings.formatOutput =
      GetCheckedRadio(kPlainRadio, kFormattedRadio, false) == kFormattedRadio ? 1 : 0;
  if (d.charsetMenu) {
    const int16_t choice = GetPopupItemValue(kCharsetPopup);
    // Item 2 becomes set 1, DOS; a value outside 1 to 4 leaves the earlier set.
    if (choice >= 1 && choice <= 4) run.settings.characterSet = uint8_t(choice - 1);
  }
  // Cancel leaves the stored order alone. Export replaces it with what the list shows, so stored
  // entries that LoadStoredOrder left out are dropped for good.
  if (item == kExportItem) StoreExportOrder(file, d.entries);
  Dispose(d);
  return item == kExportItem ? ExportOrderAnswer::kExport : ExportOrderAnswer::kCancelled;
}

}  // namespace

// Registers the window as a function pointer, so code that opens it need not know this dialog.
void InstallExportOrderWindow() { SetExportOrderWindow(ExportOrderWindow); }
