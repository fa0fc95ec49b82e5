// Under Wine, in-process on dialog 8100 (items 7, 8 and 4 as the colour, pattern and
// line-width swatches, 9 as the sample): the swatch set in its dialog, palette choices
// queued for the pop-ups and the sample's pixels read back from its port. The colours are
// the program's own palette, read from the resource library's colour table.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colors.h"
#include "controls_3d.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "fakes.h"
#include "format_swatches.h"
#include "menu_setup.h"
#include "tb_menus.h"
#include "tb_winui.h"
#include "toolkit_fakes.h"

namespace {

constexpr int16_t kDialog = 8100, kColor = 7, kPattern = 8, kWidth = 4, kSample = 9;
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
                   kBlack = RGB(0, 0, 0);

// The palette positions of red and blue on this display.
int16_t RedAt = 0, BlueAt = 0;

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// A port's client pixels, row by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> at;
  COLORREF operator()(int x, int y) const { return at[size_t(y * width + x)]; }
};
Pixels ClientPixels(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  Pixels p;
  p.width = r.right;
  p.height = r.bottom;
  HDC source = GetDC(w);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) p.at.push_back(GetPixel(memory, x, y) & 0xFFFFFF);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, source);
  return p;
}

// Rows (or columns) of the pixels that hold the colour.
std::vector<int> RowsWith(const Pixels& p, COLORREF c) {
  std::vector<int> rows;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p(x, y) == c) {
        rows.push_back(y);
        break;
      }
  return rows;
}
std::vector<int> ColumnsWith(const Pixels& p, COLORREF c) {
  std::vector<int> columns;
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      if (p(x, y) == c) {
        columns.push_back(x);
        break;
      }
  return columns;
}

std::vector<int16_t> CheckedItems(int16_t menuId) {
  std::vector<int16_t> checked;
  MenuHandle menu = MenuTable[menuId];
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    int16_t mark = 0;
    GetItemMark(menu, i, &mark);
    if (mark) checked.push_back(i);
  }
  return checked;
}

class FormatSwatches : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    FailDialogAllocationAfter(-1);
    fakes::ResetToolkitServices();
    fakes::PopUpResults().clear();
    LoadColorTables(1);
    ASSERT_EQ(ColorTable.count, 88);
    RedAt = PaletteItemForColor(kRed);
    BlueAt = PaletteItemForColor(kBlue);
    ASSERT_EQ(PaletteItemColor(RedAt), kRed);
    ASSERT_EQ(PaletteItemColor(BlueAt), kBlue);
    ASSERT_NE(RedAt, BlueAt);
    InitControls3D();
    // The palette menus: the display's colours, eight patterns, eleven widths.
    const int16_t counts[3] = {11, 8, PaletteMenuColorCount()};
    for (int16_t id = 16; id <= 18; ++id) {
      MenuTable[id] = ML_NewMenu(id, reinterpret_cast<const unsigned char*>("\x01P"));
      for (int i = 0; i < counts[id - 16]; ++i)
        M_AppendMenu(MenuTable[id], reinterpret_cast<const unsigned char*>("\x01x"));
    }
    dialog_ = GetNewDialog(kDialog, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    if (set_) DisposeFormatSwatches(set_);
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
    for (int16_t id = 16; id <= 18; ++id) {
      if (MenuTable[id]) M_DisposeMenu(MenuTable[id]);
      MenuTable[id] = nullptr;
    }
    CloseControls3D();
  }
  // The set over the dialog, shown and painted.
  void Make(void* first, void* second) {
    set_ = NewFormatSwatches(dialog_, kColor, kPattern, kWidth, kSample, first, second);
    ASSERT_NE(set_, nullptr);
    ShowDialog(dialog_);
    UpdateWindow(dialog_);
    Pump();
  }
  HWND Port(int16_t item) const { return GetDlgItem(dialog_, item); }
  Pixels Sample() {
    UpdateWindow(Port(kSample));
    Pump();
    return ClientPixels(Port(kSample));
  }
  // The screen point of the port's top-right corner, as the pop-up's log shows it.
  std::string TopRight(int16_t item) const {
    RECT r;
    GetWindowRect(Port(item), &r);
    return std::to_string(r.right) + "," + std::to_string(r.top);
  }
  std::string LastPopUp() const {
    for (auto it = fakes::Log().rbegin(); it != fakes::Log().rend(); ++it)
      if (it->rfind("DoPopUpMenu", 0) == 0) return *it;
    return "";
  }
  DialogPtr dialog_ = nullptr;
  FormatSwatchSet* set_ = nullptr;
  ObjectFillFormat fill_{1, kWhite};
  ObjectLineFormat firstLine_{2, 3, kRed}, secondLine_{2, -1, kBlue};
};

