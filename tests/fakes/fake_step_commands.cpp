// What the step dispatcher calls of the shell, the toolkit and the browse code, recorded:
// menu commands (enabled unless a test disabled them), the frame's commands, Select All,
// alerts, entering fields, pasting, copying records and painting windows. The edit session
// is the test's to set.
#include <functional>
#include <map>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "command_dispatch.h"
#include "dialogs.h"
#include "document_showing.h"
#include "document_windows.h"
#include "found_set_view.h"
#include "frame_queries.h"
#include "edit_session.h"
#include "file_record.h"
#include "book_control.h"
#include "layout_objects.h"
#include "layout_storage.h"
#include "preview_state.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "view_options.h"
#include "window_content.h"
#include "port_stack.h"
#include "status_area.h"
#include "tb_memory.h"
#include "window_scroll_bars.h"
#include "field_editing.h"
#include "record_commands.h"
#include "record_moves.h"
#include "records_as_text.h"
#include "request_state.h"
#include "fakes.h"
#include "menu_state.h"
#include "ole_link_services.h"
#include "edit_commands.h"
#include "pending_services.h"
#include "script_setups.h"
#include "step_command_fakes.h"

namespace {

// Pairs of menu and item. Only the pairs in the set are disabled, so an empty set enables every
// command.
std::set<std::pair<int16_t, int16_t>> gDisabled;
bool gReplaceAll = false;
// Lets a test choose the result by field, or act as entering the field would; without it
// GoToFieldByName returns 0.
std::function<ErrorNumber(const unsigned char*)> gGoToField;
ErrorNumber gPasteResult = 0;
// The OLE object of the container being edited: whether it has a record, the record's
// link bytes, and whether an update succeeds.
bool gOleHasRecord = false, gOleIsLink = false, gOleCanUpdate = false, gOleUpdates = true;
// Made at the first request and then kept, also across Reset. Each caller gets this same handle,
// so none of them may dispose of it.
Handle gOleRecord = nullptr;
std::vector<LayoutObject> gObjects;
int32_t gPortalRows = 0;
// -1 stands for no portal and no field, since 0 is the index of the first object.
int16_t gFirstPortal = -1, gFirstPortalField = -1;
PreviewState gPreview{};
// Whole keys, with the length byte first, in the order LayoutNameByNumber walks them.
std::vector<std::string> gLayouts;
std::set<std::string> gHiddenLayouts;
Rect gPlace{}, gZoom{};
ModemSettings gModem{};
DialingLocation gDialing{};
bool gMinimised = false, gMaximised = false, gGoToCursorRecord = true;

std::string RectText(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

// Copies the length byte along with what it counts: a key of 2, 5, 7 gives three bytes. The size
// comes from the key itself, so zero bytes inside it survive.
std::string Bytes(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

void Record(const std::string& line) { fakes::Log().push_back(line); }

}  // namespace

void stepfakes::DisableCommand(int16_t menuId, int16_t item) { gDisabled.insert({menuId, item}); }
void stepfakes::ReplaceInSettingsDialog(bool replace) { gReplaceAll = replace; }
std::function<ErrorNumber(const unsigned char*)>& stepfakes::OnGoToField() { return gGoToField; }
// Both arguments hold keys in the form that Bytes builds, length byte included. A hidden key
// without that byte would not match in GoToLayout.
void stepfakes::SetLayouts(const std::vector<std::string>& keys,
                           const std::set<std::string>& hidden) {
  gLayouts = keys;
  gHiddenLayouts = hidden;
}
std::vector<LayoutObject>& stepfakes::LayoutObjects() { return gObjects; }
// The field and the row count serve whichever portal the code asks about, not only this one.
void stepfakes::SetPortal(int16_t portal, int16_t firstField, int32_t rows) {
  gFirstPortal = portal;
  gFirstPortalField = firstField;
  gPortalRows = rows;
}
PreviewState& stepfakes::Preview() { return gPreview; }
void stepfakes::SetPasteResult(ErrorNumber result) { gPasteResult = result; }
void stepfakes::SetOleObject(bool hasRecord, bool isLink, bool canUpdate, bool updates) {
  gOleHasRecord = hasRecord;
  gOleIsLink = isLink;
  gOleCanUpdate = canUpdate;
  gOleUpdates = updates;
}
Boolean OleObjectRefCon(void* object, Handle* record) {
  // The pointer is logged as a decimal number and never followed, so a test can pass a small
  // number cast to a pointer and look for it in the line.
  fakes::Log().push_back("OleObjectRefCon " + std::to_string(reinterpret_cast<uintptr_t>(object)));
  *record = nullptr;
  // The caller's record is already null here, so an object without a record gives 0 and no stale
  // handle.
  if (!gOleHasRecord) return 0;
  if (gOleRecord == nullptr) gOleRecord = NewHandleClear(8);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*gOleRecord);
  bytes[0] = 8;  // the length, in memory order
  // Both flags are written again at each request, so a later SetOleObject shows through the handle
  // that is reused.
  bytes[6] = gOleIsLink;
  bytes[7] = gOleCanUpdate;
  *record = gOleRecord;
  return 1;
}
Boolean UpdateOleLink(void* object) {
  fakes::Log().push_back("UpdateOleLink " + std::to_string(reinterpret_cast<uintptr_t>(object)));
  return gOleUpdates;
}
void stepfakes::SetWindowPlacement(const Rect& place, bool minimised, bool maximised) {
  gPlace = place;
  gMinimised = minimised;
  gMaximised = maximised;
}
void stepfakes::SetZoomRect(const Rect& rect) { gZoom = rect; }
void stepfakes::SetGoToCursorRecord(bool succeeds) { gGoToCursorRecord = succeeds; }
ModemSettings& stepfakes::Modem() { return gModem; }
DialingLocation& stepfakes::Dialing() { return gDialing; }
// Puts back this file's settings and the program's shared edit globals. It does not touch
// fakes::Log(), the queued dialog items or the states kept by LayoutStateOf.
void stepfakes::Reset() {
  gModem = ModemSettings{"ATQ0V1E1S0=0", "DT", "+++ATH", 2400, "COM1"};
  gDialing = DialingLocation{};
  gPlace = Rect{10, 10, 310, 210};
  gZoom = Rect{10, 10, 410, 310};
  gMinimised = gMaximised = false;
  gGoToCursorRecord = true;
  gDisabled.clear();
  gReplaceAll = false;
  gGoToField = nullptr;
  gPasteResult = 0;
  // No object to begin with, but updates succeed, so a test that adds one needs to ask for failure
  // explicitly.
  SetOleObject(false, false, false, true);
  gLayouts.clear();
  gHiddenLayouts.clear();
  gObjects.clear();
  gPortalRows = 0;
  gFirstPortal = gFirstPortalField = -1;
  gPreview = PreviewState{};
  // Has to follow the assignment above, which replaces the whole state. Pages are counted from 1.
  gPreview.currentPage = 1;
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
  EditOwner = nullptr;
  Edit = EditSession{};
  // Set after the fresh session is assigned, which would overwrite it. -1 means no object, while 0
  // would point at the first object of the layout.
  Edit.objectIndex = -1;
  Edit.portal.objectIndex = -1;
}

uint8_t EditActivity = kEditNone;
uint8_t EditKind = kEditKindNone;
// Its indexes become -1 only in stepfakes::Reset, so a test should call that before relying on "no
// object".
EditSession Edit{};

// The key as its bytes' numbers, "-" for an empty key.
ErrorNumber GoToFieldByName(RecordCursor*, int32_t portalRow, const unsigned char* fieldRefKey) {
  std::string key;
  // The bytes 3, 1, 5, 2 become "1.5.2": the first is the length and is not shown.
  for (int i = 1; i <= fieldRefKey[0]; ++i) key += (i > 1 ? "." : "") + std::to_string(fieldRefKey[i]);
  Record("GoToFieldByName " + (key.empty() ? std::string("-") : key) + " " +
         std::to_string(portalRow));
  // Called after the line is recorded, so whatever the hook logs follows it.
  return gGoToField ? gGoToField(fieldRefKey) : 0;
}
int16_t PasteTextIntoField(const FieldValue* value, Boolean, Boolean, uint8_t undoKind) {
  std::string text;
  // The handle wins when both are set, and its length comes from the value. The other form carries
  // its length in its first byte. With neither, the pasted text is empty.
  if (value->data != nullptr)
    text.assign(reinterpret_cast<const char*>(*value->data), size_t(value->length));
  else if (value->text != nullptr)
    text.assign(reinterpret_cast<const char*>(value->text + 1), value->text[0]);
  Record("PasteTextIntoField " + text + " " + std::to_string(undoKind));
  return gPasteResult;
}
void DeleteRecordCommand(FileRecord*, Boolean confirm, Boolean portalRowOnly) {
  Record("DeleteRecordCommand " + std::to_string(confirm) + " " + std::to_string(portalRowOnly));
}
// Copies nothing to a clipboard; the log only tells whether all records were asked for.
void CopyRecordsAsText(FileRecord*, Boolean allRecords) {
  Record("CopyRecordsAsText " + std::to_string(allRecords));
}
// Layouts in the order the test gave; a hidden one is never shown.
void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord*) {
  int32_t steps = 0;
  for (const auto& k : gLayouts) {
    // Stops after *position layouts, with the last one copied left in key. With three layouts, 2
    // gives the second key and 2, while 5 gives the third key and 3, so a caller can tell that it
    // ran past the end. For 0 the key is left untouched.
    if (steps == *position) break;
    std::memcpy(key, k.data(), k.size());
    ++steps;
  }
  *position = steps;
}
void GoToLayout(FileRecord* file, ConstStr255Param key) {
  // Logs the second byte after the length, so the key needs at least two bytes of content for the
  // number to mean anything.
  Record("GoToLayout " + std::to_string(key[2]));
  // For a hidden layout the current key stays as it was, which is how the caller can notice that
  // the switch did not happen.
  if (gHiddenLayouts.count(Bytes(key)) == 0) std::memcpy(file->currentLayoutKey, key, size_t(key[0]) + 1);
}
// The current layout's objects, as the test set them.
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  *count = int16_t(gObjects.size());
  *objects = NewHandle(Size(gObjects.size() * sizeof(LayoutObject)));
  // The caller gets a copy in a new handle, so changes made through it do not reach gObjects. It
  // has to give the handle back through ReleaseLayoutObjects.
  if (!gObjects.empty()) std::memcpy(**objects, gObjects.data(), gObjects.size() * sizeof(LayoutObject));
  return 1;
}
// Nulls the caller's handle after disposing of it, so releasing it a second time does nothing.
void ReleaseLayoutObjects(FileRecord*, Handle* objects) {
  if (*objects) DisposeHandle(*objects);
  *objects = nullptr;
}
// The pointer leads into the handle's block and is good only until the release. The index has to
// be below the count that AcquireLayoutObjects gave.
LayoutObject* LayoutObjectAt(int32_t index, Handle objects) {
  return reinterpret_cast<LayoutObject*>(*objects) + index;
}
void FirstFieldInPortal(FileRecord*, int16_t* portalIndex, int16_t* objectIndex, int16_t* repetition) {
  // Logged before the index is changed, so the line shows what the caller asked for: -1 for the
  // first portal, or a portal of its own choice.
  Record("FirstFieldInPortal " + std::to_string(*portalIndex));
  // Only a negative index is replaced. If the test set no portal it stays -1, and the field index
  // then becomes -1 too.
  if (*portalIndex < 0) *portalIndex = gFirstPortal;
  *objectIndex = *portalIndex >= 0 ? gFirstPortalField : -1;
  *repetition = 1;
}
int32_t PortalRowCount(FileRecord*, int16_t, const LayoutObject*) { return gPortalRows; }
// Always succeeds and leaves Edit alone; code that expects the session to follow the row needs the
// test to set it.
Boolean GoToPortalRow(FileRecord*, int32_t recordNumber, int32_t portalRow, int16_t portalIndex,
                      Boolean selectFlag) {
  Record("GoToPortalRow " + std::to_string(recordNumber) + " " + std::to_string(portalRow) + " " +
         std::to_string(portalIndex) + " " + std::to_string(selectFlag));
  return 1;
}
// Reports success without entering the field: EditActivity, EditKind and Edit stay as the test
// left them.
ErrorNumber GoToFieldInRecord(RecordCursor*, int32_t portalRow, int16_t objectIndex,
                              int16_t repetition) {
  Record("GoToFieldInRecord " + std::to_string(portalRow) + " " + std::to_string(objectIndex) +
         " " + std::to_string(repetition));
  return 0;
}
void GoToBookNumber(FileRecord*, int32_t number, int32_t old, int32_t count) {
  Record("GoToBookNumber " + std::to_string(number) + " " + std::to_string(old) + " " +
         std::to_string(count));
}
// One state serves all files, so a test with two windows sees the same preview in both.
PreviewState* PreviewStateOf(const FileRecord*) { return &gPreview; }
// The count is whatever the test put in pagesKnown; nothing is laid out to find more pages.
int32_t PreviewPageCount(FileRecord*, Boolean) { return gPreview.pagesKnown; }
// Neither the caller's page nor gPreview.currentPage changes, so a second move starts from the
// same page unless the test sets a new one.
void GoToPreviewPage(int32_t* page, FileRecord*) { Record("GoToPreviewPage " + std::to_string(*page)); }
// The number item: its text, as the test typed it.
void SetEditItemLongRange(int16_t item, int32_t value, int32_t minimum, int32_t maximum) {
  // Stored where GetItemLong looks, so the value can be read straight back. The limits are only
  // logged, and the text is not held to them.
  fakes::ItemTexts()[item] = std::to_string(value);
  Record("SetEditItemLongRange " + std::to_string(item) + " " + std::to_string(value) + " " +
         std::to_string(minimum) + " " + std::to_string(maximum));
}
// The leading zero makes an empty item read as 0 instead of throwing, and "12" still reads as 12.
// Reading stops at the first character that is not a digit, so "-5" becomes "0-5" and gives 0.
int32_t GetItemLong(int16_t item) { return std::stoi("0" + fakes::ItemTexts()[item]); }
void SelectItemText(int16_t item, int32_t start, int32_t end) {
  Record("SelectItemText " + std::to_string(item) + " " + std::to_string(start) + " " +
         std::to_string(end));
}
void PerformFind(FileRecord*) { Record("PerformFind"); }
void InvalidateWindowContent(FileRecord*) { Record("InvalidateWindowContent"); }
void SetLayoutViewOption(FileRecord*, int16_t option, Boolean toggle, Boolean value) {
  Record("SetLayoutViewOption " + std::to_string(option) + " " + std::to_string(toggle) + " " +
         std::to_string(value));
}
// The layout side of each window: what the test sets of the current layout's header.
LayoutWindowState* LayoutStateOf(const FileRecord* file) {
  // A file's state is created on the first request, and map elements do not move, so the pointer
  // stays good while other files are added. Since stepfakes::Reset does not clear the map,
  // settings carry over to a later test that uses the same file pointer.
  static std::map<const FileRecord*, LayoutWindowState> states;
  return &states[file];
}
void LoadFindRequests(FileRecord*, Boolean createIfNone) {
  Record("LoadFindRequests " + std::to_string(createIfNone));
}
void LoadDocumentPageSetup(FileRecord*) { Record("LoadDocumentPageSetup"); }
void ScrollBarAction(FileRecord*, Boolean vertical, int16_t part) {
  Record("ScrollBarAction " + std::to_string(vertical) + " " + std::to_string(part));
}
void ScrollToCurrentRecord(FileRecord*) { Record("ScrollToCurrentRecord"); }
void ScriptSetZoom(FileRecord*, int16_t zoom, Boolean lock) {
  Record("ScriptSetZoom " + std::to_string(zoom) + " " + std::to_string(lock));
}
void PushPort() { Record("PushPort"); }
void PopPort() { Record("PopPort"); }
void FocusFileWindow(FileRecord*, uint8_t area) { Record("FocusFileWindow " + std::to_string(area)); }
// The window itself is not logged, only whether the update was forced.
void UpdateDocumentWindow(WindowRecord*, Boolean force) {
  Record("UpdateDocumentWindow " + std::to_string(force));
}

