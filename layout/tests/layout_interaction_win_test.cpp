// Under Wine, in-process, over a real local store and a real window in Layout mode: the
// objects drawn (pixels of the window), a selection's handles, keys typed into a new text
// object and the arrows' moves as one Undo step, the context menus built by object type
// (the menu-bar copies they take, as a table) and their choices carried out, and the
// Specify Field dialog (5013, the program's own template) driven by posted messages.
// Set Tab Order (25999) over three fields: the marks drawn, numbers typed and clicked, OK
// storing the order Tab walks and Cancel keeping the old one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "content_view.h"
#include "context_menus.h"
#include "default_format.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "edit_session.h"
#include "fakes.h"
#include "layout_clicks.h"
#include "kind_keys.h"
#include "layout_keys.h"
#include "layout_mode_passes.h"
#include "new_layout_scene.h"
#include "new_objects.h"
#include "object_context_menus.h"
#include "object_geometry.h"
#include "open_file_dialog.h"
#include "shared_text_edit.h"
#include "field_choice_dialog.h"
#include "tab_order.h"
#include "tab_order_marks.h"
#include "tb_events.h"
#include "tb_menus.h"
#include "tb_ports.h"
#include "text_object_edit.h"
#include "undo.h"
#include "app_globals.h"
#include "pending_services.h"
#include "window_frame_state.h"

Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {
// What the context menus were built of and what ran, with the fakes' own records.
std::vector<std::string>& gMenu = fakes::Log();
uint32_t gChoice = 0;  // the pop-up's answer
std::string N(int v) { return std::to_string(v); }
// The calls of log that begin with one of prefixes.
std::vector<std::string> Only(const std::vector<std::string>& log, std::initializer_list<const char*> prefixes) {
  std::vector<std::string> out;
  for (const std::string& s : log)
    for (const char* p : prefixes)
      if (s.rfind(p, 0) == 0) {
        out.push_back(s);
        break;
      }
  return out;
}
}  // namespace

// The shell's menu side, recorded: what the context menus copy and run.
void SelectLayoutTool(FileRecord* file, int16_t tool, Boolean) {
  if (WindowFrameState* state = FrameStateOf(file)) state->tool = tool == 0 ? kPointerTool : tool;
  gMenu.push_back("tool " + N(tool));
}
void AppendCommandToContextMenu(MenuHandle popup, int16_t menuId, int16_t item, ContextMenuCommand* table,
                                int16_t* count) {
  const unsigned char text[] = {1, 'x'};
  M_AppendMenu(popup, text);
  *count = CountMItems(popup);
  SetContextMenuEntry(table, *count, GetMenuID(popup), menuId, item);
  gMenu.push_back("copy " + N(menuId) + " " + N(item));
}
void AppendStringToContextMenu(MenuHandle popup, int16_t listId, int16_t index, Boolean, int16_t menuId,
                               int16_t item, ContextMenuCommand* table, int16_t* count) {
  const unsigned char text[] = {1, 'y'};
  M_AppendMenu(popup, text);
  *count = CountMItems(popup);
  SetContextMenuEntry(table, *count, GetMenuID(popup), menuId, item);
  gMenu.push_back("string " + N(listId) + "." + N(index));
}
void SetContextMenuEntry(ContextMenuCommand* table, int16_t popupItem, int16_t popupId, int16_t menuId,
                         int16_t item) {
  if (popupItem >= 1) table[popupItem - 1] = {popupId, menuId, item};
}
void AppendSharedSubmenus(int16_t menuId, MenuHandle popup, ContextMenuCommand* table, int16_t* count) {
  for (int16_t item : {1, 2, 3, 6}) AppendCommandToContextMenu(popup, menuId, item, table, count);
  gMenu.push_back("lend " + N(menuId));
}
void RestoreSharedSubmenus(int16_t menuId) { gMenu.push_back("give back " + N(menuId)); }
void AppendObjectVerbs(MenuHandle, int16_t*, ContextMenuCommand*) { gMenu.push_back("verbs"); }
void AppendClipboardCommands(MenuHandle popup, int16_t* count, ContextMenuCommand* table) {
  for (int16_t item : {3, 4, 5}) AppendCommandToContextMenu(popup, 3, item, table, count);
}
MenuHandle NewContextMenu(int16_t id, int16_t) {
  const unsigned char none[] = {0};
  gMenu.push_back("palette " + N(id));
  return ML_NewMenu(id, none);
}
Boolean MapContextMenuChoice(int16_t popupId, int16_t* menuId, int16_t* item, const ContextMenuCommand* table,
                             int16_t count) {
  if (*menuId != popupId) return 0;
  if (*item < 1 || *item > count || table[*item - 1].menuId < 0) return 0;
  *menuId = table[*item - 1].menuId;
  *item = table[*item - 1].item;
  return 1;
}
uint32_t PopUpMenuInPort(uint16_t, int16_t, int32_t, int16_t, int16_t, MenuHandle menu) {
  // The menu machinery sees the pop-up and its table while it is shown.
  if (ShownLayoutContextMenu == menu && ShownLayoutContextTable != nullptr && ShownLayoutContextCount == CountMItems(menu))
    gMenu.push_back("shown " + N(ShownLayoutContextCount));
  return gChoice;
}
void BuildColorPaletteMenu(MenuHandle) {}
void BuildPatternPaletteMenu(MenuHandle) {}
int16_t LineWidthMenuItem(int16_t) { return 3; }
void WindowPointToScreen(FileRecord*, Point*) {}
// Select All of an active text selects the whole text, as the Edit command does.
Boolean TextRulerApplies(FileRecord*) { return 0; }
void UpdateTextRuler(FileRecord*, Boolean) {}
void SelectAllContents(FileRecord*, Boolean) {
  gMenu.push_back("select all");
  if (ActiveTextEdit) QTESetSelect(static_cast<QTEHandle>(ActiveTextEdit), 0, 0x7FFF);
}

