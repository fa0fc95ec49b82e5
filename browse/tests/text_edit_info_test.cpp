// The session's settings given to the editing record, the attributes of a format the
// selection takes beyond the character ones (vertical alignment, tabs, indents, the
// paragraph), a layout text that passed its height limit, run sizes on a printer, a
// key typed under check-as-you-type drawn only after the word was looked at, and the Escape
// key itself typing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document_tables.h"
#include "edit_session.h"
#include "fake_printer_driver.h"
#include "fakes.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_window_state.h"
#include "print_engine_state.h"
#include "printer_driver.h"
#include "printer_resolution.h"
#include "shared_text_edit.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "text_edit_callbacks.h"
#include "text_edit_info.h"
#include "text_edit_loading.h"
#include "spelling_session.h"
#include "tb_port_log.h"
#include "tb_ports.h"
#include "text_format_apply.h"
#include "text_input.h"

int EndLayoutObjectEditingCalls = 0;
void EndLayoutObjectEditing() { ++EndLayoutObjectEditingCalls; }

namespace {

TextFormat PlainFormat(uint16_t flags) {
  TextFormat f{};
  f.size = 12;
  f.flags = flags;
  return f;
}

class TextRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrentFile = nullptr;
    InitSharedTextEdit();
    static const unsigned char text[] = "one\rtwo";
    QTESetup s{};
    s.rect = Rect{0, 0, 100, 300};
    s.text = text;
    s.length = 7;
    s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
    s.lineSpacing = 0x10000;
    ASSERT_EQ(QTESetRecord(DrawingTextRecord, &s), noErr);
    QTESetSelect(DrawingTextRecord, 0, kQTEMaxTextLength);
  }
  void TearDown() override { DisposeSharedTextEdit(); }

  ParaStyle Selected() {
    ParaStyle p{};
    int32_t mask = kQTEParaAll;
    QTEContinuousParaStyle(DrawingTextRecord, &p, &mask);
    return p;
  }
};

TEST(TextEditInfo, TransparentTextNearestToWhiteGetsTheAlternativeBackground) {
  struct Case {
    int16_t pattern;
    ColorValue text;
    bool withFormat;
    int16_t wantPattern;
    bool alternative;
  };
  const ColorValue white{255, 255, 255, 0}, pale{240, 240, 200, 0}, black{0, 0, 0, 0},
      red{255, 0, 0, 0};
  const Case cases[] = {
      {kTransparentPattern, white, true, kSolidPattern, true},
      {kTransparentPattern, pale, true, kSolidPattern, true},
      {kTransparentPattern, black, true, kTransparentPattern, false},
      {kTransparentPattern, red, true, kTransparentPattern, false},
      {kSolidPattern, white, true, kSolidPattern, false},      // a fill of its own stays
      {kTransparentPattern, white, false, kTransparentPattern, false},  // no object
  };
  const ColorValue fill{0x10, 0x20, 0x30, 0};
  for (const Case& c : cases) {
    TextFormat f = PlainFormat(0);
    f.colour = c.text;
    const TextInfoSettings s = TextInfoFor(c.pattern, fill, c.withFormat ? &f : nullptr, kEditKindField, 0);
    SCOPED_TRACE(testing::Message() << c.pattern << " " << int(c.text.red) << " " << c.withFormat);
    EXPECT_EQ(s.pattern, c.wantPattern);
    if (c.alternative) {
      EXPECT_EQ(s.background.red, kAlternativeTextBackground.red);
    } else {
      EXPECT_EQ(s.background.red, 0x1010);
      EXPECT_EQ(s.background.blue, 0x3030);
    }
  }
}

TEST(TextEditInfo, KindOfTheSession) {
  const ColorValue none{};
  EXPECT_EQ(TextInfoFor(2, none, nullptr, kEditKindField, 0).kind, kTextInfoField);
  EXPECT_EQ(TextInfoFor(2, none, nullptr, kEditKindLayout, 0).kind, kTextInfoTextObject);
  EXPECT_EQ(TextInfoFor(2, none, nullptr, kEditKindField, 1).kind, kTextInfoPlain);
  EXPECT_EQ(TextInfoFor(2, none, nullptr, kEditKindLayout, 1).kind, kTextInfoPlain);
}

