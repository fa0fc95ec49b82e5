// Under Wine, in process: the value-list pop-up of a pop-up-list field near the screen's
// bottom and right edges, as real windows (GetWindowRect), over a real local store with a
// custom value list; Backspace and Tab close it without a choice, a chosen row is pasted.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app_globals.h"
#include "document_tables.h"
#include "edit_session.h"
#include "editing_records_fixture.h"
#include "field_editing.h"
#include "popup_menus.h"
#include "record_file_fixture.h"
#include "record_move_stubs.h"
#include "shared_text_edit.h"
#include "tb_qte.h"
#include "tb_window_record.h"
#include "value_list_fixture.h"
#include "value_list_popup.h"

int16_t ProbeListRowHeight(void* list);
int32_t ProbeListRowCount(void* list);
// Rows count from 0: with the list Green, Blue, row 1 is Blue.
void ProbeSelectListRow(void* list, int32_t row);
void ProbeDisposeList(void* list);

// The shell's record of the pop-up window (its tables are not linked here).
WindowRecord* PopupListWindowRecord = nullptr;
void* MdiClientWindow = nullptr;

namespace {

using recordtest::Records;
using recordtest::U;

// MdiClientWindow is read at each message because the frame exists before its client does; it is
// still null while the frame is being created.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(hwnd, static_cast<HWND>(MdiClientWindow), msg, wParam, lParam);
}

// The classes stay registered between tests. A second registration of the same name fails, which
// is harmless here because the first remains in force.
void RegisterPlain(const char* name) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name;
  // Windows takes a system colour as a class brush when its index is raised by one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
}

// The frame covers the screen, the MDI client fills the frame and the document fills the client,
// so a field in the document's corner is also near the screen's corner. The window records are
// members because file.window and PopupListWindowRecord point to them until TearDown.
class ValueListPopupWin : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    mainPath = "value_list_popup_main.db";
    tempPath = "value_list_popup_temp.db";
    Records::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TessoryPopupFrame";
    RegisterClassA(&wc);
    RegisterPlain("ZTDB3POPUPLIST");
    RegisterPlain("ZT3List");
    RegisterPlain("TessoryPopupDocument");
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    frame_ = CreateWindowA(wc.lpszClassName, "Pop-up", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                           wc.hInstance, nullptr);
    // Without a frame the rest of the setup is left out; each test checks frame_ first and then
    // skips or fails, and TearDown skips the matching steps.
    if (frame_ == nullptr) return;
    CLIENTCREATESTRUCT ccs{nullptr, 0x805};
    RECT c{};
    GetClientRect(frame_, &c);
    MdiClientWindow = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, c.right,
                                    c.bottom, frame_, nullptr, wc.hInstance, &ccs);
    RECT m{};
    GetClientRect(static_cast<HWND>(MdiClientWindow), &m);
    document_ = CreateWindowA("TessoryPopupDocument", "", WS_CHILD | WS_VISIBLE, 0, 0, m.right, m.bottom,
                              static_cast<HWND>(MdiClientWindow), nullptr, wc.hInstance, nullptr);
    clientWidth_ = int16_t(m.right);
    clientHeight_ = int16_t(m.bottom);
    record_ = {};
    record_.window = document_;
    record_.kind = kWindowKindDocument;
    // Rect is filled in the order left, top, right, bottom.
    const Rect bounds{0, 0, clientWidth_, clientHeight_};
    ML_OpenPort(&record_.port, GetDC(document_), kScreenPortKind, &bounds);
    file.window = &record_;
    // ScreenOf maps field coordinates as pixels without scaling, which holds only at 100 %.
    file.zoom = 100;
    PopupListWindowRecord = &popupRecord_;
    StartEditSession();
    // "Red" is in neither list item, so the tests can tell an untouched field from a pasted
    // choice.
    ShowRecord(AddRecord(1, "Red"));
  }
  void TearDown() override {
    if (frame_ != nullptr) {
      // The pop-up and the edit session end while their windows still exist. Destroying the frame
      // then destroys the client and the document with it, so those two need no call of their own.
      CloseValueListPopup();
      EndEditSession();
      file.window = nullptr;
      PopupListWindowRecord = nullptr;
      DestroyWindow(frame_);
      MdiClientWindow = nullptr;
    }
    Records::TearDown();
  }
  // A pop-up-list field whose text rectangle ends at the document's bottom right, with a
  // custom list of two items.
  void EnterNearTheCorner() {
    // The field is 56 pixels wide and 20 high and ends 4 pixels from both edges, which leaves no
    // room for a list below it.
    PlainFieldObject({int16_t(clientWidth_ - 60), int16_t(clientHeight_ - 24), int16_t(clientWidth_ - 4),
                      int16_t(clientHeight_ - 4)},
                     kStylePopUpList);
    description_.format.ascent = 12;
    ASSERT_EQ(EnterDescribed(1), 0);
    UseList({"Green", "Blue"});
  }
  // This is the text being edited, which can differ from the stored value until CommitFieldEdit.
  std::string FieldText() {
    Handle h = QTEGetText(EditingTextRecord);
    return std::string(*h, size_t(QTEGetTextLen(EditingTextRecord)));
  }
  RECT ScreenOf(const Rect& r) {
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // A null target window means screen coordinates, the same ones GetWindowRect gives.
    MapWindowPoints(document_, nullptr, p, 2);
    return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
  }

  HWND frame_ = nullptr, document_ = nullptr;
  int16_t clientWidth_ = 0, clientHeight_ = 0;
  WindowRecord record_{}, popupRecord_{};
};

