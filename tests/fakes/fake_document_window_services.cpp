// Recording fakes of what the document windows' keys, modes, painting and closing call
// of other owners (shell/pending_services.h) and of the frame (frame_queries.h).
#include <set>
#include <string>

#include "command_fakes.h"
#include "container_services.h"
#include "dialogs.h"
#include "edit_session.h"
#include "engine_record_layer.h"
#include "file_font_table.h"
#include "document_tables.h"
#include "document_window_fakes.h"
#include "frame_queries.h"
#include "pending_services.h"
#include "pending_updates.h"
#include "preview_mode.h"
#include "shell_fakes.h"
#include "tb_events.h"
#include "tb_window_record.h"
#include "window_content.h"

namespace {
// These calls go to shellfakes::Calls(), not to fakes::Log(), so a test must look in the right
// list.
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
std::string Name(const FileRecord* file) { return docfakes::NameOf(file); }
// A window is logged under the name of its file, so entries for a window and for its file can be
// compared directly.
std::string Name(const WindowRecord* window) {
  return docfakes::NameOf(FileRecordOfWindow(window));
}
// Only the message and the modifiers are written; a test that cares about another field of the
// event won't see it in the log.
std::string EventText(const EventRecord* e) {
  return std::to_string(e->message) + " " + std::to_string(e->modifiers);
}
}  // namespace

namespace docfakes {
// A pointer, so that a test with several files can put in its own naming. The default tells only
// null from not null: any two files are both logged as "file".
std::string (*NameOf)(const FileRecord* file) = [](const FileRecord* file) -> std::string {
  return file ? "file" : "none";
};
// Holds plain pointers and does not own the windows; whoever adds one must keep it alive while it
// is listed.
std::vector<WindowRecord*> Children;
Boolean FrameDestroyed = 0;
Boolean ListView = 0;
Boolean HasVisibleArea = 1;
// A file that is not in the map has no close script, so a test enters only the files that need
// one.
std::map<const FileRecord*, Boolean> CloseScripts;
// Membership makes FileIsLocal answer 0; a file that is not listed counts as local.
std::set<const FileRecord*> GuestFiles;
// Set by the test and read through LastEngineError. Reading leaves it in place; only
// ClearLastEngineError puts it back to 0.
int16_t LastError = 0;
// Null means that the keyboard gives no point for a context menu. The pointer is read at the time
// of the call, so the point must still exist then.
const Point* ContextPoint = nullptr;
Point LastPress{};
Boolean Dragging = 0;
}  // namespace docfakes

uint8_t EditActivity = 0;
uint8_t EditKind = 0;
EditSession Edit{};
Boolean IdleActiveMovie() {
  Record("IdleActiveMovie");
  return 0;
}
void* ActiveTextEdit = nullptr;
DialogPtr CurrentDialog = nullptr;
int16_t AlertDepth = 0;

