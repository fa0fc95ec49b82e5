// The content view over a layout in a real local store: redraw marks for a changed field
// (the edited object left to the editor, every row in a list), semi-sorted on a sort-field
// change, invalidation of the whole content, and the edited field clipped out of a pass.
#include <gtest/gtest.h>

#include <cstring>

#include "browse_fakes.h"
#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "port_stack.h"
#include "field_editing.h"
#include "record_cursors.h"
#include "renderer_fixture.h"
#include "portal_rows.h"
#include "tb_port_log.h"
#include "tb_regions.h"
#include "tb_window_record.h"

namespace {

using namespace renderer_test;

// The fixture opens a 600 by 400 port on its own window record, makes it the current port and
// gives the file one shown record, unsorted, with a cleared content view. Tests then set view
// flags or the global edit state, call a redraw routine and read its effect back, from the marks
// on the layout's objects, from the port's log or from the clip region. Because the file and the
// global state are handed pointers to fixture members, TearDown has to detach them again, and the
// edit state is reset on both sides of a test.
class ContentViewTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    Rect bounds = {0, 0, 600, 400};
    window_ = WindowRecord{};
    ASSERT_TRUE(ML_OpenPort(&window_.port, nullptr, kScreenPortKind, &bounds));
    file_->window = &window_;
    CurrentPort = &window_.port;
    cursor_ = RecordCursor{};
    cursor_.file = file_;
    // Ids carry their length in the first byte, so this is the one-letter id "a". It equals kRowA,
    // which makes row a the current record in the list tests.
    cursor_.recordId[0] = 1, cursor_.recordId[1] = 'a';
    file_->shownCursor = &cursor_;
    file_->sortState = kUnsorted;
    ContentView* view = ContentViewOf(file_);
    *view = ContentView{};
    view->contentRect = {10, 0, 600, 400};
    view->recordArea = view->contentRect;
    // Registers the Browse routines that work out the content's areas; TearDown takes them out
    // again so that the registration does not outlast the fixture.
    SetModeAreaRoutines(kBrowseMode, BrowseContentRect, BrowseContentExtent);
    file_->focusArea = 0;
    FullEditReset();
  }
  // The edit state and the content view are dropped while the file still has its window and
  // cursor; only then are those pointers cleared and the port closed. CurrentPort pointed into
  // window_, so it must not survive the close.
  void TearDown() override {
    FullEditReset();
    ForgetContentView(file_);
    file_->shownCursor = nullptr;
    file_->window = nullptr;
    ML_ClosePort(&window_.port);
    CurrentPort = nullptr;
    SetModeAreaRoutines(kBrowseMode, nullptr, nullptr);
    RendererFixture::TearDown();
  }
  // The redraw marks of every object of the layout.
  std::vector<int> Marks() {
    Handle objects = nullptr;
    int16_t count = 0;
    std::vector<int> out;
    // When the layout cannot be acquired the result is an empty list, which fails a comparison
    // with expected marks instead of passing for "nothing marked".
    if (!AcquireLayoutObjects(file_, &objects, &count)) return out;
    // The mask 0x1C keeps the bits 4, 8 and 0x10, so an expected 0x14 means that 4 and 0x10 are
    // both set.
    for (int16_t i = 0; i < count; ++i) out.push_back(LayoutObjectAt(i, objects)->stateFlags & 0x1C);
    // Reading also clears the marks, so each call reports only what was marked since the previous
    // one. A second call for the same step would return zeros.
    for (int16_t i = 0; i < count; ++i) LayoutObjectAt(i, objects)->stateFlags &= uint8_t(~0x1C);
    ReleaseLayoutObjects(file_, &objects);
    return out;
  }
  // Puts the global edit state in the middle of a text edit of object 0 in the fixture's record,
  // without starting an editing session. No text record exists afterwards, so code that needs
  // bounds has just the stored rectangles to go by. Tests that want another object or other
  // rectangles must set them after this call.
  void Edit0() {
    EditOwner = file_;
    EditKind = kEditKindField;
    EditActivity = kEditText;
    Edit.cursor = &cursor_;
    Edit.objectIndex = 0;
    Edit.field.repetition = 1;
    Edit.frame = {20, 20, 120, 40};
  }
  // The file, CurrentPort and the edit state point at these two members during a test, so they
  // must stay in place until TearDown has cleared those pointers.
  WindowRecord window_{};
  RecordCursor cursor_{};
};

