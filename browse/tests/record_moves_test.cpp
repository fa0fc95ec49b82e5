// Moving between records and fields over recording stand-ins of everything around it: the
// order of leaving a record, going to a record by number, the hit test's rows, the question
// before a new find request and the count of Omit Multiple.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "browse_hit.h"
#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "field_validation.h"
#include "file_record.h"
#include "found_set_services.h"
#include "layout_mode_services.h"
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

std::vector<std::string> gLog;
void Log(const std::string& s) { gLog.push_back(s); }

int16_t gCommitTextError = 0;
int16_t gValidationError = 0;
bool gEditing = true;
bool gConfirm = true;
int16_t gCriteria = 0;
int32_t gCount = 10;
bool gHasBody = true;
int16_t gZoom = 100;
ContentView gView{};

}  // namespace

// --- the session and the engine ---------------------------------------------------------
uint8_t EditActivity = 0;
uint8_t EditKind = 0;
FileRecord* EditOwner = nullptr;
void* ActiveTextEdit = nullptr;
EditSession Edit{};
ScriptState ScriptEngine{};

void ClearEditState() {
  Log("ClearEditState");
  EditActivity = 0;
  EditKind = 0;
  EditOwner = nullptr;
  Edit.cursor = nullptr;
  Edit.objectIndex = -1;
}
void ClaimFieldEditing(FileRecord* file) {
  EditOwner = file;
  EditKind = kEditKindField;
  Edit.cursor = file->shownCursor;
}
int16_t CommitFieldEdit(Boolean, int16_t, Boolean) {
  Log("CommitFieldEdit");
  return gCommitTextError;
}
void EndFieldEditing() {
  Log("EndFieldEditing");
  EditActivity = 0;
}
int16_t BeginFieldEditing(FieldRef* ref, const EventRecord*, int32_t row) {
  Log("BeginFieldEditing " + std::to_string(Edit.objectIndex) + " " +
      std::to_string(ref->repetition) + " " + std::to_string(row));
  EditActivity = kEditText;
  return 0;
}
void EndPortalRowSelection() { Log("EndPortalRowSelection"); }
Boolean DeactivateFieldEditor(FileRecord*, Boolean commit) {
  Log(std::string("DeactivateFieldEditor ") + (commit ? "1" : "0"));
  return 1;
}
Boolean ActiveEditBounds(Rect*, Rect*) { return 0; }

