// Moving between records and fields over recording stand-ins of everything around it: the
// order of leaving a record, going to a record by number, the hit test's rows, the question
// before a new find request and the count of Omit Multiple.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "browse_hit.h"
#include "content_clicks.h"
#include "dialogs.h"
#include "found_set_view.h"
#include "request_state.h"
#include "summaries.h"
#include "record_layer_services.h"
#include "field_description.h"
#include "field_input.h"
#include "pending_services.h"
#include "port_stack.h"
#include "step_dispatch.h"
#include "tb_desktop.h"
#include "tb_events.h"
#include "tb_mouse.h"
#include "tb_port_log.h"
#include "tb_regions.h"
#include "tb_time.h"
#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "field_validation.h"
#include "file_record.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "record_deletion.h"
#include "layout_window_state.h"
#include "layout_field_lookup.h"
#include "layout_mode_services.h"
#include "tab_order.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "portal_rows.h"
#include "record_commands.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "record_storage.h"
#include "script_engine.h"
#include "structure_catalog.h"
#include "zoom.h"

namespace {

// The one trace shared by the fakes below. Many tests compare it in order, so adding or removing a
// Log call in a fake changes what they expect, even if its result stays the same.
std::vector<std::string> gLog;
void Log(const std::string& s) { gLog.push_back(s); }

// Answer of CommitFieldEdit: 0 is success, 1 the silent cancel, and other codes are shown to the
// user and keep the field open.
int16_t gCommitTextError = 0;
int16_t gValidationError = 0;
// Whether a record edit is open. BeginRecordEdit and EndRecordEdit change it and CursorIsEditing
// reports it, so a test can see whether the record was stored.
bool gEditing = true;
bool gConfirm = true;
int16_t gCriteria = 0;
// How many records the list being walked has, whichever list that is. GoToCursorRecord and
// SetCursorRecord refuse numbers above it, and SetCursorListKey changes it when a cursor is given
// another list.
int32_t gCount = 10;
bool gHasBody = true;
int16_t gZoom = 100;
ContentView gView{};
std::vector<LayoutObject> gObjects;
// Each pair is an object index and a repetition, in the order in which Tab visits them.
std::vector<std::pair<int16_t, int16_t>> gTab;

}  // namespace

// --- the session and the engine ---------------------------------------------------------
uint8_t EditActivity = 0;
uint8_t EditKind = 0;
FileRecord* EditOwner = nullptr;
void* ActiveTextEdit = nullptr;
EditSession Edit{};
ScriptState ScriptEngine{};

// Resets the session fields named here and nothing more. The portal's row cursor stays, so a test
// that reuses the session sets or clears it itself.
void ClearEditState() {
  Log("ClearEditState");
  EditActivity = 0;
  EditKind = 0;
  EditOwner = nullptr;
  Edit.cursor = nullptr;
  Edit.objectIndex = -1;
}
// Takes the cursor from the file's shown record, so shownCursor has to be set before editing is
// claimed.
void ClaimFieldEditing(FileRecord* file) {
  EditOwner = file;
  EditKind = kEditKindField;
  Edit.cursor = file->shownCursor;
}
int16_t CommitFieldEdit(Boolean, int16_t, Boolean) {
  Log("CommitFieldEdit");
  return gCommitTextError;
}
// Ends just the activities from kEditText to kEditPopUpMenu. One outside that range, or none, is
// left as it was.
void EndFieldEditing() {
  Log("EndFieldEditing");
  if (EditActivity >= kEditText && EditActivity <= kEditPopUpMenu) EditActivity = 0;
}
// Copies the index and the object, so that BeginFieldEditing can compare them with the session
// later.
void DescribeFieldObject(FileRecord*, int16_t index, const LayoutObject* object,
                         FieldObjectDescription* description) {
  *description = {};
  description->index = index;
  description->object = *object;
}
// Expects the caller to have put the object and its index into the session first. The log line
// gives object, repetition and row. The activity is set because the next key or click has to find
// a field being edited.
int16_t BeginFieldEditing(FieldRef* ref, const EventRecord*, int32_t row) {
  // The editor reads the entered object through the description it is handed.
  const auto* description = static_cast<const FieldObjectDescription*>(ref->layoutObject);
  EXPECT_EQ(description->index, Edit.objectIndex);
  EXPECT_EQ(std::memcmp(&description->object, &Edit.object, sizeof Edit.object), 0);
  Log("BeginFieldEditing " + std::to_string(Edit.objectIndex) + " " +
      std::to_string(ref->repetition) + " " + std::to_string(row));
  EditActivity = kEditText;
  return 0;
}
void EndPortalRowSelection() { Log("EndPortalRowSelection"); }
Boolean gDeactivates = true;
Boolean DeactivateFieldEditor(FileRecord*, Boolean commit) {
  Log(std::string("DeactivateFieldEditor ") + (commit ? "1" : "0"));
  return gDeactivates;
}
Boolean ActiveEditBounds(Rect*, Rect*) { return 0; }

// --- the record layer -------------------------------------------------------------------
void ShowErrorAlert(ErrorNumber code) {
  // Code 0 means no error and leaves no trace, so a test that compares the whole log would notice
  // a wrong alert but not a call without an error.
  if (code != 0) Log("ShowErrorAlert " + std::to_string(code));
}
Boolean ConfirmAction(int16_t code) {
  Log("ConfirmAction " + std::to_string(code));
  return gConfirm;
}
void ReportValidationFailure(const FieldRef*, int16_t*) {}
// The log shows whether a callback was passed: with one the user is told what failed, without one
// the check is silent, as it is for a record about to be deleted.
int16_t CheckRecordValidation(RecordCursor*, StringPtr, FieldErrorCallback callback) {
  Log(std::string("CheckRecordValidation ") + (callback ? "alert" : "silent"));
  return gValidationError;
}
int16_t RevertRecord(RecordCursor*) {
  Log("RevertRecord");
  return 0;
}
// Leaves no line in the log, unlike EndRecordEdit. Opening an edit shows in gEditing alone.
int16_t BeginRecordEdit(RecordCursor*, Boolean) {
  gEditing = true;
  return 0;
}
void EndRecordEdit(RecordCursor*) {
  Log("EndRecordEdit");
  gEditing = false;
}
Boolean CursorIsEditing(const RecordCursor*) { return gEditing; }
// Compares the length byte together with the id, so ids of different lengths never match.
Boolean CursorsOnSameRecord(const RecordCursor* a, const RecordCursor* b) {
  return std::memcmp(a->recordId, b->recordId, a->recordId[0] + 1u) == 0;
}
FileRecord* GetCursorFile(const RecordCursor* c) { return c->file; }
RecordCursor* GetParentCursor(const RecordCursor* c) { return c->parent; }
Boolean IsRequestCursor(const RecordCursor* c) { return c->isRequests; }
void GetCursorRecordId(const RecordCursor* c, unsigned char* id) {
  std::memcpy(id, c->recordId, c->recordId[0] + 1u);
}
void GetCursorRelationshipId(const RecordCursor* c, unsigned char* id) {
  std::memcpy(id, c->relationshipId, c->relationshipId[0] + 1u);
}
int16_t GetCursorRelationshipOptions(const RecordCursor* c) { return c->relationshipOptions; }
void CloseRecordCursor(RecordCursor** c) { *c = nullptr; }
// There is a single clone, and a second call overwrites the first. CloseRecordCursor frees nothing
// and just clears the caller's pointer, which suits this static object.
Boolean CloneRecordCursor(RecordCursor* source, RecordCursor** cursor) {
  static RecordCursor clone;
  clone = *source;
  *cursor = &clone;
  return 1;
}
// A related cursor can never be opened this way, so tests with a portal put their own row cursor
// into the session.
int16_t OpenRelatedCursor(RecordCursor*, const unsigned char*, int32_t, RecordCursor**) { return 103; }
int32_t GetCursorRecordNumber(RecordCursor* c) { return c->recordNumber; }
int32_t GetCursorRecordCount(RecordCursor*) { return gCount; }
// Keeps number and id in step: the id is one byte holding the number, so record 4 has the id {1,
// 4}. SetCursorRecord turns it back into a number, which limits the tests to numbers up to 255.
static void SetNumber(RecordCursor* c, int32_t n) {
  c->recordNumber = n;
  c->recordId[0] = 1;
  c->recordId[1] = static_cast<unsigned char>(n);
}
// A number outside 1 to gCount is refused and the cursor stays where it was.
Boolean GoToCursorRecord(RecordCursor* c, int32_t n) {
  Log("GoToCursorRecord " + std::to_string(n));
  if (n < 1 || n > gCount) return 0;
  SetNumber(c, n);
  return 1;
}
// A null id takes the cursor off any record, which sets its number to 0. An id above gCount fails
// without moving it, and that is how a record outside the found set behaves here.
Boolean SetCursorRecord(RecordCursor* c, const unsigned char* id) {
  if (id == nullptr) {
    c->recordId[0] = 0;
    c->recordNumber = 0;
    return 0;
  }
  if (id[0] == 0 || id[1] > gCount) return 0;
  SetNumber(c, id[1]);
  return 1;
}
Boolean FieldRefFromParts(FileRecord* base, const unsigned char*, const unsigned char* key, FieldRef* ref) {
  *ref = FieldRef{};
  ref->base = ref->holder = base;
  ref->repetition = 1;
  return key[0] > 0;
}
Boolean SetFieldRefRepetition(FieldRef* ref, int16_t r) {
  ref->repetition = r;
  return 1;
}
// Field reference keys as the tests write them: "relationship:field", or "field" alone.
void SplitFieldRefKey(ConstStr255Param key, StringPtr r, StringPtr f, int16_t* rep) {
  const std::string k(reinterpret_cast<const char*>(key) + 1, key[0]);
  const size_t colon = k.find(':');
  const std::string rel = colon == std::string::npos ? "" : k.substr(0, colon);
  const std::string field = colon == std::string::npos ? k : k.substr(colon + 1);
  r[0] = uint8_t(rel.size());
  std::memcpy(r + 1, rel.data(), rel.size());
  f[0] = uint8_t(field.size());
  std::memcpy(f + 1, field.data(), field.size());
  *rep = 1;
}
Boolean HasRelationshipPart(ConstStr255Param key) {
  return std::memchr(key + 1, ':', key[0]) != nullptr;
}
// The colon is written even for an empty relationship. ":name" splits back into "" and "name", so
// the two functions agree.
void MakeFieldRefKey(ConstStr255Param relationship, ConstStr255Param field, int16_t, StringPtr key) {
  const std::string k = std::string(reinterpret_cast<const char*>(relationship) + 1, relationship[0]) + ":" +
                        std::string(reinterpret_cast<const char*>(field) + 1, field[0]);
  key[0] = uint8_t(k.size());
  std::memcpy(key + 1, k.data(), k.size());
}
int16_t NewRecordOrRequest(RecordCursor*, Boolean duplicate, Boolean) {
  Log(std::string("NewRecordOrRequest ") + (duplicate ? "1" : "0"));
  return 0;
}
int16_t DeleteRecordOrRequest(RecordCursor*) {
  Log("DeleteRecordOrRequest");
  return 0;
}
int16_t CountRequestCriteria(RecordCursor*) { return gCriteria; }