Boolean IsCommandEnabled(FileRecord*, int16_t menuId, int16_t item) {
  // The question is logged as well as the command, so an enabled item normally leaves two lines,
  // this one and then DoMenuCommand's.
  Record("IsCommandEnabled " + std::to_string(menuId) + " " + std::to_string(item));
  return gDisabled.count({menuId, item}) == 0;
}
// Does not consult gDisabled: a command sent without asking IsCommandEnabled is recorded even if
// the test disabled it.
void DoMenuCommand(FileRecord*, int16_t menuId, int16_t item) {
  Record("DoMenuCommand " + std::to_string(menuId) + " " + std::to_string(item));
}
Boolean HandleCommandId(uint16_t commandId) {
  Record("HandleCommandId " + std::to_string(commandId));
  return 1;
}
void SelectAllContents(FileRecord*, Boolean) { Record("SelectAllContents"); }
// The next queued item, Continue (1) when none is queued.
int16_t RunAlert(int16_t alertId, int16_t) {
  // Includes the first parameter text, so a test can check what the alert would have said. The
  // queue of answers is shared with RunScriptSettingsDialog, so items must be queued in the order
  // the two will run.
  Record("RunAlert " + std::to_string(alertId) + " " + fakes::ParamText0());
  if (fakes::ModalItems().empty()) return 1;
  const int16_t item = fakes::ModalItems().front();
  fakes::ModalItems().pop_front();
  return item;
}
// DLG 513: the enabled pairs recorded; item 1 (OK, the default) or the queued item.
Boolean RunScriptSettingsDialog(const Boolean ask[kScriptSetupCount],
                                Boolean replace[kScriptSetupCount]) {
  std::string pairs;
  // One digit for each setup in index order, 1 where the dialog would let the user choose.
  for (int s = 0; s < kScriptSetupCount; ++s) pairs += ask[s] ? '1' : '0';
  Record("RunScriptSettingsDialog " + pairs);
  int16_t item = 1;
  if (!fakes::ModalItems().empty()) {
    item = fakes::ModalItems().front();
    fakes::ModalItems().pop_front();
  }
  // A setup that was not asked about is never marked for replacing, whatever the test chose. The
  // array is filled even when the item is not OK, so the caller has to go by the result.
  for (int s = 0; s < kScriptSetupCount; ++s) replace[s] = ask[s] && gReplaceAll;
  return item == 1;
}

