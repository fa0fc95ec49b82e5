// DLG 6514, the script edit dialog.
#include "edit_script_dialog.h"

#include <cstring>
#include <vector>

#include "cursor_stack.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "file_references.h"
#include "key_paths.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "list_control.h"
#include "script_catalog.h"
#include "script_paths.h"
#include "script_setups.h"
#include "step_data.h"
#include "stored_record_access.h"
#include "step_lines.h"
#include "step_panel.h"
#include "step_table.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kOk = 1, kCancel = 2;
constexpr int16_t kButtonTexts = 12, kMoveText = 3, kClearText = 4;
constexpr int16_t kCheckTexts = 49;
constexpr ErrorNumber kInvalidStepError = 3702, kMissingEndError = 3703;
constexpr int16_t kIf = 68, kEndIf = 70, kLoop = 71, kEndLoop = 73, kElse = 69;
constexpr int16_t kListFontSize = 9;
constexpr uint32_t Bit(int n) { return 1u << n; }

// The state of one open dialog. Each row of the step list owns a ScriptStep handle, kept in the
// row's data flag, and that record may own a data handle in turn. The rows are the working copy;
// the store sees changes only through SaveScriptSteps.
struct EditDialog {
  Boolean newScript = 0;
  Str255 name{};
  unsigned char key[16]{};
  FileNumber scriptsLevel = kNoFileNumber;
  FileRecord* file = nullptr;
  FileNumber store = kNoFileNumber;  // the script's own level
  DialogPtr dialog = nullptr;
  ListHandle palette = nullptr, steps = nullptr;
  StepPanel panel{};
  // What the shared Move/Clear button does: 1 inserts the selected palette step, 0 clears the
  // selected script step.
  uint8_t moveState = 1;
  // lastSelected is the row whose options the controls show; -1 makes UpdateButtons set them up
  // again. currentRow is the row after which InsertStepRow puts the next step; -1 means at the
  // top.
  int32_t lastSelected = -1, currentRow = -1;
};

// The dialog the helpers work on. EditScript sets it and puts the former one back at its end, so a
// call made while another dialog is open does not lose the outer state.
EditDialog* gEdit = nullptr;

ScriptStep* StepOf(Handle h) { return reinterpret_cast<ScriptStep*>(*h); }

// Gives null for a row whose step has been disposed of, because its flag is then set to 0.
Handle RowStep(int32_t row) {
  return reinterpret_cast<Handle>(ListGetRowFlag(gEdit->steps, row, kRowFlagData));
}

int32_t RowCount() { return gEdit->steps ? ListPtr(gEdit->steps)->rowCount : 0; }

int32_t Selected(ListHandle list) {
  int32_t row = -1;
  if (!list || !ListGetSelection(list, &row)) return -1;
  return row;
}

// The step's file reference let go and its memory given back.
void DisposeStep(Handle h, bool release) {
  if (h == nullptr) return;
  ScriptStep* s = StepOf(h);
  if (release && (s->options & kStepStoredFile) && s->secondArea[0])
    ReleaseFileReference(gEdit->file, s->secondArea);
  if (s->data) DisposeHandle(s->data);
  DisposeHandle(h);
}

void RedrawLine(int32_t row) {
  Handle h = RowStep(row);
  if (h == nullptr) return;
  Str255 line;
  ListGetRowText(gEdit->steps, row, line);
  ComposeStepLine(line, h, &gEdit->panel);
  ListSetRowText(gEdit->steps, row, line);
  ListDraw(gEdit->steps);
}

// Also moves the insertion point, even when row is -1: then nothing is selected and the next step
// goes in at the top.
void SelectStepRow(int32_t row) {
  const int32_t old = Selected(gEdit->steps);
  if (old >= 0) ListSelectRow(gEdit->steps, old, false);
  if (row >= 0 && row < RowCount()) {
    ListSelectRow(gEdit->steps, row, true);
    ListAutoScroll(gEdit->steps);
  }
  gEdit->currentRow = row;
  ListDraw(gEdit->steps);
}

void Deselect(ListHandle list) {
  const int32_t row = Selected(list);
  if (row >= 0) ListSelectRow(list, row, false);
}

void HideOptionItems() {
  static const int16_t kItems[] = {5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 24};
  for (int16_t item : kItems) HideDItem(gEdit->dialog, item);
}