// --- the content view and the layout ----------------------------------------------------
ContentView* ContentViewOf(const FileRecord*) { return &gView; }
Boolean ListViewShown(FileRecord*) { return (gView.viewFlags & kContentListView) != 0; }
// In Find mode the things counted are the file's requests, so a test there sets requestCount and
// not gCount.
int32_t ContentRecordCount(const FileRecord* file) {
  return file->mode == kFindMode ? file->requestCount : gCount;
}
void DrawRecordInView(RecordCursor*, int16_t overlay, int16_t kind) {
  Log("DrawRecordInView " + std::to_string(overlay) + " " + std::to_string(kind));
}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) { Log("RefreshFoundSetView"); }
void ScrollToCurrentRecord(FileRecord*) {}
void WindowPointToLayout(FileRecord*, uint8_t, Point*) {}
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
// A part other than the body is reported as missing, with index -1.
Boolean FindPartByType(FileRecord*, uint8_t type, int16_t* index) {
  *index = gHasBody && type == kPartBody ? 0 : -1;
  return *index >= 0;
}
int16_t GetPartAtY(FileRecord*, int16_t, LayoutPart* part) {
  part->partType = kPartBody;
  return 0;
}
// At 200 % a height of 20 becomes 40, and UnzoomValue turns 150 back into 75. The check for 0
// there keeps a zoom that was never set from dividing by zero.
int32_t ZoomValue(int32_t v) { return v * gZoom / 100; }
int32_t UnzoomValue(int32_t v) { return gZoom ? v * 100 / gZoom : 0; }
// The handle needs only to be something other than null, since LayoutObjectAt ignores it and reads
// gObjects. A layout without objects gives a null handle and the answer 0.
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  static char* dummy = nullptr;
  *objects = gObjects.empty() ? nullptr : reinterpret_cast<Handle>(&dummy);
  *count = int16_t(gObjects.size());
  return *objects != nullptr;
}
void ReleaseLayoutObjects(FileRecord*, Handle* objects) { *objects = nullptr; }
LayoutObject* LayoutObjectAt(int32_t index, Handle) { return &gObjects[size_t(index)]; }
// The real hit test reads a portal's style only for tolerant tests, which Browse never asks.
Boolean ReadPortalStyle(FileRecord*, const LayoutObject*, unsigned char*) { return 0; }
// Gives the portal's whole bounds. The height of a row comes from RepetitionFrameRect, which
// divides such a rectangle by the number of rows.
void PortalFirstRowRect(FileRecord*, const LayoutObject* portal, Rect* rect) { *rect = portal->bounds; }
// The stored tab order: gTab in position order, position n + 1 for entry n, walked as the
// layout's TabOrder level is.
void PositionKey(int position, unsigned char* key) {
  key[0] = 3, key[1] = 2, key[2] = uint8_t(position >> 8), key[3] = uint8_t(position);
}
// Undoes PositionKey. The key {2, 1, 0} stands before the first entry and counts as 0, and any
// other key counts as one past the end, so a step forwards from the first or backwards from the
// second lands on a real entry.
int PositionOf(const unsigned char* key) {
  if (key[0] == 3 && key[1] == 2) return key[2] << 8 | key[3];
  return key[0] == 2 && key[1] == 1 && key[2] == 0 ? 0 : int(gTab.size()) + 1;
}
LayoutWindowState* LayoutStateOf(const FileRecord*) {
  static LayoutWindowState state{};
  return &state;
}
// Turns an object and repetition into a position key. With no current object, a negative index, it
// gives the first entry, or the last when going backwards, and leaves the key before the start. An
// object that is not in the order is treated as the last entry.
void LocateInTabOrder(FileRecord*, unsigned char* key, Boolean forward, int16_t* o, int16_t* r) {
  key[0] = 2, key[1] = 1, key[2] = 0;
  if (gTab.empty()) return;
  int at = int(gTab.size()) - 1;
  for (size_t i = 0; i < gTab.size(); ++i)
    if (gTab[i].first == *o && gTab[i].second == *r) {
      at = int(i);
      break;
    }
  if (*o < 0) at = forward ? 0 : int(gTab.size()) - 1;
  if (*o >= 0) PositionKey(at + 1, key);
  *o = gTab[size_t(at)].first;
  *r = gTab[size_t(at)].second;
}
// Moves one entry from the key's position, whatever the name suggests, and goes round at both
// ends. With four entries a step forwards from 4 gives 5 and so 1, and a step back from 1 gives 0
// and so 4.
Boolean FirstInTabOrder(FileRecord*, unsigned char* key, Boolean forward, int16_t* o, int16_t* r) {
  *o = -1;
  *r = 1;
  if (gTab.empty()) return 0;
  int next = PositionOf(key) + (forward ? 1 : -1);
  if (next < 1 || next > int(gTab.size())) next = forward ? 1 : int(gTab.size());
  PositionKey(next, key);
  *o = gTab[size_t(next - 1)].first;
  *r = gTab[size_t(next - 1)].second;
  return 1;
}
int16_t gFieldObject = -1;
// Logs the relationship and the field with a slash between them, so a field without a relationship
// shows as "/name".
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char* relationship,
                                const unsigned char* field, int16_t, Boolean, Boolean) {
  Log("FindFieldObjectOnLayout " + std::string(reinterpret_cast<const char*>(relationship) + 1, relationship[0]) +
      "/" + std::string(reinterpret_cast<const char*>(field) + 1, field[0]));
  return gFieldObject;
}
// Repetitions stacked downwards in equal bands.
void RepetitionFrameRect(const Rect* bounds, int16_t, int16_t shown, int16_t repetition, Rect* frame,
                         Point* step) {
  // A field from 10 to 70 with three repetitions has bands of 20, so the third runs from 50 to 70.
  // Fewer than one shown counts as one, which avoids dividing by zero.
  const int16_t band = int16_t((bounds->bottom - bounds->top) / (shown < 1 ? 1 : shown));
  *frame = *bounds;
  frame->top = int16_t(bounds->top + band * (repetition - 1));
  frame->bottom = int16_t(frame->top + band);
  *step = {0, band};
}
void RepetitionContentRect(const Rect* frame, int16_t, Boolean scrollBar, Rect* content) {
  *content = *frame;
  // The 13 taken off at the right are the scroll bar's: a portal ending at 200 has rows up to 187.
  if (scrollBar) content->right = int16_t(content->right - 13);
}
void SelectPortalRow(FileRecord*, int32_t row, Boolean highlight) {
  Log("SelectPortalRow " + std::to_string(row) + (highlight ? " 1" : " 0"));
}
void GetWindowAreaRect(FileRecord*, Rect* area, Point* origin, uint8_t) {
  *area = {0, 0, 400, 300};
  *origin = {0, 0};
}
void FocusFileWindow(FileRecord*, uint8_t) {}
GrafPort gPort{};
void GetCurrentPort(GrafPtr* port) { *port = &gPort; }
void PushPort() {}
void PopPort() {}
// A button's objects highlight as their rectangles; group markers cover nothing.
void AddObjectRegion(RgnHandle region, int16_t index, FileRecord*) {
  // Logged before the group's begin marker is passed over, so the log shows each object that was
  // asked for, including those that add nothing to the region.
  Log("AddObjectRegion " + std::to_string(index));
  if (gObjects[size_t(index)].objectType == kGroupBeginObject) return;
  RgnHandle r = ML_NewRgn();
  ML_RectRgn(r, &gObjects[size_t(index)].bounds);
  ML_UnionRgn(region, r, region);
  ML_DisposeRgn(r);
}
Boolean FieldClick(const EventRecord*) { return 0; }
void FieldKeyDown(int16_t character, const EventRecord*) { Log("FieldKeyDown " + std::to_string(character)); }
// Answers at once that the message has arrived, so a wait for the mouse button ends on its first
// try. "released" in the log marks that moment.
Boolean ML_TakeQueuedMessage(uint32_t, uint32_t, uint32_t*, uint32_t*, int32_t* lParam) {
  Log("released");
  *lParam = 0;
  return 1;
}
uint32_t TickCount() { return 0; }
void PerformButtonStep(FileRecord*, const ButtonStep* step) { Log("PerformButtonStep " + std::to_string(step->code)); }
void PerformFindButton(FileRecord*) { Log("PerformFindButton"); }
void OpenContainerOleForEditing(FileRecord*, void*) { Log("OpenContainerOleForEditing"); }
unsigned char* StepParams(ScriptStep* step) { return step->firstArea; }
const unsigned char* StepParams(const ScriptStep* step) { return step->firstArea; }
// Script steps keep their counts with the high byte first. Reversing the four bytes turns {0, 0,
// 0x03, 0xE7} into 999 on a machine that stores the low byte first.
void SwapLongInPlace(void* value) {
  unsigned char* b = static_cast<unsigned char*>(value);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}