namespace {

// The dialog's script: each step a key or a click once the dialog is up.
constexpr int kHomeInList = -1, kEndInList = -2;
std::deque<int> gClicks;
std::vector<std::string> gSeen;

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gClicks.empty()) return;
  const int item = gClicks.front();
  gClicks.pop_front();
  if (item == kHomeInList || item == kEndInList) {
    SetFocus(GetDlgItem(d, kSpecifyFieldList));
    PostMessageA(GetDlgItem(d, kSpecifyFieldList), WM_KEYDOWN, item == kHomeInList ? VK_HOME : VK_END, 0);
    return;
  }
  if (item == 1 || item == 2) {
    gSeen.push_back(std::string("ok ") + (IsWindowEnabled(GetDlgItem(d, 1)) ? "on" : "off") + " label " +
                    (IsWindowVisible(GetDlgItem(d, kSpecifyFieldCreateLabel)) ? "shown" : "hidden"));
  }
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

class LayoutInteraction : public NewLayoutScene {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    InitKindKeys();  // the suffixes of a styled text's records
    NewLayoutScene::SetUp();
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    SetZTToolsResourceInstance(library_);
    ModalActivity = kActivityAppActive;
    keys_ = Define(EveryTypeOfField());
    ShowEmptyLayout();
    // One body part 400 units high.
    PartList* list = PartListOf(file);
    if (!list->parts) list->parts = NewHandle(sizeof(LayoutPart));
    SetHandleSize(list->parts, sizeof(LayoutPart));
    LayoutPart body{};
    InitPartRecord(&body);
    body.partType = kPartBody;
    body.partHeight = 400;
    std::memcpy(*list->parts, &body, sizeof body);
    list->count = 1;
    list->selected = -1;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TessoryLayoutInteraction";
    RegisterClassA(&wc);
    window_ = CreateWindowA(wc.lpszClassName, "Layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                            nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    dc_ = GetDC(window_);
    const Rect bounds{0, 0, 600, 440};
    ASSERT_TRUE(ML_OpenPort(&port_, dc_, kScreenPortKind, &bounds));
    CurrentPort = &port_;
    ContentViewOf(file)->contentRect = bounds;
    file->mode = kLayoutMode;
    file->secondaryPort = &port_;
    ResetFrameState(file);
    InitSharedTextEdit();
    LoadDefaultFormat(file);
    // The menu bar's line-width menu, which the shapes' menu uses as it is.
    const unsigned char none[] = {0}, width[] = {1, 'w'};
    widths_ = ML_NewMenu(kPenWidthSubmenu, none);
    for (int i = 0; i < 11; ++i) M_AppendMenu(widths_, width);
    M_InsertMenu(widths_, -1);
    gMenu.clear();
    gSeen.clear();
    gChoice = 0;
  }
  void TearDown() override {
    ClearEditState();
    CloseFileLayouts(file);
    if (widths_ != nullptr) {
      ML_DeleteMenu(kPenWidthSubmenu);
      M_DisposeMenu(widths_);
    }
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
    NewLayoutScene::TearDown();
  }
  int16_t Add(uint8_t kind, Rect r) {
    LayoutObject o{};
    ObjectStyle style{};
    InitObjectFromDefaults(file, kind, &r, &o, &style, nullptr);
    if (kind >= kRectangleObject && kind <= kOvalObject) {
      o.shape.fill.pattern = kSolidPattern;
      o.shape.fill.colour = ColorValue{0, 0, 0, 0};
    }
    return AddObjectToLayout(file, &o, &style);
  }
  void Select(int16_t index) {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(LayoutStateOf(file)->layoutSlot, &count);
    LayoutObjectAt(index, h)->stateFlags |= kObjectSelected;
    ++LayoutStateOf(file)->selectedCount;
  }
  COLORREF Pixel(int h, int v) { return GetPixel(dc_, h, v); }
  bool RunDialog(std::deque<int> clicks, int16_t index) {
    gClicks = std::move(clicks);
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
    SpecifyFieldForObject(file, index);
    KillTimer(nullptr, timer);
    return gClicks.empty();
  }

