// A document window's status area, bottom bar, scroll bars and grow box in process, on a
// display: what the bars and the grow box are, how they scroll, hiding the status area,
// the zoom controls, and pictures of the window in Browse, Find and Preview.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "apply_to_selection.h"
#include "big_ctl.h"
#include "book_control.h"
#include "colors.h"
#include "content_view.h"
#include "cursor_stack.h"
#include "default_format.h"
#include "document_keys.h"
#include "document_tables.h"
#include "document_windows.h"
#include "error_alerts.h"
#include "field_values.h"
#include "file_record.h"
#include "help.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "palette_menus.h"
#include "menu_rules.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "preview_state.h"
#include "record_cursors.h"
#include "scroll_rules.h"
#include "script_engine.h"
#include "selection_format.h"
#include "status_area.h"
#include "status_regions.h"
#include "tb_events.h"
#include "zoom_rules.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_window_record.h"
#include "window_frame_state.h"
#include "window_pictures.h"
#include "window_scroll_bars.h"

// --- what the frame parts ask of their neighbours ---------------------------------------
namespace {
std::vector<std::string> gCalls;
RecordCursor gCursor;
int32_t gExtentWidth = 1200, gExtentHeight = 5000;
}  // namespace
// The tables' globals, without their allocation and reset.
FileRecord* FileTable = nullptr;
WindowRecord* WindowTable = nullptr;
WindowRecord* PopupListWindowRecord = nullptr;
FileRecord* CurrentFile = nullptr;
WindowRecord* CurrentWindow = nullptr;
WindowRecord* CurrentDocumentPort = nullptr;
GrafPtr CurrentPort = nullptr;
int16_t IdleWindowSlot = 0;
int16_t OpenWindowCount = 0;
Boolean HasNewShell = 0;
MenuHandle MenuTable[kLastTableMenu + 1];
uint16_t PreferenceFlags = 0;
void SetCurrentFile(FileRecord* file) { CurrentFile = file; }
void FocusFileWindow(FileRecord* file, uint8_t) { CurrentFile = file; }
void GetWindowAreaRect(FileRecord*, Rect*, Point*, uint8_t) {}
void GetContentExtent(FileRecord*, int32_t* width, int32_t* height) {
  *width = gExtentWidth;
  *height = gExtentHeight;
}
std::vector<int> gCursorPushes;  // kinds pushed; -1 for each pop
void PushCursor(uint8_t kind) { gCursorPushes.push_back(kind); }
void PopCursor() { gCursorPushes.push_back(-1); }
uint8_t gCursorKind = 0xFF;
void SetCursorKind(uint8_t kind) { gCursorKind = kind; }
Boolean gListView = 0;
Boolean ListViewShown(FileRecord*) { return gListView; }
ContentView gView{};
ContentView* ContentViewOf(const FileRecord*) { return &gView; }
// A list view's rows: with gRowHeight set a page larger than a row is cut to whole rows.
int32_t gRowHeight = 0;
void RoundToRowHeight(FileRecord*, int32_t* amount) {
  if (gRowHeight > 0 && *amount > gRowHeight) *amount -= *amount % gRowHeight;
}
void InvalidateWindowContent(FileRecord*) { gCalls.push_back("InvalidateWindowContent"); }
// The active container's side of a scroll, in the order the scroll asks for it.
std::vector<std::string> gScrollHooks;
void HideActiveMovieController(FileRecord*) { gScrollHooks.push_back("hide"); }
void RestoreActiveObjectAfterScroll(FileRecord*) { gScrollHooks.push_back("restore"); }
void PlaceNewFieldObject(Point global) {
  gCalls.push_back("PlaceNewFieldObject " + std::to_string(global.h) + "," +
                   std::to_string(global.v));
}
void PlaceNewPart(FileRecord*, Point point, int16_t offset) {
  gCalls.push_back("PlaceNewPart " + std::to_string(point.v) + " " + std::to_string(offset));
}
void TogglePartLabelOrientation(FileRecord*) { gCalls.push_back("TogglePartLabelOrientation"); }
Boolean gTabOrderMode = 0;
Boolean TabOrderModeOn() { return gTabOrderMode; }
void DrawTabOrderMarks(FileRecord*, Boolean invalidateOnly) {
  gCalls.push_back(invalidateOnly ? "DrawTabOrderMarks invalidate" : "DrawTabOrderMarks");
}
Boolean DeactivateFieldEditor(FileRecord*, Boolean commit) {
  gCalls.push_back(commit ? "DeactivateFieldEditor commit" : "DeactivateFieldEditor");
  return 1;
}
uint8_t EditActivity = 0;
uint8_t EditKind = 0;
FileRecord* EditOwner = nullptr;
void* ActiveTextEdit = nullptr;
void ShowErrorAlert(ErrorNumber code) { gCalls.push_back("ShowErrorAlert " + std::to_string(code)); }
int16_t gCommitResult = 0;
int16_t CommitFieldEdit(Boolean, int16_t, Boolean) {
  gCalls.push_back("CommitFieldEdit");
  return gCommitResult;
}
int16_t PasteTextIntoField(const FieldValue*, Boolean, Boolean, uint8_t) { return 201; }
void PerformFind(FileRecord*) { gCalls.push_back("PerformFind"); }
void ResumeScript() { gCalls.push_back("ResumeScript"); }
void HaltScript() { gCalls.push_back("HaltScript"); }
void ExitLoopOrScript(Boolean) { gCalls.push_back("ExitLoopOrScript"); }
void YieldToNetwork() {}
void SetRequestOmit(FileRecord*, Boolean toggle, Boolean) {
  gCalls.push_back(toggle ? "SetRequestOmit toggle" : "SetRequestOmit");
}
Boolean ShowCurrentRecordKeepField(FileRecord*, int32_t number) {
  gCalls.push_back("ShowCurrentRecordKeepField " + std::to_string(number));
  gCursor.recordNumber = number;
  return 1;
}
// The layouts menu: the pop-up answers gChosen; names are the key's text.
uint32_t gChosen = 0;
TbMenu* PrepareLayoutsMenu(FileRecord*) {  // painting asks too: not recorded
  static TbMenu* menu = ML_GetMenu(100);
  return menu;
}
void LayoutMenuText(FileRecord*, const unsigned char* key, int32_t, Str255 text) {
  std::memcpy(text, key, size_t(key[0]) + 1);
}
uint32_t DoPopUpMenu(int32_t, void*, uint16_t, int16_t, int16_t left, int16_t top, TbMenu*) {
  gCalls.push_back("DoPopUpMenu");
  return gChosen;
}
void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord*) {
  key[0] = 2;
  key[1] = 'L';
  key[2] = uint8_t('0' + *position);
}
void GoToLayout(FileRecord*, const unsigned char* key) {
  gCalls.push_back("GoToLayout " + std::string(reinterpret_cast<const char*>(key + 1), key[0]));
}
void DoMenuCommand(FileRecord*, int16_t menu, int16_t item) {
  gCalls.push_back("DoMenuCommand " + std::to_string(menu) + " " + std::to_string(item));
}
// Preview's pagination: gPreview; going to a page records it and shows it.
PreviewState gPreview{};
PreviewState* PreviewStateOf(const FileRecord*) { return &gPreview; }
void GoToPreviewPage(int32_t* page, FileRecord*) {
  gCalls.push_back("GoToPreviewPage " + std::to_string(*page));
  gPreview.currentPage = *page;
}
// Layout mode's current format and its mixed values; the palette's colours by position.
DefaultFormat gDefaultFormat{};
FormatAttributeSet gMixedAttributes{};
Boolean AttributeInSet(const FormatAttributeSet* set, FormatAttribute a) {
  return a >= 0 && a < kFormatAttributeCount && ((set->bits[a / 8] >> (a % 8)) & 1);
}
LayoutWindowState* LayoutStateOf(const FileRecord*) {
  static LayoutWindowState state{};
  return &state;
}
void AddAttribute(FormatAttributeSet* set, FormatAttribute a) {
  if (a >= 0 && a < kFormatAttributeCount) set->bits[a / 8] |= uint8_t(1 << (a % 8));
}
// The file's stored default is what the test put into gDefaultFormat: loading it clears
// what a merge left and copies its pen and fill into the window's copy.
const DefaultFormat* gStoredDefault = nullptr;  // nil: gDefaultFormat is the stored one
void LoadDefaultFormat(FileRecord* file) {
  gCalls.push_back("LoadDefaultFormat");
  if (gStoredDefault) gDefaultFormat = *gStoredDefault;
  gMixedAttributes = FormatAttributeSet{};
  std::memcpy(LayoutStateOf(file)->penAndFill, &gDefaultFormat.pen, 6);
  std::memcpy(LayoutStateOf(file)->penAndFill + 6, &gDefaultFormat.fill, 6);
}
// The current layout's objects: gObjects when it holds any; fields' style records from
// gFieldStyle.
Handle gObjects = nullptr;
int16_t gObjectCount = 0;
unsigned char gFieldStyle[kFieldStyleSize];
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  *objects = gObjectCount ? gObjects : nullptr;
  *count = gObjectCount;
  if (gObjectCount) gCalls.push_back("AcquireLayoutObjects");
  return gObjectCount != 0;
}
void ReleaseLayoutObjects(FileRecord*, Handle* objects) {
  if (*objects) gCalls.push_back("ReleaseLayoutObjects");
  *objects = nullptr;
}
LayoutObject* LayoutObjectAt(int32_t index, Handle objects) {
  return reinterpret_cast<LayoutObject*>(*objects) + index;
}
Boolean ReadObjectStyle(unsigned char* buffer, const LayoutObject* object, int16_t) {
  if (object->objectType != 0) return 0;
  std::memcpy(buffer, gFieldStyle, sizeof gFieldStyle);
  return 1;
}
// The line-width palette's pictures.
int gWidthPicturesFreed = 0;
void DisposeLineWidthMenu() { ++gWidthPicturesFreed; }
// The status bar's menu help while a palette is up.
void MenuSelectStatusText(void*, uint32_t, int16_t item, void*) {
  gCalls.push_back("MenuSelectStatusText " + std::to_string(item >> 8) + "." +
                   std::to_string(item & 0xFF));
}
void SuppressStatusText(Boolean suppress) {
  gCalls.push_back("SuppressStatusText " + std::to_string(int(suppress)));
}
void SetStatusText(const char* text) {
  gCalls.push_back(text ? std::string("SetStatusText ") + text : "SetStatusText cleared");
}
// Layout mode's insertion point: none unless a test keeps one.
Boolean gHasInsertionPoint = 0;
Point gInsertionPoint{0, 0};
Boolean LayoutInsertionPoint(FileRecord*, Point* point) {
  if (gHasInsertionPoint) *point = gInsertionPoint;
  return gHasInsertionPoint;
}
Boolean gCanModifyLayout = 1;
Boolean CanModifyLayout(FileRecord*) {
  gCalls.push_back("CanModifyLayout");
  return gCanModifyLayout;
}
void ApplyToSelection(FileRecord*, int16_t attribute, Boolean) {
  gCalls.push_back("ApplyToSelection " + std::to_string(attribute));
}
namespace {
const ColorRef kPaletteColours[] = {0x000000, 0x00FFFF, 0xFF00FF, 0x0000FF,
                                    0xFFFF00, 0x00FF00, 0xFF0000, 0xFFFFFF};
}  // namespace
ColorRef PaletteItemColor(int16_t position) {
  return position >= 1 && position <= 8 ? kPaletteColours[position - 1] : 0;
}
int16_t PaletteItemForColor(ColorRef ref) {
  for (int16_t i = 1; i <= 8; ++i)
    if (kPaletteColours[i - 1] == (ref & 0xFFFFFF)) return i;
  return 0;
}