// --- the dialog manager: Omit is pressed with the counts typed in turn, then Cancel --------
std::vector<int32_t> gTyped;
size_t gTypedAt = 0;
int32_t gShownCount = -1;
// The address is never read through by these fakes. It just has to differ from null for the
// command to go on.
DialogPtr GetNewDialog(int16_t id, uint16_t) {
  Log("GetNewDialog " + std::to_string(id));
  static int dialog = 0;
  return reinterpret_cast<DialogPtr>(&dialog);
}
void ShowDialog(DialogPtr) {}
// Presses item 1 while typed numbers remain and item 2 after that. GetItemLong uses up one number
// a call, so the command has to read the field once for each press or the sequence gets out of
// step.
void ModalDialog(DialogPtr, int16_t* item) { *item = gTypedAt < gTyped.size() ? 1 : 2; }
int32_t GetItemLong(int16_t) { return gTyped[gTypedAt++]; }
// Keeps the value the command writes into the field, which shows the test the largest count being
// offered.
void SetEditItemLongRange(int16_t, int32_t value, int32_t, int32_t) { gShownCount = value; }
void FocusDItem(int16_t) {}
void DisposeDialog(DialogPtr* dialog) { *dialog = nullptr; }
void ParamText(ConstStr255Param p0, ConstStr255Param, ConstStr255Param, ConstStr255Param) {
  Log("ParamText " + std::string(reinterpret_cast<const char*>(p0) + 1, p0[0]));
}
void ErrorNumberText(int32_t number, StringPtr text) {
  const std::string s = std::to_string(number);
  text[0] = uint8_t(s.size());
  std::memcpy(text + 1, s.data(), s.size());
}
void SetAlertTextFromList(int16_t list, int16_t item) {
  Log("SetAlertTextFromList " + std::to_string(list) + " " + std::to_string(item));
}
// The two digits are separate flags, toggle and then omit: "10" means toggle without omit, not
// ten.
void SetRequestOmit(RecordCursor*, Boolean toggle, Boolean omit) {
  Log(std::string("SetRequestOmitFlag ") + (toggle ? "1" : "0") + (omit ? "1" : "0"));
}
void DrawStatusButtons(FileRecord*) { Log("DrawStatusButtons"); }
int16_t gAlertAnswer = 1;
int16_t RunAlertDialog(int16_t id, int16_t) {
  Log("RunAlertDialog " + std::to_string(id));
  return gAlertAnswer;
}
void SetPendingNumberedAlert(int32_t number, int16_t dialog) {
  Log("SetPendingNumberedAlert " + std::to_string(number) + " " + std::to_string(dialog));
}
uint8_t ErrorCaptureOn = 0;
int32_t gInUse = 0;
// Reports the records in use beside a result of 0, so records held by others do not count as an
// error of the call itself.
ErrorNumber DeleteRecordsOfList(FileRecord*, const unsigned char* list, int32_t* inUse) {
  Log("DeleteRecordList " + std::to_string(list[1]));
  *inUse = gInUse;
  return 0;
}
void OmitRecords(RecordCursor*, int32_t count) { Log("OmitRecords " + std::to_string(count)); }

// --- the found set's owners and the find ---------------------------------------------------
ErrorNumber gFindResult = 0;
int32_t gFound = 0;
int16_t gFindAnswer = 1;  // 1 Modify Find, 2 Cancel, 3 Continue
ErrorNumber RunFindIntoList(FileRecord*, FileNumber, const unsigned char*, const unsigned char*) {
  Log("RunFindIntoList");
  return gFindResult;
}
// Two flags carry three answers: Modify Find leaves stopped at 0 and modify at 1, Cancel sets
// both, and Continue sets stopped alone.
void AskFindFailure(FileRecord*, int16_t message, Boolean* stopped, Boolean* modify) {
  Log("AskFindFailure " + std::to_string(message));
  *stopped = gFindAnswer != 1;
  *modify = gFindAnswer != 3;
}
void InvalidateSummaries(FileRecord*) {}
int gUnsorted = 0;
void Unsort(FileRecord*, const unsigned char*) { ++gUnsorted; }
// 0 leaves the order as it is, 1 sorts and 2 unsorts.
uint8_t gSortAnswer = 0;
ErrorNumber gSortError = 0;
uint8_t DoSortDialog(FileRecord*, const unsigned char* orderKey) {
  Log("DoSortDialog " + std::to_string(orderKey[2]));
  return gSortAnswer;
}
// Logs the last byte of the list key, which tells the lists apart: 7 is the found set and 13 all
// records.
ErrorNumber SortRecords(FileRecord*, const unsigned char* list, const unsigned char*) {
  Log("SortRecords " + std::to_string(list[2]));
  return gSortError;
}
KindKey SortOrderKey = {2, 1, 10};
void AdjustCursorPositions(FileRecord*, const unsigned char*, int32_t, int32_t, Boolean, Boolean) {}
// The kind keys the commands name, as the record layer makes them.
KindKey FoundSetKey = {2, 1, 7};
KindKey AllRecordsKey = {2, 1, 13};
unsigned char FindRequestItemsKey[6] = {4, 1, 6, 1, 5};
// Copies the key with its length byte and then recounts: the found set has gFound entries and any
// other list the file's recordCount. A test that changes lists must set these two, as gCount is
// overwritten here.
void SetCursorListKey(RecordCursor* c, const unsigned char* key) {
  std::memcpy(c->listKey, key, size_t(key[0]) + 1);
  gCount = key[0] == 2 && key[2] == 7 ? gFound : c->file->recordCount;
}
// A list walked has as many entries as the cursor's list counts.
int32_t gListLeft = 0;
// Starts a walk with as many entries as gCount has at that moment. DbNextKey then hands out empty
// keys until they are used up, so just their number means anything.
Boolean OpenCursorListPtr(RecordCursor*, FileNumber* pointer) {
  gListLeft = gCount;
  *pointer = 1;
  return 1;
}
Boolean DbNextKey(FileNumber, unsigned char* key) {
  if (gListLeft <= 0) return 0;
  --gListLeft;
  key[0] = 0;
  return 1;
}
void FreeFileNumber(FileNumber) {}
// Show All Records deletes the found-set list.
void DbDelete(FileNumber, const unsigned char* key) {
  // Compares the address and not the bytes, so the deletion is noticed only when the shared
  // FoundSetKey itself is passed.
  if (key == FoundSetKey) Log("ShowAllRecords");
}
void InvalidateRecordView(FileRecord*, Boolean, Boolean) {}
void ResetPreviewPages(FileRecord*) {}
void ResumeScript() {}
void HaltScript() { Log("HaltScript"); }
void SetScriptLastError(int16_t code) { Log("SetScriptLastError " + std::to_string(code)); }
// Logs the command without carrying it out. A menu command that would change the mode therefore
// leaves the file's mode as it was, which the find test relies on.
void DoMenuCommand(FileRecord*, int16_t menu, int16_t item) {
  Log("DoMenuCommand " + std::to_string(menu) + " " + std::to_string(item));
}
Boolean SetWindowMode(FileRecord* file, uint8_t mode) {
  file->mode = mode;
  return 1;
}
void RestoreScriptFindRequests(FileRecord*) {}
void FlushRelatedLists(FileRecord*) {}
void ShowOmittedList(FileRecord*, FileRecord*, const unsigned char*, const unsigned char*) {}

namespace {

// Each test begins in the middle of an edit: text is being typed into a field of record 4 of 10,
// in a file whose user may edit, create and delete. Tests that need no edit clear the session
// first.
class RecordMoves : public testing::Test {
 protected:
  // Several tests call this again for each case, so it has to restore everything a case may have
  // changed. The typed counts, the alert and find answers, the found count and the number in use
  // are not reset here, and a test that depends on them sets them itself.
  void SetUp() override {
    gLog.clear();
    gDeactivates = true;
    gFieldObject = -1;
    gUnsorted = 0;
    gSortAnswer = 0;
    gSortError = 0;
    gCommitTextError = gValidationError = 0;
    gEditing = true;
    gConfirm = true;
    gCriteria = 0;
    gCount = 10;
    gHasBody = true;
    gZoom = 100;
    gView = ContentView{};
    gObjects.clear();
    gTab.clear();
    file_ = FileRecord{};
    cursor_ = RecordCursor{};
    cursor_.file = &file_;
    // Comes after the cursor was emptied and given its file, and sets number and id together, as
    // the fakes of the record layer expect.
    SetNumber(&cursor_, 4);
    file_.shownCursor = file_.recordCursor = &cursor_;
    file_.foundCount = gCount;
    file_.requestCount = 1;
    file_.privilegeFlags = kMayEditRecords | kMayCreateRecords | kMayDeleteRecords;
    ScriptEngine = ScriptState{};
    // Also drops a portal row cursor that an earlier test pointed at one of its locals.
    Edit = EditSession{};
    // 0 is a valid object index, so "no object" has to be written as -1, both here and for the
    // portal.
    Edit.objectIndex = -1;
    Edit.portal.objectIndex = -1;
    EditActivity = kEditText;
    EditKind = kEditKindField;
    EditOwner = &file_;
    Edit.cursor = &cursor_;
  }
  FileRecord file_{};
  RecordCursor cursor_{};
};

// The order matters: validation has to see the text just typed, so the commit comes first, and the
// record is stored only after it has passed. The redraw comes last, when no edit is open any more.
TEST_F(RecordMoves, LeavingARecordCommitsTextThenEndsTheFieldThenValidatesThenStores) {
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing",
                                            "CheckRecordValidation alert", "EndRecordEdit",
                                            "ClearEditState", "DrawRecordInView 4 5"}));
  // The id of the record just left is remembered, here a length of 1 followed by record 4.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file_.lastRecordId), 2), std::string("\x01\x04", 2));
}

