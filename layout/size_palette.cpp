/*
 * Shows the edges, width and height of the layout's selection in six boxes and turns typed numbers
 * into moves, resizes or part height changes. Each box has a pixel value in values and its
 * converted form in shownValues, while typed characters stay in entry until CommitSizePaletteEntry
 * parses them back to pixels. A changed object is measured again and comes back through
 * SizePaletteShowRect to SetSizePaletteValues, which ends the entry, so the commit has to open it
 * anew. The text edit session is shared with other editors through EditKind.
 */
#include "size_palette.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "content_areas.h"
#include "document_tables.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_units.h"
#include "layout_window_state.h"
#include "number_utils.h"
#include "port_stack.h"
#include "rulers.h"
#include "ruler_scale.h"
#include "selection_operations.h"
#include "size_values.h"
#include "tb_events.h"
#include "tb_fixed.h"
#include "tb_numbers.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_winui.h"
#include "zoom.h"

// Null while the palette is hidden; ToggleSizePalette allocates and frees it.
SizePaletteState* SizePalette = nullptr;
FileRecord* SizePaletteFile = nullptr;
GrafPtr SizePalettePort = nullptr;

namespace {

constexpr uint16_t kSizeEditFlags = 0x30;
constexpr int16_t kUnitNameList = 19;
constexpr int16_t kItemSymbols = 2730;
constexpr size_t kSelectAllChars = 10;
constexpr int16_t kUnitNameReach = 30;
constexpr unsigned char kEnter = 3, kTab = 9, kReturn = 13, kBackspace = 8, kDelete = 127,
                        kLeftArrow = 28, kRightArrow = 29;

Boolean Vertical(int16_t item) { return item == kSizeTop || item == kSizeBottom || item == kSizeHeight; }

char Separator() { return char(LocaleDecimalSeparator()); }

uint8_t Unit() { return MeasurementUnitOf(SizePaletteFile); }

int16_t SelectedPart(FileRecord* file) {
  const PartList* parts = file != nullptr ? PartListOf(file) : nullptr;
  return parts != nullptr ? parts->selected : -1;
}

// The editing flag alone is not enough: EditKind is shared, so the flag may still be set when
// another editor holds the session.
Boolean EntryActive() {
  return SizePalette != nullptr && SizePalette->editing && EditKind == kEditKindSizePalette;
}

// Drops the typed text without parsing it. The session is ended only while it is the palette's
// own, and the flag is cleared last because EntryActive reads it.
void AbandonEntry() {
  if (SizePalette == nullptr) return;
  if (EntryActive()) EndTextEditSession();
  SizePalette->editing = 0;
}

Boolean InRect(Point p, const Rect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The index order (left, top, right, bottom, width, height) must match the values array in
// SetSizePaletteValues.
void InitItemRects(SizePaletteState* s) {
  static constexpr int16_t kTops[kSizeItemCount] = {5, 21, 37, 53, 75, 91};
  for (int16_t i = 0; i < kSizeItemCount; ++i)
    s->itemRects[i] = Rect{22, kTops[i], 72, int16_t(kTops[i] + 15)};
}

std::string ShownText(int16_t item) {
  if (EntryActive() && SizePalette->editedItem == item) return SizePalette->entry;
  return FormatSizeValue(SizePalette->shownValues[item], Unit(), Separator());
}

// The text is set flush right from its measured width, so an entry wider than the box loses its
// left end to the clip. The clip is afterwards opened to the whole port, not put back to what it
// was.
void DrawBox(int16_t item, Boolean active) {
  GrafPtr port = SizePalettePort;
  if (port == nullptr || SizePalette == nullptr) return;
  Rect box = SizePalette->itemRects[item];
  Rect inner = {int16_t(box.left + 1), int16_t(box.top + 1), int16_t(box.right - 1), int16_t(box.bottom - 1)};
  ML_ClipRect(port, &inner);
  const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF}, face = SystemColour(kSysColorBtnFace);
  const RGBColor text = active ? RGBColor{0, 0, 0} : SystemColour(kSysColorBtnShadow);
  WinUiFillRectColor(port, &inner, active ? &white : &face);
  UseSmallFont(port);
  ML_RGBForeColor(port, &text);
  const std::string s = ShownText(item);
  const auto* chars = reinterpret_cast<const unsigned char*>(s.data());
  const int16_t width = HTBStringWidth(port, chars, int16_t(s.size()));
  HTBDrawStringPtr(port, chars, int16_t(s.size()), int16_t(box.right - width - 1), int16_t(box.bottom - 2),
                   0, kJustLeft);
  ML_ClipRect(port, &port->portRect);
}

void DrawAllInactive() {
  for (int16_t i = 0; i < kSizeItemCount; ++i) DrawBox(i, 0);
}

// Which item the selection or the part lets a key go to next.
int16_t NextItem(int16_t item, Boolean backwards, Boolean partSelected) {
  // A part offers only its bottom and height, so forwards and backwards both swap between these
  // two.
  if (partSelected) return item == kSizeBottom ? kSizeHeight : kSizeBottom;
  if (backwards) return item == 0 ? kSizeHeight : int16_t(item - 1);
  return item == kSizeHeight ? 0 : int16_t(item + 1);
}

// selStart may lie after selEnd once a selection is extended, hence the sorted from and to. With
// "12.5", characters 1 to 3 selected and 7 typed, the entry becomes "175" with the caret at 2.
void TypeIntoEntry(unsigned char key) {
  SizePaletteState& s = *SizePalette;
  int16_t from = std::min(s.selStart, s.selEnd), to = std::max(s.selStart, s.selEnd);
  const int16_t length = int16_t(s.entry.size());
  switch (key) {
    case kBackspace:
      // A bare caret is widened by one character so that the same erase serves both cases; at the
      // start of the text it erases nothing.
      if (from == to && from > 0) --from;
      s.entry.erase(size_t(from), size_t(to - from));
      s.selStart = s.selEnd = from;
      return;
    case kDelete:
      if (from == to && to < length) ++to;
      s.entry.erase(size_t(from), size_t(to - from));
      s.selStart = s.selEnd = from;
      return;
    case kLeftArrow:
      // With a selection the arrow only collapses it to that side; a bare caret moves by one.
      s.selStart = s.selEnd = from == to ? int16_t(std::max(0, from - 1)) : from;
      return;
    case kRightArrow:
      s.selStart = s.selEnd = from == to ? int16_t(std::min<int>(length, to + 1)) : to;
      return;
    default:
      if (key < ' ') return;  // Escape and the vertical arrows change nothing in one line
      s.entry.replace(size_t(from), size_t(to - from), 1, char(key));
      s.selStart = s.selEnd = int16_t(from + 1);
  }
}

}  // namespace

