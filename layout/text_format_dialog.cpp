// Text Format (dialog 5010): font, size, colour and style of a text format, with a sample.
#include <cstring>

#include "dialog_fonts.h"
#include "document_tables.h"
#include "file_font_table.h"
#include "format_dialog_title.h"
#include "text_format_dialogs.h"
#include "format_swatches.h"
#include "menu_setup.h"
#include "selection_format.h"
#include "size_menu_sizes.h"
#include "tb_fonts.h"
#include "tb_menus.h"
#include "tb_ports.h"
#include "text_format_font.h"
#include "text_utils.h"

namespace {

// The numbers are the dialog's item numbers, and code below tests ranges of them, so renumbering
// an item means checking those ranges too.
constexpr int16_t kTextFormatDialog = 5010;
constexpr int16_t kOK = 1, kCancel = 2, kFontPopup = 3, kSizePopup = 4, kColourSwatch = 5;
constexpr int16_t kParagraph = 6, kPlain = 7, kCase = 19, kSample = 23, kCasePopup = 37;
constexpr int16_t kSwatchSample = 41;
// kLastStyle is the case box itself, so a loop from kPlain + 1 to kLastStyle covers the eleven
// boxes of kStyleBoxes (8 to 18) and kCase (19).
constexpr int16_t kFirstLabel = 20, kLastLabel = 22, kLastStyle = 19;
constexpr int16_t kCaseMenu = 10005;
// Two bits of the style word hold the letter case: 0 for none, else the item of the case pop-up.
// Style 0x0020 gives 0x0020 >> 4 = 2, the second item.
constexpr uint16_t kCaseBits = 0x0030;
constexpr int kCaseShift = 4;
// Result types number, date and time (bits 2, 3, 4): their fields take no paragraph.
constexpr uint8_t kValueResultTypes = 0x1C;

// The style boxes and the style word's bits they show.
struct StyleBox {
  int16_t item;
  uint16_t bit;
};
// ShowStyle reads this table from bit to box and ReadItems from box to bit. No entry may use a bit
// of kCaseBits, which the case box and its pop-up own.
constexpr StyleBox kStyleBoxes[] = {{8, 0x0100},  {9, 0x0200},  {10, 0x0400}, {11, 0x0040},
                                    {12, 0x0080}, {13, 0x2000}, {14, 0x4000}, {15, 0x0001},
                                    {16, 0x0002}, {17, 0x0004}, {18, 0x0008}};
// Boxes of which at most one is checked.
constexpr int16_t kExclusive[][3] = {{10, 11, 12}, {13, 14, 0}, {17, 18, 0}};

// The Font menu's item named as the font of the file's index; 0 when that font is missing.
int16_t FontItemOf(FileRecord* file, int16_t fontIndex, MenuHandle fonts) {
  if (!fonts || !FileFontAvailable(fontIndex, file)) return 0;
  Str255 name, item;
  GetFontName(FileFontNumber(fontIndex, file), name);
  const int16_t count = CountMItems(fonts);
  for (int16_t i = 1; i <= count; ++i) {
    GetItem(fonts, i, item);
    // Names match on length first and then byte for byte, so a difference in case alone is no
    // match.
    if (item[0] == name[0] && std::memcmp(item + 1, name + 1, name[0]) == 0) return i;
  }
  return 0;
}

// Finds the Size menu item that stands for the format's size. Without kSizeNotInMenu a standard
// item is tried first, then the custom item if its text already reads as that size, else item 1.
// With the flag the size is written into the custom item, which changes the shared menu.
int16_t SizeItemOf(const TextFormat& format, MenuHandle sizes) {
  Str255 text;
  if (!(format.flags & kSizeNotInMenu)) {
    if (const int16_t item = SizeMenuItemOfSize(format.size)) return item;
    GetItem(sizes, kSizeMenuCustomSizeItem, text);
    return StringToLongDigits(text) == format.size ? kSizeMenuCustomSizeItem : 1;
  }
  SizeMenuCustomText(format.size, text);
  if (sizes) SetItem(sizes, kSizeMenuCustomSizeItem, text);
  return kSizeMenuCustomSizeItem;
}

void EnableParagraphButton(const ParaStyle* paraStyle) {
  EnableDItem(kParagraph, paraStyle != nullptr && !(gSelectionSummary.resultTypeMask & kValueResultTypes));
}

void ShowStyle(uint16_t style) {
  SetItemChecked(kPlain, style == 0);
  for (const StyleBox& box : kStyleBoxes) SetItemChecked(box.item, (style & box.bit) != 0);
  const int16_t letterCase = int16_t((style & kCaseBits) >> kCaseShift);
  SetItemChecked(kCase, letterCase != 0);
  // The pop-up needs a current item even when no case is set, so it shows item 1. The unchecked
  // case box is what says that the item doesn't count.
  SetPopupItemValue(kCasePopup, letterCase != 0 ? letterCase : 1);
}

// A style box was clicked (the dialog has toggled it): the group it excludes, then Plain.
void ClickStyleBox(int16_t item) {
  // A click on Plain leaves it checked even if the toggle has just cleared it; it goes off only
  // when another style or the case is chosen.
  if (item == kPlain) {
    SetItemChecked(kPlain, true);
    for (int16_t i = kPlain + 1; i <= kLastStyle; ++i) SetItemChecked(i, false);
    return;
  }
  // Exclusion matters only when the click turned the box on. Checking 11 finds it in {10, 11, 12}
  // and clears 10 and 12. The zeros pad shorter groups and are skipped as items.
  if (IsItemChecked(item))
    for (const auto& group : kExclusive) {
      bool member = false;
      for (int16_t i : group) member = member || i == item;
      if (member)
        for (int16_t i : group)
          if (i != 0 && i != item) SetItemChecked(i, false);
    }
  bool any = false;
  for (int16_t i = kPlain + 1; i <= kLastStyle; ++i) any = any || IsItemChecked(i);
  // Plain is derived: it is checked exactly when none of items 8 to 19 is.
  SetItemChecked(kPlain, !any);
}

// The items read into format (fonts by the file's list); saved gives the font when no
// font item is chosen.
void ReadItems(FileRecord* file, const TextFormat& saved, const ObjectFillFormat& colour,
               MenuHandle fonts, MenuHandle sizes, TextFormat* format) {
  // The size flag and the style word are rebuilt from the items below, so both are cleared first.
  // The other flags keep what the caller put in format.
  format->flags = uint16_t(format->flags & ~kSizeNotInMenu);
  format->style = 0;
  const int16_t fontItem = GetPopupItemValue(kFontPopup);
  format->font = saved.font;
  if (fontItem > 0 && fonts) {
    Str255 name;
    GetItem(fonts, fontItem, name);
    int16_t number = 0;
    // The menu knows a font by name and the format by its index in the file, so the choice goes
    // from name to font number to file index.
    GetFNum(name, &number);
    format->font = FileFontIndex(number, file);
  }
  const int16_t sizeItem = GetPopupItemValue(kSizePopup);
  // Items 1 to 11 map to entries 0 to 10 of SizeMenuSizes. Another value, including 0 for no item,
  // takes the size from the custom item's text.
  if (sizeItem >= 1 && sizeItem <= 11) {
    format->size = SizeMenuSizes[sizeItem - 1];
  } else {
    Str255 text;
    GetItem(sizes, kSizeMenuCustomSizeItem, text);
    const int32_t size = StringToLongDigits(text);
    // A custom text that reads as 0 or lies beyond int16_t, such as 40000, leaves the size already
    // in format.
    if (size > 0 && size <= 32767) format->size = int16_t(size);
    format->flags |= kSizeNotInMenu;
  }
  for (const StyleBox& box : kStyleBoxes)
    if (IsItemChecked(box.item)) format->style |= box.bit;
  if (IsItemChecked(kCase)) {
    const int16_t letterCase = GetPopupItemValue(kCasePopup);
    // The pop-up counts only while the case box is checked. The range keeps the value inside its
    // two bits: item 3 becomes 0x0030.
    if (letterCase >= 1 && letterCase <= 3) format->style |= uint16_t(letterCase << kCaseShift);
  }
  format->colour = ColourValueOf(colour.color);
  UseTextFormatFont(file, format);
  // Whatever font was chosen in the current port while the format was resolved, the port leaves
  // here with font 0 and size 0.
  if (CurrentPort) {
    ML_TextFont(CurrentPort, 0);
    ML_TextSize(CurrentPort, 0);
  }
}

}  // namespace