  static HMODULE library_;
  std::vector<std::string> keys_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  GrafPort port_{};
  MenuHandle widths_ = nullptr;
};
HMODULE LayoutInteraction::library_ = nullptr;

}  // namespace

TEST_F(LayoutInteraction, ObjectsAreDrawnAndTheSelectionGetsHandles) {
  const int16_t rect = Add(kRectangleObject, Rect{100, 80, 180, 140});
  ASSERT_GE(rect, 0);
  RECT all{0, 0, 640, 480};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Nothing selected: the selection pass draws nothing.
  DrawLayoutObjectsPass(file, 0);
  EXPECT_EQ(Pixel(140, 110), RGB(255, 255, 255));
  DrawLayoutObjectsPass(file, 1);
  EXPECT_EQ(Pixel(140, 110), RGB(0, 0, 0)) << "the rectangle's fill";
  EXPECT_EQ(Pixel(60, 60), RGB(255, 255, 255)) << "beside it";
  const int h = HalfHandle;
  EXPECT_EQ(Pixel(100 - h, 80 - h), RGB(255, 255, 255));
  Select(rect);
  DrawLayoutObjectsPass(file, 0);
  EXPECT_EQ(Pixel(100 - h, 80 - h), RGB(0, 0, 0)) << "top-left handle";
  EXPECT_EQ(Pixel(180 + h - 1, 140 + h - 1), RGB(0, 0, 0)) << "bottom-right handle";
  // Drawn again, the handles go (XOR).
  DrawLayoutObjectsPass(file, 0);
  EXPECT_EQ(Pixel(100 - h, 80 - h), RGB(255, 255, 255));
}