// Field 1 is shown by objects 0, 2 and 3 and field 2 by object 1, so the second mark is 0 in each
// case. Object 2 differs from the other two by its portalIndex, and it is the one still marked
// when markAll is 0 in form view.
TEST_F(ContentViewTest, AChangedFieldMarksTheObjectsThatShowIt) {
  LayoutObject inPortal = Field({10, 100, 100, 120}, 1);
  inPortal.portalIndex = 3;
  UseLayout({Field({10, 10, 100, 30}, 1), Field({10, 40, 100, 60}, 2), inPortal,
             Field({10, 70, 100, 90}, 1)});
  const std::string key = Key(1);
  struct Case {
    const char* name;
    bool list, edited;
    int16_t markAll;
    Boolean inAllRows;
    std::vector<int> marks;
  } cases[] = {
      {"form, all", false, false, 1, 0, {4, 0, 4, 4}},
      {"form, portals only", false, false, 0, 0, {0, 0, 4, 0}},
      {"form, in all rows", false, false, 0, 1, {0x14, 0, 0x14, 0x14}},
      // The object being edited is the editor's; the others carry the edited repetition.
      {"form, edited", false, true, 1, 0, {0, 0, 8, 8}},
      // A list redraws the field in every row unless the file's own record is edited.
      {"list", true, false, 0, 0, {0x14, 0, 0x14, 0x14}},
      {"list, edited", true, true, 1, 0, {0, 0, 8, 8}},
  };
  for (const Case& c : cases) {
    // An edited case is followed by an unedited one, so the edit state has to be emptied before
    // each case sets up its own.
    FullEditReset();
    if (c.edited) Edit0();
    ContentViewOf(file_)->viewFlags = c.list ? kContentListView : 0;
    // Cleared for each case, so that kRedrawMarksCarried found afterwards was set by this call and
    // not left by the case before.
    ContentViewOf(file_)->redrawFlags = 0;
    RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(key), 1, c.markAll, c.inAllRows, 0);
    EXPECT_EQ(Marks(), c.marks) << c.name;
    EXPECT_TRUE(ContentViewOf(file_)->redrawFlags & kRedrawMarksCarried) << c.name;
  }
  // Nothing is marked while the whole content waits to be drawn.
  ContentViewOf(file_)->contentPending = 1;
  // Starting from zero shows that a waiting content leaves both the objects and the view's flags
  // untouched.
  ContentViewOf(file_)->redrawFlags = 0;
  RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(key), 1, 1, 0, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(ContentViewOf(file_)->redrawFlags, 0);
}

// The set is sorted by field 2. A change to field 1 cannot disturb the order and leaves it sorted,
// while a change to field 2 may put the record out of place, so the state drops to semi-sorted.
TEST_F(ContentViewTest, ASortFieldChangedInASortedSetMakesItSemiSorted) {
  UseLayout({Field({10, 10, 100, 30}, 1)});
  fakes::SetSortFields({Key(2)});
  file_->sortState = kSorted;
  RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(Key(1)), 1, 1, 0, 0);
  EXPECT_EQ(file_->sortState, kSorted);
  RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(Key(2)), 1, 1, 0, 0);
  EXPECT_EQ(file_->sortState, kSemiSorted);
  // A find request's change leaves the sort alone.
  file_->sortState = kSorted;
  cursor_.isRequests = 1;
  RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(Key(2)), 1, 1, 0, 0);
  EXPECT_EQ(file_->sortState, kSorted);
  // Empties the sort fields again so that this test's order is not carried into others.
  fakes::SetSortFields({});
}