TEST_F(FormatSwatches, TheSetIsTheReferenceValueAndEveryItemAPort) {
  Make(&fill_, &secondLine_);
  EXPECT_EQ(GetDialogRefCon(dialog_), int32_t(intptr_t(set_)));
  EXPECT_EQ(set_->dialog, dialog_);
  EXPECT_EQ(set_->formatKind, kSwatchFill);
  ASSERT_NE(set_->imageList, nullptr);
  EXPECT_EQ(set_->imageList->cellWidth, 20);
  EXPECT_EQ(set_->imageList->cellHeight, 17);
  struct Case {
    int16_t entry, item, menu, image;
    bool enabled;
  } cases[] = {{kColorSwatch, kColor, 18, 8, true},
               {kPatternSwatch, kPattern, 17, 9, true},
               {kLineWidthSwatch, kWidth, 16, 10, false}};  // a fill has no width
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const FormatSwatchEntry& e = set_->entries[c.entry];
    EXPECT_EQ(e.item, c.item);
    EXPECT_EQ(e.menuId, c.menu);
    ASSERT_NE(Control3DAt(e.slot), nullptr);
    EXPECT_EQ(Control3DAt(e.slot)->kind, kControl3DPushButton);
    EXPECT_EQ(GetControl3DImageIndex(e.slot), c.image);
    EXPECT_EQ(GetControl3DImageList(e.slot), set_->imageList);
    EXPECT_EQ(GetControl3DImageIndex2(e.slot), 0);
    EXPECT_EQ(GetControl3DImageList2(e.slot), Control3DArrowImages());
    EXPECT_EQ(Control3DAt(e.slot)->secondImagePosition, 3);
    EXPECT_TRUE(TestControl3DState(e.slot, kControl3DOwnerBit));
    EXPECT_EQ(ClassOf(Port(c.item)), "ZT3DlogPort");
    EXPECT_EQ(IsItemEnabled(c.item), c.enabled);
  }
  EXPECT_EQ(set_->entries[kSampleSwatch].item, kSample);
  EXPECT_EQ(set_->entries[kSampleSwatch].slot, 0);
  EXPECT_EQ(ClassOf(Port(kSample)), "ZT3DlogPort");
}