namespace {

FileRecord gFiles[kDocumentSlots];
WindowRecord gWindows[kDocumentSlots];
constexpr int kWidth = 420, kHeight = 340;

std::string ShotPath(const char* name) {
  const char* dir = std::getenv("TESSORY_SCREENSHOT_DIR");
  return std::string(dir ? dir : ".") + "\\" + name + ".bmp";
}

LRESULT CALLBACK TestDocProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  FileRecord* file = &gFiles[0];
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Rect content;
      WindowContentRect(file, &content);
      RECT r{content.left, content.top, content.right, content.bottom};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(hwnd, &ps);
      DrawWindowFrameParts(file);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      HandleScrollMessage(file, message == WM_VSCROLL, wParam, lParam);
      return 0;
    case WM_SIZE:
      if (file->window) {
        InvalidateResizedEdges(file);
        LayoutScrollBars(file, 0);
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETMINMAXINFO:
      AdjustMinTrackSize(reinterpret_cast<void*>(lParam), 0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void Pump() {
  MSG msg;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(20);
  }
}

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

class StatusAreaWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadLibraryA("ZTRSRC.dll");
    SetZTToolsResourceInstance(library_);
    InitBigCtlAtom();
    InitStatusArea();
    MenuTable[kModeMenuId] = ML_GetMenu(kModeMenuId);
    // As the menus' set-up numbers them: the runtime menu has no Layout, item 3 is absent.
    if (MenuTable[kModeMenuId]) ML_InsertAbsentItem(MenuTable[kModeMenuId], 2);
    WNDCLASSA doc = {CS_DBLCLKS, TestDocProc, 0, 0, GetModuleHandleA(nullptr), nullptr,
                     LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr, "StatusTestDoc"};
    RegisterClassA(&doc);
  }
  static void TearDownTestSuite() {
    DisposeStatusArea();
    if (MenuTable[kModeMenuId]) M_DisposeMenu(MenuTable[kModeMenuId]);
    MenuTable[kModeMenuId] = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(library_, nullptr);
    gCalls.clear();
    FileTable = gFiles;
    WindowTable = gWindows;
    HasNewShell = 1;
    PreferenceFlags = 0;
    ScriptEngine.running = 0;
    ScriptEngine.paused = 0;
    gExtentWidth = 1200;
    gExtentHeight = 5000;
    gCommitResult = 0;
    gRowHeight = 0;
    ScriptEngine.userAbortOff = 0;
    gMixedAttributes = FormatAttributeSet{};
    gObjectCount = 0;
    LayoutStateOf(nullptr)->selectedCount = 0;
    file_ = &gFiles[0];
    *file_ = FileRecord{};
    file_->mode = kBrowseMode;
    file_->recordCount = 120;
    file_->foundCount = 35;
    file_->hasFoundSet = 1;
    file_->sortState = kSorted;
    file_->requestCount = 2;
    gCursor = RecordCursor{};
    gCursor.recordNumber = 7;
    file_->shownCursor = &gCursor;
    static const unsigned char kLayout[] = "\x08Layout #1";
    std::memcpy(file_->currentLayoutKey, kLayout, 9);
    WindowStateOf(file_)->viewOptions = kViewStatusShown;
    std::memset(LayoutStateOf(file_)->penAndFill, 0, sizeof LayoutStateOf(file_)->penAndFill);
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd_ = CreateWindowExA(0, "StatusTestDoc", "Status area", WS_OVERLAPPEDWINDOW, 20, 20,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_ && !std::getenv("TESSORY_REQUIRE_DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_NE(hwnd_, nullptr);
    gWindows[0] = WindowRecord{};
    gWindows[0].window = hwnd_;
    gWindows[0].kind = kWindowKindDocument;
    gWindows[0].visible = 1;
    file_->window = &gWindows[0];
    CreateWindowScrollBars(file_);
    SetUpStatusArea(file_);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    Pump();
  }
  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
    file_->window = nullptr;
  }

  WindowFrameState* State() { return FrameStateOf(file_); }
  Point Centre(int region) {
    const Rect& r = StatusRegions[region];
    return Point{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
  }
  void Shot(const char* name) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    Pump();
    EXPECT_TRUE(SaveClientPicture(hwnd_, ShotPath(name))) << name;
  }
  RECT UpdateArea() {
    RECT r{};
    GetUpdateRect(hwnd_, &r, FALSE);
    return r;
  }

  static HMODULE library_;
  FileRecord* file_ = nullptr;
  HWND hwnd_ = nullptr;
};
HMODULE StatusAreaWindow::library_ = nullptr;

TEST_F(StatusAreaWindow, TheBarsAreScrollBarsOneAndTwoAndTheGrowBoxIsItsOwnClass) {
  HWND horizontal = GetDlgItem(hwnd_, kHorizontalBarId);
  HWND vertical = GetDlgItem(hwnd_, kVerticalBarId);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_STRCASEEQ(ClassOf(horizontal).c_str(), "scrollbar");
  EXPECT_STRCASEEQ(ClassOf(vertical).c_str(), "scrollbar");
  EXPECT_FALSE(GetWindowLongA(horizontal, GWL_STYLE) & SBS_VERT);
  EXPECT_TRUE(GetWindowLongA(vertical, GWL_STYLE) & SBS_VERT);
  EXPECT_EQ(ClassOf(static_cast<HWND>(State()->growBox)), "ZTDB3GROW");
  // The records' view knows them: its content stops short of their strips.
  EXPECT_EQ(gView.horizontalScrollBar, horizontal);
  EXPECT_EQ(gView.verticalScrollBar, vertical);
  // The grow box answers the scroll bar's own messages through the kept procedure.
  EXPECT_TRUE(GetWindowLongA(static_cast<HWND>(State()->growBox), GWL_STYLE) & SBS_SIZEGRIP);
  // Placed along the right edge and right of the mode pop-up, the grow box in the corner.
  RECT v, h, g;
  GetWindowRect(vertical, &v);
  GetWindowRect(horizontal, &h);
  GetWindowRect(static_cast<HWND>(State()->growBox), &g);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&v), 2);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&h), 2);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&g), 2);
  EXPECT_EQ(v.right, kWidth);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(g.right, kWidth);
  EXPECT_EQ(g.bottom, kHeight);
  EXPECT_EQ(h.left, StatusWidth + StatusRegions[27].right - StatusRegions[27].left);
  EXPECT_EQ(h.bottom, kHeight);
}

