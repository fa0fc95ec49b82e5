// Under Wine, in-process: a text object made by the text tool in a real window over a real
// local store, typed into by WM_CHAR messages that the window procedure hands to the edited
// text as Layout mode's key path does, and the edit ended: the object's stored text and its
// rectangle (the typed line's width from the font's own table) are checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "default_format.h"
#include "edit_session.h"
#include "file_font_table.h"
#include "geometry_test_scene.h"
#include "kind_keys.h"
#include "layout_clicks.h"
#include "object_creation.h"
#include "object_records.h"
#include "open_file_dialog.h"
#include "shared_text_edit.h"
#include "status_area.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "text_object_edit.h"
#include "window_frame_state.h"

// The relationship dialog linked in with the calculation library asks for no file here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

// Keeps the chosen tool in the file's frame state and does nothing more, so a test can read it
// back from there. Tool 0 is stored as kPointerTool; a file with no frame state is left alone.
void SelectLayoutTool(FileRecord* file, int16_t tool, Boolean) {
  if (WindowFrameState* state = FrameStateOf(file)) state->tool = tool == 0 ? kPointerTool : tool;
}

namespace {

// A window procedure is handed no file, so the fixture leaves it here once everything is set up.
// While it is null, a WM_CHAR is swallowed without effect.
FileRecord* gFile = nullptr;

// SendMessageA calls this directly on the test's own thread, so a character has been through
// TextObjectKeyDown when the send returns and no message loop is needed. The low byte of wParam
// alone is passed on.
LRESULT CALLBACK LayoutWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) {
    if (gFile != nullptr) TextObjectKeyDown(gFile, int16_t(wParam & 0xFF), 0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TextToolsWin : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = LayoutWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TessoryLayoutText";
    // The class is never unregistered, so when both tests run in one process the second call fails
    // with the name already taken, and that window is made from the first registration.
    RegisterClassA(&wc);
    window_ = CreateWindowA(wc.lpszClassName, "Layout", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                            nullptr, wc.hInstance, nullptr);
    // Leaves window_ null instead of failing here: each test then skips, or fails when
    // TESSORY_REQUIRE_DISPLAY is set. TearDown checks the same pointer, because none of the steps
    // below has run.
    if (window_ == nullptr) return;
    dc_ = GetDC(window_);
    const Rect bounds{0, 0, 640, 480};
    ASSERT_TRUE(ML_OpenPort(&port_, dc_, kScreenPortKind, &bounds));
    CurrentPort = &port_;
    ContentViewOf(file)->contentRect = bounds;
    SetLayoutHeight(400);
    file->mode = kLayoutMode;
    file->secondaryPort = &port_;
    ResetFrameState(file);
    LayoutStateOf(file)->changed = 1;
    InitKindKeys();
    InitSharedTextEdit();
    Lay({});
    LoadDefaultFormat(file);
    // Width measures at size 12, so the text made by the tool has to be 12 too for the widths to
    // agree.
    gDefaultFormat.text.size = 12;
    gFile = file;
  }
  // Works from the inside out: characters are cut off first, the edit state goes before the shared
  // text edit, the pointers to port_ are cleared before it is closed, and the DC is released
  // before its window is destroyed.
  void TearDown() override {
    gFile = nullptr;
    if (window_ != nullptr) {
      ClearEditState();
      DisposeSharedTextEdit();
      file->secondaryPort = nullptr;
      CurrentPort = nullptr;
      ML_ClosePort(&port_);
      ForgetContentView(file);
      ReleaseDC(window_, dc_);
      DestroyWindow(window_);
    }
    GeometryScene::TearDown();
  }
  // Adds up the font table's width for each byte, read as unsigned because it indexes 256 entries.
  // It also sets lineHeight_, so a test must call it before reading that.
  int Width(const std::string& text) {
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    ML_GetFontMeasures(FileFontNumber(gDefaultFormat.text.font, file), 12, 0, &ascent, &descent,
                       &leading, widths);
    int w = 0;
    for (unsigned char c : text) w += widths[c];
    lineHeight_ = int16_t(ascent + descent + leading);
    return w;
  }
  // ReadObjectText fills a fresh handle; v.length bytes are copied out of it before the value and
  // the handle are disposed of.
  std::string StoredText(int16_t index) {
    FieldValue v{};
    v.data = NewHandle(0);
    ReadObjectText(&v, &At(index), slot_, file);
    std::string s(*v.data, size_t(v.length));
    DisposeFieldValue(&v);
    DisposeHandle(v.data);
    return s;
  }

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  GrafPort port_{};
  int16_t lineHeight_ = 0;
};

}  // namespace

