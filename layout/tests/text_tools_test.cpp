// Text objects edited in place and objects made with the tools, over a real local store on
// the scripted mouse: a text-tool click makes a growing text, a dragged box a fixed-width one
// that wraps, typed keys reach the text and ending the edit stores it and fits the object;
// an empty text without frame or fill goes; the creation tools' smallest drag; the follow-up
// of a new portal or button cancelled; the scan for tabs, symbols and merge fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "default_format.h"
#include "drag_constraints.h"
#include "edit_session.h"
#include "fakes.h"
#include "geometry.h"
#include "field_values.h"
#include "file_font_table.h"
#include "file_record.h"
#include "geometry_test_scene.h"
#include "kind_keys.h"
#include "layout_click_partners.h"
#include "layout_clicks.h"
#include "layout_mode_passes.h"
#include "object_creation.h"
#include "object_records.h"
#include "shared_text_edit.h"
#include "spelling_session.h"
#include "status_area.h"
#include "tb_events.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "tb_mouse.h"
#include "tb_qte.h"
#include "tb_time.h"
#include "text_object_edit.h"
#include "text_reflow.h"
#include "window_frame_state.h"

// The status area's tool choice, as far as these tests read it: 0 returns to the pointer.
void SelectLayoutTool(FileRecord* file, int16_t tool, Boolean) {
  // A file without a frame state is ignored. Any other tool number is stored as given, so
  // CurrentTool() reads back what the code under test chose. The third argument is dropped, which
  // leaves toolLocked as Tool() set it.
  if (WindowFrameState* state = FrameStateOf(file)) state->tool = tool == 0 ? kPointerTool : tool;
}