TEST_F(StatusAreaWindow, TheVerticalBarKeeps32BitValues) {
  gExtentHeight = 2000000;
  UpdateScrollRanges(file_);
  const int32_t farValue = 1500000;
  UpdateScrollRanges(file_, nullptr, &farValue);
  EXPECT_EQ(VerticalScrollValue(file_), farValue);
  EXPECT_GT(ScrollMaximum(file_, 1), 0x7FFF);
  ScrollBarAction(file_, 1, kPartDownArrow);
  EXPECT_EQ(VerticalScrollValue(file_), farValue + kArrowScroll);
}

TEST_F(StatusAreaWindow, TheUpArrowAtTenStopsAtZero) {
  const int32_t ten = 10;
  UpdateScrollRanges(file_, nullptr, &ten);
  ASSERT_EQ(VerticalScrollValue(file_), 10);
  // The position the focus origin takes: horizontal, then vertical; a list's rows are placed
  // from its top record, so its origin stays at the top.
  EXPECT_EQ(file_->scrollPosition.h, 0);
  EXPECT_EQ(file_->scrollPosition.v, 10);
  gListView = 1;
  UpdateScrollRanges(file_, nullptr, &ten);
  EXPECT_EQ(file_->scrollPosition.v, 0);
  gListView = 0;
  UpdateScrollRanges(file_, nullptr, &ten);
  SendMessageA(hwnd_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(VerticalScrollValue(file_), 0);
  SendMessageA(hwnd_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(VerticalScrollValue(file_), 0);
  // End reaches the bottom left, Home the top left.
  const int16_t h = 40;
  UpdateScrollRanges(file_, &h, nullptr);
  EXPECT_EQ(file_->scrollPosition.h, HorizontalScrollValue(file_));
  EXPECT_EQ(file_->scrollPosition.v, 0);
  ScrollBarAction(file_, 1, kPartEndKey);
  EXPECT_EQ(VerticalScrollValue(file_), ScrollMaximum(file_, 1));
  EXPECT_EQ(HorizontalScrollValue(file_), 0);
  ScrollBarAction(file_, 1, kPartHomeKey);
  EXPECT_EQ(VerticalScrollValue(file_), 0);
}

// Every scroll that moves the content has the active container's movie controller hidden
// before the pixels move and put back after; a scroll clipped to nothing has neither.
TEST_F(StatusAreaWindow, AScrollHidesAndRestoresTheActiveContainerAroundTheMove) {
  const int32_t ten = 10;
  UpdateScrollRanges(file_, nullptr, &ten);
  gScrollHooks.clear();
  SendMessageA(hwnd_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(gScrollHooks, (std::vector<std::string>{"hide", "restore"}));
  gScrollHooks.clear();
  SendMessageA(hwnd_, WM_VSCROLL, SB_LINEUP, 0);  // already at the top
  EXPECT_TRUE(gScrollHooks.empty());
}

// Laying the bars out again (a new size, a mode to or from Layout) hides the active
// container's movie controller first.
TEST_F(StatusAreaWindow, LayingOutTheBarsHidesTheMovieController) {
  gScrollHooks.clear();
  LayoutScrollBars(file_, 1);
  EXPECT_EQ(gScrollHooks, (std::vector<std::string>{"hide"}));
  gScrollHooks.clear();
  LayoutScrollBars(nullptr, 1);  // no window: nothing
  EXPECT_TRUE(gScrollHooks.empty());
}

TEST_F(StatusAreaWindow, AMaximisedWindowShowsNoSizeGripAndDisablesItsGrowBox) {
  HWND grow = static_cast<HWND>(State()->growBox);
  EXPECT_TRUE(WantSizeGrip(grow));
  EXPECT_TRUE(IsWindowEnabled(grow));
  ShowWindow(hwnd_, SW_MAXIMIZE);
  Pump();
  ASSERT_TRUE(IsZoomed(hwnd_));
  EXPECT_FALSE(WantSizeGrip(grow));
  EXPECT_FALSE(IsWindowEnabled(grow));
  ShowWindow(hwnd_, SW_RESTORE);
  Pump();
  EXPECT_TRUE(IsWindowEnabled(grow));
  HasNewShell = 0;  // before the new shell there is no size grip at all
  EXPECT_FALSE(WantSizeGrip(grow));
}

TEST_F(StatusAreaWindow, HidingScrolledToTheFarRightRedrawsTheWindowElseTheContentSlides) {
  // Not at the farValue right: the records slide left, only the strip they uncover is redrawn.
  const int16_t left = 0;
  UpdateScrollRanges(file_, &left, nullptr);
  ValidateRect(hwnd_, nullptr);
  gScrollHooks.clear();
  ShowStatusArea(file_, 1, 0);
  EXPECT_EQ(gScrollHooks, (std::vector<std::string>{"hide", "restore"})) << "the movie controller around the slide";
  EXPECT_FALSE(FrameViewOptions(file_) & kViewStatusShown);
  RECT slid = UpdateArea();
  EXPECT_GT(slid.left, 0);
  Pump();
  ShowStatusArea(file_, 1, 0);
  EXPECT_TRUE(FrameViewOptions(file_) & kViewStatusShown);
  Pump();
  // At the farValue right: the whole window.
  const int16_t farValue = int16_t(ScrollMaximum(file_, 0));
  UpdateScrollRanges(file_, &farValue, nullptr);
  ValidateRect(hwnd_, nullptr);
  ShowStatusArea(file_, 1, 0);
  RECT whole = UpdateArea();
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  EXPECT_GE(whole.right, kWidth - BarHeight);
  // A locked status switch ignores the command.
  WindowStateOf(file_)->viewOptions |= kViewStatusLocked;
  ShowStatusAreaCommand(file_);
  EXPECT_FALSE(FrameViewOptions(file_) & kViewStatusShown);
}

TEST_F(StatusAreaWindow, TheZoomButtonsStepAndALockedZoomTakesOnlyTheKeyboard) {
  EXPECT_TRUE(BottomBarClick(file_, Centre(25), 0));
  EXPECT_EQ(file_->zoom, 150);
  EXPECT_TRUE(BottomBarClick(file_, Centre(25), 0));
  EXPECT_EQ(file_->zoom, 200);
  EXPECT_TRUE(BottomBarClick(file_, Centre(24), 0));
  EXPECT_EQ(file_->zoom, 150);
  // The box: to 100 and back to 150.
  EXPECT_TRUE(BottomBarClick(file_, Centre(23), 0));
  EXPECT_EQ(file_->zoom, 100);
  EXPECT_TRUE(BottomBarClick(file_, Centre(23), 0));
  EXPECT_EQ(file_->zoom, 150);
  // Locked: clicks do nothing, F3 and Shift+F3 still zoom.
  WindowStateOf(file_)->viewOptions |= kViewZoomLocked;
  EXPECT_TRUE(BottomBarClick(file_, Centre(25), 0));
  EXPECT_EQ(file_->zoom, 150);
  StatusAreaKey(file_, kVkF3, kFunctionKeyModifier);
  EXPECT_EQ(file_->zoom, 200);
  StatusAreaKey(file_, kVkF3, kFunctionKeyModifier | kShiftModifier);
  EXPECT_EQ(file_->zoom, 150);
  // A point off the bar's controls is not the bar's.
  EXPECT_FALSE(BottomBarClick(file_, Point{10, 10}, 0));
}

TEST_F(StatusAreaWindow, ExpandOnAScreenAboveSeventyTwoDpiStopsAtTwoHundred) {
  PreferenceFlags = kPrefExpand;
  SetWindowZoom(file_, 400);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(file_->zoom, dpi > 72 ? 200 : 400);
}

TEST_F(StatusAreaWindow, AZoomChangeKeepsTheUnzoomedScrollPosition) {
  const int16_t h = 60;
  const int32_t v = 300;
  UpdateScrollRanges(file_, &h, &v);
  SetWindowZoom(file_, 200);
  EXPECT_EQ(HorizontalScrollValue(file_), 120);
  EXPECT_EQ(VerticalScrollValue(file_), 600);
  EXPECT_TRUE(State()->zoomChanged);
  SetWindowZoom(file_, 50);
  EXPECT_EQ(HorizontalScrollValue(file_), 30);
  EXPECT_EQ(VerticalScrollValue(file_), 150);
}

TEST_F(StatusAreaWindow, InLayoutModeAZoomChangeKeepsTheInsertionPointInTheMiddle) {
  file_->mode = kLayoutMode;
  LayoutScrollBars(file_, 1);
  Rect content;
  WindowContentRect(file_, &content);
  const int16_t width = int16_t(content.right - content.left), height = int16_t(content.bottom - content.top);
  struct Case {
    Boolean kept;
    Point point;
  } cases[] = {{1, {400, 700}}, {1, {300, 400}}, {0, {400, 700}}};
  for (const Case& c : cases) {
    gHasInsertionPoint = c.kept;
    gInsertionPoint = c.point;
    SetWindowZoom(file_, 100);
    SetWindowZoom(file_, 200);
    const Point centre = c.kept ? c.point : Point{0, 0};
    const int16_t h = std::max<int16_t>(0, CentredScrollPosition(centre.h, width, 100, 200));
    const int16_t v = std::max<int16_t>(0, CentredScrollPosition(centre.v, height, 100, 200));
    EXPECT_EQ(HorizontalScrollValue(file_), h) << c.point.h << " kept " << int(c.kept);
    EXPECT_EQ(VerticalScrollValue(file_), v) << c.point.v << " kept " << int(c.kept);
    if (c.kept) {
      EXPECT_GT(HorizontalScrollValue(file_), 0);
      EXPECT_GT(VerticalScrollValue(file_), 0);
    }
  }
  gHasInsertionPoint = 0;
  SetWindowZoom(file_, 100);
  file_->mode = kBrowseMode;
}

TEST_F(StatusAreaWindow, AZoomChangeInTabOrderModeMovesTheTabOrderMarks) {
  struct Case {
    uint8_t mode;
    Boolean tabOrder;
    bool marks;
  } cases[] = {{kLayoutMode, 1, true}, {kLayoutMode, 0, false}, {kBrowseMode, 1, false}};
  for (const Case& c : cases) {
    file_->mode = c.mode;
    gTabOrderMode = c.tabOrder;
    gCalls.clear();
    SetWindowZoom(file_, file_->zoom == 200 ? 100 : 200);
    const bool marks = std::find(gCalls.begin(), gCalls.end(), "DrawTabOrderMarks invalidate") !=
                       gCalls.end();
    EXPECT_EQ(marks, c.marks) << int(c.mode) << " tab order " << int(c.tabOrder);
    EXPECT_EQ(gCalls.back(), "InvalidateWindowContent");
  }
  gTabOrderMode = 0;
}

TEST_F(StatusAreaWindow, FieldAndPartAreDraggedOntoTheLayoutWithTheDragPointer) {
  file_->mode = kLayoutMode;
  LayoutScrollBars(file_, 1);
  const Point field = Centre(18);
  POINT global{field.h, field.v};
  ClientToScreen(hwnd_, &global);
  gCursorPushes.clear();
  StatusAreaClick(file_, field);
  EXPECT_EQ(gCalls.back(), "PlaceNewFieldObject " + std::to_string(global.x) + "," +
                               std::to_string(global.y));
  const Point part{Centre(19).h, int16_t(StatusRegions[19].top + 4)};
  StatusAreaClick(file_, part);
  EXPECT_EQ(gCalls.back(), "PlaceNewPart " + std::to_string(part.v) + " 4");
  EXPECT_EQ(gCursorPushes, (std::vector<int>{12, -1, 12, -1}));
  EXPECT_EQ(State()->tool, 1);  // neither is a tool that stays chosen
  // Outside Layout mode they are not there.
  file_->mode = kBrowseMode;
  gCalls.clear();
  StatusAreaClick(file_, field);
  EXPECT_TRUE(std::find_if(gCalls.begin(), gCalls.end(), [](const std::string& c) {
                return c.rfind("PlaceNew", 0) == 0;
              }) == gCalls.end());
}

TEST_F(StatusAreaWindow, ThePartLabelSwitchTurnsTheLayoutsPartLabels) {
  file_->mode = kLayoutMode;
  LayoutBottomBar(file_);
  EXPECT_EQ(StatusRegions[27].left, StatusRegions[28].right);  // the mode pop-up after it
  gCalls.clear();
  EXPECT_TRUE(BottomBarClick(file_, Centre(28), 0));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"TogglePartLabelOrientation"}));
}