Boolean ToggleSizePalette(FileRecord* file, Boolean show) {
  if (!show) {
    if (SizePalette != nullptr) {
      // Must come before the delete, since ending the entry reads the state.
      AbandonEntry();
      delete SizePalette;
      SizePalette = nullptr;
    }
    SizePaletteFile = nullptr;
    return 1;
  }
  if (SizePalette == nullptr) {
    SizePalette = new (std::nothrow) SizePaletteState{};
    if (SizePalette == nullptr) return 0;
    InitItemRects(SizePalette);
  }
  SizePaletteFile = file;
  // SizePaletteFile is set by now because SizePaletteShowRect ignores rectangles without it. Both
  // flags are 0, so neither placement nor the shown format is touched.
  if (file != nullptr) SelectionChanged(file, 0, 0);
  return 1;
}

// Six zeros stand for nothing to show; clicks in the boxes and keys are then ignored.
Boolean SizePaletteIsBlank() {
  if (SizePalette == nullptr) return 1;
  for (Fixed v : SizePalette->shownValues)
    if (v != 0) return 0;
  return 1;
}

void SetSizePaletteValues(const Rect* rect, int16_t width, int16_t height) {
  if (SizePalette == nullptr) return;
  // Comes first because ShownText would otherwise give the typed characters instead of the new
  // number for the edited box.
  AbandonEntry();
  const int16_t values[kSizeItemCount] = {rect->left, rect->top, rect->right, rect->bottom, width, height};
  for (int16_t i = 0; i < kSizeItemCount; ++i) {
    SizePalette->values[i] = values[i];
    const Fixed shown = PixelsToUnit(SizePaletteFile, Long2Fix(values[i]), Unit(), Vertical(i));
    if (shown != SizePalette->shownValues[i]) {
      SizePalette->shownValues[i] = shown;
      DrawBox(i, 1);
    }
  }
  // The loop draws changed boxes as active, so a palette gone blank is painted over in the
  // inactive colours.
  if (SizePaletteIsBlank()) DrawAllInactive();
}