TEST_F(ValueListPopupWin, NearTheCornerItOpensAboveTheFieldInsideTheRightEdge) {
  if (frame_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(frame_, nullptr);
  EnterNearTheCorner();
  TextFormat format = description_.format;
  void* list = nullptr;
  QTEHandle te = EditingTextRecord;
  Rect view{};
  QTEGetViewRect(te, &view);
  // Building the window directly hands the list to the test, which must then dispose both the list
  // and the window itself.
  ASSERT_TRUE(BuildValueListPopupWindow(&file, &view, &format, &list));
  HWND popup = static_cast<HWND>(PopupListWindowRecord->window);
  ASSERT_NE(popup, nullptr);
  RECT r{};
  GetWindowRect(popup, &r);
  RECT usable{};
  GetClientRect(static_cast<HWND>(MdiClientWindow), &usable);
  // A RECT is laid out as two POINTs, so both corners are mapped in one call.
  MapWindowPoints(static_cast<HWND>(MdiClientWindow), nullptr, reinterpret_cast<POINT*>(&usable), 2);
  const RECT field = ScreenOf(view);
  // The overflow below (beyond the screen) exceeds the field's height less a line: above.
  EXPECT_LE(r.bottom, field.top) << "above the field";
  EXPECT_EQ(r.right, usable.right - 2) << "2 pixels inside the right edge";
  const int16_t rowHeight = ProbeListRowHeight(list);
  EXPECT_GT(rowHeight, 0);
  // The height is that of five rows although the list has two, plus 2 pixels: rows of 16 would
  // give 82.
  EXPECT_EQ(r.bottom - r.top, 5 * rowHeight + 2) << "two items, five rows";
  EXPECT_EQ(ProbeListRowCount(list), 2);
  ProbeDisposeList(list);
  DestroyWindow(popup);
  // Cleared so that TearDown's CloseValueListPopup does not meet the handle of a destroyed window.
  PopupListWindowRecord->window = nullptr;
}

TEST_F(ValueListPopupWin, BackspaceOrTabClosesItWithoutAChoiceAndAChosenRowIsPasted) {
  if (frame_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(frame_, nullptr);
  EnterNearTheCorner();
  // 8 is Backspace and 9 is Tab.
  for (int32_t key : {8, 9}) {
    ShowValueListPopup(0);
    ASSERT_TRUE(ValueListPopupOpen()) << key;
    // Kept before closing, so that IsWindow can show the window itself was destroyed and not just
    // forgotten.
    HWND popup = static_cast<HWND>(PopupListWindowRecord->window);
    // The pop-up record's refCon holds the list. Selecting Green first makes the check meaningful:
    // a key that accepted the selection would change the text from Red to Green.
    ProbeSelectListRow(reinterpret_cast<void*>(PopupListWindowRecord->refCon), 0);
    EventRecord event{kKeyDownEvent, key, 0, {0, 0}, 0};
    EndValueListPopup(&event, 0);
    EXPECT_FALSE(ValueListPopupOpen()) << key;
    EXPECT_FALSE(IsWindow(popup)) << key;
    EXPECT_EQ(FieldText(), "Red") << key << ": no choice";
  }
  ShowValueListPopup(1);
  ASSERT_TRUE(ValueListPopupOpen());
  // The second row is chosen, so a paste that always took the first would give Green and fail.
  ProbeSelectListRow(reinterpret_cast<void*>(PopupListWindowRecord->refCon), 1);
  EventRecord click{kMouseDownEvent, 0, 0, {0, 0}, 0};
  EndValueListPopup(&click, 0);
  EXPECT_FALSE(ValueListPopupOpen());
  EXPECT_EQ(FieldText(), "Blue");
  // The choice has so far only reached the editing text; the commit must come before the stored
  // value is read through the cursor.
  EXPECT_EQ(CommitFieldEdit(1, 0, 0), 0);
  EXPECT_EQ(Get(cursor_, Ref(1)), "Blue");
}

}  // namespace