TEST_F(StatusAreaWindow, TheMinimumTrackSizeLeavesRoomForTheFrameParts) {
  MINMAXINFO info{};
  info.ptMinTrackSize = {112, 27};
  AdjustMinTrackSize(&info, 0);
  const int popUp = StatusRegions[27].right - StatusRegions[27].left;
  EXPECT_EQ(info.ptMinTrackSize.x, 56 + 2 * GetSystemMetrics(SM_CXHSCROLL) +
                                       GetSystemMetrics(SM_CXHTHUMB) + BarHeight + StatusWidth +
                                       popUp);
  EXPECT_EQ(info.ptMinTrackSize.y, 27 + BarHeight + StatusRegions[13].bottom);
}

TEST_F(StatusAreaWindow, TheBookStepsAndTakesATypedNumber) {
  // The lower page steps forward, the upper one back; released inside, as the press was.
  StatusAreaClick(file_, Centre(14));
  EXPECT_EQ(gCursor.recordNumber, 8);
  StatusAreaClick(file_, Centre(13));
  EXPECT_EQ(gCursor.recordNumber, 7);
  // Escape starts number entry, digits go in, Enter goes there (clamped to the count).
  gCalls.clear();
  StatusAreaKey(file_, 0x1B, 0);
  ASSERT_TRUE(EnteringBookNumber(file_));
  for (int16_t key : std::initializer_list<int16_t>{8, '2', '0'}) StatusAreaKey(file_, key, 0);  // "7" erased, "20" typed
  StatusAreaKey(file_, 3, 0);
  EXPECT_FALSE(EnteringBookNumber(file_));
  EXPECT_EQ(gCursor.recordNumber, 20);
  StatusAreaKey(file_, 0x1B, 0);
  for (int16_t key : std::initializer_list<int16_t>{8, 8, '9', '9'}) StatusAreaKey(file_, key, 0);
  StatusAreaKey(file_, 13, 0);
  EXPECT_EQ(gCursor.recordNumber, 35);
  // Escape again cancels the entry.
  StatusAreaKey(file_, 0x1B, 0);
  StatusAreaKey(file_, 0x1B, 0);
  EXPECT_FALSE(EnteringBookNumber(file_));
  // Escape as the window's key handling sends it (its key code above the character) starts
  // an entry that owns the keys; an edit that ends it leaves no entry behind.
  StatusAreaKey(file_, int16_t(kEscapeKeyMessage), 0);
  ASSERT_TRUE(EnteringBookNumber(file_));
  EXPECT_EQ(EditKind, kNumberEntryEditKind);
  EXPECT_EQ(EditOwner, file_);
  StatusAreaKey(file_, 0x1B, 0);
  EXPECT_EQ(EditKind, 0);
  EXPECT_EQ(EditOwner, nullptr);
  StatusAreaKey(file_, int16_t(kEscapeKeyMessage), 0);
  EditKind = 0;  // as the field editor's deactivation ends the session
  EditOwner = nullptr;
  EXPECT_FALSE(EnteringBookNumber(file_));
  StatusAreaKey(file_, '5', 0);
  StatusAreaKey(file_, 3, 0);
  EXPECT_EQ(gCursor.recordNumber, 35);  // the digit was no longer the book's
  // A press in the track goes to the number of that place.
  const Rect& track = StatusRegions[16];
  StatusAreaClick(file_, Point{int16_t((track.left + track.right) / 2), track.top});
  EXPECT_EQ(gCursor.recordNumber, 1);
}