TEST_F(ContentViewTest, PortalsOfTheRelationshipAreMarked) {
  LayoutObject portal = Shape(kPortalObject, {10, 100, 300, 200});
  portal.portal.relationshipId[0] = 1, portal.portal.relationshipId[1] = 'R';
  // A copy of the first portal that differs only in the relationship's letter, R against S, so the
  // expected marks 4 and 0 depend on the id alone.
  LayoutObject other = portal;
  other.portal.relationshipId[1] = 'S';
  UseLayout({portal, other, Field({10, 10, 100, 30}, 1)});
  const unsigned char relationship[] = {1, 'R'}, none[] = {0};
  // A request cursor in Browse mode is not drawn, so the marks stay to be seen.
  cursor_.isRequests = 1;
  RedrawPortals(file_, none, relationship);
  EXPECT_EQ(Marks(), (std::vector<int>{4, 0, 0}));
  EXPECT_TRUE(ContentViewOf(file_)->redrawFlags & kRedrawMarksCarried);
}

TEST_F(ContentViewTest, InvalidatingTheContentSetsItPendingOnce) {
  ContentView* view = ContentViewOf(file_);
  view->redrawFlags = kRedrawMarksCarried;
  // The counter keeps running, so its value before the calls is the base for the two increases
  // expected below.
  const int related = fakes::RelatedWindowUpdates();
  InvalidateRecordView(file_, 0, 0);
  EXPECT_TRUE(view->contentPending);
  EXPECT_EQ(view->redrawFlags & kRedrawMarksCarried, 0);
  // The content is already pending at this point, yet the related windows are still updated: the
  // early state of one window does not hold back the others.
  InvalidateRecordView(file_, 0, 1);  // "also related windows": in any mode
  EXPECT_EQ(fakes::RelatedWindowUpdates(), related + 1);
  file_->mode = kLayoutMode;
  view->contentPending = 0;
  InvalidateRecordView(file_, 0, 1);
  // In Layout mode the record view is not set pending, but the call still counts as an update of
  // the related windows.
  EXPECT_FALSE(view->contentPending);
  EXPECT_EQ(fakes::RelatedWindowUpdates(), related + 2);
}

// BeforeDrawWindow hands back the former clip and takes the edit frame out of the current one;
// AfterDrawWindow must get that same handle to put the clip back. With the frame at 20 to 120
// across and 20 to 40 down, the point (50, 30) lies in the hole and (200, 30) beside it.
TEST_F(ContentViewTest, TheEditedFieldIsClippedOutOfThePass) {
  UseLayout({Field({20, 20, 120, 40}, 1)});
  RgnHandle saved = nullptr;
  EXPECT_FALSE(BeforeDrawWindow(file_, &saved, 0));  // nothing edited
  Edit0();
  ASSERT_TRUE(BeforeDrawWindow(file_, &saved, 0));
  ASSERT_NE(saved, nullptr);
  // The test owns this region: ML_GetClip fills it with the port's clip at the time of the call,
  // so it has to be fetched again after each change and disposed of at the end.
  RgnHandle clip = ML_NewRgn();
  ML_GetClip(&window_.port, clip);
  EXPECT_FALSE(ML_PtInRgn(Point{50, 30}, clip));
  EXPECT_TRUE(ML_PtInRgn(Point{200, 30}, clip));
  AfterDrawWindow(file_, saved, 0);
  ML_GetClip(&window_.port, clip);
  EXPECT_TRUE(ML_PtInRgn(Point{50, 30}, clip));
  // Another record shown: nothing is excluded, the answer is still true.
  RecordCursor other = cursor_;
  other.recordId[1] = 'b';
  file_->shownCursor = &other;
  ASSERT_TRUE(BeforeDrawWindow(file_, &saved, 0));
  // The variable still held the handle from the first pass, so a null here shows that the call
  // itself wrote it.
  EXPECT_EQ(saved, nullptr);
  // The other cursor is local to the test, and TearDown still runs with shownCursor set, so the
  // file must point at the fixture's cursor again before the test returns.
  file_->shownCursor = &cursor_;
  ML_DisposeRgn(clip);
}