void ClearSizePalette() {
  if (SizePalette == nullptr) return;
  const Rect none = {0, 0, 0, 0};
  SetSizePaletteValues(&none, 0, 0);
}

// Unzooms before adding the page margins, so positions count from the page edge: with a left
// margin of 36, edges 100 and 150 show as 136 and 186, width 50. The absolute difference keeps the
// size positive when the corners are reversed.
void SizePaletteShowRect(const Rect* rect, Boolean zoomed) {
  if (rect->left < 0 || rect->top < 0) {
    ClearSizePalette();
    return;
  }
  if (SizePalette == nullptr || SizePaletteFile == nullptr) return;
  Rect r = *rect;
  if (zoomed) UnzoomRect(&r);
  Rect m;
  GetPageMargins(SizePaletteFile, &m, 0);
  r = Rect{int16_t(r.left + m.left), int16_t(r.top + m.top), int16_t(r.right + m.left),
           int16_t(r.bottom + m.top)};
  SetSizePaletteValues(&r, int16_t(std::abs(r.right - r.left)), int16_t(std::abs(r.bottom - r.top)));
}

void SizePaletteShowPoint(Point point) {
  if (SizePalette == nullptr || SizePaletteFile == nullptr) return;
  Rect m;
  GetPageMargins(SizePaletteFile, &m, 0);
  const Point p = {int16_t(point.h + m.left), int16_t(point.v + m.top)};
  const Rect r = {p.h, p.v, int16_t(p.h + 1), int16_t(p.v + 1)};
  SetSizePaletteValues(&r, 1, 1);
}

// Moving from box to box keeps the session already open. The entry starts from the shown number,
// with at most its first ten characters selected or the caret at its end.
void BeginSizeEntryEdit(int16_t item, Boolean selectAll) {
  if (SizePalette == nullptr || item < 0 || item >= kSizeItemCount) return;
  if (!EntryActive()) BeginTextEditSession(SizePaletteFile, nullptr, kEditKindSizePalette, kSizeEditFlags);
  SizePaletteState& s = *SizePalette;
  s.editing = 1;
  s.editedItem = uint8_t(item);
  s.entry = FormatSizeValue(s.shownValues[item], Unit(), Separator());
  s.selStart = selectAll ? 0 : int16_t(s.entry.size());
  s.selEnd = int16_t(selectAll ? std::min(s.entry.size(), kSelectAllChars) : s.entry.size());
  DrawBox(item, 1);
}

void ApplySizePaletteChange(FileRecord* file, Boolean resize, const Rect* bounds,
                            const Rect* resized, int16_t dh, int16_t dv) {
  PushPort();
  FocusFileWindow(file, 4);
  if (resize) ResizeSelectedObjects(file, bounds, resized, 4, 0);
  else MoveSelectedObjects(file, dh, dv, 0);
  PopPort();
  // The bounds are measured again, not taken from the request, because locked objects stay put and
  // a move the layout cannot hold is taken back.
  Rect now;
  SelectionBounds(file, &now, 1, 0);
  SizePaletteShowRect(&now, 0);
}