TEST_F(StatusAreaWindow, InLayoutModeTheBookGoesToTheLayoutOfItsNumber) {
  file_->mode = kLayoutMode;
  file_->currentLayoutNumber = 2;
  const int16_t layouts = WindowStateOf(file_)->layoutCount;
  WindowStateOf(file_)->layoutCount = 4;
  LayoutScrollBars(file_, 1);
  gCalls.clear();
  StatusAreaClick(file_, Centre(14));  // the lower page: the next layout
  StatusAreaClick(file_, Centre(13));  // the upper page: the one before
  StatusAreaKey(file_, 0x1B, 0);
  for (int16_t key : std::initializer_list<int16_t>{8, '9'}) StatusAreaKey(file_, key, 0);
  StatusAreaKey(file_, 3, 0);  // clamped to the last layout
  StatusAreaKey(file_, 0x1B, 0);
  for (int16_t key : std::initializer_list<int16_t>{8, '2'}) StatusAreaKey(file_, key, 0);
  StatusAreaKey(file_, 13, 0);  // the current layout again: nothing
  std::vector<std::string> gone;
  for (const std::string& c : gCalls)
    if (c.rfind("GoToLayout", 0) == 0) gone.push_back(c);
  EXPECT_EQ(gone, (std::vector<std::string>{"GoToLayout L3", "GoToLayout L1", "GoToLayout L4"}));
  WindowStateOf(file_)->layoutCount = layouts;
}

TEST_F(StatusAreaWindow, InPreviewTheBookGoesToThePageOfItsNumber) {
  file_->mode = kPreviewMode;
  gPreview = PreviewState{};
  gPreview.currentPage = 3;
  gPreview.pagesKnown = 5;
  LayoutScrollBars(file_, 1);
  int32_t current, count;
  // Not paginated to the end: any page may still come, and the counters say "?".
  StatusBookPosition(file_, &current, &count);
  EXPECT_EQ(current, 3);
  EXPECT_EQ(count, kPreviewPageMax);
  EXPECT_EQ(StatusPageCount(file_), -1);
  gCalls.clear();
  StatusAreaClick(file_, Centre(14));
  StatusAreaKey(file_, 0x1B, 0);
  for (int16_t key : std::initializer_list<int16_t>{8, '4', '0'}) StatusAreaKey(file_, key, 0);
  StatusAreaKey(file_, 3, 0);  // past the pages counted: paginated up to it
  // Paginated: the count is the pages, and a larger number goes to the last.
  gPreview.flags = kPreviewComplete;
  gPreview.pagesKnown = 12;
  StatusBookPosition(file_, &current, &count);
  EXPECT_EQ(current, 12);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(StatusPageCount(file_), 12);
  StatusAreaClick(file_, Centre(13));
  StatusAreaKey(file_, 0x1B, 0);
  for (int16_t key : std::initializer_list<int16_t>{8, 8, '9', '9'}) StatusAreaKey(file_, key, 0);
  StatusAreaKey(file_, 13, 0);
  std::vector<std::string> pages;
  for (const std::string& c : gCalls)
    if (c.rfind("GoToPreviewPage", 0) == 0) pages.push_back(c);
  EXPECT_EQ(pages, (std::vector<std::string>{"GoToPreviewPage 4", "GoToPreviewPage 40",
                                             "GoToPreviewPage 11", "GoToPreviewPage 12"}));
  gPreview = PreviewState{};
}

TEST_F(StatusAreaWindow, TheKeyboardsBookStepsGoToPagesAndLayoutsAndLeaveAScriptAtTheEnd) {
  file_->mode = kPreviewMode;
  gPreview = PreviewState{};
  gPreview.flags = kPreviewComplete;
  gPreview.pagesKnown = 5;
  gPreview.currentPage = 4;
  gCalls.clear();
  StepBook(file_, 1);
  StepBook(file_, 1);  // past the last page: nothing without a script
  ScriptEngine.running = 1;
  ScriptEngine.currentStep.options = kExitAfterLastOption;
  StepBook(file_, 1);  // a step that exits after the last leaves its loop
  ScriptEngine.running = 0;
  ScriptEngine.currentStep.options = 0;
  EXPECT_EQ(gCalls, (std::vector<std::string>{"GoToPreviewPage 5", "ExitLoopOrScript"}));
  gPreview = PreviewState{};
  file_->mode = kLayoutMode;
  file_->currentLayoutNumber = 2;
  const int32_t layouts = WindowStateOf(file_)->layoutCount;
  WindowStateOf(file_)->layoutCount = 3;
  gCalls.clear();
  StepBook(file_, 0);
  EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "GoToLayout L1"), gCalls.end());
  WindowStateOf(file_)->layoutCount = layouts;
  // Browse: the next record.
  file_->mode = kBrowseMode;
  StepBook(file_, 1);
  EXPECT_EQ(gCursor.recordNumber, 8);
}

