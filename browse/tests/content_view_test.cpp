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
#include "tb_regions.h"
#include "tb_window_record.h"

namespace {

using namespace renderer_test;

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
    cursor_.recordId[0] = 1, cursor_.recordId[1] = 'a';
    file_->shownCursor = &cursor_;
    file_->sortState = kUnsorted;
    ContentView* view = ContentViewOf(file_);
    *view = ContentView{};
    view->contentRect = {10, 0, 600, 400};
    view->recordArea = view->contentRect;
    SetModeAreaRoutines(kBrowseMode, BrowseContentRect, BrowseContentExtent);
    file_->focusArea = 0;
    FullEditReset();
  }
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
    if (!AcquireLayoutObjects(file_, &objects, &count)) return out;
    for (int16_t i = 0; i < count; ++i) out.push_back(LayoutObjectAt(i, objects)->stateFlags & 0x1C);
    for (int16_t i = 0; i < count; ++i) LayoutObjectAt(i, objects)->stateFlags &= uint8_t(~0x1C);
    ReleaseLayoutObjects(file_, &objects);
    return out;
  }
  void Edit0() {
    EditOwner = file_;
    EditKind = kEditKindField;
    EditActivity = kEditText;
    Edit.cursor = &cursor_;
    Edit.objectIndex = 0;
    Edit.field.repetition = 1;
    Edit.frame = {20, 20, 120, 40};
  }
  WindowRecord window_{};
  RecordCursor cursor_{};
};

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
    FullEditReset();
    if (c.edited) Edit0();
    ContentViewOf(file_)->viewFlags = c.list ? kContentListView : 0;
    ContentViewOf(file_)->redrawFlags = 0;
    RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(key), 1, c.markAll, c.inAllRows, 0);
    EXPECT_EQ(Marks(), c.marks) << c.name;
    EXPECT_TRUE(ContentViewOf(file_)->redrawFlags & kRedrawMarksCarried) << c.name;
  }
  // Nothing is marked while the whole content waits to be drawn.
  ContentViewOf(file_)->contentPending = 1;
  ContentViewOf(file_)->redrawFlags = 0;
  RedrawFieldInRecord(&cursor_, nullptr, renderer_test::K(key), 1, 1, 0, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(ContentViewOf(file_)->redrawFlags, 0);
}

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
  fakes::SetSortFields({});
}

TEST_F(ContentViewTest, PortalsOfTheRelationshipAreMarked) {
  LayoutObject portal = Shape(kPortalObject, {10, 100, 300, 200});
  portal.portal.relationshipId[0] = 1, portal.portal.relationshipId[1] = 'R';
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
  const int related = fakes::RelatedWindowUpdates();
  InvalidateRecordView(file_, 0, 0);
  EXPECT_TRUE(view->contentPending);
  EXPECT_EQ(view->redrawFlags & kRedrawMarksCarried, 0);
  InvalidateRecordView(file_, 0, 1);  // "also related windows": in any mode
  EXPECT_EQ(fakes::RelatedWindowUpdates(), related + 1);
  file_->mode = kLayoutMode;
  view->contentPending = 0;
  InvalidateRecordView(file_, 0, 1);
  EXPECT_FALSE(view->contentPending);
  EXPECT_EQ(fakes::RelatedWindowUpdates(), related + 2);
}

TEST_F(ContentViewTest, TheEditedFieldIsClippedOutOfThePass) {
  UseLayout({Field({20, 20, 120, 40}, 1)});
  RgnHandle saved = nullptr;
  EXPECT_FALSE(BeforeDrawWindow(file_, &saved, 0));  // nothing edited
  Edit0();
  ASSERT_TRUE(BeforeDrawWindow(file_, &saved, 0));
  ASSERT_NE(saved, nullptr);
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
  EXPECT_EQ(saved, nullptr);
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
  EditActivity = kEditPortalRow;
  EXPECT_FALSE(ActiveEditBounds(&view, &frame));
  // A field in a portal is clipped to the portal's content.
  EditActivity = kEditText;
  Edit.object.portalIndex = 2;
  Edit.portal.objectIndex = 2;
  Edit.portal.content = {30, 10, 200, 90};
  FocusActiveEdit();
  RgnHandle clip = ML_NewRgn();
  ML_GetClip(&window_.port, clip);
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

}  // namespace