TEST_F(TextRecordTest, VerticalAlignmentOfTheFormat) {
  const int16_t topBaseline = QTEGetBaseline(DrawingTextRecord, 0);
  struct Case {
    uint16_t flags;
    int16_t alignment;
  };
  for (const Case c : {Case{0x0080, kQTEAlignCentre}, Case{0x0100, kQTEAlignBottom}, Case{0, kQTEAlignTop}}) {
    SCOPED_TRACE(c.flags);
    const TextFormat f = PlainFormat(c.flags);
    ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyVerticalAlignment);
    EXPECT_EQ(QTEGetVerticalAlignment(DrawingTextRecord), c.alignment);
    const int16_t baseline = QTEGetBaseline(DrawingTextRecord, 0);
    if (c.alignment == kQTEAlignTop) EXPECT_EQ(baseline, topBaseline);
    else EXPECT_GT(baseline, topBaseline + 100);  // a 300-pixel box, two short lines
  }
}

// Codes 21 to 23 take only their part of the paragraph style.
TEST_F(TextRecordTest, ParagraphAttributesTakeTheirPart) {
  ParaStyle p{};
  QTEMakeDefaultParaStyle(&p, -1, 0x20000);  // right, double
  p.leftIndent = 10 << 16;
  p.firstIndent = 4 << 16;
  p.rightIndent = 6 << 16;
  TabStop tab{};
  tab.position = 40 << 16;
  tab.fillChar = '.';
  ASSERT_EQ(QTEAddTab(&p, &tab), 0);
  const TextFormat f = PlainFormat(0);
  const ParaStyle before = Selected();

  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyTabs, &p);
  ParaStyle now = Selected();
  EXPECT_EQ(now.tabCount, 1);
  EXPECT_EQ(now.tabs[0].position, 40 << 16);
  EXPECT_EQ(now.tabs[0].fillChar, '.');
  EXPECT_EQ(now.leftIndent, before.leftIndent);
  EXPECT_EQ(now.alignment, before.alignment);

  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyIndents, &p);
  now = Selected();
  EXPECT_EQ(now.leftIndent, 10 << 16);
  EXPECT_EQ(now.firstIndent, 4 << 16);
  EXPECT_EQ(now.rightIndent, 6 << 16);
  EXPECT_EQ(now.alignment, before.alignment);
  EXPECT_EQ(now.lineSpacing, before.lineSpacing);

  p.tabCount = 0;
  p.leftIndent = 2 << 16;
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyParagraph, &p);
  now = Selected();
  EXPECT_EQ(now.alignment, -1);
  EXPECT_EQ(now.lineSpacing, 0x20000);
  EXPECT_EQ(now.leftIndent, 2 << 16);
  EXPECT_EQ(now.tabCount, 1);  // the tabs are not the paragraph's

  // Without a paragraph style nothing changes.
  ApplyTextFormatAttribute(nullptr, DrawingTextRecord, &f, kApplyIndents, nullptr);
  EXPECT_EQ(Selected().leftIndent, 2 << 16);
  EXPECT_EQ(ParaMaskOfAttribute(kApplyTabs), 0x8080);
  EXPECT_EQ(ParaMaskOfAttribute(kApplyParagraph), 0x007F);
  EXPECT_EQ(ParaMaskOfAttribute(kApplyColour), 0);
}