TEST_F(StatusAreaWindow, BrowseAndFindPageByWholeRowsLayoutByTheView) {
  Rect area;
  WindowContentRect(file_, &area);
  const int32_t view = area.bottom - area.top;
  gRowHeight = 45;
  struct Case {
    uint8_t mode;
    int32_t page;
  } cases[] = {{kBrowseMode, view - view % 45}, {kFindMode, view - view % 45},
               {kLayoutMode, view}, {kPreviewMode, view}};
  for (const Case& c : cases) {
    file_->mode = c.mode;
    EXPECT_EQ(ScrollPageSize(file_, 1), c.page) << int(c.mode);
  }
  file_->mode = kBrowseMode;
  EXPECT_EQ(ScrollPageSize(file_, 0), area.right - area.left);  // across: never rounded
  // Page down moves by the rounded page.
  const int32_t before = VerticalScrollValue(file_);
  ScrollBarAction(file_, 1, 23);
  EXPECT_EQ(VerticalScrollValue(file_) - before, view - view % 45);
}

TEST_F(StatusAreaWindow, FindModeButtonsAndThePausedScriptsButtons) {
  file_->mode = kFindMode;
  StatusAreaClick(file_, Centre(29));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"DeactivateFieldEditor", "CommitFieldEdit",
                                              "PerformFind"}));
  gCalls.clear();
  StatusAreaClick(file_, Centre(30));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"DeactivateFieldEditor", "SetRequestOmit toggle"}));
  // A refused commit shows its error and finds nothing.
  gCalls.clear();
  gCommitResult = 500;
  StatusAreaKey(file_, 3, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"CommitFieldEdit", "ShowErrorAlert 500"}));
  // Paused: Continue resumes, Cancel halts and goes to Browse.
  gCommitResult = 0;
  file_->mode = kBrowseMode;
  ScriptEngine.paused = 1;
  gCalls.clear();
  StatusAreaClick(file_, Centre(34));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"DeactivateFieldEditor", "CommitFieldEdit",
                                              "ResumeScript"}));
  gCalls.clear();
  CancelPausedScriptButton(file_);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"HaltScript", "DoMenuCommand 4 1"}));
  // A script that forbids cancelling keeps its Cancel button inert.
  ScriptEngine.userAbortOff = 1;
  gCalls.clear();
  CancelPausedScriptButton(file_);
  StatusAreaClick(file_, Centre(35));
  EXPECT_TRUE(gCalls.empty());
  // While a script runs the status area takes no press.
  ScriptEngine.paused = 0;
  ScriptEngine.running = 1;
  StatusAreaClick(file_, Centre(25));
  EXPECT_EQ(file_->zoom, 100);
  ScriptEngine.running = 0;
}

TEST_F(StatusAreaWindow, TheLayoutPopUpGoesToTheLayoutChosenFromTheClickOrF2) {
  file_->currentLayoutNumber = 1;
  gChosen = uint32_t(100) << 16 | 3;
  StatusAreaClick(file_, Centre(0));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"DoPopUpMenu", "GoToLayout L3"}));
  // The current layout chosen again, or nothing chosen: no switch.
  for (uint32_t chosen : {uint32_t(100) << 16 | 1, uint32_t(0)}) {
    gCalls.clear();
    gChosen = chosen;
    StatusAreaKey(file_, kVkF2, kFunctionKeyModifier);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"DoPopUpMenu"}));
  }
  // F2 does nothing while the status area is hidden.
  gCalls.clear();
  gChosen = uint32_t(100) << 16 | 2;
  WindowStateOf(file_)->viewOptions = 0;
  file_->viewOptions = 0;
  StatusAreaKey(file_, kVkF2, kFunctionKeyModifier);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(StatusAreaWindow, ADragNearTheEdgeScrollsByTheSquareOfItsDistance) {
  Rect content;
  WindowContentRect(file_, &content);
  const Rect zone = AutoScrollZone(content, DragScrollInset, 1);
  const int32_t middle = 1000;
  UpdateScrollRanges(file_, nullptr, &middle);
  int32_t dh = 0, dv = 0;
  const int16_t x = int16_t((zone.left + zone.right) / 2);
  // Inside the zone, or outside the window: nothing.
  EXPECT_FALSE(AutoScrollDeltas(file_, Point{x, int16_t((zone.top + zone.bottom) / 2)}, &dh, &dv));
  EXPECT_FALSE(AutoScrollDeltas(file_, Point{x, int16_t(kHeight + 5)}, &dh, &dv));
  // 6 below the zone: 6 x 6; 20 above it: 20 x 10 upwards.
  ASSERT_TRUE(AutoScrollDeltas(file_, Point{x, int16_t(zone.bottom - 1 + 6)}, &dh, &dv));
  EXPECT_EQ(dh, 0);
  EXPECT_EQ(dv, 36);
  ASSERT_TRUE(AutoScrollDeltas(file_, Point{x, int16_t(zone.top - 20)}, &dh, &dv));
  EXPECT_EQ(dv, -200);
  // Clipped to the range: at the top nothing is left to scroll up.
  const int32_t top = 0;
  UpdateScrollRanges(file_, nullptr, &top);
  ASSERT_TRUE(AutoScrollDeltas(file_, Point{x, int16_t(zone.top - 20)}, &dh, &dv));
  EXPECT_EQ(dv, 0);
  // The first step of a direction only starts the auto-scroll; a due step scrolls.
  const uint32_t delay = DragScrollDelay;
  DragScrollDelay = 0;
  AutoScrollStep(file_, 0, 36);
  EXPECT_EQ(VerticalScrollValue(file_), 0);
  AutoScrollStep(file_, 0, 36);
  EXPECT_EQ(VerticalScrollValue(file_), 36);
  AutoScrollStep(file_, 0, 0);  // ends it
  AutoScrollStep(file_, 0, 36);  // starts again without scrolling
  EXPECT_EQ(VerticalScrollValue(file_), 36);
  AutoScrollStep(file_, 0, 0);
  DragScrollDelay = delay;
}

TEST_F(StatusAreaWindow, IntoViewScrollsOnlyWhatIsHidden) {
  CurrentFile = file_;
  Rect content;
  WindowContentRect(file_, &content);
  const int32_t height = content.bottom - content.top;
  Rect visible{10, 10, 40, 30};
  ScrollRectIntoView(&visible, 0);
  EXPECT_EQ(VerticalScrollValue(file_), 0);
  Rect below{10, int16_t(height + 100), 40, int16_t(height + 120)};
  ScrollRectIntoView(&below, 0);
  EXPECT_EQ(VerticalScrollValue(file_), 120 + kIntoViewMargin);
  ScrollPointIntoView(Point{5, 10});
  EXPECT_EQ(VerticalScrollValue(file_), 0);
}