namespace {

// The numbers are positions in the tool order that ToolsMakeTheirKinds walks from 1 to 8: tool 4
// gives kinds[3], the rectangle, 7 the button and 8 the portal.
constexpr int16_t kRectangleTool = 4, kButtonTool = 7, kPortalTool = 8;

// Fixture that drives the layout window as a user would. Press() scripts the mouse and hands a
// mouse-down event to LayoutMouseDown(), Type() sends characters to TextObjectKeyDown(), and
// Count(), At() and StoredText() then look at the objects left on the layout. Text sizes are
// computed from the font's measures at the moment of the check, so they follow gDefaultFormat if a
// test changes it.
class TextToolsTest : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    SetLayoutHeight(500);
    file->mode = kLayoutMode;
    // The port belongs to the fixture and the file only points at it, so TearDown() takes the
    // pointer back before the base scene is torn down.
    file->secondaryPort = &port_;
    ResetFrameState(file);
    LayoutStateOf(file)->changed = 1;
    // The file's stores: its default format is kept there.
    file->settingsStore = file->settingsWriteStore = file->temporaryStore = file->userStateStore =
        store.number();
    InitKindKeys();
    InitSharedTextEdit();
    // Calls logged during set-up must not be found by a test that searches the log.
    fakes::Log().clear();
    // LastClick is global and would carry the previous test's click into this one. With -1 as its
    // index it matches no object until a click sets it.
    LastClick = LastClickRecord{-1, -1, {0, 0}};
    // Every press in a test carries this one event time, set well ahead of the tick count at
    // set-up.
    now_ = TickCount() + 100000;
    Lay({});
    // The load has to follow the store numbers set above, because the format is read from the
    // file's stores. The size is set after it, since loading overwrites gDefaultFormat.
    LoadDefaultFormat(file);
    gDefaultFormat.text.size = 12;
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave its edit open. It is ended while the shared
    // text edit and the file still exist, so the order of these calls matters.
    if (EditKind == kEditKindLayout) EndTextObjectEdit(file, 0);
    ClearEditState();
    DisposeSharedTextEdit();
    file->secondaryPort = nullptr;
    TrackingScene::TearDown();
  }
  // Writes the frame state directly and does not go through SelectLayoutTool(). With keep set, the
  // tool stays chosen after it has made an object; otherwise the pointer comes back.
  void Tool(int16_t tool, Boolean keep = 0) {
    FrameStateOf(file)->tool = tool;
    FrameStateOf(file)->toolLocked = keep;
  }
  int16_t CurrentTool() { return FrameStateOf(file)->tool; }
  // Plays one press, drag and release through the real mouse-down handler. From (100, 100) to
  // (200, 140) the script holds the start twice, the midpoint (150, 120), the end with the button
  // down, and the end with the button up.
  void Press(Point from, Point to) {
    std::vector<tb::MouseSample> samples = {{from, 1, {0, 0, 0, 0}}};
    // With equal points there is no moving sample, only press and release, which makes it a click.
    if (to.h != from.h || to.v != from.v) {
      samples.push_back({Point{int16_t((from.h + to.h) / 2), int16_t((from.v + to.v) / 2)}, 1, {0, 0, 0, 0}});
      samples.push_back({to, 1, {0, 0, 0, 0}});
    }
    samples.push_back({to, 0, {0, 0, 0, 0}});
    // The start is in the script twice because ML_StillDown() below polls the mouse once before
    // the click is handled. The handler should still find the button down at the start point.
    samples.insert(samples.begin(), samples.front());
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    ML_StillDown();
    EventRecord e{};
    e.what = kMouseDownEvent;
    e.when = now_;
    e.where = from;
    LayoutMouseDown(file, &e);
    // The script is withdrawn before the local samples go out of scope, and later calls do not see
    // this press.
    tb::ScriptMouse(nullptr, 0);
  }
  void Click(Point at) { Press(at, at); }
  // A failed ASSERT in here leaves only Type(), not the calling test, which goes on with the text
  // typed so far. The unsigned loop variable keeps characters above 127 from becoming negative key
  // codes.
  void Type(const std::string& text) {
    for (unsigned char c : text) ASSERT_TRUE(TextObjectKeyDown(file, int16_t(c), 0));
  }
  int16_t Count() {
    int16_t count = 0;
    CachedLayoutObjects(slot_, &count);
    return count;
  }
  // Reads the text from the store, not from the running edit, so during an edit it shows what was
  // stored last. The caller's handle is made empty and filled by the read; the string is copied by
  // length before both the value and the handle are disposed of.
  std::string StoredText(int16_t index) {
    FieldValue v{};
    v.data = NewHandle(0);
    ReadObjectText(&v, &At(index), slot_, file);
    std::string s(*v.data, size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(v.data);
    return s;
  }
  // Both are needed: EditActivity says that text is being edited, EditKind that the edit belongs
  // to a layout object.
  bool Editing() { return EditActivity == kEditText && EditKind == kEditKindLayout; }
  // Uses the default format as it is at the time of the call. The format's font goes through
  // FileFontNumber() before it can be measured; the width table is filled as well but not needed
  // here.
  int16_t LineHeight() {
    TextFormat f = gDefaultFormat.text;
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    ML_GetFontMeasures(FileFontNumber(f.font, file), f.size, 0, &ascent, &descent, &leading, widths);
    return int16_t(ascent + descent + leading);
  }
  // The width of a line of text in the default format, from the font's own table.
  int Width(const std::string& text) {
    TextFormat f = gDefaultFormat.text;
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    ML_GetFontMeasures(FileFontNumber(f.font, file), f.size, 0, &ascent, &descent, &leading, widths);
    int w = 0;
    // The unsigned type matters: as a signed char, a character above 127 would index before the
    // start of the table.
    for (unsigned char c : text) w += widths[c];
    return w;
  }
  // By default the object has neither frame nor fill, so ending an edit while its text is empty
  // removes it. Tests that need the object to stay pass kSolidPattern as the pen. No text or style
  // is stored for it, and its options are 0, so it does not wrap.
  LayoutObject TextAt(Rect bounds, uint8_t pen = kTransparentPattern) {
    LayoutObject o{};
    o.objectType = kTextObject;
    o.portalIndex = -1;
    o.bounds = bounds;
    o.text.fill.pattern = kTransparentPattern;
    o.text.pen.pattern = pen;
    o.text.pen.width = 1;
    return o;
  }

  uint32_t now_ = 0;
};

}  // namespace