// A layout text grown past its limit: the last action but typing is taken back, no undo is
// left and the text's editing ends; never while an undo runs, never for a field.
TEST(TextEngineErrors, LayoutTextPastItsLimit) {
  static FileRecord file{};
  struct Case {
    uint8_t editKind;
    uint8_t undoKind;
    uint8_t direction;
    uint8_t running;
    bool undone;
    bool ended;
  };
  const Case cases[] = {
      {kEditKindLayout, 5, 0, 0, true, true},    // Formatting: taken back
      {kEditKindLayout, 5, 1, 0, true, true},    // after an Undo (Redo next): taken back too
      {kEditKindLayout, 1, 0, 0, false, true},   // typing stays
      {kEditKindLayout, 5, 1, 1, false, false},  // an undo is running
      {kEditKindField, 5, 0, 0, false, false},
  };
  InitSharedTextEdit();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.editKind) << " " << int(c.undoKind) << " " << int(c.direction));
    fakes::Log().clear();
    EndLayoutObjectEditingCalls = 0;
    EditKind = c.editKind;
    EditOwner = &file;
    LayoutStateOf(&file)->undoKind = c.undoKind;
    LayoutStateOf(&file)->undoDirection = c.direction;
    LayoutStateOf(&file)->undoRunning = c.running;
    EditingTextErrorInWindow(EditingTextRecord, kQTEErrTooTall);
    EXPECT_EQ(LastTextEditError, kQTEErrTooTall);
    const auto& log = fakes::Log();
    const bool undone = std::find(log.begin(), log.end(), "PerformUndo") != log.end();
    const bool cleared = std::find(log.begin(), log.end(), "RecordUndoAction 0") != log.end();
    EXPECT_EQ(undone, c.undone);
    EXPECT_EQ(cleared, c.ended);
    EXPECT_EQ(EndLayoutObjectEditingCalls, c.ended ? 1 : 0);
  }
  EditKind = 0;
  EditOwner = nullptr;
  LayoutStateOf(&file)->undoDirection = 0;
  LayoutStateOf(&file)->undoRunning = 0;
  DisposeSharedTextEdit();
}

// On a printer drawn in its own dots, 12 points become 50 pixels at 300 dpi before the zoom;
// Preview, pages drawn in points and no job leave the sizes to the zoom alone.
TEST(TextDeviceRuns, RunSizesOnThePrinter) {
  static FileRecord file{};
  file.zoom = 100;
  CurrentFile = &file;
  fakes::FakePrinterDevice at300{}, uneven{};
  at300.caps[int(PrinterCap::kLogPixelsX)] = at300.caps[int(PrinterCap::kLogPixelsY)] = 300;
  uneven.caps[int(PrinterCap::kLogPixelsX)] = 300;
  uneven.caps[int(PrinterCap::kLogPixelsY)] = 600;
  auto sizeAfter = [&](bool job, void* device, uint8_t mode, Boolean toWindow) {
    PrintState.documentOpen = job;
    PrintDeviceContext = device;
    file.mode = mode;
    FieldValue value;
    InitFieldValue(nullptr, nullptr, 0, &value);
    Handle runs = NewHandle(2 + 20);
    const int16_t one = 1;
    std::memcpy(*runs, &one, 2);
    QTEStyleRun run{};
    run.size = 12;
    std::memcpy(*runs + 2, &run, 20);
    value.styleRuns = runs;
    ZoomStyleRuns(&file, &value, toWindow);
    std::memcpy(&run, *value.styleRuns + 2, 20);
    DisposeFieldValue(&value);
    return run.size;
  };
  EXPECT_EQ(sizeAfter(true, &at300, kBrowseMode, 1), 50);
  EXPECT_EQ(sizeAfter(true, &at300, kBrowseMode, 0), 12);  // back: the zoom only
  EXPECT_EQ(sizeAfter(true, &at300, kPreviewMode, 1), 12);
  EXPECT_EQ(sizeAfter(true, &uneven, kBrowseMode, 1), 12);  // drawn in points
  EXPECT_EQ(sizeAfter(false, &at300, kBrowseMode, 1), 12);
  PointMappingForced = true;
  EXPECT_EQ(sizeAfter(true, &at300, kBrowseMode, 1), 12);
  PointMappingForced = false;
  file.zoom = 200;
  EXPECT_EQ(sizeAfter(true, &at300, kBrowseMode, 1), 100);
  PrintState.documentOpen = false;
  PrintDeviceContext = nullptr;
  file.mode = kBrowseMode;
  CurrentFile = nullptr;
}

// The port's record is the drawing: with the check running nothing is drawn while the key
// is in the engine and before the check has seen it; without it the key is drawn at once.
bool CheckRuns = false;
size_t DrawnWhenChecked = 0;
Boolean CheckRunsFor(FileRecord*) { return CheckRuns; }
void RecordDrawingAtCheck(uint8_t) { DrawnWhenChecked = tb::PortRecord().size(); }