// Without an active entry this only opens next. Otherwise the entry is parsed as item's value,
// applied, and next opened.
void CommitSizePaletteEntry(int16_t item, int16_t next, Boolean selectAll) {
  if (SizePalette == nullptr || SizePaletteFile == nullptr) return;
  if (item < 0 || item >= kSizeItemCount) return;
  FileRecord* file = SizePaletteFile;
  if (!EntryActive()) {
    BeginSizeEntryEdit(next, selectAll);
    return;
  }
  const int16_t v = ParseSizeEntry(file, SizePalette->entry, Unit(), Vertical(item), Separator());
  const int16_t stored = SizePalette->values[item];
  Boolean valid = v != -1;
  // Compared in whole pixels, so text that parses to the stored pixel value leaves the layout
  // alone.
  Boolean changed = valid && v != stored;
  const int16_t part = SelectedPart(file);
  if (changed) {
    if (part >= 0) {
      // Bottom and height both come down to a height difference: 120 stored and 150 typed give 30.
      int16_t delta = int16_t(v - stored);
      AdjustPartHeight(file, part, &delta, 1);
      changed = 0;
    } else if (item == kSizeWidth || item == kSizeHeight) {
      if (v == 0) {
        // A size of zero is refused, but changed stays set, so the entry starts again from the
        // stored number.
        valid = 0;
      } else {
        Rect r;
        SelectionBounds(file, &r, 1, 0);
        Rect resized = r;
        // The left and top edges stay: with left 100, a typed width of 80 puts the right edge at
        // 180.
        if (item == kSizeWidth) resized.right = int16_t(r.left + v);
        else resized.bottom = int16_t(r.top + v);
        ApplySizePaletteChange(file, 1, &r, &resized, 0, 0);
      }
    } else {
      // Typing any edge moves the whole selection, its size unchanged. Both numbers include the
      // page margin, which cancels out: 186 stored and 200 typed for the right edge move it by 14.
      const int16_t d = int16_t(v - stored);
      const Boolean across = item == kSizeLeft || item == kSizeRight;
      ApplySizePaletteChange(file, 0, nullptr, nullptr, across ? d : 0, across ? 0 : d);
    }
  }
  if (!valid) SysBeep(1);
  // A change to objects has ended the entry through SetSizePaletteValues, so it is reopened even
  // for the same item. Text that cannot be parsed stays for correction when next is the same item.
  if (next != item || changed) BeginSizeEntryEdit(next, selectAll);
  if (part < 0) DrawBox(item, 1);
}

void SizePaletteClick(Point point, uint16_t modifiers) {
  if (SizePalette == nullptr || SizePaletteFile == nullptr) return;
  if (EditKind != 0 && EditKind != kEditKindSizePalette) DeactivateFieldEditor(SizePaletteFile, 1);
  if (!CanModifyLayout(SizePaletteFile)) return;
  const Boolean partSelected = SelectedPart(SizePaletteFile) >= 0;
  for (int16_t i = 0; i < kSizeItemCount; ++i) {
    const Rect& box = SizePalette->itemRects[i];
    if (InRect(point, box)) {
      if (SizePaletteIsBlank()) return;
      if (partSelected && i != kSizeBottom && i != kSizeHeight) return;
      // Clicking another box commits the edited one first. With no entry active, editedItem may be
      // left over from earlier, which does no harm as the commit then only opens i.
      if (!EntryActive() || SizePalette->editedItem != i)
        CommitSizePaletteEntry(SizePalette->editedItem, i, 0);
      SizePalette->editedItem = uint8_t(i);
      // The click puts the caret at the end, or with Shift extends the selection there.
      if (EntryActive()) {
        if (!(modifiers & kShiftModifier)) SizePalette->selStart = int16_t(SizePalette->entry.size());
        SizePalette->selEnd = int16_t(SizePalette->entry.size());
      }
      return;
    }
    // The box shifted right by 30 overlaps itself, but the box is tested first, so the name
    // answers from 72 up to 102.
    const Rect name = {int16_t(box.left + kUnitNameReach), box.top, int16_t(box.right + kUnitNameReach),
                       box.bottom};
    if (InRect(point, name)) {
      // The typed digits belong to the old unit, so they are dropped before it changes.
      AbandonEntry();
      CycleMeasurementUnit(SizePaletteFile);
      return;
    }
  }
}