TEST_F(TextToolsTest, AClickMakesAGrowingTextThatKeepsWhatIsTyped) {
  Tool(kTextTool);
  Click({200, 150});
  ASSERT_TRUE(Editing());
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(At(0).objectType, kTextObject);
  EXPECT_EQ(At(0).text.textOptions & kTextWraps, 0) << "a click makes a text that widens";
  // One unit of tolerance, because halving whole numbers drops a half: edges 190 and 211 give 200.
  EXPECT_NEAR((At(0).bounds.left + At(0).bounds.right) / 2, 200, 1) << "centred on the click";
  EXPECT_NEAR((At(0).bounds.top + At(0).bounds.bottom) / 2, 150, 1);
  EXPECT_EQ(EditedTextObjectIndex(), 0);
  EXPECT_EQ(LastClick.index, 0);
  Rect view{};
  int16_t index = -1;
  ASSERT_TRUE(ActiveTextObjectRect(&view, &index));
  EXPECT_EQ(index, 0);
  // Width of the empty edit, kept to compare with the width after typing, while the edit is still
  // open. The object's own bounds are checked only after Enter has fitted them.
  const int16_t before = int16_t(view.right - view.left);

  Type("Quarterly sales figures");
  // The Escape key itself types nothing (its character would clear the text).
  ASSERT_TRUE(TextObjectKeyDown(file, int16_t(kEscapeKeyMessage & 0xFF), 0, uint8_t(kEscapeKeyMessage >> 8)));
  ASSERT_TRUE(ActiveTextObjectRect(&view, &index));
  EXPECT_GT(view.right - view.left, before) << "the text widens as it is typed";
  // Enter ends the edit with the object selected; the tool returns to the pointer.
  ASSERT_TRUE(TextObjectKeyDown(file, kEnterKey, 0));
  EXPECT_FALSE(Editing());
  EXPECT_EQ(StoredText(0), "Quarterly sales figures");
  EXPECT_EQ(Selected(), std::vector<int16_t>{0});
  EXPECT_EQ(CurrentTool(), kPointerTool);
  const Rect b = At(0).bounds;
  // The 2 is a pixel of frame above and one below the line.
  EXPECT_EQ(b.bottom - b.top, LineHeight() + 2) << "one line high";
  // The text's width, the engine's pixel and a pixel of frame on each side.
  EXPECT_EQ(b.right - b.left, Width("Quarterly sales figures") + 1 + 2) << "as wide as the text";
  EXPECT_EQ(At(0).text.textOptions & kTextMultiLine, 0);
}

TEST_F(TextToolsTest, ADraggedBoxKeepsItsWidthAndWraps) {
  Tool(kTextTool);
  Press({100, 100}, {200, 140});
  ASSERT_TRUE(Editing());
  ASSERT_EQ(Count(), 1);
  EXPECT_NE(At(0).text.textOptions & kTextWraps, 0);
  // Read before anything is typed, so that the later checks compare with the box as it was
  // dragged.
  const int16_t left = At(0).bounds.left, right = At(0).bounds.right;
  Type("a text long enough to wrap over several lines of this box");
  EndTextObjectEdit(file, 1);
  EXPECT_EQ(StoredText(0), "a text long enough to wrap over several lines of this box");
  EXPECT_EQ(At(0).bounds.left, left);
  EXPECT_EQ(At(0).bounds.right, right) << "a fixed width stays";
  // With the two frame pixels a box of two lines measures 2 * LineHeight() + 2 and already passes;
  // a single line does not.
  EXPECT_GT(At(0).bounds.bottom - At(0).bounds.top, 2 * LineHeight()) << "the lines wrap downwards";
  EXPECT_NE(At(0).text.textOptions & kTextMultiLine, 0);
  EXPECT_NE(At(0).text.textOptions & kTextWraps, 0);
}