TEST_F(FormatSwatches, ClicksOnThePortsAreItemHits) {
  Make(&fill_, &secondLine_);
  for (int16_t item : {kColor, kPattern, kSample}) {
    PostMessageA(Port(item), WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    int16_t hit = 0;
    for (int i = 0; i < 50 && hit == 0; ++i) ModalDialog(dialog_, &hit);
    EXPECT_EQ(hit, item);
  }
}

// A format dialog's loop: each swatch hit is tracked, and the queued choices change the
// fill by the rules.
TEST_F(FormatSwatches, PostedClicksOnTheSwatchesChangeTheFill) {
  Make(&fill_, &secondLine_);
  fakes::PopUpResults() = {(18 << 16) | BlueAt, (17 << 16) | 6};  // blue, then pattern 6
  for (int16_t item : {kColor, kPattern}) {
    PostMessageA(Port(item), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    int16_t hit = 0;
    for (int i = 0; i < 50 && hit == 0; ++i) ModalDialog(dialog_, &hit);
    ASSERT_EQ(hit, item);
    TrackFormatSwatch(dialog_, set_, kSwatchFill, hit);
  }
  EXPECT_EQ(fill_.pattern, 6);
  EXPECT_EQ(fill_.color, kBlue);
  EXPECT_TRUE(fakes::PopUpResults().empty());
}

// The line-width swatch looks inactive while disabled, and like the others once enabled.
TEST_F(FormatSwatches, TheDisabledWidthSwatchIsDrawnInactive) {
  Make(&fill_, &secondLine_);
  const Pixels disabled = ClientPixels(Port(kWidth));
  ShowFormatInSwatches(dialog_, set_, kSwatchSecondLine);
  UpdateWindow(Port(kWidth));
  Pump();
  const Pixels enabled = ClientPixels(Port(kWidth));
  ASSERT_GT(disabled.width * disabled.height, 0);
  EXPECT_FALSE(disabled.at == enabled.at);
  ShowFormatInSwatches(dialog_, set_, kSwatchFill);
  UpdateWindow(Port(kWidth));
  Pump();
  EXPECT_TRUE(ClientPixels(Port(kWidth)).at == disabled.at);
}

TEST_F(FormatSwatches, AColourOnNoPatternMakesASolidFillAtTheSwatchCorner) {
  Make(&fill_, &secondLine_);
  fakes::PopUpResults().push_back((18 << 16) | RedAt);
  TrackFormatSwatch(dialog_, set_, kSwatchFill, kColor);
  EXPECT_EQ(fill_.pattern, 2);
  EXPECT_EQ(fill_.color, kRed);
  // No colour is current while there is no pattern.
  EXPECT_EQ(LastPopUp(), "DoPopUpMenu 18 at " + TopRight(kColor) + " flags 0 button 1 checked");
  Pixels p = Sample();
  ASSERT_GT(p.width * p.height, 0);
  EXPECT_EQ(p(p.width / 2, p.height / 2), kRed);
  EXPECT_EQ(p(2, 2), kRed);  // the whole inside
}

TEST_F(FormatSwatches, NoChoiceChangesNothingAndTheCurrentColourIsChecked) {
  fill_ = {2, kBlue};
  Make(&fill_, &secondLine_);
  TrackFormatSwatch(dialog_, set_, kSwatchFill, kColor);
  EXPECT_EQ(fill_.pattern, 2);
  EXPECT_EQ(fill_.color, kBlue);
  EXPECT_EQ(LastPopUp(), "DoPopUpMenu 18 at " + TopRight(kColor) + " flags 0 button 1 checked " +
                             std::to_string(BlueAt));
  EXPECT_EQ(CheckedItems(17), std::vector<int16_t>{2});
  Pixels p = Sample();
  ASSERT_GT(p.width * p.height, 0);
  EXPECT_EQ(p(p.width / 2, p.height / 2), kBlue);
  EXPECT_NE(p(0, 0), kBlue);  // the bevel around it
}

TEST_F(FormatSwatches, APatternOnWhiteMakesItBlack) {
  fill_ = {2, kWhite};
  Make(&fill_, &secondLine_);
  fakes::PopUpResults().push_back((17 << 16) | 5);
  TrackFormatSwatch(dialog_, set_, kSwatchFill, kPattern);
  EXPECT_EQ(fill_.pattern, 5);
  EXPECT_EQ(fill_.color, kBlack);
  EXPECT_EQ(LastPopUp(),
            "DoPopUpMenu 17 at " + TopRight(kPattern) + " flags 0 button 1 checked 2");
}

TEST_F(FormatSwatches, PatternOneChecksNoColourAndShowsTheNoPatternImage) {
  fill_ = {2, kRed};
  Make(&fill_, &secondLine_);
  fakes::PopUpResults().push_back((17 << 16) | 1);
  TrackFormatSwatch(dialog_, set_, kSwatchFill, kPattern);
  EXPECT_EQ(fill_.pattern, 1);
  EXPECT_EQ(fill_.color, kRed);
  ShowFormatInSwatches(dialog_, set_, kSwatchFill);
  EXPECT_TRUE(CheckedItems(18).empty());
  EXPECT_EQ(CheckedItems(17), std::vector<int16_t>{1});
  Pixels p = Sample();
  ASSERT_GT(p.width, 24);
  ASSERT_GT(p.height, 10);
  // The image's cell centred in the inside (here taller than it): its white box framed in
  // black, a red stroke; the bevel left as it was.
  const int left = 2 + (p.width - 4 - 20) / 2, top = 2 + (p.height - 4 - 17) / 2;
  EXPECT_EQ(p(left + 4, top + 3), kBlack);
  EXPECT_EQ(p(left + 6, top + 5), kWhite);
  EXPECT_FALSE(RowsWith(p, kRed).empty());
  for (int y : {0, 1, p.height - 2, p.height - 1})
    for (int x = left; x < left + 20; ++x)
      EXPECT_EQ(p(x, y), p(p.width - 3, y)) << x << "," << y;
  RGBColor window;
  ML_GetSystemColor(kSysColorWindow, &window);
  EXPECT_EQ(p(2, 2), RGB(window.red >> 8, window.green >> 8, window.blue >> 8));
}

TEST_F(FormatSwatches, LinesShowTheirWidthAndAFillDisablesTheWidthSwatchAgain) {
  Make(&fill_, &secondLine_);
  // A hairline of the second line format: one blue row through the middle.
  ShowFormatInSwatches(dialog_, set_, kSwatchSecondLine);
  EXPECT_TRUE(IsItemEnabled(kWidth));
  EXPECT_EQ(CheckedItems(16), std::vector<int16_t>{2});
  Pixels p = Sample();
  EXPECT_EQ(RowsWith(p, kBlue), std::vector<int>{p.height / 2});
  EXPECT_EQ(ColumnsWith(p, kBlue).size(), size_t(p.width - 4));
  // A width chosen from the palette; width 0 draws nothing.
  fakes::PopUpResults().push_back((16 << 16) | 1);
  TrackFormatSwatch(dialog_, set_, kSwatchSecondLine, kWidth);
  EXPECT_EQ(secondLine_.width, 0);
  EXPECT_EQ(LastPopUp(), "DoPopUpMenu 16 at " + TopRight(kWidth) + " flags 0 button 1 checked 2");
  EXPECT_TRUE(RowsWith(Sample(), kBlue).empty());
  // Back to the fill: the width swatch is disabled and its palette unchecked no more.
  ShowFormatInSwatches(dialog_, set_, kSwatchFill);
  EXPECT_FALSE(IsItemEnabled(kWidth));
  EXPECT_FALSE(set_->lineFlag);
}

TEST_F(FormatSwatches, TheFirstLineFormatDrawsACrossOfItsWidth) {
  Make(&firstLine_, &secondLine_);
  ShowFormatInSwatches(dialog_, set_, kSwatchFirstLine);
  EXPECT_TRUE(IsItemEnabled(kWidth));
  EXPECT_EQ(CheckedItems(16), std::vector<int16_t>{5});  // three points
  EXPECT_EQ(CheckedItems(18), std::vector<int16_t>{RedAt});
  Pixels p = Sample();
  RGBColor window;
  ML_GetSystemColor(kSysColorWindow, &window);
  const COLORREF inside = RGB(window.red >> 8, window.green >> 8, window.blue >> 8);
  // Each arm three pixels thick, centred at the middle less half the pen.
  std::vector<int> armRows, armColumns;
  for (int y = 0; y < p.height; ++y)
    if (p(3, y) == kRed) armRows.push_back(y);
  for (int x = 0; x < p.width; ++x)
    if (p(x, 3) == kRed) armColumns.push_back(x);
  const int v = p.height / 2, h = p.width / 2;
  EXPECT_EQ(armRows, (std::vector<int>{v - 1, v, v + 1}));
  EXPECT_EQ(armColumns, (std::vector<int>{h - 1, h, h + 1}));
  EXPECT_EQ(p(3, 3), inside);
  EXPECT_EQ(p(p.width - 3, v), kRed);   // the arms reach the bevel
  EXPECT_EQ(p(h, p.height - 3), kRed);
}

TEST_F(FormatSwatches, DisposingClearsTheReferenceValueAndTheDialogRepaintsSafely) {
  Make(&fill_, &secondLine_);
  const int16_t slot = set_->entries[kColorSwatch].slot;
  DisposeFormatSwatches(set_);
  set_ = nullptr;
  EXPECT_EQ(GetDialogRefCon(dialog_), 0);
  EXPECT_EQ(Control3DAt(slot)->kind, kControl3DFree);
  RedrawWindow(dialog_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  ASSERT_TRUE(IsWindow(Port(kSample)));
  // The ports still paint, but nothing is drawn on their window colour.
  RGBColor window;
  ML_GetSystemColor(kSysColorWindow, &window);
  Pixels p = ClientPixels(Port(kSample));
  ASSERT_GT(p.width * p.height, 0);
  const COLORREF blank = RGB(window.red >> 8, window.green >> 8, window.blue >> 8);
  EXPECT_EQ(std::count(p.at.begin(), p.at.end(), blank), p.width * p.height);
}

}  // namespace