void SizePaletteMouseDown(const EventRecord* event) { SizePaletteClick(event->where, event->modifiers); }

void SizePaletteKey(int16_t key, uint16_t modifiers) {
  if (SizePalette == nullptr || SizePaletteIsBlank()) return;
  const Boolean partSelected = SelectedPart(SizePaletteFile) >= 0;
  const int16_t item = SizePalette->editedItem;
  const unsigned char c = static_cast<unsigned char>(key);
  if (c == kEnter) {
    CommitSizePaletteEntry(item, item, 0);
    // A committed change reopens the entry, so Enter has to end it here.
    AbandonEntry();
    return;
  }
  if (c == kTab || c == kReturn) {
    // The first Tab or Return opens the item edited last instead of stepping past it. With a part
    // selected it steps anyway, as that item may be one a part does not offer.
    const int16_t next = !EntryActive() && !partSelected
                             ? item
                             : NextItem(item, (modifiers & kShiftModifier) != 0, partSelected);
    CommitSizePaletteEntry(item, next, 1);
    SizePalette->editedItem = uint8_t(next);
    return;
  }
  if (!EntryActive()) return;
  if (!SizeEntryKeyAccepted(SizePalette->entry, std::min(SizePalette->selStart, SizePalette->selEnd),
                            std::max(SizePalette->selStart, SizePalette->selEnd), c, Separator())) {
    SysBeep(1);
    return;
  }
  TypeIntoEntry(c);
  DrawBox(item, 1);
}

// Converts from the stored pixels, not from the previous unit's numbers, so repeated unit changes
// add up no rounding. This happens even without a port, which keeps the blank test and later
// entries current.
void DrawSizePalette() {
  if (SizePalette == nullptr) return;
  // The unit may have changed: every value is shown again in it.
  for (int16_t i = 0; i < kSizeItemCount; ++i)
    SizePalette->shownValues[i] =
        PixelsToUnit(SizePaletteFile, Long2Fix(SizePalette->values[i]), Unit(), Vertical(i));
  GrafPtr port = SizePalettePort;
  if (port == nullptr) return;
  PushPort();
  SetCurrentPort(port);
  const RGBColor face = SystemColour(kSysColorBtnFace);
  WinUiFillRectColor(port, &port->portRect, &face);
  const Rect symbols = {3, 5, 16, 106};
  ML_DrawLibraryBitmap(port, kItemSymbols, &symbols, 0x00CC0020);
  Str255 name;
  GetIndString(name, kUnitNameList, int16_t(Unit() + 3));
  UseSmallFont(port);
  const RGBColor black = {0, 0, 0};
  for (int16_t i = 0; i < kSizeItemCount; ++i) {
    const Rect& box = SizePalette->itemRects[i];
    ML_RGBForeColor(port, &black);
    HTBDrawStringPtr(port, name + 1, name[0], int16_t(box.right + 5), int16_t(box.bottom - 4), 0, kJustLeft);
    DrawBox(i, 1);
    // The edge lies one pixel outside the box and can be drawn because DrawBox has left the clip
    // at the whole port.
    Rect frame = {int16_t(box.left - 1), int16_t(box.top - 1), int16_t(box.right + 1), int16_t(box.bottom + 1)};
    WinUiDrawEdge(port, &frame, kWinUiEdgeSunken, kWinUiSidesAll);
  }
  if (SizePaletteIsBlank()) DrawAllInactive();
  PopPort();
}