TEST_F(StatusAreaWindow, ASecondClickOnAToolWithinTheDoubleClickTimeLocksIt) {
  file_->mode = kLayoutMode;
  LayoutScrollBars(file_, 1);
  EXPECT_EQ(State()->tool, 1);
  StatusAreaClick(file_, Centre(36 + 2));  // tool 3, once: one use only
  EXPECT_EQ(State()->tool, 3);
  EXPECT_FALSE(State()->toolLocked);
  StatusAreaClick(file_, Centre(36 + 2));  // again at once: locked
  EXPECT_TRUE(State()->toolLocked);
  StatusAreaClick(file_, Centre(36 + 4));  // another tool, once
  EXPECT_EQ(State()->tool, 5);
  EXPECT_FALSE(State()->toolLocked);
  SelectLayoutTool(file_, 0, 0);  // used: back to the pointer
  EXPECT_EQ(State()->tool, 1);
  EXPECT_TRUE(State()->toolLocked);
  Shot("status_area_layout");
}

// The format panel: pen and fill as the window's copy has them (blue fill, a red pen three
// points wide), palette presses that change them and the selection, a refusal.
class FormatPanelWindow : public StatusAreaWindow {
 protected:
  void SetUp() override {
    StatusAreaWindow::SetUp();
    if (!hwnd_) return;
    file_->mode = kLayoutMode;
    LayoutScrollBars(file_, 1);
    gMixedAttributes = FormatAttributeSet{};
    gCanModifyLayout = 1;
    gDefaultFormat = DefaultFormat{};
    gDefaultFormat.pen = LineFormat{2, 3, ColorValue{0xFF, 0, 0, 0}};
    gDefaultFormat.fill = FillFormat{2, 0, ColorValue{0, 0, 0xFF, 0}};
    SetCopy();
    for (int16_t id : {kLineWidthMenuId, kPatternMenuId, kColorMenuId})
      MenuTable[id] = ML_GetMenu(id);
    // The patterns' 64 cells, as the palette's set-up appends them.
    static const unsigned char kCell[] = "\x01x";
    if (MenuTable[kPatternMenuId])
      for (int i = 0; i < 64; ++i) M_AppendMenu(MenuTable[kPatternMenuId], kCell);
  }
  void TearDown() override {
    for (int16_t id : {kLineWidthMenuId, kPatternMenuId, kColorMenuId}) {
      if (MenuTable[id]) M_DisposeMenu(MenuTable[id]);
      MenuTable[id] = nullptr;
    }
    StatusAreaWindow::TearDown();
  }
  static constexpr int16_t kLineWidthMenuId = 16, kPatternMenuId = 17, kColorMenuId = 18;
  void SetCopy() {
    uint8_t* b = LayoutStateOf(file_)->penAndFill;
    std::memcpy(b, &gDefaultFormat.pen, 6);
    std::memcpy(b + 6, &gDefaultFormat.fill, 6);
  }
  COLORREF At(int x, int y) {
    HDC dc = GetDC(hwnd_);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd_, dc);
    return c;
  }
  COLORREF Middle(int region) {
    const Rect& r = StatusRegions[region];
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Redraw() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    Pump();
  }
  int16_t Checked(int16_t menuId) {
    for (int16_t i = 1; i <= CountMItems(MenuTable[menuId]); ++i) {
      int16_t mark = 0;
      GetItemMark(MenuTable[menuId], i, &mark);
      if (mark) return i;
    }
    return 0;
  }
};

TEST_F(FormatPanelWindow, TheSwatchesShowThePenAndFillAndBlankWhenTheSelectionDiffers) {
  Redraw();
  const Rect& pen = StatusRegions[9];
  EXPECT_EQ(Middle(10), RGB(0, 0, 0xFF));  // the fill, solid blue
  EXPECT_EQ(Middle(9), RGB(0xFF, 0, 0));   // the pen's cross, red
  EXPECT_EQ(At(pen.left + 3, pen.top + 3), GetSysColor(COLOR_WINDOW));
  // The cross is three pixels thick: the row three below the middle is clear of it.
  const int mx = (pen.left + pen.right) / 2, my = (pen.top + pen.bottom) / 2;
  EXPECT_EQ(At(mx - 1, my), RGB(0xFF, 0, 0));
  EXPECT_EQ(At(mx - 4, my + 3), GetSysColor(COLOR_WINDOW));
  // No fill: the inside erased and the no-pattern image drawn; a mixed fill: blank.
  gDefaultFormat.fill.pattern = 1;
  SetCopy();
  Redraw();
  EXPECT_NE(Middle(10), RGB(0, 0, 0xFF));
  gDefaultFormat.fill.pattern = 2;
  SetCopy();
  gMixedAttributes.bits[kFillColourAttribute / 8] |= uint8_t(1 << (kFillColourAttribute % 8));
  Redraw();
  EXPECT_EQ(Middle(10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Middle(9), RGB(0xFF, 0, 0));
  Shot("status_area_layout_format");
}

TEST_F(FormatPanelWindow, AColourOnNoFillMakesItSolidAndGoesToTheSelection) {
  gDefaultFormat.fill.pattern = 1;
  SetCopy();
  gChosen = uint32_t(kColorMenuId) << 16 | 4;  // red
  gCalls.clear();
  StatusAreaClick(file_, Centre(2));
  const std::vector<std::string> calls = {"DeactivateFieldEditor commit", "DeactivateFieldEditor",
                                          "CanModifyLayout", "LoadDefaultFormat",
                                          "MenuSelectStatusText 28.0", "SuppressStatusText 1",
                                          "DoPopUpMenu", "SuppressStatusText 0",
                                          "SetStatusText cleared", "ApplyToSelection 9",
                                          "ApplyToSelection 8"};
  EXPECT_EQ(gCalls, calls);
  EXPECT_EQ(Checked(kColorMenuId), 0);  // no colour is checked on no pattern
  EXPECT_EQ(gDefaultFormat.fill.pattern, 2);
  EXPECT_EQ(gDefaultFormat.fill.colour.red, 0xFF);
  EXPECT_EQ(gDefaultFormat.fill.colour.blue, 0);
  EXPECT_EQ(LayoutStateOf(file_)->penAndFill[6], 2);
  EXPECT_EQ(LayoutStateOf(file_)->penAndFill[8], 0xFF);
  Pump();
  EXPECT_EQ(Middle(10), RGB(0xFF, 0, 0));
}

TEST_F(FormatPanelWindow, ThePaletteChecksTheCurrentValueAndAWidthBecomesTheLinesWidth) {
  gChosen = uint32_t(kLineWidthMenuId) << 16 | 2;  // hairline
  StatusAreaClick(file_, Centre(6));
  EXPECT_EQ(Checked(kLineWidthMenuId), 5);  // three points was current
  EXPECT_EQ(gDefaultFormat.pen.width, kHairlineWidth);
  EXPECT_EQ(gCalls.back(), "ApplyToSelection 5");
  // The pen colour's palette checks red; a pattern on a white pen makes it black.
  gChosen = 0;
  StatusAreaClick(file_, Centre(4));
  EXPECT_EQ(Checked(kColorMenuId), 4);
  gDefaultFormat.pen.colour = ColorValue{0xFF, 0xFF, 0xFF, 0};
  SetCopy();
  gChosen = uint32_t(kPatternMenuId) << 16 | 9;
  gCalls.clear();
  StatusAreaClick(file_, Centre(5));
  EXPECT_EQ(gDefaultFormat.pen.pattern, 9);
  EXPECT_EQ(gDefaultFormat.pen.colour.red, 0);
  const std::vector<std::string> applied(gCalls.end() - 2, gCalls.end());
  EXPECT_EQ(applied, (std::vector<std::string>{"ApplyToSelection 6", "ApplyToSelection 7"}));
}

TEST_F(FormatPanelWindow, NothingChosenOrARefusedLayoutChangesNothing) {
  gChosen = 0;
  StatusAreaClick(file_, Centre(3));
  EXPECT_EQ(Checked(kPatternMenuId), 2);
  EXPECT_EQ(gDefaultFormat.fill.pattern, 2);
  const std::vector<std::string> after(gCalls.end() - 3, gCalls.end());
  EXPECT_EQ(after, (std::vector<std::string>{"DoPopUpMenu", "SuppressStatusText 0",
                                             "SetStatusText cleared"}));
  gCanModifyLayout = 0;
  gCalls.clear();
  gChosen = uint32_t(kColorMenuId) << 16 | 4;
  StatusAreaClick(file_, Centre(2));
  EXPECT_EQ(gCalls.back(), "CanModifyLayout");
  EXPECT_EQ(gDefaultFormat.fill.colour.blue, 0xFF);
  // Outside Layout mode the panel takes no presses.
  file_->mode = kBrowseMode;
  gCanModifyLayout = 1;
  gCalls.clear();
  StatusAreaClick(file_, Centre(2));
  EXPECT_TRUE(std::find(gCalls.begin(), gCalls.end(), "DoPopUpMenu") == gCalls.end());
}

TEST_F(FormatPanelWindow, ThePaletteShowsTheSelectedObjectsAsTheyAreNow) {
  // A red two-point rectangle with a green fill, an unselected text, and a field whose style
  // has the same pen and a yellow fill: both selected, the copy drawn before still blue.
  LayoutObject objects[3] = {};
  objects[0].objectType = 5;
  objects[0].stateFlags = kObjectSelected;
  objects[0].text.pen = LineFormat{2, 2, ColorValue{0xFF, 0, 0, 0}};
  objects[0].text.fill = FillFormat{2, 0, ColorValue{0, 0xFF, 0, 0}};
  objects[1].objectType = 1;
  objects[1].text.pen = LineFormat{2, 8, ColorValue{0, 0, 0xFF, 0}};
  objects[2].objectType = 0;
  objects[2].stateFlags = kObjectSelected;
  const LineFormat fieldPen{2, 2, ColorValue{0xFF, 0, 0, 0}};
  const FillFormat fieldFill{2, 7, ColorValue{0xFF, 0xFF, 0, 0}};
  std::memcpy(gFieldStyle + kStylePen, &fieldPen, sizeof fieldPen);
  std::memcpy(gFieldStyle + kStyleFill, &fieldFill, sizeof fieldFill);
  gObjects = NewHandle(sizeof objects);
  ASSERT_NE(gObjects, nullptr);
  std::memcpy(*gObjects, objects, sizeof objects);
  gObjectCount = 3;
  LayoutStateOf(file_)->selectedCount = 2;
  const DefaultFormat stored = gDefaultFormat;
  gStoredDefault = &stored;
  gChosen = 0;
  gCalls.clear();
  StatusAreaClick(file_, Centre(4));  // the pen colour: both red, checked
  EXPECT_EQ(Checked(kColorMenuId), 4);
  EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "AcquireLayoutObjects"), gCalls.end());
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "ReleaseLayoutObjects"), 1);
  StatusAreaClick(file_, Centre(2));  // the fill colour differs: nothing checked
  EXPECT_EQ(Checked(kColorMenuId), 0);
  StatusAreaClick(file_, Centre(3));  // both solid
  EXPECT_EQ(Checked(kPatternMenuId), 2);
  StatusAreaClick(file_, Centre(6));  // both two points: item 4
  EXPECT_EQ(Checked(kLineWidthMenuId), 4);
  // The topmost selected object came first: the field's yellow, its spare fill byte cleared;
  // the copy the panel draws has it, and the fill swatch is blank for the mixed colour.
  const uint8_t* copy = LayoutStateOf(file_)->penAndFill;
  EXPECT_EQ(copy[1], 2);
  EXPECT_EQ(copy[2], 0xFF);
  EXPECT_EQ(copy[7], 0);
  EXPECT_EQ(copy[8], 0xFF);
  EXPECT_EQ(copy[9], 0xFF);
  EXPECT_EQ(copy[10], 0);
  Redraw();
  EXPECT_EQ(Middle(10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Middle(9), RGB(0xFF, 0, 0));
  // Nothing selected any more: the file's default again, nothing mixed.
  LayoutStateOf(file_)->selectedCount = 0;
  StatusAreaClick(file_, Centre(2));
  EXPECT_EQ(Checked(kColorMenuId), 7);  // the default's blue fill
  gStoredDefault = nullptr;
  gObjectCount = 0;
  DisposeHandle(gObjects);
  gObjects = nullptr;
}