TEST_F(RecordMoves, ATextErrorKeepsTheUserInTheFieldAndStoresNothing) {
  gCommitTextError = 502;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "ShowErrorAlert 502"}));
  gLog.clear();
  gCommitTextError = 1;  // a silent cancel counts as success
  // With 0 as the first argument just the field is left. The record is neither validated nor
  // stored, and its edit stays open.
  EXPECT_TRUE(LeaveRecordEdit(0, 1, 1, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing"}));
}

TEST_F(RecordMoves, AFailingRecordStaysUnlessItIsAboutToBeDeleted) {
  gValidationError = 509;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 509");
  EXPECT_TRUE(gEditing);
  gLog.clear();
  // Passing the cursor that is about to be deleted changes the rule: the check runs without an
  // alert, and the failing record is reverted and let go instead of holding the user back.
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, &cursor_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing",
                                            "CheckRecordValidation silent", "RevertRecord",
                                            "EndRecordEdit", "ClearEditState",
                                            "DrawRecordInView 4 5"}));
}

TEST_F(RecordMoves, AnOleObjectBeingDeactivatedRefusesAndNoRecordEndsOtherEditing) {
  // The refusal comes before anything is committed, hence the empty log.
  Edit.flags = kEditOleDeactivating;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_TRUE(gLog.empty());
  Edit.flags = 0;
  // With no record in the session there is nothing to validate or store, so just the field editor
  // is closed, without committing.
  Edit.cursor = nullptr;
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"DeactivateFieldEditor 0"}));
}

// Numbers below 1 go to record 1 without an error. Numbers past the end go to the last record and
// answer 101. With no records at all the cursor stays on 4 and the answer is still 0.
TEST_F(RecordMoves, GoingToARecordByNumber) {
  struct Case {
    int32_t asked, count, lands;
    ErrorNumber result;
  } cases[] = {
      {0, 10, 1, 0},   {-5, 10, 1, 0},   {7, 10, 7, 0},
      {11, 10, 10, 101}, {999, 10, 10, 101}, {3, 0, 4, 0},
  };
  for (const Case& c : cases) {
    // A case moves the cursor and closes the edit, so each one starts again from record 4 with a
    // field open.
    SetUp();
    gCount = c.count;
    EXPECT_EQ(GoToRecord(&file_, nullptr, c.asked, nullptr, 1), c.result) << c.asked;
    EXPECT_EQ(cursor_.recordNumber, c.lands) << c.asked;
    EXPECT_EQ(gLog.front(), "CommitFieldEdit") << "the edit is left first";
  }
}

TEST_F(RecordMoves, TheCurrentRecordWithItsFieldEditedChangesNothing) {
  // Record 4 is current already, so the field stays open and nothing is committed or redrawn.
  Boolean stay = 1;
  EXPECT_EQ(GoToRecord(&file_, nullptr, 4, &stay, 1), 0);
  EXPECT_TRUE(stay);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(RecordMoves, ALeaveThatFailsStopsTheMove) {
  gCommitTextError = 503;
  // The answer is 1, the code of a silent cancel, and not the 503 of the text that could not be
  // committed.
  EXPECT_EQ(GoToRecord(&file_, nullptr, 8, nullptr, 1), 1);
  EXPECT_EQ(cursor_.recordNumber, 4);
}

// With record 1 on top, row n starts at 30 + (n - 1) x 20, so 75 falls into row 3, which runs from
// 70 to 90. The point is then moved to the same place in the current record's row: 75 + (4 - 3) x
// 20 = 95.
TEST_F(RecordMoves, RowsUnderAPointOfTheList) {
  gView.viewFlags = kContentListView;
  gView.recordArea = {0, 0, 400, 300};
  gView.rowHeight = 20;
  gView.leadingSummaryHeight = 30;
  struct Case {
    const char* name;
    int16_t zoom;
    int32_t top, current;
    Point point;
    uint8_t part;
    int32_t row;
    int16_t movedV;
    bool changes;
  } cases[] = {
      {"the leading summary above row 1", 100, 1, 4, {10, 10}, kPartLeadingGrandSummary, 1, 70, true},
      {"row 1 below the summary", 100, 1, 1, {10, 35}, kPartBody, 1, 35, false},
      {"row 3", 100, 1, 4, {10, 75}, kPartBody, 3, 95, true},
      {"row 3 at 200 %", 200, 1, 3, {10, 150}, kPartBody, 3, 150, false},
      {"the top record 6", 100, 6, 4, {10, 5}, kPartBody, 6, -35, true},
      {"below the last row", 100, 1, 4, {10, 260}, kPartTrailingGrandSummary, 10, 140, true},
      {"above the area is the header", 100, 1, 4, {10, -4}, kPartHeader, 4, -4, false},
      {"below it the footer", 100, 1, 4, {10, 300}, kPartFooter, 4, 300, false},
      {"beside it nothing", 100, 1, 4, {400, 40}, kHitNoPart, 4, 40, false},
  };
  // At 200 % row 3 starts at (30 + 2 x 20) x 2 = 140, so 150 lies in it. With record 6 on top
  // there is no summary, and 5 is moved by (4 - 6) x 20 to -35. The area's right and bottom edges
  // are already outside it.
  for (const Case& c : cases) {
    gZoom = c.zoom;
    gView.topRecord = c.top;
    SetNumber(&cursor_, c.current);
    BrowseHit hit{};
    hit.file = &file_;
    Point p = c.point;
    // The answer is whether the row differs from the current record. Points in the header, in the
    // footer or beside the area keep the current record and are not moved.
    EXPECT_EQ(RowAtPoint(&hit, &p), c.changes) << c.name;
    EXPECT_EQ(hit.partType, c.part) << c.name;
    EXPECT_EQ(hit.recordNumber, c.row) << c.name;
    EXPECT_EQ(p.v, c.movedV) << c.name;
  }
}

TEST_F(RecordMoves, WithoutABodyEveryPointIsNoPartAndFormViewIsTheCurrentRecord) {
  gView.viewFlags = kContentListView;
  gView.recordArea = {0, 0, 400, 300};
  gHasBody = false;
  BrowseHit hit{};
  hit.file = &file_;
  Point p{10, 40};
  EXPECT_FALSE(RowAtPoint(&hit, &p));
  EXPECT_EQ(hit.partType, kHitNoPart);
  // Form view does not look for the body part: it is still missing here, yet the answer is the
  // body of the current record.
  gView.viewFlags = 0;
  EXPECT_FALSE(RowAtPoint(&hit, &p));
  EXPECT_EQ(hit.partType, kPartBody);
  EXPECT_EQ(hit.recordNumber, 4);
}

// Ten requests bring the question and eleven no longer do. Five criteria bring it with just two
// requests, while four with nine requests do not. A running script, a cleared flag or Browse mode
// prevents it.
TEST_F(RecordMoves, TheNewRequestQuestion) {
  struct Case {
    uint8_t mode;
    bool script, flag;
    int32_t requests;
    int16_t criteria;
    bool asks;
  } cases[] = {
      {kFindMode, false, true, 10, 0, true},  {kFindMode, false, true, 9, 4, false},
      {kFindMode, false, true, 11, 0, false}, {kFindMode, false, true, 2, 5, true},
      {kFindMode, true, true, 10, 9, false},  {kFindMode, false, false, 10, 9, false},
      {kBrowseMode, false, true, 10, 9, false},
  };
  for (const Case& c : cases) {
    gLog.clear();
    file_.mode = c.mode;
    ScriptEngine.running = c.script;
    file_.confirmNewRequest = c.flag;
    file_.requestCount = c.requests;
    file_.requestCursor = &cursor_;
    gCriteria = c.criteria;
    // With the answer set to No, a false result means the question was asked. The second call in
    // the loop is true despite that No, because asking has cleared the flag.
    gConfirm = false;
    EXPECT_EQ(ConfirmNewRequest(&file_), !c.asks) << c.requests << " " << c.criteria;
    EXPECT_EQ(!gLog.empty(), c.asks);
    if (c.asks) {
      EXPECT_EQ(gLog[0], "ConfirmAction 3304");
      EXPECT_FALSE(file_.confirmNewRequest) << "asked once per Find session";
      EXPECT_TRUE(ConfirmNewRequest(&file_));
    }
  }
}

// Option 0x02 says that the step carries a count, and without it one record is omitted. The bytes
// are read as a signed number, high byte first: 999 is held to the limit 7, and 0xFFFFFFFE is -2
// and becomes 0.
TEST_F(RecordMoves, TheOmitCountOfAStepIsHeldToTheRecordsLeft) {
  struct Case {
    uint32_t options;
    uint8_t bytes[4];
    int32_t limit, count;
  } cases[] = {
      {0x02, {0, 0, 0x03, 0xE7}, 7, 7},   {0x02, {0, 0, 0, 3}, 7, 3},
      {0x02, {0, 0, 0, 0}, 7, 0},         {0x02, {0xFF, 0xFF, 0xFF, 0xFE}, 7, 0},
      {0x02, {0x80, 0, 0, 0}, 7, 0},      {0x00, {0, 0, 0, 9}, 7, 1},
      {0x02, {0x7F, 0xFF, 0xFF, 0xFF}, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptStep step{};
    step.options = c.options;
    step.firstArea[0] = 4;
    std::memcpy(step.firstArea + 1, c.bytes, 4);
    EXPECT_EQ(OmitCountOfStep(&step, c.limit), c.count);
  }
  gCount = 10;
  SetNumber(&cursor_, 4);
  // The current record counts too: from 4 to 10 there are 10 - 4 + 1 = 7. With no current record
  // the whole list counts.
  EXPECT_EQ(RecordsFromCurrent(&file_), 7);
  cursor_.recordNumber = 0;
  EXPECT_EQ(RecordsFromCurrent(&file_), 10);
}

TEST_F(RecordMoves, DeletingARecordRevertsItSilentlyWhenItFailsValidation) {
  gValidationError = 507;
  // The question comes before the edit is left, so a refusal, tried below, changes nothing. The
  // failing record is reverted without an alert, as it is about to go anyway.
  DeleteRecordCommand(&file_, 1, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"ConfirmAction 3302", "CommitFieldEdit", "EndFieldEditing",
                                            "CheckRecordValidation silent", "RevertRecord",
                                            "EndRecordEdit", "ClearEditState", "DrawRecordInView 4 5",
                                            "DeleteRecordOrRequest", "RefreshFoundSetView"}));
  gLog.clear();
  gConfirm = false;
  DeleteRecordCommand(&file_, 1, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"ConfirmAction 3302"}));
  gLog.clear();
  file_.mode = kFindMode;  // requests go without asking
  DeleteRecordCommand(&file_, 1, 0);
  EXPECT_EQ(gLog.back(), "RefreshFoundSetView");
  // The first deletion has already cleared the session, so this one finds no record being edited
  // and just closes the field editor.
  EXPECT_EQ(gLog.front(), "DeactivateFieldEditor 0");
}