// Both cases open and end an edit without typing. They differ only in the pen, so the frame alone
// decides whether the object stays.
TEST_F(TextToolsTest, AnEmptyTextGoesUnlessItHasAFrame) {
  struct Case {
    const char* what;
    uint8_t pen;
    int16_t left;
  };
  const Case cases[] = {{"no frame, no fill: removed", kTransparentPattern, 0},
                        {"a frame: kept", kSolidPattern, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({TextAt({100, 100, 160, 118}, c.pen)});
    Tool(kTextTool);
    // The result 0 does not prove that an edit began, since an object that is not a text also
    // gives 0. Editing() therefore has to be checked as well.
    ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
    ASSERT_TRUE(Editing());
    EndTextObjectEdit(file, 1);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(Count(), c.left);
  }
}

TEST_F(TextToolsTest, TheTextToolOnATextEditsItAndALockedOneIsRefused) {
  Lay({TextAt({100, 100, 160, 118}, kSolidPattern)});
  Tool(kTextTool);
  // The point lies inside the box, which spans 100 to 160 across and 100 to 118 down, so the click
  // falls on the existing text.
  Click({120, 108});
  EXPECT_TRUE(Editing());
  EXPECT_EQ(Count(), 1) << "no new object";
  EXPECT_EQ(EditedTextObjectIndex(), 0);
  Type("Hi");
  // A click away ends the edit and makes a new text with the text tool.
  Click({400, 300});
  EXPECT_EQ(StoredText(0), "Hi");
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(EditedTextObjectIndex(), 1);
  EndTextObjectEdit(file, 0);
  EXPECT_EQ(Count(), 1) << "the new empty text went";

  // Only the first text is left at this point, so index 0 is the one holding "Hi". The lock is set
  // on the laid-out object itself through the reference At() returns.
  At(0).optionFlags = kObjectLocked;
  // A locked text is reported with a number, whereas the rectangle below is passed over with 0. No
  // edit is open in either case.
  EXPECT_EQ(BeginTextObjectEdit(file, 0, 0), 3406);
  EXPECT_FALSE(Editing());
  // Not a text: nothing.
  Lay({ShapeObject(kRectangleObject, {100, 100, 200, 150})});
  EXPECT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  EXPECT_FALSE(Editing());
}

TEST_F(TextToolsTest, ACreationToolMakesNothingFromThreeUnits) {
  struct Case {
    const char* what;
    Point from, to;
    int16_t objects;
    int16_t toolAfter;
  };
  // A drag needs more than 3 units in at least one direction: (3, 3) makes nothing, (4, 1) and (1,
  // 4) each make an object. The last case is large enough but starts at 520, below the layout
  // height of 500 given in SetUp(). When nothing is made, the tool stays chosen.
  const Case cases[] = {
      {"3 units across and down", {100, 100}, {103, 103}, 0, kRectangleTool},
      {"4 units across", {100, 100}, {104, 101}, 1, kPointerTool},
      {"4 units down", {100, 100}, {101, 104}, 1, kPointerTool},
      {"below the layout", {100, 520}, {200, 560}, 0, kRectangleTool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({});
    Tool(kRectangleTool);
    Press(c.from, c.to);
    EXPECT_EQ(Count(), c.objects);
    EXPECT_EQ(CurrentTool(), c.toolAfter);
    if (c.objects == 1) {
      EXPECT_EQ(At(0).objectType, kRectangleObject);
      EXPECT_EQ(Selected(), std::vector<int16_t>{0});
      EXPECT_EQ(LayoutStateOf(file)->undoKind, 2) << "New";
    }
  }
  // With the tool kept it stays.
  Lay({});
  Tool(kRectangleTool, 1);
  Press({100, 100}, {150, 150});
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(CurrentTool(), kRectangleTool);
}

TEST_F(TextToolsTest, ACancelledPortalOrButtonLeavesNothing) {
  for (int16_t tool : {kPortalTool, kButtonTool}) {
    SCOPED_TRACE(tool);
    Lay({});
    // Cleared after Lay(), so the search below sees only what this press caused.
    fakes::Log().clear();
    Tool(tool);
    Press({100, 100}, {300, 200});
    const auto& log = fakes::Log();
    const std::string asked = tool == kPortalTool ? "DoPortalSetup" : "DefineButton 0";
    // Shows that the press got as far as the follow-up question. Without this check, a press that
    // never made anything would also satisfy the empty count below.
    EXPECT_NE(std::find(log.begin(), log.end(), asked), log.end());
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(LayoutStateOf(file)->undoKind, 0);
    EXPECT_FALSE(Editing());
  }
}

TEST_F(TextToolsTest, ToolsMakeTheirKinds) {
  // Indexed by tool number minus 1. A tool added to the loop needs its entry here too, or the
  // lookup runs past the end of the array.
  const uint8_t kinds[] = {kSelectionRectKind, kTextObject, kFallingLineObject, kRectangleObject,
                           kRoundRectObject, kOvalObject, kButtonCreationKind, kPortalObject};
  for (int16_t tool = 1; tool <= 8; ++tool) {
    Tool(tool);
    EXPECT_EQ(ToolCreationKind(file), kinds[tool - 1]) << tool;
  }
}

TEST_F(TextToolsTest, TheScanMarksTabsSymbolsAndMergeFields) {
  struct Case {
    const char* text;
    uint16_t options;
  };
  // Near misses stand beside the real symbols: an opening mark without a closing one, a closing
  // mark before the opening one, and a single slash or colon all leave the options without the
  // merge flag.
  const Case cases[] = {
      {"plain", 0},
      {"a\tb", kTextHasTab},
      {"ends in a tab\t", kTextHasTab},
      {"on //", kTextHasMergeFields},
      {"at ::", kTextHasMergeFields},
      {"page ##", kTextHasMergeFields},
      {"record @@", kTextHasMergeFields},
      {"by ||", kTextHasMergeFields},
      {"<<Name>>", kTextHasMergeFields},
      {"<<Name", 0},
      {"Name>> <<", 0},
      {"a / b : c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned char style[kTextStyleLongSize] = {};
    // The tab flag is set beforehand to show that the scan clears a stale one: "plain" must end
    // with kTextWraps alone. The wrap flag has nothing to do with the scan and must survive it.
    uint16_t options = uint16_t(kTextWraps | kTextHasTab);
    ScanTextSymbols(file, &options, reinterpret_cast<const unsigned char*>(c.text),
                    int32_t(std::strlen(c.text)), style);
    EXPECT_EQ(options, uint16_t(kTextWraps | c.options));
    // The style starts as zeros, so a match means the scan copied the formats in. This can tell
    // the cases apart only as long as the default number and date formats are not both all zeros.
    const bool formats = std::memcmp(style + kStyleNumberFormat, &gDefaultFormat.number,
                                     sizeof gDefaultFormat.number) == 0 &&
                         std::memcmp(style + kStyleDateFormat, &gDefaultFormat.date,
                                     sizeof gDefaultFormat.date) == 0;
    EXPECT_EQ(formats, (c.options & kTextHasMergeFields) != 0) << "the current formats given";
  }
}

TEST_F(TextToolsTest, AMergeFieldTypedMakesTheLongStyleWithTheCurrentFormats) {
  Lay({TextAt({100, 100, 160, 118}, kSolidPattern)});
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  Type("Dear <<Name>>");
  EndTextObjectEdit(file, 1);
  EXPECT_NE(At(0).text.textOptions & kTextHasMergeFields, 0);
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &At(0), slot_));
  EXPECT_EQ(std::memcmp(style + kStyleNumberFormat, &gDefaultFormat.number, sizeof gDefaultFormat.number), 0);
  EXPECT_EQ(std::memcmp(style + kStyleDateFormat, &gDefaultFormat.date, sizeof gDefaultFormat.date), 0);
  EXPECT_EQ(std::memcmp(style + kStyleTimeFormat, &gDefaultFormat.time, sizeof gDefaultFormat.time), 0);
  // Without them again the text is plain: the short form.
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  // The end lies far beyond the text, so everything is selected and the first typed character
  // replaces the old text, merge field included. Otherwise the new characters would be added to
  // it.
  QTESetSelect(static_cast<QTEHandle>(ActiveTextEdit), 0, 64000);
  Type("Dear customer");
  EndTextObjectEdit(file, 1);
  EXPECT_EQ(At(0).text.textOptions & kTextHasMergeFields, 0);
  EXPECT_EQ(StoredText(0), "Dear customer");
}

TEST_F(TextToolsTest, ANewTextsFormatBecomesTheDefault) {
  Tool(kTextTool);
  Click({200, 150});
  ASSERT_TRUE(Editing());
  // The text is given another size while it is edited.
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  Type("Big");
  // With the whole text selected the new size covers every character, which leaves a single run
  // for the object's own format to take.
  QTESetSelect(te, 0, 64000);
  QTETextStyle big{};
  big.size = 24;
  // The mask limits the change to the size, so the zeros in the other members of big are not
  // applied.
  QTESetStyle(te, kQTEDoSize, &big, 0);
  EndTextObjectEdit(file, 1);
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &At(0), slot_));
  TextFormat stored;
  std::memcpy(&stored, style, sizeof stored);
  EXPECT_EQ(stored.size, 24) << "one run goes into the format";
  EXPECT_EQ(gDefaultFormat.text.size, 24);
  // Loading overwrites the format in memory with the stored one. Finding 24 afterwards shows that
  // it was written to the file's store and not just kept in the global.
  LoadDefaultFormat(file);
  EXPECT_EQ(gDefaultFormat.text.size, 24) << "and is stored as the file's default";
}