TEST_F(ContentViewTest, TheActiveEditsBoundsAndFocus) {
  Rect view, frame;
  EXPECT_FALSE(ActiveEditBounds(&view, &frame));
  Edit0();
  Edit.text = {21, 21, 119, 39};
  ASSERT_TRUE(ActiveEditBounds(&view, &frame));  // no text record: the stored rectangles
  EXPECT_EQ(view.left, 21);
  EXPECT_EQ(frame.left, 20);
  // While a portal row is active instead of a text edit there are no field bounds to give,
  // although the rectangles are still stored.
  EditActivity = kEditPortalRow;
  EXPECT_FALSE(ActiveEditBounds(&view, &frame));
  // A field in a portal is clipped to the portal's content.
  EditActivity = kEditText;
  Edit.object.portalIndex = 2;
  // The object's portalIndex and the session's portal index must agree for the portal's content to
  // limit the focus.
  Edit.portal.objectIndex = 2;
  Edit.portal.content = {30, 10, 200, 90};
  FocusActiveEdit();
  RgnHandle clip = ML_NewRgn();
  ML_GetClip(&window_.port, clip);
  // This point is below the field's frame, which ends at 40, but within the portal's content of 30
  // to 200 by 10 to 90. The clip is therefore the portal's content and not the field's own
  // rectangle.
  EXPECT_TRUE(ML_PtInRgn(Point{50, 50}, clip));
  EXPECT_FALSE(ML_PtInRgn(Point{20, 50}, clip));
  EXPECT_FALSE(ML_PtInRgn(Point{50, 95}, clip));
  ML_DisposeRgn(clip);
}

TEST_F(ContentViewTest, TheMarginBarFollowsTheCurrentRowWithinReach) {
  ContentView* view = ContentViewOf(file_);
  view->viewFlags = kContentListView;
  view->rowHeight = 20;
  view->currentRowReachable = 1;
  view->currentRowOffset = 40;
  file_->hasFoundSet = 1;
  file_->foundCount = 10;
  Rect bar;
  ASSERT_TRUE(CurrentRecordBarRect(file_, &bar));
  // The bar lies in the margin left of the content: with the content starting at 10 it runs from 3
  // pixels before that edge to 1 pixel before it. Its top is the current row's offset, 40, and its
  // height the row height, 20.
  EXPECT_EQ(bar.left, 7);
  EXPECT_EQ(bar.right, 9);
  EXPECT_EQ(bar.top, 40);
  EXPECT_EQ(bar.bottom, 60);
  view->currentRowReachable = 0;
  EXPECT_FALSE(CurrentRecordBarRect(file_, &bar));
  view->currentRowReachable = 1;
  file_->foundCount = 0;  // an empty found set has no bar
  EXPECT_FALSE(CurrentRecordBarRect(file_, &bar));
}


// The port's erasures since the log was cleared, as "EraseRect l t r b".
std::vector<std::string> Erased() {
  std::vector<std::string> out;
  for (const std::string& line : tb::PortRecord())
    if (line.find("EraseRect") != std::string::npos) {
      const std::string rest = line.substr(line.find("EraseRect"));
      // Cuts off the pen state that follows the rectangle in a log line. If a line has no such
      // part, find gives npos and the whole rest is kept.
      out.push_back(rest.substr(0, rest.find(" pen")));
    }
  return out;
}

// The first byte is the length. Row z is never added to the row list, so it stands for a record
// that is not drawn.
const unsigned char kRowA[] = {1, 'a'}, kRowB[] = {1, 'b'}, kRowC[] = {1, 'c'}, kRowZ[] = {1, 'z'};