TEST(TextTypingCheck, KeysAreDrawnAfterTheTypingCheck) {
  static FileRecord file{};
  GrafPort port{};
  const Rect bounds{0, 0, 300, 200};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  InitSharedTextEdit();
  QTESetup s{};
  s.rect = Rect{10, 10, 200, 40};
  s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
  s.editing = 1;
  ASSERT_EQ(QTESetRecord(EditingTextRecord, &s), noErr);
  QTESetPort(EditingTextRecord, &port);
  QTEActivate(EditingTextRecord);
  ActiveTextEdit = EditingTextRecord;
  EditKind = kEditKindField;
  EditOwner = &file;
  Edit.flags = 0;
  auto* const savedHook = SpellingKeystrokeHook;
  SpellingKeystrokeHook = RecordDrawingAtCheck;
  TypingCheckRunsFor = CheckRunsFor;
  for (bool checking : {true, false}) {
    SCOPED_TRACE(checking);
    CheckRuns = checking;
    const size_t before = tb::PortRecord().size();
    TypeKeyInActiveText('a', 0);
    const size_t after = tb::PortRecord().size();
    if (checking) EXPECT_EQ(DrawnWhenChecked, before);
    else EXPECT_GT(DrawnWhenChecked, before);
    EXPECT_GT(after, before);
  }
  Handle text = QTEGetText(EditingTextRecord);
  EXPECT_EQ(std::string(*text, size_t(QTEGetTextLen(EditingTextRecord))), "aa");
  TypingCheckRunsFor = nullptr;
  SpellingKeystrokeHook = savedHook;
  ActiveTextEdit = nullptr;
  EditKind = 0;
  EditOwner = nullptr;
  DisposeSharedTextEdit();
  ML_ClosePort(&port);
}

// The Escape key itself types nothing and leaves the undo step alone; the Clear character
// from any other key clears the selection as its own step.
TEST(TextTypingKeys, TheEscapeKeyItselfTypesNothing) {
  static FileRecord file{};
  InitSharedTextEdit();
  static const unsigned char abc[] = "abc";
  QTESetup s{};
  s.rect = Rect{10, 10, 200, 40};
  s.text = abc;
  s.length = 3;
  s.style = QTETextStyle{0, 0, 0, 12, {0, 0, 0}};
  s.editing = 1;
  ASSERT_EQ(QTESetRecord(EditingTextRecord, &s), noErr);
  ActiveTextEdit = EditingTextRecord;
  EditKind = kEditKindField;
  EditOwner = &file;
  Edit.flags = 0;
  LayoutStateOf(&file)->undoKind = 0;
  struct Case {
    uint8_t keyCode;
    const char* left;
    bool recorded;
  };
  for (const Case c : {Case{0x35, "abc", false}, Case{0x47, "", true}, Case{0, "", true}}) {
    SCOPED_TRACE(int(c.keyCode));
    QTESetSelect(EditingTextRecord, 0, 0);
    QTEInsert(EditingTextRecord, abc, 3 - QTEGetTextLen(EditingTextRecord), nullptr);
    QTESetSelect(EditingTextRecord, 0, kQTEMaxTextLength);
    ASSERT_EQ(QTEGetTextLen(EditingTextRecord), 3);
    LayoutStateOf(&file)->undoKind = 0;
    fakes::Log().clear();
    TypeKeyInActiveText(27, 0, c.keyCode);
    Handle text = QTEGetText(EditingTextRecord);
    EXPECT_EQ(std::string(*text, size_t(QTEGetTextLen(EditingTextRecord))), c.left);
    const auto& log = fakes::Log();
    EXPECT_EQ(std::find(log.begin(), log.end(), "RecordUndoAction 8") != log.end(), c.recorded);
    EXPECT_EQ(LayoutStateOf(&file)->undoKind, c.recorded ? 8 : 0);
  }
  ActiveTextEdit = nullptr;
  EditKind = 0;
  EditOwner = nullptr;
  DisposeSharedTextEdit();
}

}  // namespace
