// Graphic Format (5008): how pictures and container values sit in their frame.
#include <cstring>

#include "apply_to_selection.h"
#include "controls_3d.h"
#include "dialogs.h"
#include "document_tables.h"
#include "exchange_drawing.h"
#include "format_dialog_title.h"
#include "format_dialogs.h"
#include "default_format.h"
#include "pending_services.h"
#include "tb_menus.h"
#include "text_menus.h"
#include "tb_ports.h"
#include "tb_winui.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kLeftSample = 313, kRightSample = 300;
constexpr uint32_t kCopyRaster = 0xCC0020;

// The word the dialog shows, kept for its preview.
GraphicFormat gShown = 0;

// Builds the word afresh from the items, so bits without an item, such as kPictureColourBit, come
// out clear. Fitting choices 1 to 4 less one are the reduce and enlarge bits: "Reduce or Enlarge"
// is 4, giving 3, both bits. Centre is stored as neither side's bit.
GraphicFormat WordOfItems() {
  const int16_t fitting = int16_t(GetPopupItemValue(kGraphicFitting) - 1);
  GraphicFormat word = GraphicFormat(fitting < 0 ? 0 : fitting & 3);
  // Crop does not scale, so the proportions bit is left out even if the box is still checked.
  if (fitting > 0 && IsItemChecked(kGraphicProportions)) word |= kGraphicKeepProportions;
  const int16_t across = GetPopupItemValue(kGraphicHorizontal);
  if (across == 1) word |= kGraphicLeft;
  if (across == 3) word |= kGraphicRight;
  const int16_t down = GetPopupItemValue(kGraphicVertical);
  if (down == 1) word |= kGraphicTop;
  if (down == 3) word |= kGraphicBottom;
  return word;
}

void DrawSample(GrafPtr port, Rect half, int16_t bitmap) {
  RGBColor face{};
  ML_GetSystemColor(kSysColorBtnFace, &face);
  FillRectColor(&half, &face);
  DrawBevelFrame(&half, true);
  // Keeps the picture off the bevel just drawn.
  half = Rect{int16_t(half.left + 2), int16_t(half.top + 2), int16_t(half.right - 2), int16_t(half.bottom - 2)};
  int16_t width = 0, height = 0;
  if (!ML_GetLibraryBitmapSize(bitmap, &width, &height)) return;
  const Rect picture{0, 0, width, height};
  Rect placed{};
  FitPictureInFrame(&picture, &half, gShown, &placed);
  // A cropped picture may be placed larger than its frame; the clip keeps it out of the other
  // half.
  ML_ClipRect(port, &half);
  ML_DrawLibraryBitmap(port, bitmap, &placed, kCopyRaster);
  // Opens the clip again, or the second sample and later drawing in this port would be cut to this
  // half.
  Rect everything{-32767, -32767, 32767, 32767};
  ML_ClipRect(port, &everything);
}

// Called back by the dialog and reads gShown, so that word must be current before the dialog is
// shown or the item redrawn.
void DrawPreview(DialogPtr dialog, int16_t item) {
  Rect r{};
  GrafPtr port = reinterpret_cast<GrafPtr>(FocusUserItemPort(dialog, item, &r, true));
  if (port == nullptr) return;
  const int16_t middle = int16_t((r.left + r.right) / 2);
  DrawSample(port, Rect{r.left, r.top, middle, r.bottom}, kLeftSample);
  DrawSample(port, Rect{middle, r.top, r.right, r.bottom}, kRightSample);
  FocusUserItemPort(dialog, item, &r, false);
}

// Only availability changes, not the check mark, so the earlier choice returns when the user
// leaves Crop.
void EnableProportions() { EnableDItem(kGraphicProportions, GetPopupItemValue(kGraphicFitting) != 1); }

}  // namespace

// Writes *word only on OK. A missing menu or failed set-up skips the modal loop and ends like
// Cancel, through the same clean-up.
Boolean GraphicFormatDialog(GraphicFormat* word) {
  DialogPtr dialog = GetNewDialog(kGraphicFormatDialog, 0);
  if (dialog == nullptr) return false;
  MenuHandle fitting = TextMenu(kFittingMenu, {"Crop", "Reduce", "Enlarge", "Reduce or Enlarge"});
  MenuHandle across = TextMenu(kHorizontalPlaceMenu, {"Left", "Center", "Right"});
  MenuHandle down = TextMenu(kVerticalPlaceMenu, {"Top", "Center", "Bottom"});
  const GraphicFormat w = *word;
  // The reverse of WordOfItems: a word with only the enlarge bit gives 1 + 0 + 2 = 3, "Enlarge".
  if (fitting != nullptr)
    InstallPopupMenuItem(kGraphicFitting, 32767, int16_t(1 + (w & 1) + 2 * ((w >> 1) & 1)), fitting, 0, false, true);
  // Left wins if both side bits are set, and neither means Center; the vertical menu treats top
  // and bottom alike.
  if (across != nullptr)
    InstallPopupMenuItem(kGraphicHorizontal, 32767, (w & kGraphicLeft) ? 1 : (w & kGraphicRight) ? 3 : 2,
                         across, 0, false, true);
  if (down != nullptr)
    InstallPopupMenuItem(kGraphicVertical, 32767, (w & kGraphicTop) ? 1 : (w & kGraphicBottom) ? 3 : 2, down,
                         0, false, true);
  SetItemChecked(kGraphicProportions, (w & kGraphicKeepProportions) != 0);
  InstallUserItemPort(kGraphicPreview);
  SetUserItemProc(dialog, kGraphicPreview, DrawPreview);
  Boolean accepted = false;
  if (fitting != nullptr && across != nullptr && down != nullptr && !DialogSetUpFailed(dialog)) {
    EnableProportions();
    gShown = WordOfItems();
    ShowDialog(dialog);
    int16_t item = kCancel;
    for (;;) {
      // Each pass redraws first, so the preview shows the word computed at the end of the pass
      // before.
      RedrawDItem(dialog, kGraphicPreview, true);
      ModalDialog(dialog, &item);
      if (item == kOK || item == kCancel) break;
      if (item == kGraphicFitting) EnableProportions();
      gShown = WordOfItems();
    }
    if (item == kOK) {
      *word = WordOfItems();
      accepted = true;
    }
  }
  // The dialog goes first because its pop-up items still refer to these menus.
  DisposeDialog(&dialog);
  for (MenuHandle menu : {fitting, across, down})
    if (menu != nullptr) M_DisposeMenu(menu);
  return accepted;
}

void DoGraphicFormat(FileRecord* file) {
  SetFormatDialogTitle(file);
  GraphicFormat word = gDefaultFormat.graphic;
  if (!GraphicFormatDialog(&word)) return;
  // Stored before applying: ApplyToSelection is handed only the attribute number, not the new
  // word.
  gDefaultFormat.graphic = word;
  ApplyToSelection(file, kGraphicFormatAttribute, 1);
}