namespace {
// Kept at namespace scope because the hook lambdas below capture nothing and could not reach a
// local list.
std::vector<std::string> gTypingChecks;
}  // namespace

// The expected list fixes the order: tracking begins with the edit, each typed character is
// reported once, and the commit comes while EditKind still names the layout. The Enter that ends
// the edit adds no key entry of its own.
TEST_F(TextToolsTest, TypingChecksFollowTheEditFromItsBeginningToItsEnd) {
  gTypingChecks.clear();
  SpellingTrackHook = [](Boolean reset) { gTypingChecks.push_back("track " + std::to_string(reset)); };
  SpellingKeystrokeHook = [](uint8_t c) { gTypingChecks.push_back(std::string("key ") + char(c)); };
  SpellingCommitHook = [] {
    // Checked while the text is still edited, before it is stored.
    gTypingChecks.push_back(EditKind == kEditKindLayout ? "commit while edited" : "commit after");
  };
  Lay({TextAt({100, 100, 160, 118}, kSolidPattern)});
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  Type("ab");
  ASSERT_TRUE(TextObjectKeyDown(file, kEnterKey, 0));
  // The hooks are global, so they are removed before the checks and later tests' edits do not call
  // them.
  SpellingTrackHook = nullptr;
  SpellingKeystrokeHook = nullptr;
  SpellingCommitHook = nullptr;
  EXPECT_EQ(gTypingChecks, (std::vector<std::string>{"track 0", "key a", "key b", "commit while edited"}));
  EXPECT_EQ(StoredText(0), "ab");
}