// Builds a field object with the one-letter key "f". A portal of -1 puts it outside any portal,
// and any other value is the index of its portal in gObjects.
LayoutObject Field(Rect bounds, uint8_t kind, uint8_t type = 1, int16_t portal = -1, int16_t repetitions = 1) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = kFieldObject;
  o.portalIndex = portal;
  o.field.fieldKind = kind;
  o.field.resultType = type;
  o.field.repetitions = repetitions;
  o.field.fieldKey[0] = 1;
  o.field.fieldKey[1] = 'f';
  return o;
}

// A portal's rows share its height equally: 60 high with three rows makes rows of 20.
LayoutObject Portal(Rect bounds, int16_t rows, bool scrollBar) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = kPortalObject;
  o.portalIndex = -1;
  o.portal.rows = rows;
  o.portal.portalFlags = scrollBar ? 1 : 0;
  o.portal.relationshipId[0] = 1;
  o.portal.relationshipId[1] = 'r';
  return o;
}

// Browse lets kinds 1 and 5 in, and kind 4 when any field is asked for. Find takes kinds 1 and 4
// but not 5, and refuses type 5. Entry flag 4 locks a field for the user but not for a running
// script. Layout mode enters nothing.
TEST_F(RecordMoves, WhatEachModeLetsTheUserEnter) {
  struct Case {
    uint8_t mode, kind, type;
    bool any, script;
    uint16_t entry;
    bool enters;
  } cases[] = {
      {kBrowseMode, 1, 1, false, false, 0, true},  {kBrowseMode, 5, 2, false, false, 0, true},
      {kBrowseMode, 4, 1, false, false, 0, false}, {kBrowseMode, 3, 2, false, false, 0, false},
      {kBrowseMode, 4, 1, true, false, 0, true},   {kFindMode, 1, 2, false, false, 0, true},
      {kFindMode, 4, 1, false, false, 0, true},    {kFindMode, 3, 2, false, false, 0, false},
      {kFindMode, 5, 1, false, false, 0, false},   {kFindMode, 1, 5, false, false, 0, false},
      {kBrowseMode, 1, 1, false, false, 4, false}, {kBrowseMode, 1, 1, false, true, 4, true},
      {kLayoutMode, 1, 1, true, false, 0, false},
  };
  for (const Case& c : cases) {
    file_.mode = c.mode;
    ScriptEngine.running = c.script;
    LayoutObject o = Field({0, 0, 10, 10}, c.kind, c.type);
    o.field.entryFlags = c.entry;
    EXPECT_EQ(CanEnterObject(&o, &file_, c.any, 1), c.enters)
        << int(c.mode) << " kind " << int(c.kind) << " type " << int(c.type);
  }
}

// Objects 2 and 3 belong to the portal at index 1 and come up again for each of its three rows.
// Object 4 is of a kind that Browse does not enter, so leaving the last row goes past it and round
// to object 0, which is outside the portal and so has row 0.
TEST_F(RecordMoves, TabRunsThroughAPortalsRowsAndWrapsOnlyWhenNothingElseCanBeEntered) {
  RecordCursor related{};
  related.file = &file_;
  related.parent = &cursor_;
  gObjects = {Field({0, 0, 50, 20}, 1), Portal({0, 40, 200, 100}, 3, false),
              Field({0, 40, 50, 60}, 1, 1, 1), Field({60, 40, 110, 60}, 1, 1, 1),
              Field({0, 120, 50, 140}, 4)};
  gTab = {{0, 1}, {2, 1}, {3, 1}, {4, 1}};
  Edit.portalRowCursor = &related;
  Edit.portal.objectIndex = 1;
  struct Case {
    const char* name;
    bool outsideEnterable, forward;
    int16_t from;
    int32_t row;
    int16_t to;
    int32_t toRow;
  } cases[] = {
      {"the next member of the row", true, true, 2, 1, 3, 1},
      {"the next row's first member", true, true, 3, 1, 2, 2},
      {"after the last row, out of the portal", true, true, 3, 3, 0, 0},
      {"after the last row, round to the first", false, true, 3, 3, 2, 1},
      {"back to the previous row's last member", true, false, 2, 2, 3, 1},
      {"back from the first row's first member, round to the last", false, false, 2, 1, 3, 3},
  };
  for (const Case& c : cases) {
    file_.mode = kBrowseMode;
    // Entry flag 4 locks the only other field. The order then comes back into the portal, at row 1
    // going forwards or row 3 going backwards.
    gObjects[0].field.entryFlags = c.outsideEnterable ? 0 : 4;
    EditOwner = &file_;
    EditKind = kEditKindField;
    int32_t row = c.row;
    int16_t object = c.from, rep = 1;
    // Row, object and repetition are both the starting point and the result, so each case passes
    // fresh copies.
    NextEnterableField(&file_, c.forward, &row, &object, &rep);
    EXPECT_EQ(object, c.to) << c.name;
    EXPECT_EQ(row, c.toRow) << c.name;
  }
}

// From object 0 the walk passes 1, 2 and 3 for their kind or type and stops at 4. In Browse the
// same start passes just object 1 and stops at 2.
TEST_F(RecordMoves, FindSkipsSummaryGlobalAndContainerFieldsInTheTabOrder) {
  file_.mode = kFindMode;
  EditOwner = nullptr;
  EditKind = kEditKindNone;
  gObjects = {Field({0, 0, 9, 9}, 1), Field({0, 10, 9, 19}, 3), Field({0, 20, 9, 29}, 5),
              Field({0, 30, 9, 39}, 1, 5), Field({0, 40, 9, 49}, 4)};
  gTab = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  int32_t row = 0;
  int16_t object = 0, rep = 1;
  NextEnterableField(&file_, 1, &row, &object, &rep);
  EXPECT_EQ(object, 4);
  NextEnterableField(&file_, 1, &row, &object, &rep);
  EXPECT_EQ(object, 0) << "round from the end of the order";
  file_.mode = kBrowseMode;
  object = 0;
  NextEnterableField(&file_, 1, &row, &object, &rep);
  EXPECT_EQ(object, 2) << "Browse enters the global field, not the summary";
}

// The portal's rows are 20 high and start at 10, so a height of 35 is in row 2. Its member is
// drawn once, in row 1, and is tested as moved down by one row. At 195 the point lies past 187,
// where the rows end before the scroll bar.
TEST_F(RecordMoves, HitsOfObjects) {
  file_.mode = kBrowseMode;
  EditOwner = nullptr;
  EditKind = kEditKindNone;
  gObjects = {Field({10, 10, 60, 70}, 1, 1, -1, 3), Portal({100, 10, 200, 70}, 3, true),
              Field({100, 10, 150, 30}, 1, 1, 1)};
  struct Case {
    const char* name;
    Point point;
    uint8_t kind;
    int16_t object, repetition;
    int32_t portalRow;
  } cases[] = {
      {"the third repetition of a vertical field", {20, 55}, kHitFieldRepetition, 0, 3, 0},
      {"the first repetition", {20, 12}, kHitFieldRepetition, 0, 1, 0},
      {"a member in the portal's second row", {110, 35}, kHitFieldRepetition, 2, 1, 2},
      {"a row outside any member", {160, 55}, kHitPortalRow, -1, 1, 3},
      {"right of the rows: the scroll bar", {195, 20}, kHitNothing, -1, 1, 0},
      {"the background", {300, 200}, kHitNothing, -1, 1, 0},
  };
  for (const Case& c : cases) {
    BrowseHit hit{};
    hit.file = &file_;
    Point p = c.point;
    HitTestBrowse(&hit, &p, 1);
    EXPECT_EQ(hit.kind, c.kind) << c.name;
    // A hit on an empty part of a row has no object but still carries the row number, from which
    // the row can be selected.
    EXPECT_EQ(hit.objectIndex, c.object) << c.name;
    EXPECT_EQ(hit.repetition, c.repetition) << c.name;
    EXPECT_EQ(hit.portalRow, c.portalRow) << c.name;
  }
}

// 9 is Tab, 3 is Enter and 13 is Return. Return performs a find in Find mode but is ordinary
// typing in Browse, whereas Enter leaves the field there.
TEST_F(RecordMoves, KeysOfTheContentView) {
  struct Case {
    const char* name;
    uint8_t mode;
    int32_t message;
    uint16_t modifiers;
    bool editing;
    int32_t records;
    std::string last;
  } cases[] = {
      {"Option+Tab goes to the field", kBrowseMode, 9, kOptionModifier, true, 10, "FieldKeyDown 9"},
      {"Enter in Find performs the find", kFindMode, 3, 0, true, 10, "PerformFindButton"},
      {"Return in Find too", kFindMode, 13, 0, false, 10, "PerformFindButton"},
      {"Return in Browse is typed", kBrowseMode, 13, 0, true, 10, "FieldKeyDown 13"},
      {"Enter leaves the field", kBrowseMode, 3, 0, true, 10, "DeactivateFieldEditor 1"},
      {"Enter without records", kBrowseMode, 3, 0, false, 0, "ShowErrorAlert 2005"},
      {"a letter", kBrowseMode, 'a', 0, true, 10, "FieldKeyDown 97"},
  };
  for (const Case& c : cases) {
    SetUp();
    file_.mode = c.mode;
    gCount = c.records;
    if (!c.editing) EditActivity = kEditNone;
    EventRecord e{kKeyDownEvent, c.message, 0, {0, 0}, c.modifiers};
    BrowseKeyDown(&file_, &e);
    ASSERT_FALSE(gLog.empty()) << c.name;
    // Just the last entry is compared, since leaving a field may log other steps before the one
    // that matters.
    EXPECT_EQ(gLog.back(), c.last) << c.name;
  }
}