// Run after each hit that leaves the dialog open. A palette selection wins over a step selection
// when the button's text and moveState are chosen.
void UpdateButtons() {
  EditDialog& e = *gEdit;
  const int32_t pal = Selected(e.palette), step = Selected(e.steps);
  EnableDItem(kMoveClearItem, pal >= 0 || step >= 0);
  EnableDItem(kClearAllItem, RowCount() > 0);
  EnableDItem(kDuplicateStepItem, step >= 0);
  if (step < 0) {
    HideOptionItems();
    e.lastSelected = -1;
  }
  Str255 text;
  if (pal >= 0) {
    GetIndString(text, kButtonTexts, kMoveText);
    SetIText(kMoveClearItem, text);
    e.moveState = 1;
  } else if (step >= 0) {
    // The controls are set up only when another row is selected. Code that puts a different step
    // at the same row number must therefore reset lastSelected to -1, or the old step's options
    // stay on show.
    if (step != e.lastSelected) {
      UpdateStepOptionControls(RowStep(step), &e.panel);
      e.lastSelected = step;
    }
    GetIndString(text, kButtonTexts, kClearText);
    SetIText(kMoveClearItem, text);
    e.moveState = 0;
  }
}

void ClearStep() {
  const int32_t row = Selected(gEdit->steps);
  if (row < 0) return;
  DisposeStep(RowStep(row), true);
  ListDeleteRows(gEdit->steps, row, 1);
  const int32_t count = RowCount();
  gEdit->lastSelected = -1;
  // The row that moved up into the gap is selected, or the new last one. With three rows, clearing
  // row 0 selects row 0 again, while clearing row 2 selects row 1.
  SelectStepRow(count == 0 ? -1 : row < count ? row : count - 1);
  if (count == 0) gEdit->currentRow = -1;
}

void MoveStep() {
  EditDialog& e = *gEdit;
  const int32_t pal = Selected(e.palette);
  const int16_t code = PaletteRowCode(&e.panel, pal);
  // A palette row without a step code inserts nothing.
  if (code == 0) return;
  InsertStepRow(nullptr, code, pal);
  Deselect(e.palette);
  // If and Loop bring their end step with them. With the opener at row 4 the end goes to row 5;
  // setting currentRow back to 4 makes the next step land at row 5, inside the block, and pushes
  // the end down to row 6.
  const int32_t opener = e.currentRow;
  if (code == kIf || code == kLoop) {
    InsertStepRow(nullptr, code == kIf ? kEndIf : kEndLoop, -1);
    e.currentRow = opener;
  }
  e.lastSelected = -1;
  SelectStepRow(opener);
  FocusDItem(kStepListItem);
}

void DuplicateStep() {
  const int32_t row = Selected(gEdit->steps);
  if (row < 0) return;
  ScriptStep copy = *StepOf(RowStep(row));
  // The record's copy shares the data handle, so the data is duplicated first. Otherwise both rows
  // would own one block and it would be disposed of twice.
  if (copy.data) {
    Handle data = copy.data;
    if (HandToHand(&data) != 0) return;
    copy.data = data;
  }
  // Two rows now name the file, and each gives up one reference when it is disposed of.
  if ((copy.options & kStepStoredFile) && copy.secondArea[0])
    RetainFileReference(gEdit->file, copy.secondArea);
  // The copy goes directly below its original, and InsertStepRow leaves currentRow on it for the
  // selection that follows.
  gEdit->currentRow = row;
  InsertStepRow(&copy, copy.code, -1);
  gEdit->lastSelected = -1;
  SelectStepRow(gEdit->currentRow);
}

void ClearAll(bool deleteRows) {
  for (int32_t r = 0; r < RowCount(); ++r) {
    DisposeStep(RowStep(r), true);
    // The flag is zeroed so that no later look at the row reaches the disposed handle. This
    // matters when deleteRows is false and the rows stay until the list itself goes.
    ListSetRowFlag(gEdit->steps, r, kRowFlagData, 0);
  }
  if (deleteRows && RowCount() > 0) ListDeleteRows(gEdit->steps, 0, RowCount());
  gEdit->currentRow = -1;
  gEdit->lastSelected = -1;
}