// --- the record layer -------------------------------------------------------------------
void ShowErrorAlert(ErrorNumber code) {
  if (code != 0) Log("ShowErrorAlert " + std::to_string(code));
}
Boolean ConfirmAction(int16_t code) {
  Log("ConfirmAction " + std::to_string(code));
  return gConfirm;
}
void ShowValidationAlert(const FieldRef*, int16_t*) {}
int16_t CheckRecordValidation(RecordCursor*, StringPtr, FieldErrorCallback callback) {
  Log(std::string("CheckRecordValidation ") + (callback ? "alert" : "silent"));
  return gValidationError;
}
int16_t RevertRecord(RecordCursor*) {
  Log("RevertRecord");
  return 0;
}
int16_t BeginRecordEdit(RecordCursor*, Boolean) {
  gEditing = true;
  return 0;
}
void EndRecordEdit(RecordCursor*) {
  Log("EndRecordEdit");
  gEditing = false;
}
Boolean CursorIsEditing(const RecordCursor*) { return gEditing; }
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
int16_t OpenRelatedCursor(RecordCursor*, const unsigned char*, int32_t, RecordCursor**) { return 103; }
int32_t GetCursorRecordNumber(RecordCursor* c) { return c->recordNumber; }
int32_t GetCursorRecordCount(RecordCursor*) { return gCount; }
static void SetNumber(RecordCursor* c, int32_t n) {
  c->recordNumber = n;
  c->recordId[0] = 1;
  c->recordId[1] = static_cast<unsigned char>(n);
}
Boolean GoToCursorRecord(RecordCursor* c, int32_t n) {
  Log("GoToCursorRecord " + std::to_string(n));
  if (n < 1 || n > gCount) return 0;
  SetNumber(c, n);
  return 1;
}
Boolean SetCursorRecord(RecordCursor* c, const unsigned char* id) {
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
void SplitFieldRefKey(ConstStr255Param, StringPtr r, StringPtr f, int16_t* rep) {
  r[0] = f[0] = 0;
  *rep = 1;
}
int16_t NewRecordOrRequest(RecordCursor*, Boolean duplicate, Boolean) {
  Log(std::string("NewRecordOrRequest ") + (duplicate ? "1" : "0"));
  return 0;
}
ErrorNumber DeleteRecordOrRequest(RecordCursor*) {
  Log("DeleteRecordOrRequest");
  return 0;
}
int16_t CountRequestCriteria(RecordCursor*) { return gCriteria; }

// --- the content view and the layout ----------------------------------------------------
ContentView* ContentViewOf(const FileRecord*) { return &gView; }
Boolean ListViewShown(FileRecord*) { return (gView.viewFlags & kContentListView) != 0; }
int32_t ContentRecordCount(const FileRecord*) { return gCount; }
void DrawRecordInView(RecordCursor*, int16_t overlay, int16_t kind) {
  Log("DrawRecordInView " + std::to_string(overlay) + " " + std::to_string(kind));
}
void RefreshFoundSetView(FileRecord*, Boolean, Boolean) { Log("RefreshFoundSetView"); }
void ScrollToCurrentRecord(FileRecord*) {}
void WindowPointToLayout(FileRecord*, uint8_t, Point*) {}
Boolean PointInBodyPart(FileRecord*, Point) { return 1; }
Boolean FindPartByType(FileRecord*, uint8_t type, int16_t* index) {
  *index = gHasBody && type == kPartBody ? 0 : -1;
  return *index >= 0;
}
int16_t GetPartAtY(FileRecord*, int16_t, LayoutPart* part) {
  part->partType = kPartBody;
  return 0;
}
int32_t ZoomValue(int32_t v) { return v * gZoom / 100; }
int32_t UnzoomValue(int32_t v) { return gZoom ? v * 100 / gZoom : 0; }
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  *objects = nullptr;
  *count = 0;
  return 0;
}
void ReleaseLayoutObjects(FileRecord*, Handle* objects) { *objects = nullptr; }
LayoutObject* LayoutObjectAt(int32_t, Handle) { return nullptr; }
Boolean HitTestObject(const LayoutObject*, Point) { return 0; }
Boolean LocateInTabOrder(FileRecord*, Boolean, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
Boolean FirstInTabOrder(FileRecord*, int16_t* o, int16_t* r) {
  *o = *r = -1;
  return 0;
}
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*, int16_t) { return -1; }
void RepetitionFrameRect(const Rect* bounds, int16_t, int16_t, int16_t, Rect* frame, Point* step) {
  *frame = *bounds;
  *step = {0, 0};
}
void RepetitionContentRect(const Rect* frame, int16_t, Boolean, Rect* content) { *content = *frame; }
unsigned char* StepParams(ScriptStep* step) { return step->firstArea; }
const unsigned char* StepParams(const ScriptStep* step) { return step->firstArea; }
void SwapLongInPlace(void* value) {
  unsigned char* b = static_cast<unsigned char*>(value);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}

namespace {

class RecordMoves : public testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gCommitTextError = gValidationError = 0;
    gEditing = true;
    gConfirm = true;
    gCriteria = 0;
    gCount = 10;
    gHasBody = true;
    gZoom = 100;
    gView = ContentView{};
    file_ = FileRecord{};
    cursor_ = RecordCursor{};
    cursor_.file = &file_;
    SetNumber(&cursor_, 4);
    file_.shownCursor = file_.recordCursor = &cursor_;
    file_.foundCount = gCount;
    ScriptEngine = ScriptState{};
    Edit = EditSession{};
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

TEST_F(RecordMoves, LeavingARecordCommitsTextThenEndsTheFieldThenValidatesThenStores) {
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing",
                                            "CheckRecordValidation alert", "EndRecordEdit",
                                            "ClearEditState", "DrawRecordInView 4 5"}));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file_.lastRecordId), 2), std::string("\x01\x04", 2));
}