// Option+Enter on a container field holding an embedded object opens the object; any other
// modifier with it, or another field, leaves the field as Enter does.
TEST_F(RecordMoves, OptionEnterOpensTheEmbeddedObjectOfTheContainerBeingEdited) {
  struct Case {
    uint16_t modifiers;
    uint8_t activity;
    uint16_t flags;
    std::string last;
  } cases[] = {
      {kOptionModifier, kEditContainer, kEditOleLoaded, "OpenContainerOleForEditing"},
      {kOptionModifier | kShiftModifier, kEditContainer, kEditOleLoaded, "DeactivateFieldEditor 1"},
      {0, kEditContainer, kEditOleLoaded, "DeactivateFieldEditor 1"},
      {kOptionModifier, kEditContainer, 0, "DeactivateFieldEditor 1"},
      {kOptionModifier, kEditText, kEditOleLoaded, "DeactivateFieldEditor 1"},
  };
  // The object opens when three things hold together: Option as the one modifier, a container
  // being edited and an object loaded in it. Each row after the first takes one of them away.
  for (const Case& c : cases) {
    SetUp();
    EditActivity = c.activity;
    Edit.flags = c.flags;
    EventRecord e{kKeyDownEvent, 3, 0, {0, 0}, c.modifiers};
    BrowseKeyDown(&file_, &e);
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog.back(), c.last) << c.modifiers << " " << int(c.activity) << " " << c.flags;
  }
}

// A button repeated on a portal's rows: on a row past the related records nothing is pressed.
TEST_F(RecordMoves, AButtonOnAPortalRowPastItsRecordsIsNotPressed) {
  LayoutObject portal{};
  portal.objectType = kPortalObject;
  portal.portalIndex = -1;
  portal.portal.rows = 4;
  // The button lies inside the portal, so the row clicked must be compared with gCount, the number
  // of related records, before it is tracked.
  LayoutObject button{};
  button.objectType = kGroupBeginObject;
  button.portalIndex = 0;
  button.group.stepCode = 7;
  gObjects = {portal, button};
  RecordCursor related{};
  related.file = &file_;
  Edit.portalRowCursor = &related;
  Edit.portal.objectIndex = 0;
  gCount = 2;  // two related records in four rows
  for (int32_t row : {1, 2, 3, 4}) {
    gLog.clear();
    BrowseHit hit{};
    hit.file = &file_;
    hit.kind = kHitButton;
    hit.objectIndex = 1;
    hit.portalIndex = 0;
    hit.portalRow = row;
    ClickButton(&hit, Point{5, 5});
    // Building the highlight region is the first trace of a button being followed, so its absence
    // shows that the press was dropped.
    const bool tracked = std::find(gLog.begin(), gLog.end(), "AddObjectRegion 1") != gLog.end();
    EXPECT_EQ(tracked, row <= 2) << row;
  }
  // The row cursor is a local of this test and is taken out of the session before it goes.
  Edit.portalRowCursor = nullptr;
}

// A pressed button follows the mouse over its group's objects (the group's end left out),
// inverted while the mouse is over them; its step runs only when let go there.
TEST_F(RecordMoves, AButtonRunsWhenLetGoOverItsObjects) {
  LayoutObject begin{};
  begin.objectType = kGroupBeginObject;
  begin.portalIndex = -1;
  // The count includes both markers: begin, two rectangles and end.
  begin.group.groupCount = 4;
  begin.group.stepCode = 7;
  begin.bounds = {10, 10, 60, 30};
  LayoutObject left{}, right{}, end{};
  left.objectType = right.objectType = kRectangleObject;
  left.portalIndex = right.portalIndex = end.portalIndex = -1;
  left.bounds = {10, 10, 30, 30};
  right.bounds = {40, 10, 60, 30};  // a gap between the two halves
  end.objectType = kGroupEndObject;
  // The end marker's rectangle covers everything, including the point used as outside. If it
  // counted as part of the button, the drags that end there would run the step.
  end.bounds = {0, 0, 100, 100};
  gObjects = {begin, left, right, end};
  Rect portRect = {0, 0, 400, 300};
  // The port has to be open, as the inversions are counted from what is drawn into it.
  ASSERT_TRUE(ML_OpenPort(&gPort, nullptr, kScreenPortKind, &portRect));
  const Point in{20, 20}, alsoIn{50, 20}, gap{35, 20}, out{90, 90};
  struct Case {
    const char* what;
    std::vector<Point> held;
    Point letGo;
    bool runs;
    size_t inversions;
  } cases[] = {
      {"pressed and let go inside", {in, in}, in, true, 2},
      {"moved to the other member", {in, alsoIn}, alsoIn, true, 2},
      {"dragged off and let go outside", {in, out}, out, false, 2},
      {"off through the gap and back", {in, gap, alsoIn}, alsoIn, true, 4},
      {"let go in the group's end rectangle only", {in}, out, false, 2},
  };
  for (const Case& c : cases) {
    gLog.clear();
    tb::PortRecord().clear();
    std::vector<tb::MouseSample> samples;
    for (Point p : c.held) samples.push_back({p, 1, {0, 0, 0, 0}});
    // The last sample has the button up, and its place decides whether the step runs.
    samples.push_back({c.letGo, 0, {0, 0, 0, 0}});
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    // Nothing left right after the samples were set means that they were not taken, and the test
    // cannot steer the mouse here.
    if (tb::ScriptedMouseLeft() == 0) GTEST_SKIP() << "the pointer is the system's here";
    // The first sample is where it went down.
    ML_StillDown();
    BrowseHit hit{};
    hit.file = &file_;
    hit.kind = kHitButton;
    hit.objectIndex = 0;
    hit.partType = kPartBody;
    ClickButton(&hit, c.held.front());
    const bool ran = std::find(gLog.begin(), gLog.end(), "PerformButtonStep 7") != gLog.end();
    EXPECT_EQ(ran, c.runs) << c.what;
    // Each time the mouse comes onto the button or goes off it, the region is inverted once, and
    // letting go inside inverts it back. Out through the gap and in again therefore makes 4, a
    // plain press 2.
    size_t inversions = 0;
    for (const std::string& line : tb::PortRecord()) inversions += line.rfind("InvertRgn", 0) == 0;
    EXPECT_EQ(inversions, c.inversions) << c.what;
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "AddObjectRegion 3"), 0) << c.what;
    // The region is built once for a click and reused for each mouse position.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "AddObjectRegion 2"), 1) << c.what;
  }
  ML_ClosePort(&gPort);
}

// The three keys after the first continue from where the one before left the session: 1 to 2, back
// to 1, back to 0, and then round to 2.
TEST_F(RecordMoves, TabAndShiftTabMoveThroughTheTabOrder) {
  gObjects = {Field({0, 0, 9, 9}, 1), Field({0, 10, 9, 19}, 1), Field({0, 20, 9, 29}, 1)};
  gTab = {{0, 1}, {1, 1}, {2, 1}};
  Edit.objectIndex = 1;
  Edit.field.repetition = 1;
  EventRecord tab{kKeyDownEvent, 9, 0, {0, 0}, 0};
  BrowseKeyDown(&file_, &tab);
  EXPECT_EQ(gLog.back(), "BeginFieldEditing 2 1 1");
  EXPECT_EQ(Edit.objectIndex, 2);
  EventRecord back{kKeyDownEvent, 9, 0, {0, 0}, kShiftModifier};
  BrowseKeyDown(&file_, &back);
  EXPECT_EQ(gLog.back(), "BeginFieldEditing 1 1 1");
  BrowseKeyDown(&file_, &back);
  BrowseKeyDown(&file_, &back);
  EXPECT_EQ(gLog.back(), "BeginFieldEditing 2 1 1") << "round from the start to the end";
}

TEST_F(RecordMoves, ABackgroundClickInvertsTheFramesUntilRelease) {
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
  EditOwner = nullptr;
  Edit.cursor = nullptr;
  gObjects = {Field({10, 10, 60, 30}, 1)};
  EventRecord e{kMouseDownEvent, 0, 0, {300, 200}, 0};
  // The frames are drawn in the same way before and after the release. Drawing them inverted a
  // second time takes the first away again.
  BrowseMouseDown(&file_, &e);
  const std::vector<std::string> tail(gLog.end() - 3, gLog.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"DrawRecordInView 1 5", "released", "DrawRecordInView 1 5"}));
  gLog.clear();
  // Without records a click has nothing to show or enter, so the user gets message 2005.
  gCount = 0;
  BrowseMouseDown(&file_, &e);
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 2005");
}

// Starts with nobody editing, so the click has to claim the session for this file before it opens
// the field.
TEST_F(RecordMoves, AClickInAFieldEntersIt) {
  EditActivity = kEditNone;
  EditKind = kEditKindNone;
  EditOwner = nullptr;
  Edit.cursor = nullptr;
  gEditing = false;
  gObjects = {Field({10, 10, 60, 30}, 1), Field({10, 40, 60, 60}, 2, 2)};
  EventRecord e{kMouseDownEvent, 0, 0, {20, 20}, 0};
  BrowseMouseDown(&file_, &e);
  EXPECT_EQ(gLog.back(), "BeginFieldEditing 0 1 1");
  EXPECT_EQ(EditOwner, &file_);
}