TEST_F(TextToolsTest, TheObjectTakesTheFormatOfTheTextsSelectionAndKeepsItsOtherRuns) {
  Lay({TextAt({100, 100, 260, 118}, kSolidPattern)});
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  Type("Plain bold");
  // In "Plain bold" the second word takes offsets 6 to 9, and the end of a selection is exclusive.
  // It stays selected when the edit ends, which is why the object's format becomes bold.
  QTESetSelect(te, 6, 10);
  QTETextStyle bold{};
  bold.face = 1;
  QTESetStyle(te, kQTEDoFace, &bold, 0);
  EndTextObjectEdit(file, 1);
  unsigned char style[kFieldStyleSize] = {};
  ASSERT_TRUE(ReadObjectStyle(style, &At(0), slot_));
  TextFormat stored;
  std::memcpy(&stored, style, sizeof stored);
  EXPECT_EQ(stored.style, 1) << "the format of the selection the edit ended with";
  // Edited again, the plain word is still plain and the bold one bold.
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  te = static_cast<QTEHandle>(ActiveTextEdit);
  EXPECT_EQ(StoredText(0), "Plain bold");
  QTETextStyle at{};
  int16_t height = 0, ascent = 0;
  // Offset 1 lies in "Plain" and offset 8 in "bold". The object's format now says bold, so a plain
  // first word shows that the runs are kept apart from that format.
  QTEGetStyle(te, 1, &at, &height, &ascent);
  EXPECT_EQ(at.face, 0);
  QTEGetStyle(te, 8, &at, &height, &ascent);
  EXPECT_EQ(at.face, 1);
  EndTextObjectEdit(file, 0);
}