// The script window as the test placed it; showing it restores and activates it.
void GetDocumentWindowPlacement(FileRecord*, Rect* bounds, Boolean* minimised, Boolean* maximised) {
  *bounds = gPlace;
  *minimised = gMinimised;
  *maximised = gMaximised;
}
void GetMdiClientRect(Rect* rect) { *rect = Rect{0, 0, 640, 400}; }
void ComputeZoomRect(FileRecord*, Rect* rect, const Rect* bounds) {
  // Logs the bounds it was given, though the answer is the test's rectangle whatever they are.
  Record("ComputeZoomRect " + RectText(*bounds));
  *rect = gZoom;
}
// Only recorded: gMinimised does not change, so GetDocumentWindowPlacement goes on reporting what
// the test set. The same holds for maximizing and moving.
void MinimizeDocumentWindow(WindowRecord*) { Record("MinimizeDocumentWindow"); }
void MaximizeDocumentWindow(FileRecord*) { Record("MaximizeDocumentWindow"); }
void MoveDocumentWindow(FileRecord*, const Rect& bounds) {
  Record("MoveDocumentWindow " + RectText(bounds));
}
// Reads the flag that GetDocumentWindowPlacement also returns, so the two agree.
// ToggleActiveChildZoom does not flip it.
Boolean ActiveChildIsZoomed() { return gMaximised; }
void ToggleActiveChildZoom() { Record("ToggleActiveChildZoom"); }
// Takes plain bytes with a separate length, not a length-prefixed string. The text is logged but
// not stored in ItemTexts, so GetItemLong does not see it.
void SetItemTextBytes(int16_t item, const void* text, int32_t length) {
  Record("SetItemTextBytes " + std::to_string(item) + " " +
         std::string(static_cast<const char*>(text), size_t(length)));
}
void ShowListedRecords(FileRecord*, Boolean count) {
  Record("ShowListedRecords " + std::to_string(count));
}
// Moves no cursor; the result is the one chosen with SetGoToCursorRecord, true after a reset.
Boolean GoToCursorRecordInFile(RecordCursor*, Boolean showAllWhenMissing) {
  Record("GoToCursorRecordInFile " + std::to_string(showAllWhenMissing));
  return gGoToCursorRecord;
}
// Hands over a copy without logging, so changes the caller makes to it do not alter what the next
// load returns.
void LoadModemSettings(ModemSettings* settings) { *settings = gModem; }
int16_t LoadDialingLocation(DialingLocation* location) {
  *location = gDialing;
  return 1;
}