// Edits the format in rounds: the items are read into gWorkFormat, the sample is drawn from it,
// and ModalDialog waits for the next item. The caller's format is filled from the items only on OK
// or Paragraph.
Boolean TextFormatDialog(FileRecord* file, int16_t sampleKind, Boolean* paragraphRequest,
                         const ParaStyle* paraStyle, TextFormat* format,
                         const ParaStyle* sampleParaStyle) {
  if (paragraphRequest) *paragraphRequest = 0;
  if (!format) return 0;
  // Besides restoring the format on Cancel, this copy supplies the flags of each round and the
  // font when no font item is chosen.
  const TextFormat saved = *format;
  std::memcpy(gWorkFormat, format, sizeof *format);
  SetFormatDialogTitle(file);
  DialogPtr dialog = GetNewDialog(kTextFormatDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  for (int16_t item = kFirstLabel; item <= kLastLabel; ++item)
    SetStaticTextStyle(item, DialogTextStyle.font, DialogTextStyle.size, DialogTextStyle.face,
                       nullptr, -1);
  MenuHandle fonts = MenuTable[kFontMenuId];
  MenuHandle sizes = MenuTable[kSizeMenuId];
  FillSizeMenuSizes(sizes);
  if (fonts) InstallPopupMenuItem(kFontPopup, 0, FontItemOf(file, format->font, fonts), fonts, 0, false, true);
  // sizeItem remembers the last real size choice, so the pop-up can go back to it when the custom
  // size dialog is cancelled.
  int16_t sizeItem = SizeItemOf(*format, sizes);
  if (sizes) InstallPopupMenuItem(kSizePopup, 0, sizeItem, sizes, 0, false, true);
  // The case menu is made for this dialog and disposed of at the end. The Font and Size menus come
  // from MenuTable and must outlive it.
  MenuHandle cases = ML_GetMenu(kCaseMenu);
  if (cases) InstallPopupMenuItem(kCasePopup, 0, 1, cases, 0, false, true);
  // The colour swatch edits a solid fill in the text colour.
  ObjectFillFormat colour{kSolidPattern, ColourRefOf(format->colour)};
  FormatSwatchSet* swatches =
      NewFormatSwatches(dialog, kColourSwatch, 0, 0, kSwatchSample, &colour, nullptr);
  if (swatches) ShowFormatInSwatches(dialog, swatches, kSwatchFill);
  ShowStyle(format->style);
  EnableParagraphButton(paraStyle);
  InstallFormatSampleItem(dialog, kSample, file, sampleKind, sampleParaStyle);
  ShowDialog(dialog);

  TextFormat* work = reinterpret_cast<TextFormat*>(gWorkFormat);
  int16_t item = kCancel;
  for (;;) {
    // Each round starts from the original flags, so a size flag set in one round doesn't linger
    // after a standard size is picked.
    work->flags = saved.flags;
    ReadItems(file, saved, colour, fonts, sizes, work);
    DrawFormatSample(file, dialog, kSample, sampleKind, sampleParaStyle);
    ModalDialog(dialog, &item);
    if (item == kOK || item == kParagraph) {
      // The items are read once more, straight into the caller's record, so an unusable custom
      // size falls back to the caller's own size.
      ReadItems(file, saved, colour, fonts, sizes, format);
      break;
    }
    if (item == kCancel) {
      *format = saved;
      break;
    }
    switch (item) {
      case kFontPopup:
        // No size is a bitmap font's to mark; the Paragraph rule again.
        EnableParagraphButton(paraStyle);
        break;
      case kSizePopup: {
        const int16_t chosen = GetPopupItemValue(kSizePopup);
        // This item is a command, not a size: it opens the custom size dialog. The pop-up is then
        // set back to sizeItem, so ReadItems in the next round doesn't take the command for a
        // size.
        if (chosen == kSizeMenuCustomItem) {
          Str255 text;
          GetItem(sizes, kSizeMenuCustomSizeItem, text);
          if (CustomSizeDialog(text)) {
            SetItem(sizes, kSizeMenuCustomSizeItem, text);
            sizeItem = kSizeMenuCustomSizeItem;
          }
        } else if (chosen > 0) {
          sizeItem = chosen;
        }
        SetPopupItemValue(kSizePopup, sizeItem);
        RedrawDItem(dialog, kSizePopup, true);
        break;
      }
      case kColourSwatch:
        // The swatches were given the address of colour, so the next ReadItems picks up the colour
        // from there.
        TrackFormatSwatch(dialog, swatches, kSwatchFill, kColourSwatch);
        break;
      case kCasePopup:
        // Picking a case implies wanting one, so the box is checked for the user and Plain goes
        // off.
        SetItemChecked(kCase, true);
        SetItemChecked(kPlain, false);
        break;
      default:
        if (item >= kPlain && item <= kLastStyle) ClickStyleBox(item);
        break;
    }
  }
  // The swatches and the sample item are tied to the dialog, so they go before it does.
  DisposeFormatSwatches(swatches);
  ForgetFormatSampleItem(dialog);
  DisposeDialog(&dialog);
  if (cases) M_DisposeMenu(cases);
  if (paragraphRequest) *paragraphRequest = item == kParagraph;
  return item == kOK || item == kParagraph;
}