TEST_F(TextToolsTest, ThreeRunsInCentredRightAndDoubleSpacedParagraphsSurviveTheEdit) {
  Lay({TextAt({100, 100, 300, 118}, kSolidPattern)});
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  const std::string text = "Centred plain bold red\rRight plain bold red\rDouble plain bold red";
  for (unsigned char c : text) ASSERT_TRUE(TextObjectKeyDown(file, int16_t(c), 0));
  // The spacing is a 16.16 fixed number: 0x10000 is single and 0x20000 double. Paragraphs are
  // divided by the carriage returns in the text, which puts their starts at 0, 23 and 44.
  struct Paragraph {
    int32_t start;
    int8_t alignment;
    Fixed spacing;
  } paragraphs[] = {{0, kJustCenter, 0x10000},
                    {int32_t(text.find("Right")), kJustRight, 0x10000},
                    {int32_t(text.find("Double")), kJustLeft, 0x20000}};
  for (const Paragraph& p : paragraphs) {
    ParaStyle style;
    QTEMakeDefaultParaStyle(&style, p.alignment, p.spacing);
    // One selected character is enough to format its whole paragraph. The check after reopening
    // looks at start + 2, outside this selection.
    QTESetSelect(te, p.start, p.start + 1);
    QTESetParaStyle(te, &style, kQTEParaAlignment | kQTEParaLineSpacing);
    // Each paragraph's second and third words: bold, then red.
    const int32_t bold = int32_t(text.find("bold", size_t(p.start)));
    QTETextStyle b{};
    b.face = 1;
    QTESetSelect(te, bold, bold + 4);
    QTESetStyle(te, kQTEDoFace, &b, 0);
    QTETextStyle red{};
    red.color = RGBColor{0xFFFF, 0, 0};
    QTESetSelect(te, bold + 5, bold + 8);
    QTESetStyle(te, kQTEDoColor, &red, 0);
  }
  // The object takes its format from the selection the edit ends with. The caret goes back to the
  // plain first word so that the last red word does not supply it.
  QTESetSelect(te, 0, 0);
  EndTextObjectEdit(file, 1);
  EXPECT_EQ(StoredText(0), text);

  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  te = static_cast<QTEHandle>(ActiveTextEdit);
  for (const Paragraph& p : paragraphs) {
    QTESetSelect(te, p.start + 2, p.start + 2);
    ParaStyle style{};
    // The mask goes in naming the attributes asked for, and is passed by address, so it is set
    // afresh for each paragraph.
    int32_t mask = kQTEParaAlignment | kQTEParaLineSpacing;
    ASSERT_TRUE(QTEContinuousParaStyle(te, &style, &mask));
    EXPECT_EQ(style.alignment, p.alignment) << "paragraph at " << p.start;
    EXPECT_EQ(style.lineSpacing, p.spacing) << "paragraph at " << p.start;
    const int32_t bold = int32_t(text.find("bold", size_t(p.start)));
    QTETextStyle at{};
    int16_t height = 0, ascent = 0;
    QTEGetStyle(te, p.start + 1, &at, &height, &ascent);
    EXPECT_EQ(at.face, 0);
    EXPECT_EQ(at.color.red, 0);
    // One character into "bold" and, below, one into "red", which starts 5 after it. The red word
    // must come back without the bold face, so neighbouring runs have not merged.
    QTEGetStyle(te, bold + 1, &at, &height, &ascent);
    EXPECT_EQ(at.face, 1) << "paragraph at " << p.start;
    QTEGetStyle(te, bold + 6, &at, &height, &ascent);
    EXPECT_EQ(at.face, 0);
    EXPECT_EQ(at.color.red, 0xFFFF) << "paragraph at " << p.start;
  }
  EndTextObjectEdit(file, 0);
}