TEST_F(LayoutInteraction, ALetterWithNothingSelectedMakesATextAtTheLastClick) {
  LastClick.point = Point{60, 50};
  LayoutKeyDown(file, 'Q', 0);
  ASSERT_EQ(EditKind, kEditKindLayout);
  LayoutKeyDown(file, 'r', 0);
  LayoutKeyDown(file, kLayoutEnterKey, 0);  // ends the edit, the object selected
  EXPECT_NE(EditKind, kEditKindLayout);
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].objectType, kTextObject);
  EXPECT_EQ(TextOf(objects[0]), "Qr");
  EXPECT_LE(objects[0].bounds.left, 60);
  EXPECT_GE(objects[0].bounds.right, 60);
  // Enter again, with the edit over: the pointer and the last tool swap.
  gMenu.clear();
  LayoutKeyDown(file, kLayoutEnterKey, 0);
  EXPECT_EQ(Only(gMenu, {"tool"}), std::vector<std::string>{"tool 0"});
}

TEST_F(LayoutInteraction, TypingIntoASelectedTextReplacesItAndIntoARectangleMakesANewText) {
  LastClick.point = Point{40, 40};
  LayoutKeyDown(file, 'a', 0);
  LayoutKeyDown(file, 'b', 0);
  LayoutKeyDown(file, kLayoutEnterKey, 0);
  ASSERT_EQ(Objects().size(), 1u);
  ASSERT_EQ(LayoutStateOf(file)->selectedCount, 1);
  LayoutKeyDown(file, 'Z', 0);
  LayoutKeyDown(file, kLayoutEnterKey, 0);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(TextOf(Objects()[0]), "Z");
  ClearLayoutSelection(file, 1, 0);
  const int16_t rect = Add(kRectangleObject, Rect{200, 200, 300, 260});
  Select(rect);
  LayoutKeyDown(file, 'K', 0);
  LayoutKeyDown(file, 'o', 0);
  LayoutKeyDown(file, kLayoutEnterKey, 0);
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2].objectType, kTextObject);
  EXPECT_NE(objects[2].text.textOptions & kTextWraps, 0) << "a fixed width";
  EXPECT_EQ(objects[2].bounds.left, 200);
  EXPECT_EQ(objects[2].bounds.top, 200);
  EXPECT_EQ(TextOf(objects[2]), "Ko");
}

TEST_F(LayoutInteraction, ArrowsMoveOneUnitAndContinueOneMoveUntilAnotherObjectIsClicked) {
  const int16_t rect = Add(kRectangleObject, Rect{100, 100, 150, 150});
  Select(rect);
  LastClick.index = rect;
  ArrowKeyObjectIndex = -1;
  struct Case {
    int16_t key;
    int16_t left, top;
  } cases[] = {{kLayoutRightKey, 101, 100}, {kLayoutRightKey, 102, 100}, {kLayoutDownKey, 102, 101},
               {kLayoutLeftKey, 101, 101}, {kLayoutUpKey, 101, 100}};
  for (const Case& c : cases) {
    LayoutKeyDown(file, c.key, 0);
    EXPECT_EQ(Objects()[rect].bounds.left, c.left) << c.key;
    EXPECT_EQ(Objects()[rect].bounds.top, c.top) << c.key;
    EXPECT_EQ(LayoutStateOf(file)->undoKind, 10);
  }
  // A click on another object between two arrows starts a new Move: Undo takes back only it.
  LastClick.index = int16_t(rect + 1);
  LayoutKeyDown(file, kLayoutRightKey, 0);
  EXPECT_EQ(Objects()[rect].bounds.left, 102);
  PerformUndo(file);
  EXPECT_EQ(Objects()[rect].bounds.left, 101);
  EXPECT_EQ(Objects()[rect].bounds.top, 100);
  // Tab goes to the Size palette; Delete deletes.
  gMenu.clear();
  LayoutKeyDown(file, kLayoutTabKey, 0);
  EXPECT_EQ(Only(gMenu, {"SizePaletteKey"}), std::vector<std::string>{"SizePaletteKey 9"});
}