void OptionHit(int16_t item) {
  const int32_t row = Selected(gEdit->steps);
  if (row < 0) return;
  // A tick on the box is taken back while its button is disabled, and the step stays unchanged.
  if (item == kOptionBoxItem && IsItemChecked(kOptionBoxItem) && !IsItemEnabled(kOptionBoxButton)) {
    SetItemChecked(kOptionBoxItem, false);
    return;
  }
  // Hitting the button counts as ticking the box, so both go through the same handling below.
  if (item == kOptionBoxButton) {
    SetItemChecked(kOptionBoxItem, true);
    item = kOptionBoxItem;
  }
  Str255 line;
  ListGetRowText(gEdit->steps, row, line);
  StepOptionItemHit(line, item, RowStep(row), &gEdit->panel);
  RedrawLine(row);
}

bool IsOptionItem(int16_t item) {
  switch (item) {
    case 5: case 6: case 7: case 9: case 10: case 14: case 15: case 18: case 22: case 24:
      return true;
    default: return false;
  }
}

// The layout the document shows, by name.
void CurrentLayoutName(Str255 name) {
  name[0] = 0;
  FileRecord* file = gEdit->file;
  if (file == nullptr) return;
  LayoutMenuText(file, nullptr, LayoutStateOf(file)->position, name);
}

// A level that exists but holds no key counts as absent.
bool StoreHas(FileNumber store, const unsigned char* path) {
  TemporaryNumber level;
  if (!FindPathLevel(store, path, level.n)) return false;
  unsigned char key[256];
  DbRewind(level.n);
  return DbNextKey(level.n, key);
}

void InsertFresh(int16_t code) { InsertStepRow(nullptr, code, -1); }

}  // namespace

// Without a source the step gets the default options of its code. With one, the record is copied
// as it is and the new row takes over its data handle, so the caller must hand in a handle, and a
// file reference, that no other row owns. currentRow ends on the new row, so repeated calls build
// the list in order.
void InsertStepRow(const ScriptStep* source, int16_t code, int32_t paletteRow) {
  if (gEdit == nullptr) return;
  EditDialog& e = *gEdit;
  const bool valid = code >= kFirstStepCode && code <= kLastStepCode;
  // A negative paletteRow means the caller knows only the code, and the palette row that supplies
  // the name is looked up.
  if (valid && paletteRow < 0) paletteRow = PaletteRowOfCode(&e.panel, code);
  const uint32_t f = StepFlags(code, &e.panel);
  // 2. The step's name.
  Str255 text;
  if (valid && !(e.panel.offered[code] & Bit(30))) {
    if (!ListGetRowText(e.palette, paletteRow, text)) StepName(text, code);
  } else if (valid && code == 67) {
    GetIndString(text, kStepTableId, int16_t(e.panel.nameCount - 1));
  } else if (valid && code == 66) {
    GetIndString(text, kStepTableId, e.panel.nameCount);
  } else {
    GetIndString(text, kScriptTextsList, kUnknownStepItem);
  }
  // 3. The record: always the whole memory form, whatever the stored length.
  Handle h = NewHandleClear(sizeof(ScriptStep));
  if (h == nullptr) return;
  const int32_t count = RowCount();
  // Directly after currentRow, but at most at the end. With five rows, currentRow 1 gives row 2
  // and currentRow 5 gives row 5; an empty list with currentRow -1 gives row 0.
  const int32_t row = e.currentRow + 1 < count ? e.currentRow + 1 : count;
  if (!ListAddRows(e.steps, row, 1)) {
    DisposeHandle(h);
    return;
  }
  ScriptStep* s = StepOf(h);
  if (source) {
    *s = *source;
  } else {
    s->code = uint8_t(code);
    // Only the flags inside this mask become options of a fresh step; the lines below then adjust
    // single bits for particular codes.
    uint32_t o = f & 0xe75216u;
    if (code == 17) o &= ~Bit(12);
    if (code == 22 || code == 39 || code == 41 || code == 42) o |= Bit(5);
    if (code == 22 || code == 28 || code == 35 || code == 36 || code == 39 || code == 42) o |= Bit(6);
    if (code == 26) o &= ~Bit(1);
    if (o & Bit(17)) o |= Bit(19);
    s->options = o;
    unsigned char* p = StepParams(s);
    if (o & (Bit(18) | Bit(1))) {
      const unsigned char five[] = {5, 1, 0, 0, 0, 1};
      std::memcpy(p, five, p == s->firstArea ? 6 : 6);
    } else if (o & Bit(23)) {
      p[0] = 1;
      p[1] = 4;
    }
  }
  // From here the row owns the handle, and DisposeStep must be used to give it back.
  ListSetRowFlag(e.steps, row, kRowFlagData, int32_t(reinterpret_cast<intptr_t>(h)));
  if (valid && (e.panel.offered[code] & Bit(30))) ListSetRowFlag(e.steps, row, kRowFlagStyled, 1);
  ComposeStepLine(text, h, &e.panel);
  ListSetRowText(e.steps, row, text);
  e.currentRow = row;
}