// A count above the limit does not omit anything: it offers the limit instead. Zero and negative
// counts close the dialog without omitting.
TEST_F(RecordMoves, OmitMultipleOffersTheLargestCountAndZeroOmitsNothing) {
  struct Case {
    int32_t typed, limit;
    OmitAnswer answer;
  } cases[] = {{7, 7, OmitAnswer::Omit},  {1, 7, OmitAnswer::Omit},  {8, 7, OmitAnswer::Offer},
               {999, 7, OmitAnswer::Offer}, {0, 7, OmitAnswer::Close}, {-3, 7, OmitAnswer::Close}};
  for (const Case& c : cases) EXPECT_EQ(OmitDialogAnswer(c.typed, c.limit), c.answer) << c.typed;

  EditActivity = kEditNone;
  Edit.cursor = nullptr;
  // The first try, 999, is above the 7 records from 4 to 10. The alert names 7, the field is set
  // to it and the dialog stays open for the second try.
  gTyped = {999, 7};
  gTypedAt = 0;
  OmitCommand(&file_, 1);
  EXPECT_EQ(gShownCount, 7) << "the largest count is put into the field";
  const std::vector<std::string> expected = {"GetNewDialog 515", "ParamText 7", "ShowErrorAlert 405",
                                             "OmitRecords 7", "RefreshFoundSetView"};
  std::vector<std::string> seen;
  for (const std::string& line : gLog)
    if (line.rfind("DeactivateFieldEditor", 0) != 0) seen.push_back(line);
  EXPECT_EQ(seen, expected);

  gLog.clear();
  gTyped = {0};
  gTypedAt = 0;
  OmitCommand(&file_, 1);
  for (const std::string& line : gLog) EXPECT_EQ(line.rfind("OmitRecords", 0), std::string::npos);

  gLog.clear();
  // With nothing typed the dialog is cancelled at once. This ends in code 1, unlike a typed 0,
  // which just closes it.
  gTyped = {};
  gTypedAt = 0;
  OmitCommand(&file_, 1);
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 1") << "Cancel is the silent cancel";
}

// The script's count of 999 is cut to 7 without a dialog, where the user would have been shown an
// alert.
TEST_F(RecordMoves, AScriptsOmitCountIsHeldToTheRecordsFromTheCurrentOne) {
  EditActivity = kEditNone;
  Edit.cursor = nullptr;
  ScriptEngine.running = 1;
  ScriptEngine.currentStep.options = 0x02 | 0x20;
  ScriptEngine.currentStep.firstArea[0] = 4;
  const unsigned char big[] = {0, 0, 0x03, 0xE7};
  std::memcpy(ScriptEngine.currentStep.firstArea + 1, big, 4);
  OmitCommand(&file_, 1);
  EXPECT_EQ(gLog.end()[-2], "OmitRecords 7");
}

TEST_F(RecordMoves, DeleteAllReportsTheRecordsOtherUsersHeld) {
  EditActivity = kEditNone;
  Edit.cursor = nullptr;
  // All records are counted for the question when there is no found set, which then uses 3301.
  // With a found set of 4 below it is 3300.
  file_.recordCount = 10;
  gInUse = 2;
  DeleteFoundRecordsCommand(&file_, 1);
  EXPECT_EQ(gLog[0], "ParamText 10");
  EXPECT_EQ(gLog[1], "ConfirmAction 3301");
  // Two records were in use, so their number is prepared before alert 301 is shown. With none in
  // use neither appears.
  EXPECT_EQ(gLog.end()[-2], "SetPendingNumberedAlert 2 1562");
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 301");
  gLog.clear();
  gInUse = 0;
  file_.hasFoundSet = 1;
  file_.foundCount = 4;
  DeleteFoundRecordsCommand(&file_, 1);
  EXPECT_EQ(gLog[1], "ConfirmAction 3300");
  EXPECT_EQ(gLog.back(), "RefreshFoundSetView") << "nothing to report";
  gLog.clear();
  gConfirm = false;
  DeleteFoundRecordsCommand(&file_, 1);
  EXPECT_EQ(gLog.back(), "ConfirmAction 3300") << "refused: nothing changes";
}

// Message 3 stands for a find without a match, and message 4 goes with result 400. The mode ends
// as Find even after the menu command that leaves it, because DoMenuCommand is just logged here. A
// file without records never enters Find.
TEST_F(RecordMoves, AFindWithoutAMatchAsksAndTheAnswerDecidesTheMode) {
  struct Case {
    const char* name;
    int32_t records, found;
    ErrorNumber result;
    int16_t answer;
    std::vector<std::string> tail;
    uint8_t mode;
  } cases[] = {
      {"Modify Find stays in Find", 10, 0, 0, 1, {"AskFindFailure 3", "ShowAllRecords"}, kFindMode},
      {"Cancel shows all records in Browse", 10, 0, 0, 2,
       {"AskFindFailure 3", "ShowAllRecords", "DoMenuCommand 4 1"}, kFindMode},
      {"Continue keeps the empty found set", 10, 0, 0, 3, {"AskFindFailure 3", "DoMenuCommand 4 1"}, kFindMode},
      {"no valid criteria", 10, 0, 400, 2, {"AskFindFailure 4", "ShowAllRecords", "DoMenuCommand 4 1"}, kFindMode},
      {"records found", 10, 3, 0, 1, {"RunFindIntoList", "DoMenuCommand 4 1"}, kFindMode},
      {"a file without records is not searched", 0, 0, 0, 1, {"DoMenuCommand 4 1"}, kBrowseMode},
  };
  for (const Case& c : cases) {
    SetUp();
    EditActivity = kEditNone;
    Edit.cursor = nullptr;
    file_.mode = kBrowseMode;
    file_.recordCount = c.records;
    // Reaches the code through SetCursorListKey: once the cursor is put on the found set, its
    // record count is this number.
    gFound = c.found;
    gFindResult = c.result;
    gFindAnswer = c.answer;
    PerformFind(&file_);
    std::vector<std::string> seen;
    // Moves and refreshes are left out, so the comparison covers just the question, the answer's
    // effect and the mode command.
    for (const std::string& line : gLog)
      if (line.rfind("DeactivateFieldEditor", 0) != 0 && line.rfind("GoToCursorRecord", 0) != 0 &&
          line != "RefreshFoundSetView")
        seen.push_back(line);
    // Stops the case here if the log is too short, as the subtraction below would otherwise go
    // before its start.
    ASSERT_GE(seen.size(), c.tail.size()) << c.name;
    EXPECT_EQ(std::vector<std::string>(seen.end() - long(c.tail.size()), seen.end()), c.tail) << c.name;
    EXPECT_EQ(file_.mode, c.mode) << c.name;
    if (c.records == 0) EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "RunFindIntoList"), 0);
  }
}

// The window's own file allows deleting throughout, so the refusal in the first row comes from the
// related file's rights. A selected row asks question 3303, while a field of a row first brings up
// alert 1601, whose second answer is the silent cancel.
TEST_F(RecordMoves, DeletingInAPortalTakesTheRelatedFilesRight) {
  FileRecord relatedFile{};
  RecordCursor related{};
  related.file = &relatedFile;
  related.parent = &cursor_;
  Edit.portalRowCursor = &related;
  struct Case {
    const char* name;
    uint8_t activity;
    uint8_t rights;
    int16_t answer;
    std::vector<std::string> log;
  } cases[] = {
      {"a selected row the related file may not lose", kEditPortalRow, kMayEditRecords, 1,
       {"ShowErrorAlert 200"}},
      {"a selected row", kEditPortalRow, kMayDeleteRecords, 1,
       {"ConfirmAction 3303", "EndFieldEditing", "EndPortalRowSelection",
        "CheckRecordValidation silent", "EndRecordEdit", "ClearEditState", "DrawRecordInView 2 5",
        "DeleteRecordOrRequest"}},
      {"a field of the row, the related record chosen", kEditText, kMayDeleteRecords, 1,
       {"RunAlertDialog 1601", "CommitFieldEdit", "EndFieldEditing", "CheckRecordValidation silent",
        "EndRecordEdit", "ClearEditState", "DrawRecordInView 2 5", "DeleteRecordOrRequest"}},
      {"a field of the row, Cancel", kEditText, kMayDeleteRecords, 2,
       {"RunAlertDialog 1601", "ShowErrorAlert 1"}},
  };
  for (const Case& c : cases) {
    gLog.clear();
    gEditing = true;
    EditActivity = c.activity;
    EditOwner = &file_;
    EditKind = kEditKindField;
    Edit.cursor = &related;
    // Session, owner and rights are set anew for each case, because a deletion ends the edit the
    // next case needs.
    Edit.portalRowCursor = &related;
    relatedFile.privilegeFlags = c.rights;
    gAlertAnswer = c.answer;
    DeleteRecordCommand(&file_, 1, 0);
    std::vector<std::string> seen;
    // For a selected row a text commit is left out of the comparison, as no text is being edited
    // there.
    for (const std::string& line : gLog)
      if (line.rfind("CommitFieldEdit", 0) != 0 || c.activity != kEditPortalRow) seen.push_back(line);
    EXPECT_EQ(seen, c.log) << c.name;
  }
}

TEST_F(RecordMoves, ARecordTheUserMayNotDeleteIsRefusedBeforeAnythingIsCommitted) {
  file_.privilegeFlags = kMayEditRecords;
  // The right is checked before the question and before the text is committed, so the edit is
  // still open afterwards.
  DeleteRecordCommand(&file_, 0, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"ShowErrorAlert 200"}));
  EXPECT_TRUE(gEditing);
}

TEST_F(RecordMoves, FindModeWalksTheRequestsAndStartsWithOneEmptyRequest) {
  RecordCursor requests{};
  requests.file = &file_;
  requests.isRequests = 1;
  file_.requestCursor = &requests;
  file_.mode = kFindMode;
  EditActivity = kEditNone;
  Edit.cursor = nullptr;
  gEditing = false;
  // An empty list of requests makes SelectCursorForMode create one, which the user can then fill
  // in. It also sets the question about new requests up again.
  gCount = 0;
  SelectCursorForMode(&file_);
  EXPECT_EQ(file_.shownCursor, &requests);
  EXPECT_TRUE(file_.confirmNewRequest);
  EXPECT_EQ(gLog.back(), "NewRecordOrRequest 0");
  gLog.clear();
  gCount = 3;
  ClearFindRequests(&file_);
  // Deleting does not lower gCount here, so three deletions show that the loop goes by the number
  // it found at the start and does not wait for an empty list.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "DeleteRecordOrRequest"), 3);
  file_.mode = kBrowseMode;
  SelectCursorForMode(&file_);
  EXPECT_EQ(file_.shownCursor, &cursor_);
  gLog.clear();
  // This call takes a file and passes the request on to the function of the same name that takes a
  // cursor, after closing the field editor. The status buttons are redrawn last.
  SetRequestOmit(&file_, 1, 0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"DeactivateFieldEditor 0", "SetRequestOmitFlag 10",
                                            "DrawStatusButtons"}));
}