TEST_F(LayoutInteraction, ContextMenusAreBuiltByObjectType) {
  struct Case {
    const char* what;
    uint8_t kind;
    std::vector<std::string> built;
  } cases[] = {
      {"a text", kTextObject,
       {"copy 26 8", "copy 26 1", "copy 26 2", "copy 26 3", "copy 26 6", "lend 26", "palette 28", "string 71.5",
        "palette 30", "string 71.6", "copy 3 3", "copy 3 4", "copy 3 5", "give back 26"}},
      {"a rectangle", kRectangleObject,
       {"palette 28", "string 71.7", "palette 29", "string 71.8", "palette 30", "string 71.9", "palette 31",
        "string 71.10", "string 71.11", "copy 3 3", "copy 3 4", "copy 3 5"}},
  };
  for (const Case& c : cases) {
    ClearLayoutSelection(file, 0, 0);
    const int16_t index = Add(c.kind, Rect{50, 50, 120, 80});
    Select(index);
    gMenu.clear();
    LayoutContextClick(file, index, Point{60, 60});
    EXPECT_EQ(Only(gMenu, {"copy", "lend", "palette", "string", "give back", "verbs"}), c.built) << c.what;
    EXPECT_EQ(Only(gMenu, {"shown"}).size(), 1u) << c.what;
    EXPECT_EQ(ShownLayoutContextMenu, nullptr) << c.what;
  }
}

TEST_F(LayoutInteraction, AContextMenuChoiceRunsItsCommandOrAppliesItsPalette) {
  const int16_t rect = Add(kRectangleObject, Rect{50, 50, 120, 80});
  Select(rect);
  // The first item is "Fill Color" (submenu 28): its fifth colour.
  gChoice = (uint32_t(kFillColorSubmenu) << 16) | 5u;
  LayoutContextClick(file, rect, Point{60, 60});
  const LayoutObject after = Objects()[rect];
  EXPECT_NE(after.shape.fill.colour.red | after.shape.fill.colour.green | after.shape.fill.colour.blue, 0)
      << "the fill is no longer black";
  // Item 8 of the pop-up is Edit's Copy (after five palette items, a separator and Cut).
  gMenu.clear();
  gChoice = (uint32_t(kLayoutContextMenuId) << 16) | 8u;
  LayoutContextClick(file, rect, Point{60, 60});
  EXPECT_EQ(Only(gMenu, {"DoMenuCommand"}), std::vector<std::string>{"DoMenuCommand 3 4"});
}

TEST_F(LayoutInteraction, SpecifyFieldGivesANewFieldItsFieldAndALabel) {
  const int16_t field = Add(kFieldObject, Rect{200, 100, 300, 116});
  ASSERT_GE(field, 0);
  // The first field, the label box marked, OK.
  ASSERT_TRUE(RunDialog({kHomeInList, kSpecifyFieldCreateLabel, 1}, field));
  EXPECT_EQ(gSeen, std::vector<std::string>{"ok on label shown"});
  const std::vector<LayoutObject> objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  const std::string chosen(reinterpret_cast<const char*>(objects[field].field.fieldKey), objects[field].field.fieldKey[0] + 1u);
  EXPECT_EQ(chosen, keys_[0]);
  EXPECT_EQ(objects[1].objectType, kTextObject);
  EXPECT_EQ(TextOf(objects[1]), "Name");
  EXPECT_LT(objects[1].bounds.right, objects[field].bounds.left);
  EXPECT_TRUE(LayoutStateOf(file)->createLabel);
  // The next new field proposes the last one; Cancel removes it.
  const int16_t next = Add(kFieldObject, Rect{200, 140, 300, 156});
  ASSERT_TRUE(RunDialog({2}, next));
  EXPECT_EQ(Objects().size(), 2u);
  // Cancel on a field that has one keeps it.
  gSeen.clear();
  ASSERT_TRUE(RunDialog({kEndInList, 2}, field));
  EXPECT_EQ(Objects()[field].field.fieldKey[2], keys_[0][2]);
}

TEST_F(LayoutInteraction, AMergeFieldIsTheChosenFieldsNameInChevrons) {
  gClicks = {kEndInList, 1};
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
  Str255 text = {0};
  const Boolean chosen = ChooseMergeField(file, text);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(gSeen, std::vector<std::string>{"ok on label hidden"});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "<<Monthly Figures>>");
}