// A new script gets a starting set of steps built from the file's current state, while an existing
// one is read from its store. Both rely on currentRow starting at -1 and moving on with each
// insertion.
void LoadScriptSteps() {
  EditDialog& e = *gEdit;
  if (e.newScript) {
    InsertFresh(55);
    InsertFresh(6);
    {
      ScriptStep* s = StepOf(RowStep(e.currentRow));
      s->options |= kStepLayoutChosen;
      Str255 name;
      CurrentLayoutName(name);
      unsigned char* p = StepParams(s);
      // The layout's name is cut to what the step's first area can hold after the length byte.
      const uint8_t n = name[0] > kFirstAreaMax ? kFirstAreaMax : name[0];
      p[0] = n;
      std::memcpy(p + 1, name + 1, n);
      RedrawLine(e.currentRow);
    }
    InsertFresh(42);
    const FileNumber settings = e.file ? e.file->settingsStore : kNoFileNumber;
    const unsigned char findPath[] = {4, 1, 6, 1, 5}, sortPath[] = {2, 1, 10};
    const bool finds = settings != kNoFileNumber && StoreHas(settings, findPath);
    const bool sorts = settings != kNoFileNumber && StoreHas(settings, sortPath);
    // The stored find and sort decide the middle of the script. With a find and no sort the codes
    // are 55, 6, 42, 28, 21, 43; with a sort and no find they are 55, 6, 42, 23, 39, 43; with
    // neither, 55, 6, 42, 23, 43.
    InsertFresh(finds ? 28 : 23);
    if (sorts) InsertFresh(39);
    else if (finds) InsertFresh(21);
    InsertFresh(43);
    // Saved without disposing, because the rows need their handles for the editing that follows.
    SaveScriptSteps(0);
    return;
  }
  TemporaryNumber level;
  const unsigned char stepsKey[] = {2, 1, kScriptStepsLevel};
  if (!DbFindPtr(e.store, stepsKey, level.n)) return;
  DbRewind(level.n);
  unsigned char stepKey[8];
  ScriptStep s;
  while (DbNextScriptStep(level.n, stepKey, &s, e.file)) {
    if ((s.options & kStepHasData) && StepParams(&s)[0]) {
      Handle block = nullptr;
      // The loaded block passes to the row through the record's copy and is disposed of with that
      // row.
      if (LoadStepData(e.file, e.key, StepParams(&s), &block)) s.data = block;
    }
    // One reference is counted for each loaded row, which balances the release when the row is
    // cleared or the dialog is cancelled.
    if ((s.options & kStepStoredFile) && s.secondArea[0]) RetainFileReference(e.file, s.secondArea);
    InsertStepRow(&s, s.code, -1);
  }
}

// Checks that the blocks are properly closed and writes the jump targets into the steps. It has to
// succeed before SaveScriptSteps, which stores the rows as they stand.
Boolean CheckControlStructure() {
  const int32_t count = RowCount();
  // At least one element, so that the arrays exist even for an empty script.
  std::vector<int16_t> codes(size_t(count > 0 ? count : 1));
  std::vector<int32_t> jumps(codes.size());
  for (int32_t r = 0; r < count; ++r) {
    Handle h = RowStep(r);
    codes[size_t(r)] = h ? StepOf(h)->code : 0;
  }
  int32_t bad = -1;
  int16_t message = 0;
  if (!CheckStepBlocks(codes.data(), count, jumps.data(), &bad, &message)) {
    // The offending row is selected and its controls brought up to date before the alert, so the
    // user sees which step is meant.
    gEdit->lastSelected = -1;
    SelectStepRow(bad);
    UpdateButtons();
    Str255 text;
    GetIndString(text, kCheckTexts, message);
    const unsigned char empty[] = {0};
    ParamText(text, empty, empty, empty);
    ShowErrorAlert(message == kInvalidStepMessage ? kInvalidStepError : kMissingEndError);
    return 0;
  }
  for (int32_t r = 0; r < count; ++r) {
    const int16_t c = codes[size_t(r)];
    // A negative jump means the step has no target, and its first area is left alone.
    if ((c != kIf && c != kElse && c != kLoop && c != kEndLoop) || jumps[size_t(r)] < 0) continue;
    ScriptStep* s = StepOf(RowStep(r));
    std::memset(s->firstArea, 0, sizeof s->firstArea);
    // The target is stored high byte first behind a length of 3 and a type byte of 2. Row 300
    // gives the bytes 3, 2, 1, 44.
    const uint16_t target = uint16_t(jumps[size_t(r)]);
    s->firstArea[0] = 3;
    s->firstArea[1] = 2;
    s->firstArea[2] = uint8_t(target >> 8);
    s->firstArea[3] = uint8_t(target);
  }
  return 1;
}

