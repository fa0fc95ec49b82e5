// Under Wine, in process: a document window on a fixture file whose WM_PAINT runs the content
// view's pass, painted by sent messages in form and in list view (the margin bar beside the
// current record's row); the Name field entered, its text replaced by WM_CHARs sent to the
// window and the field left. The pass leaves the edited field to the editor while it is
// edited, and the typed value is stored when it is left. The window's pictures are saved for
// the comparison with the approved baselines (content_window_test.py).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "field_description.h"
#include "edit_sessions.h"
#include "field_editing.h"
#include "field_input.h"
#include "text_input.h"
#include "port_stack.h"
#include "record_move_stubs.h"
#include "renderer_records_fixture.h"
#include "tb_events.h"
#include "tb_qte.h"
#include "tb_window_record.h"
#include "window_pictures.h"

// The shell's record of the pop-up window (its tables are not linked here).
WindowRecord* PopupListWindowRecord = nullptr;
void* MdiClientWindow = nullptr;

namespace {

using namespace renderer_records;

constexpr int kWindowWidth = 320, kWindowHeight = 200;
constexpr int16_t kHeaderHeight = 30, kBodyHeight = 40;
constexpr ColorValue kFieldFill = {0xFF, 0xF0, 0x90, 0};
constexpr Rect kNameBounds = {70, 36, 250, 58};  // layout units, in the body
constexpr int16_t kNameIndex = 2;

std::vector<std::string> gSteps;
FileRecord* gFile = nullptr;

LRESULT CALLBACK DocumentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      if (gFile != nullptr) {
        // The whole content is drawn: nothing waits any more.
        ContentViewOf(gFile)->contentPending = 0;
        gFile->focusArea = 0;
        DrawBrowseContent(gFile);
        gSteps.push_back(ListViewShown(gFile) ? "paint list" : "paint form");
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CHAR: {
      // A key for the active field, as the window's key event hands it on.
      EventRecord event{};
      event.what = kKeyDownEvent;
      event.message = int32_t(wParam & 0xFF);
      FieldKeyDown(int16_t(wParam & 0xFF), &event);
      gSteps.push_back(std::string("char ") + char(wParam & 0xFF));
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

class ContentWindowTest : public RendererRecords {
 protected:
  void SetUp() override {
    RendererRecords::SetUp();
    ColorDisplayFlag = true;
    wc_.style = CS_OWNDC;  // the port keeps the window's one device context
    wc_.lpfnWndProc = DocumentProc;
    wc_.hInstance = GetModuleHandleA(nullptr);
    wc_.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc_.lpszClassName = "TessoryContentWindow";
    RegisterClassA(&wc_);
    hwnd_ = CreateWindowA(wc_.lpszClassName, "Tessory Content", WS_POPUP, 40, 40, kWindowWidth,
                          kWindowHeight, nullptr, nullptr, wc_.hInstance, nullptr);
  }
  void TearDown() override {
    gFile = nullptr;
    FullEditReset();
    file.shownCursor = nullptr;
    file.recordCursor = nullptr;
    if (window_.window != nullptr) ML_ClosePort(&window_.port);
    file.window = nullptr;
    ForgetContentView(&file);
    SetModeAreaRoutines(kBrowseMode, nullptr, nullptr);
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    UnregisterClassA(wc_.lpszClassName, wc_.hInstance);
    RendererRecords::TearDown();
  }

  // A header with a title, and a body with a label and the Name field (framed, filled), over
  // five records; the second is the window's current record.
  void UseNameLayout() {
    LayoutObject title = Text({10, 6, 200, 26}, 1), label = Text({10, 38, 60, 58}, 2);
    LayoutObject name = Field(kNameBounds, 1, 46);  // its style is kept under its data key
    objecttext::SetObjectText(title.dataKey, "Customers");
    objecttext::SetObjectText(label.dataKey, "Name:");
    Part header = {kPartHeader, kHeaderHeight, kSolidPattern, kHeaderFill, {0}};
    Part body = {kPartBody, kBodyHeight, kTransparentPattern, {0xFF, 0xFF, 0xFF, 0}, {1, 2}};
    UseLayout({title, label, name}, {header, body});
    ASSERT_TRUE(StoreFieldStyle(&name, 0x0F));
    unsigned char style[kFieldStyleSize] = {};
    ASSERT_TRUE(ReadObjectStyle(style, &name, Slot()));
    style[kStyleFill] = kSolidPattern;
    style[kStyleFill + 2] = kFieldFill.red;
    style[kStyleFill + 3] = kFieldFill.green;
    style[kStyleFill + 4] = kFieldFill.blue;
    ASSERT_TRUE(WriteObjectStyle(style, &name, Slot()));
    std::vector<std::string> ids;
    for (const char* n : {"Ada Lovelace", "Grace Hopper", "Emmy Noether", "Alan Turing", "Kurt Goedel"})
      ids.push_back(Make({{1, 1, n}}));
    ASSERT_TRUE(OpenFileCursor(&file, U(ids[0]), AllRecordsKey, false, &cursor_));
    ASSERT_TRUE(GoToCursorRecord(cursor_, 2));
    file.shownCursor = cursor_;
    file.recordCursor = cursor_;
    file.recordCount = 5;
  }
  // The window as the program's document window: its port on the window's DC.
  void OpenWindow() {
    window_ = WindowRecord{};
    Rect bounds = {0, 0, int16_t(kWindowWidth), int16_t(kWindowHeight)};
    ASSERT_TRUE(ML_OpenPort(&window_.port, GetDC(hwnd_), kScreenPortKind, &bounds));
    window_.window = hwnd_;
    window_.kind = kWindowKindDocument;
    window_.refCon = intptr_t(&file);
    window_.visible = 1;
    file.window = &window_;
    SetModeAreaRoutines(kBrowseMode, BrowseContentRect, BrowseContentExtent);
    gFile = &file;
  }
  // Form view, or list view with the header held and the rows of the body.
  void UseView(bool list) {
    ContentView* view = ContentViewOf(&file);
    *view = ContentView{};
    view->viewFlags = list ? kContentListView : 0;
    view->contentRect = {int16_t(list ? 4 : 0), 0, int16_t(kWindowWidth), int16_t(kWindowHeight)};
    view->headerHeight = kHeaderHeight;
    view->bodyTop = kHeaderHeight;
    view->rowHeight = kBodyHeight;
    view->layoutWidth = int16_t(kWindowWidth);
    view->layoutHeight = kHeaderHeight + kBodyHeight;
    view->topRecord = 1;
    Point origin;
    BrowseContentRect(&file, &view->recordArea, &origin, 4);
    if (list) RecomputeCurrentRowOffset(&file);
    file.focusArea = 0;
  }
  void Paint() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  }
  std::vector<COLORREF> Save(const std::string& name, const std::vector<POINT>& points) {
    std::vector<COLORREF> probes;
    HDC dc = GetDC(hwnd_);
    EXPECT_TRUE(SaveDcPicture(dc, kWindowWidth, kWindowHeight, name + ".bmp", &probes, points)) << name;
    ReleaseDC(hwnd_, dc);
    return probes;
  }
  // How many pixels of the band are neither white nor the field's fill.
  int Inked(int y0, int y1, int x0, int x1) {
    HDC dc = GetDC(hwnd_);
    int n = 0;
    const COLORREF fill = RGB(kFieldFill.red, kFieldFill.green, kFieldFill.blue);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        n += c != RGB(255, 255, 255) && c != fill;
      }
    ReleaseDC(hwnd_, dc);
    return n;
  }
  // The stored value, read past the editor's hook (which answers with the edit text).
  std::string Stored() {
    FieldValueHook hook = file.readHook;
    file.readHook = nullptr;
    std::string value = Get(cursor_, Ref(1));
    file.readHook = hook;
    return value;
  }

  WNDCLASSA wc_ = {};
  HWND hwnd_ = nullptr;
  WindowRecord window_{};
};

TEST_F(ContentWindowTest, FormAndListViewAndAFieldEditedByWmChars) {
  // Wine creates no window without a display; the run under Xvfb paints it.
  if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(hwnd_, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseNameLayout());
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  const COLORREF headerColour = RGB(kHeaderFill.red, kHeaderFill.green, kHeaderFill.blue);
  const COLORREF fieldColour = RGB(kFieldFill.red, kFieldFill.green, kFieldFill.blue);
  // The Name field's text band in the window (form view: the body below the header), and
  // the part of it right of where "Zed" ends.
  const int nameTop = kNameBounds.top + 3, nameBottom = kNameBounds.bottom - 3;
  const int tailLeft = kNameBounds.left + 40, tailRight = kNameBounds.right - 3;

  // Form view: the current record, "Grace Hopper", in the field's fill.
  UseView(false);
  gSteps.clear();
  Paint();
  std::vector<COLORREF> form = Save("content_form_view", {{150, 10}, {kNameBounds.right - 4, kNameBounds.top + 4}});
  EXPECT_EQ(form[0], headerColour) << "the header's fill";
  EXPECT_EQ(form[1], fieldColour) << "the field's fill";
  EXPECT_GT(Inked(nameTop, nameBottom, tailLeft, tailRight), 0) << "the stored name is drawn";

  // List view: the header held, a row per record, the margin bar beside the second row.
  UseView(true);
  Paint();
  const int rowTop = kHeaderHeight + kBodyHeight;  // the second row
  // The bar fills the 2 pixels left of the strip's line, beside the second row only.
  std::vector<COLORREF> list = Save("content_list_view", {{2, rowTop + 5}, {2, kHeaderHeight + 5},
                                                          {150, 10}, {3, 10}});
  EXPECT_EQ(list[0], RGB(0, 0, 0)) << "the bar beside the current row";
  EXPECT_EQ(list[1], RGB(255, 255, 255)) << "no bar beside the first row";
  EXPECT_EQ(list[2], headerColour) << "the header is held";
  EXPECT_EQ(list[3], RGB(0, 0, 0)) << "the strip's line";
  Rect bar;
  ASSERT_TRUE(CurrentRecordBarRect(&file, &bar));
  EXPECT_EQ(bar.top, rowTop);
  EXPECT_EQ(bar.bottom, rowTop + kBodyHeight);

  // Back in form view the Name field is entered, its text selected and typed over.
  UseView(false);
  Paint();
  FieldRef ref{};
  ASSERT_TRUE(FieldRefFromParts(&file, nullptr, U(FieldKey(1)), &ref));
  Handle objects = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(AcquireLayoutObjects(&file, &objects, &count));
  const LayoutObject name = *LayoutObjectAt(kNameIndex, objects);
  ReleaseLayoutObjects(&file, &objects);
  FieldObjectDescription description;
  DescribeFieldObject(&file, kNameIndex, &name, &description);
  ref.layoutObject = &description;
  ClaimFieldEditing(&file);
  ASSERT_EQ(BeginFieldEditing(&ref, nullptr, 1), 0);
  ASSERT_EQ(EditActivity, kEditText);
  gSteps.push_back("enter Name");
  QTEHandle text = static_cast<QTEHandle>(ActiveTextEdit);
  QTESetSelect(text, 0, QTEGetTextLen(text));
  for (char c : std::string("Zed")) SendMessageA(hwnd_, WM_CHAR, WPARAM(uint8_t(c)), 1);
  EXPECT_EQ(std::string(*QTEGetText(text), size_t(QTEGetTextLen(text))), "Zed");
  EXPECT_TRUE(Edit.changed);
  EXPECT_EQ(Stored(), "Grace Hopper") << "nothing stored while the field is edited";
  // The pass leaves the edited field to the editor: nothing of the stored name right of "Zed".
  Paint();
  Save("content_field_editing", {});
  EXPECT_EQ(Inked(nameTop, nameBottom, tailLeft, tailRight), 0) << "the field is kept out of the pass";
  EXPECT_GT(Inked(nameTop, nameBottom, kNameBounds.left + 2, tailLeft), 0) << "the editor's text";
  // Left with a commit, as a click elsewhere leaves it: the value and the record are stored
  // and the pass draws it again.
  ASSERT_TRUE(DeactivateFieldEditor(&file, 1));
  gSteps.push_back("leave Name");
  EXPECT_FALSE(CursorIsEditing(cursor_)) << "the record's edit is ended";
  EXPECT_EQ(EditActivity, kEditNone);
  EXPECT_EQ(Stored(), "Zed");
  Paint();
  EXPECT_EQ(Inked(nameTop, nameBottom, tailLeft, tailRight), 0) << "the short value, drawn by the pass";
  EXPECT_GT(Inked(nameTop, nameBottom, kNameBounds.left + 2, tailLeft), 0);
  const std::vector<std::string> steps = {"paint form", "paint list", "paint form", "enter Name",
                                          "char Z", "char e", "char d", "paint form", "leave Name",
                                          "paint form"};
  EXPECT_EQ(gSteps, steps);
}

}  // namespace