TEST_F(StatusAreaWindow, TheCursorIsTheHandOverFieldAndPartInLayoutModeTheIBeamOverATypedNumber) {
  struct Case {
    uint8_t mode;
    bool entering;
    int region;
    uint8_t kind;
  } cases[] = {{kBrowseMode, false, 18, 0}, {kBrowseMode, false, 12, 0}, {kBrowseMode, true, 12, 1},
               {kLayoutMode, false, 18, 11}, {kLayoutMode, false, 19, 11},
               {kLayoutMode, false, 36, 0}, {kLayoutMode, true, 12, 1}, {kFindMode, false, 19, 0}};
  for (const Case& c : cases) {
    file_->mode = c.mode;
    if (c.entering)
      BeginBookNumberEntry(file_, 7);
    else
      EndBookNumberEntry(file_);
    gCursorKind = 0xFF;
    StatusAreaCursor(Centre(c.region), file_);
    EXPECT_EQ(gCursorKind, c.kind) << int(c.mode) << " region " << c.region;
  }
  // Outside the strip the arrow.
  file_->mode = kLayoutMode;
  Rect content;
  WindowContentRect(file_, &content);
  StatusAreaCursor(Point{int16_t(content.left + 5), StatusRegions[18].top}, file_);
  EXPECT_EQ(gCursorKind, 0);
  EndBookNumberEntry(file_);
}

TEST_F(StatusAreaWindow, ShutdownFreesTheLineWidthPicturesWithTheStatusAreasOwn) {
  const int before = gWidthPicturesFreed;
  DisposeStatusArea();
  EXPECT_EQ(gWidthPicturesFreed, before + 1);
  EXPECT_EQ(StatusFont, nullptr);
  InitStatusArea();  // for the tests after this one
  EXPECT_NE(StatusFont, nullptr);
}

TEST_F(StatusAreaWindow, TheModePopUpFollowsLayoutModesOwnModeMenuWhenTheLibraryHasIt) {
  constexpr int16_t kLayoutModeMenu = 23;
  file_->mode = kLayoutMode;
  EXPECT_EQ(StatusModeMenuId(file_), kModeMenuId);  // the runtime library has no menu 23
  MenuTable[kLayoutModeMenu] = ML_GetMenu(kModeMenuId);
  ASSERT_NE(MenuTable[kLayoutModeMenu], nullptr);
  EXPECT_EQ(StatusModeMenuId(file_), kLayoutModeMenu);
  file_->mode = kPreviewMode;
  EXPECT_EQ(StatusModeMenuId(file_), kModeMenuId);
  // The item's text without "&" and without the shortcut after the tab.
  Str255 text;
  ModeItemText(kLayoutModeMenu, 2, text);  // the library's menu, not numbered for the bar
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Find");
  M_DisposeMenu(MenuTable[kLayoutModeMenu]);
  MenuTable[kLayoutModeMenu] = nullptr;
  ModeItemText(kLayoutModeMenu, 1, text);
  EXPECT_EQ(text[0], 0);
}

TEST_F(StatusAreaWindow, PicturesInBrowseFindAndPreview) {
  Shot("status_area_browse");
  file_->mode = kFindMode;
  gCursor.recordNumber = 1;
  LayoutScrollBars(file_, 1);
  Shot("status_area_find");
  file_->mode = kPreviewMode;
  LayoutScrollBars(file_, 1);
  Shot("status_area_preview");
}

}  // namespace