// Rows a, b, c of 20 pixels from the record area's top (the top record is past the leading
// summary), the current record being b's neighbour a.
void ListOfThreeRows(FileRecord* file) {
  ContentView* view = ContentViewOf(file);
  view->viewFlags = kContentListView;
  view->rowHeight = 20;
  view->topRecord = 2;
  view->verticalOffset = 0;
  view->shortListCount = 0;
  // The helper is called once per case, so the rows of the previous call must go first or the list
  // would grow by three each time.
  DisposeRowIds(file);
  // The order of appending is the order on screen: a takes 0 to 20, b 20 to 40 and c 40 to 60.
  for (const unsigned char* id : {kRowA, kRowB, kRowC}) AppendRowId(file, id);
}

// Rows are found by their place in the list, times 20 pixels. Row z is absent, but with a short
// list of 3 it goes to 3 * 20 = 60. When placed by the count, c is drawn at 1 * 20 = 20 although
// its listed place is at 40. Requests are redrawn in Find mode's terms, so a cursor kind that does
// not fit the mode erases nothing.
TEST_F(ContentViewTest, ARecordOfTheListRedrawsItsRowOrEverythingBelowIt) {
  struct Case {
    const char* name;
    const unsigned char* id;
    uint8_t mode;
    Boolean isRequest, useCount, fromRowDown;
    int16_t shortList;
    std::vector<std::string> erased;
  } cases[] = {
      {"its row", kRowB, kBrowseMode, 0, 0, 0, 0, {"EraseRect 10 20 600 40"}},
      {"from its row down", kRowB, kBrowseMode, 0, 0, 1, 0, {"EraseRect 10 20 600 400"}},
      {"not drawn", kRowZ, kBrowseMode, 0, 0, 0, 0, {}},
      // A record appended to a short list has its row right after the last one.
      {"after a short list", kRowZ, kBrowseMode, 0, 0, 0, 3, {"EraseRect 10 60 600 80"}},
      {"placed by the count", kRowC, kBrowseMode, 0, 1, 0, 1, {"EraseRect 10 20 600 40"}},
      // The current record is drawn by an overlay pass: its row and all below it anew.
      {"the current record", kRowA, kBrowseMode, 0, 0, 0, 0, {"EraseRect 10 0 600 400"}},
      {"a request in Browse", kRowB, kBrowseMode, 1, 0, 0, 0, {}},
      {"a record in Find", kRowB, kFindMode, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    ListOfThreeRows(file_);
    // Must follow ListOfThreeRows, which sets the count to zero.
    ContentViewOf(file_)->shortListCount = c.shortList;
    file_->mode = c.mode;
    // Emptied after the setup, so that only the erasures of the call under test are compared.
    tb::PortRecord().clear();
    RedrawRecordListFrom(file_, c.id, c.isRequest, c.useCount, c.fromRowDown);
    EXPECT_EQ(Erased(), c.erased) << c.name;
    EXPECT_FALSE(ContentViewOf(file_)->contentPending) << c.name;
  }
  // Nothing while the whole content waits to be drawn.
  file_->mode = kBrowseMode;
  ListOfThreeRows(file_);
  ContentViewOf(file_)->contentPending = 1;
  tb::PortRecord().clear();
  RedrawRecordListFrom(file_, kRowB, 0, 0, 0);
  EXPECT_TRUE(Erased().empty());
  DisposeRowIds(file_);
}

TEST_F(ContentViewTest, GlobalFieldsAreMarkedInEveryRowWhileTheWindowShowsThem) {
  fakes::AddField(TestFile(), "Rate", Key(3), 5, 2);  // a global field
  UseLayout({Field({10, 10, 100, 30}, 1), Field({10, 40, 100, 60}, 3)});
  ContentView* view = ContentViewOf(file_);
  view->redrawFlags = 0;
  EXPECT_FALSE(MarkGlobalFieldObjects(file_));  // the window shows no global-field dependents
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0}));
  // Assigning the flag instead of adding it also drops the other bits, so kRedrawMarksCarried
  // found below comes from this marking.
  view->redrawFlags = kRedrawGlobalDependents;
  EXPECT_TRUE(MarkGlobalFieldObjects(file_));
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0x14}));
  EXPECT_TRUE(view->redrawFlags & kRedrawMarksCarried);
  // A record of the list redrawn marks them too.
  ListOfThreeRows(file_);
  view->redrawFlags = kRedrawGlobalDependents;
  RedrawRecordListFrom(file_, kRowC, 0, 0, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0x14}));
  file_->mode = kFindMode;  // Browse only
  EXPECT_FALSE(MarkGlobalFieldObjects(file_));
  DisposeRowIds(file_);
}