TEST_F(RecordMoves, ATextErrorKeepsTheUserInTheFieldAndStoresNothing) {
  gCommitTextError = 502;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "ShowErrorAlert 502"}));
  gLog.clear();
  gCommitTextError = 1;  // a silent cancel counts as success
  EXPECT_TRUE(LeaveRecordEdit(0, 1, 1, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing"}));
}

TEST_F(RecordMoves, AFailingRecordStaysUnlessItIsAboutToBeDeleted) {
  gValidationError = 509;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog.back(), "ShowErrorAlert 509");
  EXPECT_TRUE(gEditing);
  gLog.clear();
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, &cursor_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"CommitFieldEdit", "EndFieldEditing",
                                            "CheckRecordValidation silent", "RevertRecord",
                                            "EndRecordEdit", "ClearEditState",
                                            "DrawRecordInView 4 5"}));
}

TEST_F(RecordMoves, AnOleObjectBeingDeactivatedRefusesAndNoRecordEndsOtherEditing) {
  Edit.flags = kEditOleDeactivating;
  EXPECT_FALSE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_TRUE(gLog.empty());
  Edit.flags = 0;
  Edit.cursor = nullptr;
  EXPECT_TRUE(LeaveRecordEdit(1, 1, 0, nullptr));
  EXPECT_EQ(gLog, (std::vector<std::string>{"DeactivateFieldEditor 0"}));
}

TEST_F(RecordMoves, GoingToARecordByNumber) {
  struct Case {
    int32_t asked, count, lands;
    ErrorNumber result;
  } cases[] = {
      {0, 10, 1, 0},   {-5, 10, 1, 0},   {7, 10, 7, 0},
      {11, 10, 10, 101}, {999, 10, 10, 101}, {3, 0, 4, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    gCount = c.count;
    EXPECT_EQ(GoToRecord(&file_, nullptr, c.asked, nullptr, 1), c.result) << c.asked;
    EXPECT_EQ(cursor_.recordNumber, c.lands) << c.asked;
    EXPECT_EQ(gLog.front(), "CommitFieldEdit") << "the edit is left first";
  }
}

TEST_F(RecordMoves, TheCurrentRecordWithItsFieldEditedChangesNothing) {
  Boolean stay = 1;
  EXPECT_EQ(GoToRecord(&file_, nullptr, 4, &stay, 1), 0);
  EXPECT_TRUE(stay);
  EXPECT_TRUE(gLog.empty());
}

TEST_F(RecordMoves, ALeaveThatFailsStopsTheMove) {
  gCommitTextError = 503;
  EXPECT_EQ(GoToRecord(&file_, nullptr, 8, nullptr, 1), 1);
  EXPECT_EQ(cursor_.recordNumber, 4);
}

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
  for (const Case& c : cases) {
    gZoom = c.zoom;
    gView.topRecord = c.top;
    SetNumber(&cursor_, c.current);
    BrowseHit hit{};
    hit.file = &file_;
    Point p = c.point;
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
  gView.viewFlags = 0;
  EXPECT_FALSE(RowAtPoint(&hit, &p));
  EXPECT_EQ(hit.partType, kPartBody);
  EXPECT_EQ(hit.recordNumber, 4);
}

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
  EXPECT_EQ(RecordsFromCurrent(&file_), 7);
  cursor_.recordNumber = 0;
  EXPECT_EQ(RecordsFromCurrent(&file_), 10);
}

TEST_F(RecordMoves, DeletingARecordRevertsItSilentlyWhenItFailsValidation) {
  gValidationError = 507;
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
  EXPECT_EQ(gLog.front(), "DeactivateFieldEditor 0");
}

}  // namespace