// Writes the rows to the script's store, replacing the steps there. With dispose set the rows give
// up their handles as they are written, and the list must not be edited afterwards.
Boolean SaveScriptSteps(Boolean dispose) {
  EditDialog& e = *gEdit;
  // 1. The setups the steps need.
  Boolean needed[kScriptSetupCount] = {};
  for (int32_t r = 0; r < RowCount(); ++r) {
    switch (StepOf(RowStep(r))->code) {
      case 42: needed[kSetupPrint] = 1; break;
      case 39: needed[kSetupSort] = 1; break;
      case 28: case 22: needed[kSetupFind] = 1; break;
      case 35: needed[kSetupImport] = 1; break;
      case 36: needed[kSetupExport] = 1; break;
      default: break;
    }
  }
  // Done before any level is touched, so a failure here leaves the stored steps as they were and
  // the dialog open.
  if (!KeepOrReplaceScriptSettings(e.newScript, needed, e.store, e.file)) return 0;
  // 2. The change counter.
  unsigned char path[32];
  if (ScriptPath(e.key, path) && e.file) BumpScriptChangeCount(0, path, e.file->userStateStore);
  // 3. The levels made anew.
  const unsigned char dataKey[] = {2, 1, kScriptDataLevel};
  const unsigned char stepsKey[] = {2, 1, kScriptStepsLevel};
  // Must precede the loop, which stores the data blocks again for the rows that have them; blocks
  // of cleared steps disappear this way.
  DbDelete(e.store, dataKey);
  TemporaryNumber level;
  DbPutPtr(e.store, stepsKey, level.n);
  // 4. Each row in order.
  for (int32_t r = 0; r < RowCount(); ++r) {
    Handle h = RowStep(r);
    if (h == nullptr) continue;
    // Locked because s points into the block while the store calls below may move memory.
    HLock(h);
    ScriptStep* s = StepOf(h);
    if ((s->options & kStepHasData) && s->data) StoreStepData(s, e.store);
    StepRecordSize(s);
    unsigned char key[4] = {3, 2, 0, 0};
    const uint16_t number = uint16_t(r);
    std::memcpy(key + 2, &number, 2);
    DbPutScriptStep(level.n, key, s);
    HUnlock(h);
    if (dispose) {
      // The file reference is kept, since the step just stored still names the file.
      DisposeStep(h, false);
      ListSetRowFlag(e.steps, r, kRowFlagData, 0);
    }
  }
  return 1;
}