// Without a record id the marks ask for every row, 0x14; with the window's own record only 4 is
// set. A different record in form view is not on screen, so nothing is marked for it.
TEST_F(ContentViewTest, AFieldsObjectsAreRedrawnForTheWindowsRecord) {
  UseLayout({Field({10, 10, 100, 30}, 1), Field({10, 40, 100, 60}, 2), Field({10, 70, 100, 90}, 1)});
  file_->recordCursor = &cursor_;
  // The overlay pass would draw the marks away: a request cursor keeps it out of Browse.
  cursor_.isRequests = 1;
  const std::string key = Key(1);
  struct Case {
    const char* name;
    const unsigned char* id;
    uint8_t mode;
    std::vector<int> marks;
  } cases[] = {
      {"no record given: every row", nullptr, kBrowseMode, {0x14, 0, 0x14}},
      {"the window's record", kRowA, kBrowseMode, {4, 0, 4}},
      {"another record in form view", kRowB, kBrowseMode, {0, 0, 0}},
      {"Find mode", nullptr, kFindMode, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    file_->mode = c.mode;
    RedrawFieldObjects(file_, c.id, renderer_test::K(key));
    EXPECT_EQ(Marks(), c.marks) << c.name;
  }
  cursor_.isRequests = 0;
  // TearDown clears shownCursor but not this pointer, which must not be left on a fixture member.
  file_->recordCursor = nullptr;
}

TEST_F(ContentViewTest, ScrollingMovesThePixelsAndTheMarginStripInAList) {
  ContentView* view = ContentViewOf(file_);
  // Set smaller than the content, whose height is 0 to 400, so the logged rectangle tells which of
  // the two areas was moved.
  view->recordArea = {10, 30, 600, 380};
  struct Case {
    const char* name;
    bool list;
    int16_t dh, dv;
    std::vector<std::string> scrolls;
  } cases[] = {
      {"form, down", false, 0, 20, {"ScrollRect 10 30 600 380 by 0 -20"}},
      {"form, sideways", false, 15, 0, {"ScrollRect 10 30 600 380 by -15 0"}},
      {"list, sideways", true, -15, 0, {"ScrollRect 10 0 600 400 by 15 0"}},
      {"list, up", true, 0, -20, {"ScrollRect 7 30 9 380 by 0 20", "ScrollRect 10 30 600 380 by 0 20"}},
      {"no move", true, 0, 0, {}},
  };
  for (const Case& c : cases) {
    view->viewFlags = c.list ? kContentListView : 0;
    tb::PortRecord().clear();
    // The pixels move against the scroll: 20 down shifts them by -20. A sideways scroll of a list
    // moves the full content rectangle, whereas a vertical one moves the record area and,
    // separately, the margin strip from 7 to 9 so that the bar stays beside its row.
    ScrollBrowseContent(file_, c.dh, c.dv);
    std::vector<std::string> scrolls;
    for (const std::string& line : tb::PortRecord())
      if (line.find("ScrollRect") != std::string::npos) scrolls.push_back(line.substr(line.find("ScrollRect")));
    EXPECT_EQ(scrolls, c.scrolls) << c.name;
  }
}

// A row's top is the content's top plus 20 for each row after the first visible one, plus the row
// offset. Row 2 gives 50 + 20 = 70; row 1 scrolled by -8 would start at 42 and is cut to 50,
// ending at 62; row 5 would start at 130, below the content's end at 110, and draws nothing.
TEST_F(ContentViewTest, ASelectedPortalRowIsHighlightedWithinThePortal) {
  EditOwner = file_;
  EditKind = kEditKindField;
  Edit.portal.objectIndex = 1;
  Edit.portal.object.objectType = kPortalObject;
  Edit.portal.object.portal.rows = 3;
  Edit.portal.content = {100, 50, 300, 110};
  Edit.portal.firstRow = {0, 0, 200, 20};
  Edit.portal.rowHeight = 20;
  Edit.portal.firstVisibleRow = 1;
  Edit.portal.recordCount = 5;
  struct Case {
    const char* name;
    int32_t row;
    int16_t rowOffset;
    Boolean selected, invalidate;
    uint16_t formatFlags;
    std::vector<std::string> lines;  // erasures and inversions
  } cases[] = {
      {"erased for the update", 2, 0, 1, 1, 0, {"EraseRect 100 70 300 90"}},
      {"inverted in place", 2, 0, 1, 0, 0, {"InvertRect 100 70 300 90"}},
      {"cut to the content", 1, -8, 1, 0, 0, {"InvertRect 100 50 300 62"}},
      {"outside the visible rows", 5, 0, 1, 0, 0, {}},
      {"not selected", 2, 0, 0, 1, 0, {}},
      {"the portal keeps its background", 2, 0, 1, 1, 0x0400, {}},
  };
  for (const Case& c : cases) {
    Edit.portal.currentRow = c.row;
    Edit.portal.rowOffset = c.rowOffset;
    Edit.portal.rowSelected = c.selected;
    Edit.portal.object.optionFlags = c.formatFlags;
    tb::PortRecord().clear();
    DrawPortalRowHighlight(c.invalidate);
    std::vector<std::string> lines;
    for (const std::string& line : tb::PortRecord())
      for (const char* what : {"EraseRect", "InvertRect"})
        if (line.find(what) != std::string::npos) {
          const std::string rest = line.substr(line.find(what));
          lines.push_back(rest.substr(0, rest.find(" pen")));
        }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  Edit.portal.rowSelected = 0;
}

// The portal is 60 high with 3 rows, so a row is 20 high and row 3 puts the field at 100 + 2 * 20
// = 140. When editing in the session's portal, the count starts at the first visible row, 2, and
// includes the scroll: 100 + 1 * 20 - 5 = 115. In a list the current row's offset is added
// instead: 60 + 20 = 80.
TEST_F(ContentViewTest, AFieldsRectanglesForARowAndUnderADrop) {
  LayoutObject portal = Shape(kPortalObject, {10, 100, 210, 160});
  portal.portal.rows = 3;
  LayoutObject inPortal = Field({20, 100, 200, 120}, 1);
  inPortal.portalIndex = 0;
  UseLayout({portal, inPortal, Field({20, 20, 200, 40}, 2)});
  FieldObjectDescription description{};
  FieldRef ref{};
  ref.repetition = 1;
  ref.layoutObject = &description;
  ContentView* view = ContentViewOf(file_);
  struct Case {
    const char* name;
    int16_t object;
    bool list, sessionPortal, forEditing;
    int32_t row, currentRowOffset;
    int16_t frameTop, frameBottom;
  } cases[] = {
      {"form", 2, false, false, false, 1, 0, 20, 40},
      {"list at the current row", 2, true, false, false, 1, 60, 80, 100},
      {"another portal's row 3", 1, false, false, false, 3, 0, 140, 160},
      {"the session's portal, not editing", 1, false, true, false, 3, 0, 140, 160},
      // Editing: among the visible rows, the first scrolled 5 up and row 2 the first shown.
      {"the session's portal, editing", 1, false, true, true, 3, 0, 115, 135},
  };
  for (const Case& c : cases) {
    Handle objects = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(AcquireLayoutObjects(file_, &objects, &count));
    description.index = c.object;
    // The object is copied out while the layout is held, because the pointer from LayoutObjectAt
    // belongs to the acquired objects and should not be used after the release.
    description.object = *LayoutObjectAt(c.object, objects);
    ReleaseLayoutObjects(file_, &objects);
    view->viewFlags = c.list ? kContentListView : 0;
    view->currentRowOffset = c.currentRowOffset;
    view->currentRowReachable = 1;
    // The portal is object 0, so 0 makes it the session's portal and -1 leaves the session without
    // one.
    Edit.portal.objectIndex = c.sessionPortal ? 0 : -1;
    Edit.portal.rowHeight = 20;
    Edit.portal.firstVisibleRow = 2;
    Edit.portal.rowOffset = -5;
    Rect text, frame;
    EXPECT_TRUE(FieldRectsForRow(file_, &ref, c.row, c.forEditing, &text, &frame)) << c.name;
    EXPECT_EQ(frame.top, c.frameTop) << c.name;
    EXPECT_EQ(frame.bottom, c.frameBottom) << c.name;
    EXPECT_GT(text.top, frame.top) << c.name;
    EXPECT_LT(text.bottom, frame.bottom) << c.name;
  }
  // Out of reach in a list: the window does not show the record.
  view->currentRowReachable = 0;
  view->viewFlags = kContentListView;
  Rect text, frame;
  EXPECT_FALSE(FieldRectsForRow(file_, &ref, 1, 0, &text, &frame));
  view->currentRowReachable = 1;
  Edit.portal.objectIndex = -1;
  // Under a drop on the active field of the same record: the active field's bounds.
  description.index = 2;
  description.object = Field({20, 20, 200, 40}, 2);
  Edit0();
  // Has to come after Edit0, which sets object 0, so that the active field is the one the
  // description names.
  Edit.objectIndex = 2;
  Edit.text = {21, 301, 199, 319};
  // Placed at 300, far from the layout's 20 to 40, so the bounds returned can only have come from
  // the active edit.
  Edit.frame = {20, 300, 200, 320};
  EXPECT_TRUE(FieldBoundsForDrop(file_, &cursor_, 1, &ref, &text, &frame));
  EXPECT_EQ(frame.top, 300);
  EXPECT_EQ(text.top, 301);
}

// The first offset is added to the vertical edges of the frame and text; the portal's rectangles
// follow only when the last argument is set. The frame's top goes 20, 35, 25, while the portal's
// content stays at 100 for the first move and reaches 90 with the second.
TEST_F(ContentViewTest, TheActiveFieldMovesWithAScroll) {
  Edit0();
  Edit.text = {21, 21, 119, 39};
  Edit.portal.objectIndex = 4;
  Edit.portal.content = {10, 100, 200, 160};
  Edit.portal.scrollBar = {200, 99, 213, 161};
  OffsetActiveEdit(file_, 15, 0);
  EXPECT_EQ(Edit.frame.top, 35);
  EXPECT_EQ(Edit.frame.bottom, 55);
  EXPECT_EQ(Edit.text.top, 36);
  EXPECT_EQ(Edit.portal.content.top, 100);  // without the portal flag the portal stays
  OffsetActiveEdit(file_, -10, 1);
  EXPECT_EQ(Edit.frame.top, 25);
  EXPECT_EQ(Edit.portal.content.top, 90);
  EXPECT_EQ(Edit.portal.scrollBar.bottom, 151);
  OffsetActiveEdit(nullptr, 10, 1);  // another window's scroll moves nothing
  EXPECT_EQ(Edit.frame.top, 25);
  Edit.portal.objectIndex = -1;
}


TEST_F(ContentViewTest, TheTextRulerBandIsDrawnFirstWhenShown) {
  UseLayout({Field({10, 10, 100, 30}, 1)});
  for (bool shown : {false, true}) {
    ContentViewOf(file_)->viewFlags = shown ? kContentTextRuler : 0;
    // The counter runs on between passes, so each pass is measured against the value just before
    // it: none more without the ruler flag, one more with it.
    const int before = fakes::TextRulerBands();
    DrawBrowseContent(file_);
    EXPECT_EQ(fakes::TextRulerBands(), before + (shown ? 1 : 0)) << shown;
  }
}

}  // namespace