TEST_F(LayoutInteraction, AFieldsMenuCopiesOnlyTheFormatItemsTheMenuBarEnables) {
  // The layout Format menu with Number Format (9) disabled.
  const unsigned char none[] = {0}, item[] = {1, 'f'};
  MenuHandle format = ML_NewMenu(kLayoutFormatMenuId, none);
  for (int i = 0; i < 17; ++i) M_AppendMenu(format, item);
  DisableItem(format, 9);
  M_InsertMenu(format, -1);
  const int16_t field = Add(kFieldObject, Rect{50, 50, 150, 66});
  Select(field);
  LayoutContextClick(file, field, Point{60, 60});
  EXPECT_EQ(Only(gMenu, {"copy 26", "string"}),
            (std::vector<std::string>{"copy 26 8", "copy 26 10", "copy 26 11", "copy 26 12", "string 71.4",
                                      "copy 26 16", "copy 26 17", "string 71.5", "string 71.6"}));
  // With a rectangle selected too, the selection's menu still offers Specify Field.
  const int16_t rect = Add(kRectangleObject, Rect{200, 50, 260, 90});
  Select(rect);
  gMenu.clear();
  LayoutContextClick(file, rect, Point{210, 60});
  EXPECT_EQ(Only(gMenu, {"string 71.4"}), std::vector<std::string>{"string 71.4"});
  ML_DeleteMenu(kLayoutFormatMenuId);
  M_DisposeMenu(format);
}

TEST_F(LayoutInteraction, SpecifyFieldFromTheContextMenuKeepsTheFieldOnCancel) {
  const int16_t field = Add(kFieldObject, Rect{50, 50, 150, 66});
  ASSERT_TRUE(RunDialog({kHomeInList, 1}, field));
  ClearLayoutSelection(file, 0, 0);
  Select(field);
  const LayoutObject before = Objects()[field];
  // Item 1 is "Specify Field..." (no Format menu items without a menu bar).
  gChoice = (uint32_t(kLayoutContextMenuId) << 16) | 1u;
  gClicks = {2};
  gSeen.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, Drive);
  LayoutContextClick(file, field, Point{60, 60});
  KillTimer(nullptr, timer);
  EXPECT_TRUE(gClicks.empty()) << "the dialog was shown";
  EXPECT_EQ(gSeen, std::vector<std::string>{"ok on label shown"});
  ASSERT_GT(Objects().size(), size_t(field));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Objects()[field].field.fieldKey), 6),
            std::string(reinterpret_cast<const char*>(before.field.fieldKey), 6));
  EXPECT_EQ(LayoutStateOf(file)->undoKind, 0) << "nothing to undo";
}

TEST_F(LayoutInteraction, KeysOnASelectedPictureGoToItsObject) {
  const int16_t picture = Add(kPictureObject, Rect{50, 50, 150, 120});
  Select(picture);
  struct Case {
    int32_t message;
    uint16_t modifiers;
    const char* call;
  } cases[] = {{kLayoutSpaceKey, 0, "PerformLayoutOleVerb 0"},
               {kLayoutNonBreakingSpace, 0, "OpenLayoutOleObject"},
               {kLayoutEnterKey, kOptionModifier, "OpenLayoutOleObject"}};
  for (const Case& c : cases) {
    gMenu.clear();
    LayoutKeyDown(file, c.message, c.modifiers);
    EXPECT_EQ(Only(gMenu, {"PerformLayoutOleVerb", "OpenLayoutOleObject"}), std::vector<std::string>{c.call})
        << c.message;
  }
  EXPECT_EQ(Objects().size(), 1u) << "no text was made";
}

