// The format dialogs' swatches in their dialog: 3-D buttons on user-item ports that pop up
// the palette menus, and the sample that shows the fill or line being edited.
#include <windows.h>

#include <algorithm>

#include "colors.h"
#include "app_globals.h"
#include "controls_3d.h"
#include "document_tables.h"
#include "format_swatches.h"
#include "menu_setup.h"
#include "menu_state.h"
#include "palette_menus.h"
#include "status_regions.h"
#include "tb_memory.h"
#include "tb_winui.h"

namespace {

constexpr int16_t kSwatchImages = 350, kSwatchCellWidth = 20, kSwatchCellHeight = 17;
constexpr int16_t kFirstSymbolImage = 8;  // 8 colour, 9 pattern, 10 line width
constexpr int16_t kNoPatternImage = 17;
constexpr int16_t kArrowImage = 0, kArrowFromRight = 3;
constexpr int16_t kPatternList = 128;
constexpr uint8_t kNoPattern = 1;
constexpr int16_t kEitherButton = 1;  // the pop-up tracks both buttons
constexpr int16_t kSwatchMenus[3] = {kColorMenuId, kPatternMenuId, kLineWidthMenuId};

FormatSwatchSet* SetOf(DialogPtr dialog) {
  return dialog ? reinterpret_cast<FormatSwatchSet*>(intptr_t(GetDialogRefCon(dialog)))
                : nullptr;
}

// The entry (0 to 3) of an item; -1 for an item of no entry.
int16_t EntryOf(const FormatSwatchSet& set, int16_t item) {
  if (item <= 0) return -1;
  for (int16_t e = 0; e <= kSampleSwatch; ++e)
    if (set.entries[e].item == item) return e;
  return -1;
}

MenuHandle PaletteMenu(int16_t menuId) {
  return menuId >= 0 && menuId <= kLastTableMenu ? MenuTable[menuId] : nullptr;
}

// What the current kind's format shows; false when that format is missing.
struct ShownFormat {
  uint8_t pattern;
  int8_t width;
  uint32_t color;
};
bool CurrentFormat(const FormatSwatchSet& set, ShownFormat* shown) {
  if (set.formatKind == kSwatchFill) {
    auto* f = static_cast<const ObjectFillFormat*>(set.firstFormat);
    if (!f) return false;
    *shown = {f->pattern, 0, f->color};
    return true;
  }
  auto* f = static_cast<const ObjectLineFormat*>(set.formatKind == kSwatchSecondLine
                                                     ? set.secondFormat
                                                     : set.firstFormat);
  if (!f) return false;
  *shown = {f->pattern, f->width, f->color};
  return true;
}

// A sunken bevel, the inside in the window colour, then the format: the no-pattern image,
// or the pattern in the format's colour over the whole inside (a fill) or as lines through
// the middle (a cross for the first line format, one horizontal line for the second).
void DrawSample(const FormatSwatchSet& set, GrafPtr port, const Rect& r) {
  DrawBevelFrame(&r, true);
  // The inside is what the bevel leaves: two pixels of edge in colour, a plain frame else.
  const int16_t bevel = ColorDisplay ? 2 : 1;
  Rect inside{int16_t(r.left + bevel), int16_t(r.top + bevel), int16_t(r.right - bevel),
              int16_t(r.bottom - bevel)};
  if (inside.right <= inside.left || inside.bottom <= inside.top) return;
  const RGBColor back = port->backColor;
  RGBColor window;
  ML_GetSystemColor(kSysColorWindow, &window);
  ML_RGBBackColor(port, &window);
  ML_EraseRect(port, &inside);
  ShownFormat f;
  if (!CurrentFormat(set, &f)) {
    ML_RGBBackColor(port, &back);
    return;
  }
  if (f.pattern == kNoPattern) {
    const int16_t h = int16_t(inside.left + (inside.right - inside.left - kSwatchCellWidth) / 2);
    const int16_t v = int16_t(inside.top + (inside.bottom - inside.top - kSwatchCellHeight) / 2);
    if (set.imageList) WinUiDrawImageState(port, set.imageList->list, kNoPatternImage, h, v, 0);
  } else {
    Pattern pattern;
    ML_GetIndPattern(pattern, kPatternList, f.pattern);
    ML_PenPat(port, pattern);
    SetForeColorRef(f.color);
    if (set.formatKind == kSwatchFill) {
      ML_PaintRect(port, &inside);
    } else if (f.width != 0) {
      // A hairline shows as one pixel; the pen hangs right of and below its path, so a
      // line is centred by starting half the pen before the middle.
      const int16_t most =
          int16_t(std::min(inside.right - inside.left, inside.bottom - inside.top));
      const int16_t pen = std::min<int16_t>(f.width < 0 ? 1 : f.width, most);
      ML_PenSize(port, pen, pen);
      const int16_t h = int16_t((inside.left + inside.right) / 2 - pen / 2);
      const int16_t v = int16_t((inside.top + inside.bottom) / 2 - pen / 2);
      ML_MoveTo(port, inside.left, v);
      ML_LineTo(port, int16_t(inside.right - pen), v);
      if (set.formatKind == kSwatchFirstLine) {
        ML_MoveTo(port, h, inside.top);
        ML_LineTo(port, h, int16_t(inside.bottom - pen));
      }
    }
    ML_PenNormal(port);
    ML_ForeColor(port, kOldBlack);
  }
  ML_RGBBackColor(port, &back);
}

void DrawSampleNow(DialogPtr dialog, const FormatSwatchSet& set) {
  if (set.entries[kSampleSwatch].item) SwatchItemProc(dialog, set.entries[kSampleSwatch].item);
}

// A port over the item, drawn by the swatch procedure.
void InstallSwatchPort(DialogPtr dialog, int16_t item) {
  InstallUserItemPort(item);
  SetUserItemProc(dialog, item, SwatchItemProc);
}

}  // namespace