// The status area's field tool dragged onto the layout: the outline hangs 10 left of and 5
// above the pointer, 73 wide and one field high; a drop on the layout makes a selected field
// and asks which field it shows, a drop back beside the layout makes nothing.
TEST_F(TextToolsTest, TheFieldToolPlacesAFieldWhereItIsDropped) {
  // Calls PlaceNewFieldObject() directly with the press point, not through LayoutMouseDown(). The
  // log is cleared just before, so each case finds only its own question.
  const auto drag = [&](Point from, Point to) {
    const Point mid{int16_t((from.h + to.h) / 2), int16_t((from.v + to.v) / 2)};
    std::vector<tb::MouseSample> samples = {{from, 1, {}}, {mid, 1, {}}, {to, 1, {}}, {to, 0, {}}};
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    fakes::Log().clear();
    PlaceNewFieldObject(from);
    tb::ScriptMouse(nullptr, 0);
  };
  Point least{};
  MinimumFieldSize(&gDefaultFormat.text, gDefaultFormat.borderFlags, gDefaultFormat.pen.width, &least);
  // A zero height would make the expected rectangle below empty and the comparison worthless.
  ASSERT_GT(least.v, 0);
  struct Case {
    const char* what;
    Point from, to;
    int16_t objects;
    Rect bounds;
  };
  // Pressed at h -40 (the status area, left of the layout): the pointer's 190 across and 100
  // up carry the corner from (-50, 195) to (140, 95).
  const Case cases[] = {
      {"dropped on the layout", {-40, 200}, {150, 100}, 1, {140, 95, 213, int16_t(95 + least.v)}},
      {"dropped beside it", {-40, 200}, {-30, 150}, 0, {}},
      {"not moved", {100, 100}, {100, 100}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lay({});
    // Sets the undo record back for each case. The first case leaves undoKind at 2, which would
    // otherwise still be there when the next ones expect 0.
    RecordUndoAction(file, nullptr, 0);
    drag(c.from, c.to);
    ASSERT_EQ(Count(), c.objects);
    const auto& log = fakes::Log();
    const bool asked = std::find(log.begin(), log.end(), "SpecifyFieldForObject 0") != log.end();
    EXPECT_EQ(asked, c.objects == 1);
    if (c.objects == 0) {
      EXPECT_EQ(LayoutStateOf(file)->undoKind, 0);
      continue;
    }
    EXPECT_EQ(At(0).objectType, kFieldObject);
    EXPECT_TRUE(RectEqual(&At(0).bounds, &c.bounds))
        << At(0).bounds.left << "," << At(0).bounds.top << "," << At(0).bounds.right << "," << At(0).bounds.bottom;
    EXPECT_EQ(Selected(), std::vector<int16_t>{0});
    EXPECT_EQ(LayoutStateOf(file)->undoKind, 2) << "New";
    EXPECT_TRUE(LayoutStateOf(file)->justCreated);
  }
}