// The typed text is dropped, not committed, and the record is put back before its edit ends.
// Otherwise the end of the edit would store the changes. Then the first field of the tab order is
// opened again.
TEST_F(RecordMoves, RevertingTheEditedRecordLeavesItUncommittedAndEntersTheFirstField) {
  gObjects = {Field({0, 0, 9, 9}, 1)};
  gTab = {{0, 1}};
  Edit.objectIndex = 0;
  RevertRecordCommand(&file_, 1);
  EXPECT_EQ(gLog[0], "SetAlertTextFromList 0 14");
  EXPECT_EQ(gLog[1], "ConfirmAction 3309");
  EXPECT_EQ(gLog[2], "EndFieldEditing") << "the text is not committed";
  EXPECT_EQ(gLog[3], "RevertRecord");
  EXPECT_LT(std::find(gLog.begin(), gLog.end(), "RevertRecord"),
            std::find(gLog.begin(), gLog.end(), "EndRecordEdit"))
      << "reverted before anything is stored";
  EXPECT_EQ(gLog.back(), "BeginFieldEditing 0 1 1");
  gLog.clear();
  gConfirm = false;
  // In Find the question is the same, 3309, but its text is item 15 instead of 14. A refusal
  // leaves nothing else in the log.
  file_.mode = kFindMode;
  RevertRecordCommand(&file_, 1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"SetAlertTextFromList 0 15", "ConfirmAction 3309"}));
}

TEST_F(RecordMoves, DuplicatingASelectedPortalRowDuplicatesTheRelatedRecord) {
  RecordCursor related{};
  related.file = &file_;
  related.parent = &cursor_;
  // Bit 0x02 lets the relationship create records. The second half clears it, and the command then
  // does nothing at all, not even to the master record.
  related.relationshipOptions = 0x02;
  gObjects = {Portal({0, 40, 200, 100}, 3, false), Field({0, 40, 50, 60}, 1, 1, 0)};
  gTab = {{1, 1}};
  EditActivity = kEditPortalRow;
  Edit.portalRowCursor = &related;
  Edit.portal.objectIndex = 0;
  NewRecordCommand(&file_, 0, 1);
  EXPECT_EQ(gLog[0], "NewRecordOrRequest 1");
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "NewRecordOrRequest 1"), 1) << "the master stays";
  gLog.clear();
  related.relationshipOptions = 0;
  // The first command has ended the row selection, so it is set up again before the second.
  EditActivity = kEditPortalRow;
  EditOwner = &file_;
  Edit.portalRowCursor = &related;
  NewRecordCommand(&file_, 0, 1);
  EXPECT_TRUE(gLog.empty()) << "a relationship that creates no records duplicates nothing";
}

TEST_F(RecordMoves, AnotherRecordKeepsTheEditedField) {
  gObjects = {Field({0, 0, 9, 9}, 1), Field({0, 10, 9, 19}, 1)};
  Edit.objectIndex = 1;
  Edit.field.repetition = 1;
  // Leaves record 4, moves to 6 and opens the same object and repetition there. The frames are
  // drawn after the field has been entered.
  EXPECT_TRUE(ShowCurrentRecordKeepField(&file_, 6));
  EXPECT_EQ(cursor_.recordNumber, 6);
  EXPECT_EQ(gLog.end()[-2], "BeginFieldEditing 1 1 1");
  EXPECT_EQ(gLog.back(), "DrawRecordInView 3 4") << "the new record's frames";
  gLog.clear();
  // With no field being edited there is none to keep, so the move to record 2 opens nothing.
  ClearEditState();
  EXPECT_TRUE(ShowCurrentRecordKeepField(&file_, 2));
  EXPECT_EQ(cursor_.recordNumber, 2);
  EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(),
                          [](const std::string& l) { return l.rfind("BeginFieldEditing", 0) == 0; }),
            0);
  // Record 40 is beyond the 10 in the list, so the answer is false and the user sees message 101.
  EXPECT_FALSE(ShowCurrentRecordKeepField(&file_, 40));
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 101");
}

// Sort asks the dialog only once the field is left, and shows record 1 after a sort or an
// unsort; neither chosen changes nothing.
TEST_F(RecordMoves, SortRunsTheDialogThenSortsOrUnsortsTheWindowsList) {
  struct Case {
    const char* what;
    Boolean leaves;
    uint8_t answer;
    bool foundSet;
    ErrorNumber error;
    std::vector<std::string> seen;
    int unsorted;
  } cases[] = {
      {"the field cannot be left", 0, 1, false, 0, {"DeactivateFieldEditor 1"}, 0},
      {"neither chosen", 1, 0, false, 0, {"DeactivateFieldEditor 1", "DoSortDialog 10"}, 0},
      {"sort all records", 1, 1, false, 0,
       {"DeactivateFieldEditor 1", "DoSortDialog 10", "SortRecords 13", "GoToCursorRecord 1"}, 0},
      {"sort the found set", 1, 1, true, 0,
       {"DeactivateFieldEditor 1", "DoSortDialog 10", "SortRecords 7", "GoToCursorRecord 1"}, 0},
      {"a sort that fails", 1, 1, false, 404,
       {"DeactivateFieldEditor 1", "DoSortDialog 10", "SortRecords 13", "ShowErrorAlert 404",
        "GoToCursorRecord 1"}, 0},
      {"unsort", 1, 2, true, 0, {"DeactivateFieldEditor 1", "DoSortDialog 10", "GoToCursorRecord 1"}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    ClearEditState();
    // SetUp leaves a field open and ClearEditState writes to the log, so the trace is emptied
    // before the command runs.
    gLog.clear();
    gDeactivates = c.leaves;
    gSortAnswer = c.answer;
    gSortError = c.error;
    file_.hasFoundSet = c.foundSet;
    SortCommand(&file_);
    std::vector<std::string> seen;
    for (const std::string& line : gLog)
      if (line.rfind("RefreshFoundSetView", 0) != 0 && line.rfind("DrawRecordInView", 0) != 0 &&
          line.rfind("ClearEditState", 0) != 0)
        seen.push_back(line);
    EXPECT_EQ(seen, c.seen) << c.what;
    EXPECT_EQ(gUnsorted, c.unsorted) << c.what;
    // Also holds for the sort that failed: its alert is shown and the view still goes to record 1.
    if (c.answer != 0 && c.leaves) EXPECT_EQ(cursor_.recordNumber, 1) << c.what;
  }
}

TEST_F(RecordMoves, ACursorsRecordIsShownInItsFileAndAllRecordsWhenItIsOutsideTheFoundSet) {
  ClearEditState();
  RecordCursor other = cursor_;
  SetNumber(&other, 7);
  // The cursor passed in is separate from the window's, and the window's is the one that moves.
  EXPECT_TRUE(GoToCursorRecordInFile(&other, 0));
  EXPECT_EQ(cursor_.recordNumber, 7);
  // Record 12 of 20 is not among the 10 found.
  file_.recordCount = 20;
  file_.hasFoundSet = 1;
  SetNumber(&other, 12);
  gLog.clear();
  EXPECT_FALSE(GoToCursorRecordInFile(&other, 0));
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 101");
  gLog.clear();
  // The 1 allows leaving the found set. Deleting the found-set list makes the cursor use all 20
  // records, and record 12, refused above because it lies beyond the 10, can be reached.
  EXPECT_TRUE(GoToCursorRecordInFile(&other, 1));
  EXPECT_EQ(cursor_.recordNumber, 12);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "ShowAllRecords"), gLog.end());
  // The edited field is entered again on the record.
  gObjects = {Field({0, 0, 9, 9}, 1), Field({0, 10, 9, 19}, 1)};
  ClaimFieldEditing(&file_);
  EditActivity = kEditText;
  Edit.objectIndex = 1;
  Edit.field.repetition = 1;
  SetNumber(&other, 3);
  gLog.clear();
  EXPECT_TRUE(GoToCursorRecordInFile(&other, 0));
  EXPECT_EQ(cursor_.recordNumber, 3);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "BeginFieldEditing 1 1 1"), gLog.end());
}

// The object number found on the layout decides: -1 gives 102 and opens nothing, while 1 opens
// that object.
TEST_F(RecordMoves, AFieldByItsKeyIsFoundOnTheLayoutThroughARelatedCursorsParent) {
  ClearEditState();
  gObjects = {Field({0, 0, 9, 9}, 1), Field({0, 10, 9, 19}, 1)};
  const unsigned char name[] = {4, 'n', 'a', 'm', 'e'};
  // Not on the layout: 102.
  EXPECT_EQ(GoToFieldByName(&cursor_, 0, name), 102);
  EXPECT_EQ(gLog.back(), "FindFieldObjectOnLayout /name");
  gFieldObject = 1;
  gLog.clear();
  EXPECT_EQ(GoToFieldByName(&cursor_, 0, name), 0);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "BeginFieldEditing 1 1 1"), gLog.end());
  // A related cursor: its parent's window, the key given the cursor's relationship.
  FileRecord related{};
  RecordCursor child{};
  child.file = &related;
  child.parent = &cursor_;
  // A length of 2 and the characters r and x. The name passed in has no relationship, so "rx" in
  // the log comes from the cursor.
  child.relationshipId[0] = 2, child.relationshipId[1] = 'r', child.relationshipId[2] = 'x';
  SetNumber(&child, 2);
  ClearEditState();
  gLog.clear();
  EXPECT_EQ(GoToFieldByName(&child, 0, name), 0);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "FindFieldObjectOnLayout rx/name"), gLog.end());
  EXPECT_EQ(EditOwner, &file_) << "the parent's window is edited";
  // An empty key leaves the field.
  gLog.clear();
  const unsigned char none[] = {0};
  // An empty key is not an error: the field is left, the answer is 0 and no other field is opened.
  EXPECT_EQ(GoToFieldByName(&cursor_, 0, none), 0);
  EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(),
                          [](const std::string& l) { return l.rfind("BeginFieldEditing", 0) == 0; }),
            0);
}

}  // namespace