FormatSwatchSet* NewFormatSwatches(DialogPtr dialog, int16_t colorItem, int16_t patternItem,
                                   int16_t lineWidthItem, int16_t sampleItem, void* firstFormat,
                                   void* secondFormat) {
  if (!dialog) return nullptr;
  auto* set = reinterpret_cast<FormatSwatchSet*>(NewPtrClear(sizeof(FormatSwatchSet)));
  if (!set) return nullptr;
  set->dialog = dialog;
  set->firstFormat = firstFormat;
  set->secondFormat = secondFormat;
  set->formatKind = kSwatchFill;
  set->lineFlag = 0;
  set->imageList = LoadImageList(kSwatchImages, kSwatchCellWidth, kSwatchCellHeight);
  SetDialogRefCon(dialog, int32_t(intptr_t(set)));
  DialogPtr previous = SetCurrentDialog(dialog);
  const int16_t items[3] = {colorItem, patternItem, lineWidthItem};
  for (int16_t e = kColorSwatch; e <= kLineWidthSwatch; ++e) {
    if (!items[e]) continue;
    const int16_t slot = NewControl3D(kControl3DPushButton);
    if (!slot) {
      SetCurrentDialog(previous);
      DisposeFormatSwatches(set);
      return nullptr;
    }
    SetControl3DImage(slot, set->imageList, int16_t(kFirstSymbolImage + e), -1);
    SetControl3DImage2(slot, Control3DArrowImages(), kArrowImage, kArrowFromRight);
    SetControl3DState(slot, kControl3DOwnerBit, true);
    set->entries[e] = {items[e], slot, kSwatchMenus[e]};
    InstallSwatchPort(dialog, items[e]);
    EnableDItem(items[e], e != kLineWidthSwatch || set->lineFlag);
  }
  if (sampleItem) {
    set->entries[kSampleSwatch] = {sampleItem, 0, 0};
    InstallSwatchPort(dialog, sampleItem);
  }
  SetCurrentDialog(previous);
  return set;
}

void DisposeFormatSwatches(FormatSwatchSet* set) {
  if (!set) return;
  if (set->dialog && SetOf(set->dialog) == set) SetDialogRefCon(set->dialog, 0);
  set->firstFormat = set->secondFormat = nullptr;
  for (FormatSwatchEntry& e : set->entries)
    if (e.slot) DisposeControl3D(e.slot);
  if (set->imageList) DisposeImageList(set->imageList);
  DisposePtr(reinterpret_cast<Ptr>(set));
}

void ShowFormatInSwatches(DialogPtr dialog, FormatSwatchSet* set, uint8_t kind) {
  if (!set || kind > kSwatchSecondLine) return;
  set->formatKind = kind;
  set->lineFlag = kind != kSwatchFill;
  ShownFormat f;
  if (CurrentFormat(*set, &f)) {
    CheckOnlyMenuItem(PaletteMenu(kColorMenuId),
                      f.pattern == kNoPattern ? 0 : PaletteItemForColor(f.color));
    CheckOnlyMenuItem(PaletteMenu(kPatternMenuId), f.pattern);
    if (set->lineFlag) CheckOnlyMenuItem(PaletteMenu(kLineWidthMenuId), LineWidthMenuItem(f.width));
  }
  if (int16_t item = set->entries[kLineWidthSwatch].item) {
    DialogPtr previous = SetCurrentDialog(dialog);
    EnableDItem(item, set->lineFlag);
    SetCurrentDialog(previous);
  }
  DrawSampleNow(dialog, *set);
}

void TrackFormatSwatch(DialogPtr dialog, FormatSwatchSet* set, uint8_t kind, int16_t item) {
  if (!set) return;
  const int16_t entry = EntryOf(*set, item);
  if (entry < kColorSwatch || entry > kLineWidthSwatch) return;
  ShowFormatInSwatches(dialog, set, kind);
  MenuHandle menu = PaletteMenu(set->entries[entry].menuId);
  HWND window = GetDlgItem(dialog, item);
  if (!menu || !window) return;
  DialogPtr previous = SetCurrentDialog(dialog);
  Rect r;
  if (!FocusUserItemPort(dialog, item, &r, true)) {
    SetCurrentDialog(previous);
    return;
  }
  POINT corner{r.right, r.top};
  ClientToScreen(window, &corner);
  int16_t chosen = 0;  // the menus were checked above
  PopUpControl3DMenu(set->entries[entry].slot, &r, menu,
                     Point{int16_t(corner.x), int16_t(corner.y)}, &chosen, kEitherButton, 0,
                     window, true);
  FocusUserItemPort(dialog, item, &r, false);
  SetCurrentDialog(previous);
  if (!chosen) return;
  ApplySwatchChoice(set, entry, chosen);
  DrawSampleNow(dialog, *set);
}

void SwatchItemProc(DialogPtr dialog, int16_t item) {
  FormatSwatchSet* set = SetOf(dialog);
  if (!set) return;
  const int16_t entry = EntryOf(*set, item);
  if (entry < 0) return;
  DialogPtr previous = SetCurrentDialog(dialog);
  Rect r;
  if (GrafPort* port = FocusUserItemPort(dialog, item, &r, true)) {
    if (entry == kSampleSwatch)
      DrawSample(*set, port, r);
    else if (IsItemEnabled(item))
      DrawControl3D(set->entries[entry].slot, &r);
    else
      DrawControl3DDisabled(set->entries[entry].slot, &r);
    FocusUserItemPort(dialog, item, &r, false);
  }
  SetCurrentDialog(previous);
}