namespace {

// Set Tab Order over three fields one below the other, and a rectangle that is no item.
class TabOrderEditingWindow : public LayoutInteraction {
 protected:
  void SetUp() override {
    LayoutInteraction::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResourceInstance = library_;
    FrameWindow = window_;
    for (int16_t top : {100, 140, 180}) fields_.push_back(Add(kFieldObject, Rect{200, top, 300, int16_t(top + 16)}));
    Add(kRectangleObject, Rect{400, 100, 450, 150});
    SaveCachedLayoutObjects(LayoutStateOf(file)->layoutSlot);
  }
  void TearDown() override {
    if (TabOrderDialogOpen()) Press(kCancelItem);
    LayoutInteraction::TearDown();
  }
  static HWND Dialog() { return static_cast<HWND>(ModelessDialog); }
  static void Press(int item) {
    SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(Dialog(), item)));
  }
  static std::string Count() {
    char text[64] = "";
    GetDlgItemTextA(Dialog(), 8, text, sizeof text);
    return text;
  }
  void Type(char c) {
    EventRecord event{};
    event.message = uint8_t(c);
    TabOrderKeyDown(&event, file);
  }
  // The fields Tab visits, from no current field, as indices into fields_.
  std::vector<int> TabWalk() {
    std::vector<int> out;
    unsigned char key[256] = {0};
    int16_t object = -1, repetition = 1;
    LocateInTabOrder(file, key, 1, &object, &repetition);
    for (int step = 0; step < 6; ++step) {
      if (!FirstInTabOrder(file, key, 1, &object, &repetition)) break;
      const int at = int(std::find(fields_.begin(), fields_.end(), object) - fields_.begin());
      if (!out.empty() && out.front() == at) break;
      out.push_back(at);
    }
    return out;
  }
  // The arrow's point beside a field's frame, and a point of its outline.
  static Point ArrowOf(int16_t top) { return Point{186, int16_t(top + 8)}; }
  static constexpr int kOKItem = 1, kCancelItem = 2, kCreateItem = 5;
  std::vector<int16_t> fields_;
};

}  // namespace

TEST_F(TabOrderEditingWindow, MarksAreDrawnAndTypedNumbersAreStoredAtOK) {
  SetTabOrderCommand(file);
  ASSERT_TRUE(TabOrderDialogOpen());
  EXPECT_EQ(Count(), "3 of 3 items set");
  RECT all{0, 0, 640, 480};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawTabOrderMarks(file, 0);
  // Each mark: its body from 24 left of the field's frame, its outline black, its head to 212.
  for (int top : {100, 140, 180}) {
    EXPECT_EQ(Pixel(176, top + 4), RGB(0, 0, 0)) << "the arrow's top-left, field at " << top;
    EXPECT_EQ(Pixel(175, top + 8), RGB(255, 255, 255)) << "left of the arrow";
  }
  EXPECT_EQ(Pixel(376, 104), RGB(255, 255, 255)) << "the rectangle has no mark";
  // The first field's box is open: 3 exchanges it with the last field.
  Type('3');
  Type(3);  // Enter
  EXPECT_EQ(Count(), "3 of 3 items set");
  // A click on the second field's arrow moves the box there; 1 exchanges with the last.
  TabOrderClick(file, ArrowOf(140));
  Type('1');
  Press(kOKItem);
  EXPECT_FALSE(TabOrderDialogOpen());
  EXPECT_EQ(TabWalk(), (std::vector<int>{1, 2, 0}));
}

TEST_F(TabOrderEditingWindow, CreateNewNumbersByClicksAndCancelKeepsTheOldOrder) {
  const std::vector<int> before = TabWalk();
  SetTabOrderCommand(file);
  ASSERT_TRUE(TabOrderDialogOpen());
  Press(kCreateItem);
  EXPECT_EQ(Count(), "0 of 3 items set");
  TabOrderClick(file, ArrowOf(180));
  EXPECT_EQ(Count(), "1 of 3 items set");
  TabOrderClick(file, Point{250, 108});  // inside the first field's frame
  EXPECT_EQ(Count(), "2 of 3 items set");
  Press(kCancelItem);
  EXPECT_FALSE(TabOrderDialogOpen());
  EXPECT_EQ(TabWalk(), before);
  // Again, every field numbered by clicks, and OK: the clicks give the order.
  SetTabOrderCommand(file);
  Press(kCreateItem);
  for (int16_t top : {180, 100, 140}) TabOrderClick(file, ArrowOf(top));
  Press(kOKItem);
  EXPECT_EQ(TabWalk(), (std::vector<int>{2, 0, 1}));
}