TEST_F(TextToolsWin, TypedCharactersAreStoredAndTheObjectFitsThem) {
  if (window_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(window_, nullptr);
  FrameStateOf(file)->tool = kTextTool;
  // Typing with nothing selected: a text is made at the point, no box drawn.
  TextToolClick(file, Point{200, 150}, 0);
  ASSERT_EQ(EditKind, kEditKindLayout);
  ASSERT_EQ(EditActivity, kEditText);
  const std::string typed = "Invoice total";
  for (unsigned char c : typed) SendMessageA(window_, WM_CHAR, WPARAM(c), 1);
  // A Backspace and a last letter again: the engine's own editing.
  SendMessageA(window_, WM_CHAR, WPARAM(8), 1);
  // The typed text ends in "l", so the Backspace leaves "Invoice tota" and this letter completes
  // it again. The checks below can therefore compare with typed unchanged.
  SendMessageA(window_, WM_CHAR, WPARAM('l'), 1);
  Rect view{};
  int16_t index = -1;
  ASSERT_TRUE(ActiveTextObjectRect(&view, &index));
  EXPECT_EQ(index, 0);
  EndTextObjectEdit(file, 1);
  EXPECT_NE(EditKind, kEditKindLayout);
  EXPECT_EQ(StoredText(0), typed);
  const Rect b = At(0).bounds;
  // Width also fills lineHeight_, which the height check on the next line reads, so the two have
  // to stay in this order.
  EXPECT_EQ(b.right - b.left, Width(typed) + 1 + 2);
  EXPECT_EQ(b.bottom - b.top, lineHeight_ + 2);
  EXPECT_EQ(At(0).stateFlags & kObjectSelected, kObjectSelected);
  EXPECT_EQ(FrameStateOf(file)->tool, kPointerTool);
}

TEST_F(TextToolsWin, ThreeRunsInCentredRightAndDoubleSpacedParagraphsAreKept) {
  if (window_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(window_, nullptr);
  FrameStateOf(file)->tool = kTextTool;
  TextToolClick(file, Point{100, 100}, 0);
  ASSERT_EQ(EditKind, kEditKindLayout);
  const std::string text = "Centred plain bold red\rRight plain bold red\rDouble plain bold red";
  for (unsigned char c : text) SendMessageA(window_, WM_CHAR, WPARAM(c), 1);
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  // Spacing is 16.16 fixed point: 0x10000 is single and 0x20000 double. The starts work out as 0,
  // 23 and 44, the last two just after a carriage return.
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
    QTESetSelect(te, p.start, p.start + 1);
    QTESetParaStyle(te, &style, kQTEParaAlignment | kQTEParaLineSpacing);
    const int32_t bold = int32_t(text.find("bold", size_t(p.start)));
    QTETextStyle b{};
    b.face = 1;
    QTESetSelect(te, bold, bold + 4);
    QTESetStyle(te, kQTEDoFace, &b, 0);
    QTETextStyle red{};
    red.color = RGBColor{0xFFFF, 0, 0};
    // "red" starts five characters after "bold" in each paragraph; in the first, bold covers 14 to
    // 18 and red 19 to 22.
    QTESetSelect(te, bold + 5, bold + 8);
    QTESetStyle(te, kQTEDoColor, &red, 0);
  }
  QTESetSelect(te, 0, 0);
  EndTextObjectEdit(file, 1);
  EXPECT_EQ(StoredText(0), text);
  // Called for lineHeight_ alone; the width is not used.
  Width("x");
  // Two single lines and a double-spaced one, and the frame's pixel above and below.
  const Rect b = At(0).bounds;
  EXPECT_EQ(b.bottom - b.top, 4 * lineHeight_ + 2);

  // Opens the stored object again, so the checks below read styles that went through the store.
  // The text edit handle is fetched anew because the earlier edit has ended.
  ASSERT_EQ(BeginTextObjectEdit(file, 0, 0), 0);
  te = static_cast<QTEHandle>(ActiveTextEdit);
  for (const Paragraph& p : paragraphs) {
    // This position lies outside the single character selected when the style was set, so it
    // matches only if the style took hold of the whole paragraph.
    QTESetSelect(te, p.start + 2, p.start + 2);
    ParaStyle style{};
    int32_t mask = kQTEParaAlignment | kQTEParaLineSpacing;
    ASSERT_TRUE(QTEContinuousParaStyle(te, &style, &mask));
    EXPECT_EQ(style.alignment, p.alignment) << "paragraph at " << p.start;
    EXPECT_EQ(style.lineSpacing, p.spacing) << "paragraph at " << p.start;
    const int32_t bold = int32_t(text.find("bold", size_t(p.start)));
    QTETextStyle at{};
    int16_t height = 0, ascent = 0;
    QTEGetStyle(te, bold + 1, &at, &height, &ascent);
    EXPECT_EQ(at.face, 1) << "paragraph at " << p.start;
    QTEGetStyle(te, bold + 6, &at, &height, &ascent);
    EXPECT_EQ(at.color.red, 0xFFFF) << "paragraph at " << p.start;
  }
  EndTextObjectEdit(file, 0);
}