// An event with message 13 and modifiers 0 on a file named "file" is logged as "BrowseKeyDown file
// 13 0".
void BrowseKeyDown(FileRecord* file, const EventRecord* event) {
  Record("BrowseKeyDown " + Name(file) + " " + EventText(event));
}
void LayoutKeyDown(FileRecord* file, int32_t message, uint16_t modifiers) {
  Record("LayoutKeyDown " + Name(file) + " " + std::to_string(message) + " " +
         std::to_string(modifiers));
}
// The event comes first in the arguments, but the log puts the file first, in the same form as
// BrowseKeyDown.
void TabOrderKeyDown(const EventRecord* event, FileRecord* file) {
  Record("TabOrderKeyDown " + Name(file) + " " + EventText(event));
}
void DrawRecordInView(FileRecord* file, int16_t part, int16_t how) {
  Record("DrawRecordInView " + Name(file) + " " + std::to_string(part) + " " +
         std::to_string(how));
}
// Plain questions such as this one leave no log entry, so asking more or less often does not upset
// a test that compares the calls.
Boolean ListViewShown(FileRecord*) { return docfakes::ListView; }
void ComputeContentRect(FileRecord*) {}
void LayoutScrollBars(FileRecord* file, Boolean force) {
  Record("LayoutScrollBars " + Name(file) + " " + std::to_string(int(force)));
}
void HaltScript() { Record("HaltScript"); }
Boolean FileHasCloseScript(FileRecord* file) {
  // Looking up with find keeps the question from adding an entry to the map; an entry that holds 0
  // counts the same as none.
  auto at = docfakes::CloseScripts.find(file);
  return at != docfakes::CloseScripts.end() && at->second;
}
Boolean WindowHasVisibleArea(WindowRecord*) { return docfakes::HasVisibleArea; }
Boolean IsCommandEnabled(FileRecord* file, int16_t menuId, int16_t item) {
  // Logged before the answer is fetched, so a command that turns out to be disabled still shows in
  // the log, for example as "IsCommandEnabled file 3 5" for menu 3, item 5.
  Record("IsCommandEnabled " + Name(file) + " " + std::to_string(menuId) + " " +
         std::to_string(item));
  return shellfakes::Answer("IsCommandEnabled");
}
// The answer comes from shellfakes::Answer under this name; a 0 lets a test play guests that stay
// open.
Boolean WaitForGuestsToClose(FileRecord* file) {
  Record("WaitForGuestsToClose " + Name(file));
  return shellfakes::Answer("WaitForGuestsToClose");
}
void ReloadRequestsInFind(FileRecord* file) { Record("ReloadRequestsInFind " + Name(file)); }
void SelectCursorForMode(FileRecord* file) { Record("SelectCursorForMode " + Name(file)); }
void ScrollToCurrentRecord(FileRecord* file) { Record("ScrollToCurrentRecord " + Name(file)); }
void LeavePreview(FileRecord* file) { Record("LeavePreview " + Name(file)); }
void EnterPreview(FileRecord* file) { Record("EnterPreview " + Name(file)); }
void ReleaseWindowRecordState(FileRecord* file) { Record("ReleaseWindowRecordState " + Name(file)); }
void LeaveLayoutMode(FileRecord* file) { Record("LeaveLayoutMode " + Name(file)); }
void EnterLayoutMode(FileRecord* file) { Record("EnterLayoutMode " + Name(file)); }
void MarkRulersDirty(FileRecord* file) { Record("MarkRulersDirty " + Name(file)); }
void InvalidateWindowContent(FileRecord* file) { Record("InvalidateWindowContent " + Name(file)); }
void DrawWindowContent(FileRecord* file) { Record("DrawWindowContent " + Name(file)); }
void ReleaseLayoutEditing(FileRecord* file) { Record("ReleaseLayoutEditing " + Name(file)); }
void PerformCloseScript(FileRecord* file) { Record("PerformCloseScript " + Name(file)); }
void ScriptForgetFile(FileRecord* file) { Record("ScriptForgetFile " + Name(file)); }
void ReleaseFileResources(FileRecord* file) { Record("ReleaseFileResources " + Name(file)); }
void InvalidateStatusArea(FileRecord* file) { Record("InvalidateStatusArea " + Name(file)); }
void DrawBottomBar(FileRecord* file) { Record("DrawBottomBar " + Name(file)); }
void DrawWindowFrameParts(FileRecord* file) { Record("DrawWindowFrameParts " + Name(file)); }
// The two arrays are never read, so their contents can't be checked from the log.
void UpdateScrollRanges(FileRecord* file, const int16_t*, const int32_t*) { Record("UpdateScrollRanges " + Name(file)); }
void ResetScrollPositions(FileRecord* file) { Record("ResetScrollPositions " + Name(file)); }
void UpdateUsageStatsOnClose(FileRecord* file) { Record("UpdateUsageStatsOnClose " + Name(file)); }
void StoreClosingWindowState(FileRecord* file) { Record("StoreClosingWindowState " + Name(file)); }
void DisposeFileMenus(FileRecord* file) { Record("DisposeFileMenus " + Name(file)); }
void DisposeFileFontTable(FileRecord* file) { Record("DisposeFileFontTable " + Name(file)); }
int16_t LastEngineError() { return docfakes::LastError; }
void ClearLastEngineError() { docfakes::LastError = 0; }
// Only the first text is logged, without its length byte; the other three are dropped, so p0 must
// be a valid counted string.
void ParamText(ConstStr255Param p0, ConstStr255Param, ConstStr255Param, ConstStr255Param) {
  Record("ParamText " + std::string(reinterpret_cast<const char*>(p0 + 1), p0[0]));
}
void DeferWindowUpdate(WindowRecord* window) { Record("DeferWindowUpdate " + Name(window)); }
void FlushPendingUpdate(WindowRecord* window) { Record("FlushPendingUpdate " + Name(window)); }
void BeginUpdate(WindowRecord* window) { Record("BeginUpdate " + Name(window)); }
void EndUpdate(WindowRecord* window) { Record("EndUpdate " + Name(window)); }
void EraseWindowUpdate(WindowRecord* window) { Record("EraseWindowUpdate " + Name(window)); }
void PushCursor(uint8_t kind) { Record("PushCursor " + std::to_string(kind)); }
void PopCursor() { Record("PopCursor"); }
void PushPort() { Record("PushPort"); }
void PopPort() { Record("PopPort"); }
// The record layer's placement, without linking the record layer behind it.
Boolean FileIsLocal(const FileRecord* file) { return docfakes::GuestFiles.count(file) ? 0 : 1; }
void ScrollBarAction(FileRecord* file, Boolean vertical, int16_t part) {
  Record("ScrollBarAction " + Name(file) + " " + std::to_string(int(vertical)) + " " +
         std::to_string(part));
}
// The raw message parameters are left out of the log, which shows only the file and the direction,
// 1 for vertical and 0 for horizontal.
void HandleScrollMessage(FileRecord* file, Boolean vertical, uintptr_t, intptr_t) {
  Record("HandleScrollMessage " + Name(file) + " " + std::to_string(int(vertical)));
}
void AdjustMinTrackSize(void*, Boolean) {}
void InvalidateResizedEdges(FileRecord* file) { Record("InvalidateResizedEdges " + Name(file)); }
void ActivateDocumentWindow(WindowRecord* window, Boolean activate) {
  Record("ActivateDocumentWindow " + Name(window) + " " + std::to_string(int(activate)));
}
void DocumentMouseDown(WindowRecord* window, const EventRecord* event) {
  Record("DocumentMouseDown " + Name(window) + " " + std::to_string(event->modifiers));
  // The place of the press is not in the log line; it is kept here, and each press overwrites the
  // one before.
  docfakes::LastPress = event->where;
}
void AdjustDocumentCursor(WindowRecord* window) { Record("AdjustDocumentCursor " + Name(window)); }
Boolean DragUnderWay() { return docfakes::Dragging; }
Boolean KeyboardContextPoint(FileRecord* file, Point* where) {
  // Without a point the call returns 0, leaves the caller's point unwritten and logs nothing, so
  // an entry in the log means that a point was given.
  if (!docfakes::ContextPoint) return 0;
  *where = *docfakes::ContextPoint;
  Record("KeyboardContextPoint " + Name(file));
  return 1;
}
void ML_MoveUpdateRgn(WindowRecord*) {}
void ML_FixCursor() {}
void CreateWindowScrollBars(FileRecord* file) { Record("CreateWindowScrollBars " + Name(file)); }