// True only when the user chose OK and the steps were checked and saved. The script's level must
// already exist under scriptKey; each early return gives back the file number and the cursor it
// had taken.
Boolean EditScript(Boolean newScript, const unsigned char* name, const unsigned char* scriptKey,
                   FileNumber scriptsLevel, FileRecord* file) {
  if (!IsScriptKey(scriptKey)) return 0;
  EditDialog e;
  e.newScript = newScript;
  std::memcpy(e.name, name, size_t(name[0]) + 1);
  std::memcpy(e.key, scriptKey, size_t(scriptKey[0]) + 1);
  e.scriptsLevel = scriptsLevel;
  e.file = file;
  PushCursor(kWaitCursor);
  NewFileNumber(&e.store);
  if (e.store == kNoFileNumber || !DbFindPtr(scriptsLevel, scriptKey, e.store)) {
    if (e.store != kNoFileNumber) FreeFileNumber(e.store);
    PopCursor();
    return 0;
  }
  e.dialog = GetNewDialog(kEditScriptDialog, 0);
  if (e.dialog == nullptr) {
    FreeFileNumber(e.store);
    PopCursor();
    return 0;
  }
  EditDialog* outer = gEdit;
  gEdit = &e;
  HideDItem(e.dialog, kNotHereItem);
  AddRadioGroup(kOnItem, kOffItem, kOnItem, false);
  Rect bounds{0, 0, 0, 0};
  e.palette = ListNew(e.dialog, &bounds, kPaletteItem, 0, kListFontSize, 0, kListBarInside, false);
  Rect stepBounds{0, 0, 0, 0};
  e.steps = ListNew(e.dialog, &stepBounds, kStepListItem, 0, kListFontSize, 0, kListBarInside, false);
  if (e.palette && e.steps) {
    ListSetAdd(ListPtr(e.palette)->options, kListKeepsRows);
    ListSetAdd(ListPtr(e.palette)->options, kListHeaderRows);
    ListPtr(e.palette)->doubleClickItem = kMoveClearItem;
    ListRecord* r = ListPtr(e.steps);
    ListSetAdd(r->options, kListKeepsRows);
    ListSetAdd(r->options, kListRowData);
    ListSetAdd(r->options, kListHandleColumn);
    r->doubleClickItem = kSpecifyItem;
    r->deleteItem = kDeleteStepItem;
    r->horizontalOffset = StepRowIndent;
    // The indents worked out for an earlier list must not be used for this one.
    ResetStepIndentCache();
    InstallListItem(kPaletteItem, e.palette);
    InstallListItem(kStepListItem, e.steps);
    InitStepPanel(&e.panel, kScriptContext, 0, e.steps, e.palette, e.dialog, file);
    // The palette's indent callback is the panel's; the step list keeps its own.
    ListPtr(e.steps)->horizontalOffset = StepRowIndent;
  }
  Boolean saved = 0;
  if (e.palette && e.steps) {
    LoadScriptSteps();
    Deselect(e.palette);
    Deselect(e.steps);
    UpdateButtons();
    const unsigned char empty[] = {0};
    ParamText(e.name, empty, empty, empty);
    ShowDialog(e.dialog);
    // The wait cursor is swapped for the arrow, so one PopCursor at the end is right on both
    // paths.
    PopCursor();
    PushCursor(kArrowCursor);
    FocusDItem(kPaletteItem);
    SetDialogDefaultItems(kOk, kCancel);
    int16_t item = 0;
    for (;;) {
      ModalDialog(e.dialog, &item);
      if (item == kPaletteItem) {
        // Selecting in one list clears the other, so the Move/Clear button has one clear target.
        Deselect(e.steps);
        ListDraw(e.steps);
      } else if (item == kStepListItem) {
        Deselect(e.palette);
        ListDraw(e.palette);
        const int32_t row = Selected(e.steps);
        // A click that selects no row sets the insertion point past the end, and the next step is
        // appended.
        e.currentRow = row >= 0 ? row : RowCount();
        if (ListClickPart == kListHitHandle) {
          // After a hit on the handle, the option controls and the indents are worked out anew and
          // not taken from what was remembered.
          e.lastSelected = -1;
          ResetStepIndentCache();
          ListDraw(e.steps);
        }
      } else if (item == kMoveClearItem) {
        // moveState was set by the last UpdateButtons, so the action agrees with the text the
        // button was showing.
        if (e.moveState) MoveStep();
        else ClearStep();
        FocusDItem(kStepListItem);
      } else if (item == kDeleteStepItem) {
        if (!e.moveState) ClearStep();
      } else if (item == kDuplicateStepItem) {
        DuplicateStep();
      } else if (item == kClearAllItem) {
        ClearAll(true);
        ListDraw(e.steps);
        FocusDItem(kPaletteItem);
      } else if (IsOptionItem(item)) {
        OptionHit(item);
      } else if (item == kOk) {
        // When either call fails the loop goes on, and the user keeps the steps to correct them.
        if (CheckControlStructure() && SaveScriptSteps(1)) {
          saved = 1;
          break;
        }
      } else if (item == kCancel) {
        // The rows' handles and file references are given back here; the rows themselves go with
        // the list below.
        ClearAll(false);
        break;
      }
      UpdateButtons();
    }
  } else {
    ClearAll(false);
  }
  DisposeStepPanel(&e.panel);
  ListDispose(&e.palette);
  ListDispose(&e.steps);
  DisposeDialog(&e.dialog);
  FreeFileNumber(e.store);
  PopCursor();
  gEdit = outer;
  return saved;
}
