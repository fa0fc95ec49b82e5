// Field objects: the frame, fill and borders, the entry aids and scroll-bar strip, and each
// repetition's value as text, container or value-list items; slides in the printing passes.
#include <algorithm>
#include <cstring>

#include "colors.h"
#include "document_tables.h"
#include "draw_options.h"
#include "draw_primitives.h"
#include "edit_session.h"
#include "exchange_drawing.h"
#include "field_description.h"
#include "field_geometry.h"
#include "geometry.h"
#include "field_value_text.h"
#include "layout_renderer.h"
#include "layout_text.h"
#include "object_records.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "slide_lists.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "text_format_font.h"
#include "value_lists.h"
#include "zoom.h"

namespace {

constexpr uint8_t kStyleStandard = 0, kStylePopupList = 1, kStylePopupMenu = 2, kStyleCheckBoxes = 3,
                  kStyleRadioButtons = 4, kStyleScrollBar = 5, kStyleHidden = 6;
// The low four bits are the outer sides and are masked out with 0x0F. kAllBorders adds the line
// between repetitions (0x0F + 0x10 = 0x1F) but leaves out the baselines, bit 0x40.
constexpr uint8_t kBorderTop = 0x01, kBorderLeft = 0x02, kBorderBottom = 0x04, kBorderRight = 0x08,
                  kBorderBetween = 0x10, kBorderBaselines = 0x40, kAllBorders = 0x1F;
constexpr uint8_t kContainerType = 5, kNumberType = 2;
constexpr uint16_t kFormatPartFill = 0x0004, kFormatOwnFill = 0x0400;
constexpr int16_t kListTexts = 11, kNoValuesItem = 18;
// In bytes. The shared drawing record is emptied after it has drawn a text longer than this.
constexpr int32_t kLargeText = 5000;
constexpr int16_t kScrollUpArrow = 524, kScrollDownArrow = 525;
constexpr uint32_t kSourceAnd = 0x008800C6, kSourceCopy = 0x00CC0020;
constexpr int16_t kSamplePicture = 1300;

GrafPtr Port() { return CurrentPort; }

// The working state of one field object for one call of DrawFieldObject. Prepare fills it from the
// layout object, DrawFieldFrame may then replace borders, pen, baseline and displayStyle, and
// DrawRepetition reads the result, so the order of these three matters.
struct FieldDrawing {
  FieldRef ref;
  Boolean found;
  RecordCursor* cursor;
  unsigned char style[kFieldStyleSize];
  TextFormat format;
  LineFormat pen, baseline;
  FillFormat fill;
  uint8_t borders;
  uint8_t displayStyle;
  ValueListIterator iterator;
  ErrorNumber listError;  // why the iterator could not be opened
  bool entryAids, entryFrame;
  int16_t shown;
  bool across;
  Rect frame;  // the current repetition, layout units
  Point step;
  // Set afresh for each repetition from its zoomed width, then narrowed by the pop-up menu's
  // shadow and the content rectangle. Text wider than this is wrapped, and a wider number becomes
  // "?".
  int16_t contentWidth;
  bool scrollBar;
  // Measuring: all repetitions so far empty, and the smallest unused space so far.
  bool allEmpty;
  // Total size of the unbroken run of empty repetitions ending at the current one, in layout units
  // along the direction of repetition. A filled repetition sets it back to 0.
  int16_t trailingEmpty;
  int16_t leastWidth, leastHeight;
};

// Pen widths are stored as unsigned bytes but can be negative: 0xFF reads as -1. Where a width is
// used as a distance, the callers raise it to at least 1.
int8_t Signed(uint8_t width) { return int8_t(width); }

void ReadStyleRecord(unsigned char* style) {
  ReadFieldStyleOverDefaults(style, &Renderer.object, CurrentLayoutSlot());
}

// Resolves the field, splits the style record into its formats, picks the record to read and opens
// the value list if the style needs one. An iterator opened here belongs to the caller, which
// closes it on each way out of DrawFieldObject.
void Prepare(FieldDrawing* d) {
  const LayoutObject& o = Renderer.object;
  d->ref = {};
  Str255 refKey;
  // The key is made for repetition 1; DrawRepetition moves the reference to its own repetition
  // before it reads a value.
  MakeFieldRefKey(o.field.relationshipId, o.field.fieldKey, 1, refKey);
  d->found = FieldRefFromKey(CurrentFile, refKey, &d->ref);
  ReadStyleRecord(d->style);
  // The style record is a plain byte array, so its parts are copied out instead of being read
  // through cast pointers, which could be misaligned.
  std::memcpy(&d->format, d->style, sizeof d->format);
  std::memcpy(&d->pen, d->style + kStylePen, sizeof d->pen);
  std::memcpy(&d->fill, d->style + kStyleFill, sizeof d->fill);
  std::memcpy(&d->baseline, d->style + kStyleBaseline, sizeof d->baseline);
  d->borders = d->style[kStyleBorderFlags];
  d->displayStyle = o.field.displayStyle;
  d->cursor = DrawCursor;
  // A related field is read from the row's cursor when its relationship is the one being drawn in
  // rows. The ids carry their length in the first byte, so an id of length 3 compares 4 bytes; an
  // empty id stays on DrawCursor.
  if (Renderer.rowCursor && o.field.relationshipId[0] > 0 &&
      std::memcmp(o.field.relationshipId, Renderer.rowRelationship,
                  size_t(o.field.relationshipId[0]) + 1) == 0)
    d->cursor = Renderer.rowCursor;
  d->iterator = nullptr;
  d->listError = 0;
  if (d->found && (d->displayStyle == kStylePopupMenu || d->displayStyle == kStyleCheckBoxes ||
                   d->displayStyle == kStyleRadioButtons || d->displayStyle == kStyleHidden)) {
    // "Other" can be offered by each style handled here, but the edit entry only by a pop-up menu.
    Boolean offerOther = (o.field.entryFlags & 0x1) != 0;
    Boolean offerEdit = d->displayStyle == kStylePopupMenu && (o.field.entryFlags & 0x8) != 0;
    d->listError = OpenValueListIterator(CurrentFile, CurrentFile, d->style + kStyleValueList,
                                         &d->iterator, &d->ref, offerOther, offerEdit, true);
  }
  // The size is zoomed in place, once, before the font is chosen. From here on d->format holds a
  // window size, so it must not be zoomed again.
  d->format.size = int16_t(ZoomValue(d->format.size));
  UseTextFormatFont(CurrentFile, &d->format);
}

// Draws the chosen sides with the port's current pen. A QuickDraw pen hangs to the right of and
// below its position, so the right and bottom lines start one pen size inside: with right = 100
// and a pen of 2 the line is at 98 and covers columns 98 and 99.
void DrawBorderSides(const Rect* r, uint8_t sides) {
  sides &= 0x0F;
  if (sides == 0x0F) {
    ML_FrameRect(Port(), r);
    return;
  }
  int16_t w = Port()->penSize.h, h = Port()->penSize.v;
  if (sides & kBorderTop) {
    ML_MoveTo(Port(), r->left, r->top);
    ML_LineTo(Port(), int16_t(r->right - w), r->top);
  }
  if (sides & kBorderBottom) {
    ML_MoveTo(Port(), r->left, int16_t(r->bottom - h));
    ML_LineTo(Port(), int16_t(r->right - w), int16_t(r->bottom - h));
  }
  if (sides & kBorderLeft) {
    ML_MoveTo(Port(), r->left, r->top);
    ML_LineTo(Port(), r->left, int16_t(r->bottom - h));
  }
  if (sides & kBorderRight) {
    ML_MoveTo(Port(), int16_t(r->right - w), r->top);
    ML_LineTo(Port(), int16_t(r->right - w), int16_t(r->bottom - h));
  }
}

// Leaves the dotted pen set in the port; the caller puts it back with ML_PenNormal or
// EndObjectPen.
void DottedPen() {
  ML_PenSize(Port(), 1, 1);
  SetPenPatternByIndex(7);
  ML_ForeColor(Port(), kOldBlack);
}

void FillWithPart(const Rect* r) {
  Pattern pat;
  GetPatternByIndex(Renderer.partFillPattern, ColourRef(Renderer.partFillColour), pat);
  ML_FillRect(Port(), r, pat);
}

// Fields that can be entered take the part's fill. Others need the drawing option, bit 0x0004 set
// and bit 0x0400 clear: flags 0x0004 take it, 0x0404 do not.
bool TakesPartFill(const FieldDrawing& d) {
  const LayoutObject& o = Renderer.object;
  return d.entryFrame || (DrawOption(kDrawScreenPartFill) && (o.optionFlags & kFormatPartFill) &&
                          !(o.optionFlags & kFormatOwnFill));
}

// Draws the strip at the field's right edge: an arrow square at each end and the track between. It
// returns with copy mode and a white background set in the port.
void DrawFieldScrollBar(const Rect* strip, const FieldDrawing& d, Boolean active) {
  int16_t side = int16_t(ZoomValue(kScrollBarWidth));
  ML_PenNormal(Port());
  ML_FrameRect(Port(), strip);
  Rect up = {strip->left, strip->top, strip->right, int16_t(strip->top + side)};
  Rect down = {strip->left, int16_t(strip->bottom - side), strip->right, strip->bottom};
  ML_FrameRect(Port(), &up);
  ML_FrameRect(Port(), &down);
  // With AND, white pixels of the arrow bitmap leave what is already in the square as it was.
  ML_DrawLibraryBitmap(Port(), kScrollUpArrow, &up, kSourceAnd);
  ML_DrawLibraryBitmap(Port(), kScrollDownArrow, &down, kSourceAnd);
  // The track is one pixel narrower on both sides so that filling or erasing it does not wipe out
  // the strip's frame lines.
  Rect track = {int16_t(strip->left + 1), up.bottom, int16_t(strip->right - 1), down.top};
  if (active) {
    Pattern gray;
    ML_GetIndexedPattern(8, gray);
    ML_FillRect(Port(), &track, gray);
    Rect thumb = {track.left, track.top, track.right, int16_t(track.top + side)};
    ML_EraseRect(Port(), &thumb);
    ML_FrameRect(Port(), &thumb);
  } else if (d.fill.pattern != kTransparentPattern) {
    ML_EraseRect(Port(), &track);
  }
  ML_PenMode(Port(), kPatCopy);
  ML_BackColor(Port(), kOldWhite);
}

// Paints the whole object's background first and its borders over it, before any repetition is
// drawn. It also writes the borders and pen actually used back into d, because the separators and
// baselines that follow depend on them.
void DrawFieldFrame(FieldDrawing* d) {
  Rect r = Renderer.object.bounds;
  ZoomRect(&r);
  AdjustFrameRectForZoom(&r, Signed(d->pen.width) < 0, kRectangleObject);
  int16_t aidWidth = ZoomedPenWidth(1);
  // A pop-up menu has no common frame; DrawRepetition gives each filled repetition its own box
  // with a shadow.
  if (d->displayStyle == kStylePopupMenu) return;
  uint8_t borders = d->borders;
  LineFormat pen = d->pen;
  // The two overriding options come first in the chain, so a field drawn with all borders or as
  // underlines gets neither its own fill nor the part's.
  if (DrawOption(kDrawAllBorders)) {
    borders = kAllBorders;
    pen = {kSolidPattern, kHairlineWidth, {0, 0, 0, 0}};
  } else if (DrawOption(kDrawUnderlineFields)) {
    borders = kBorderBaselines;
    d->baseline = {kSolidPattern, kHairlineWidth, {0, 0, 0, 0}};
  } else if (d->fill.pattern != kTransparentPattern) {
    FillShape(kRectangleObject, &r, 0, d->fill.pattern, d->fill.colour);
  } else if (TakesPartFill(*d)) {
    FillWithPart(&r);
  }
  d->borders = borders;
  d->pen = pen;
  Rect strip = {};
  bool drawStrip = false;
  if (d->displayStyle == kStyleScrollBar) {
    // From here on the field is handled as a standard text field. That is also what happens with
    // several repetitions, which get no strip.
    d->displayStyle = kStyleStandard;
    if (d->shown == 1) {
      d->scrollBar = true;
      int16_t side = int16_t(ZoomValue(kScrollBarWidth));
      strip = {int16_t(r.right - side), r.top, r.right, r.bottom};
      // The extra 1 lets the field's right border and the strip's left frame share a column. With
      // right = 100 and side = 16 the strip starts at 84 and the field now ends at 85, so its last
      // column is 84 too.
      r.right = int16_t(r.right - side + 1);
      // The strip's width is taken from the text even when the strip is not drawn, so text wraps
      // the same with and without it.
      drawStrip = d->entryAids || DrawOption(kDrawFieldGuides) || (borders & kBorderRight);
    }
  }
  if (d->entryAids) {
    DottedPen();
    DrawBorderSides(&r, 0x0F);
    ML_PenNormal(Port());
  } else {
    // Guides go just on the sides without a border of their own. Borders 0x05 (top and bottom)
    // give ~0x05 & 0x0F = 0x0A, which is left and right.
    if (DrawOption(kDrawFieldGuides) && (borders & 0x0F) != 0x0F) {
      ML_PenSize(Port(), aidWidth, aidWidth);
      ML_ForeColor(Port(), kOldBlack);
      DrawBorderSides(&r, uint8_t(~borders & 0x0F));
      ML_PenNormal(Port());
    }
    if (borders & 0x0F) {
      SetObjectPen(Signed(pen.width), pen.pattern, pen.colour);
      DrawBorderSides(&r, borders);
      EndObjectPen();
    }
  }
  if (drawStrip) DrawFieldScrollBar(&strip, *d, false);
}

// Draws the line between this repetition and the one before it, on this one's left edge when they
// run across and on its top edge when they run down. Entry aids win over the field's own
// separator, and that wins over guides.
void DrawRepetitionSeparator(FieldDrawing* d, int16_t repetition, const Rect* zoomed) {
  if (repetition <= 1) return;
  if (d->entryAids) {
    DottedPen();
  } else if ((d->borders & kBorderBetween) && d->pen.pattern != kTransparentPattern) {
    SetObjectPen(Signed(d->pen.width), d->pen.pattern, d->pen.colour);
  } else if (DrawOption(kDrawFieldGuides)) {
    ML_PenNormal(Port());
  } else {
    return;
  }
  if (d->across) {
    ML_MoveTo(Port(), zoomed->left, zoomed->top);
    ML_LineTo(Port(), zoomed->left, int16_t(zoomed->bottom - 1));
  } else {
    ML_MoveTo(Port(), zoomed->left, zoomed->top);
    ML_LineTo(Port(), int16_t(zoomed->right - 1), zoomed->top);
  }
  // One call ends all three pens chosen above, the dotted and normal ones included.
  EndObjectPen();
}

// The lines the text of a repetition stands on: each line's own baseline for styled text
// (record), continued by the line height above (text centred or at the bottom) and below to
// the repetition's edges; for a string from the top plus the ascent down.
void DrawTextBaselines(FieldDrawing* d, const Rect* zoomed, QTEHandle record) {
  if (d->entryFrame || d->ref.definition.type == kContainerType) return;
  // The field's own baselines come before guides. Guides are for fields that hold plain text, so
  // check boxes and radio buttons get none.
  bool own = (d->borders & kBorderBaselines) && d->baseline.pattern != kTransparentPattern &&
             d->baseline.width != 0;
  bool guides = !own && DrawOption(kDrawFieldGuides) &&
                (d->displayStyle == kStyleStandard || d->displayStyle == kStylePopupList);
  if (!own && !guides) return;
  if (own) {
    SetObjectPen(Signed(d->baseline.width), d->baseline.pattern, d->baseline.colour);
    const ColorValue& c = d->baseline.colour;
    const bool black = c.red == 0 && c.green == 0 && c.blue == 0;
    if (ColorDisplayFlag) {
      ML_PenMode(Port(), d->baseline.pattern == kSolidPattern && black ? kPatOr : kPatCopy);
    } else {
      Pattern pat;
      ML_GetIndPattern(pat, 128, d->baseline.pattern);
      ML_PenPat(Port(), pat);
      ML_PenMode(Port(), kPatBic);
      ML_ForeColor(Port(), kOldBlack);
    }
  } else {
    DottedPen();
  }
  // The lines are clipped to the repetition within the clip already set, so they cannot run into a
  // neighbour or outside the area being redrawn. The old clip is put back after the lines are
  // drawn.
  RgnHandle saved = ML_NewRgn(), inside = ML_NewRgn();
  if (saved && inside) {
    ML_GetClip(Port(), saved);
    ML_RectRgn(inside, zoomed);
    ML_SectRgn(inside, saved, inside);
    ML_SetClip(Port(), inside);
  }
  auto line = [&](int32_t y) {
    ML_MoveTo(Port(), zoomed->left, CapCoordinate(y));
    ML_LineTo(Port(), int16_t(zoomed->right - 1), CapCoordinate(y));
  };
  // At least 1, because a step of 0 would keep the loops below from ending.
  const int16_t paragraphHeight = std::max<int16_t>(1, d->format.lineHeight);
  const int32_t lines = record ? QTENumLines(record) : 0;
  if (lines > 0) {
    int32_t first = QTEGetBaseline(record, 0), last = first;
    for (int32_t i = 0; i < lines; ++i) {
      last = QTEGetBaseline(record, i);
      line(last);
    }
    // Text set from the top has no room for further lines above it. For the others, with top =
    // 100, a first baseline at 131 and a step of 14, lines are added at 117 and 103; 89 is above
    // the edge and ends the loop.
    if (d->format.flags & (kVerticallyCentred | kBottomAligned)) {
      const int16_t step = std::max<int16_t>(1, QTELineHeight(record, 0));
      for (int32_t y = first - step; y >= zoomed->top; y -= step) line(y);
    }
    for (int32_t y = last + paragraphHeight; y < zoomed->bottom; y += paragraphHeight) line(y);
  } else {
    // With top = 100, bottom = 140, ascent 11 and a height of 14 the lines fall at 111, 125 and
    // 139.
    for (int32_t y = zoomed->top + d->format.ascent; y < zoomed->bottom; y += paragraphHeight)
      line(y);
  }
  if (saved && inside) ML_SetClip(Port(), saved);
  ML_DisposeRgn(inside);
  ML_DisposeRgn(saved);
  EndObjectPen();
  ML_PenNormal(Port());
}

// For containers and value-list items, which have no text record. Text repetitions make the two
// calls apart, because their baselines need the record loaded first.
void DrawSeparatorsAndBaselines(FieldDrawing* d, int16_t repetition, const Rect* zoomed) {
  DrawRepetitionSeparator(d, repetition, zoomed);
  DrawTextBaselines(d, zoomed, nullptr);
}

// Tells whether one whole line of the value equals the item, byte for byte, so "Red" does not
// match "Redwood".
bool HasLine(const std::vector<unsigned char>& value, ConstStr255Param item) {
  size_t start = 0;
  // The loop runs one past the last byte so that a final line without a return is compared too.
  // "Red\rBlue" is compared at i = 3 as "Red" and at i = 8 as "Blue".
  for (size_t i = 0; i <= value.size(); ++i)
    if (i == value.size() || value[i] == '\r') {
      if (i - start == item[0] && std::memcmp(value.data() + start, item + 1, item[0]) == 0)
        return true;
      start = i + 1;
    }
  return false;
}

// The next item's display text. The list marks "Other..." as chosen: it stands for the values
// that are not among the items.
Boolean NextValueListItem(ValueListIterator iterator, StringPtr text, Boolean* selected) {
  Boolean isOther = false;
  // At the end of the list false is returned and *selected keeps its old value, so the caller must
  // test the result first.
  if (!StepValueListIterator(iterator, 1, nullptr, nullptr, text, &isOther, nullptr)) return false;
  *selected = isOther;
  return true;
}

// The item the field editor highlights in this object (0 none): only in the edited field
// of the edited record's window.
int16_t FocusItem() {
  if (EditKind != kEditKindField || EditActivity != kEditButtons || Edit.buttonItem <= 0) return 0;
  if (EditOwner != CurrentFile || Renderer.objectIndex != Edit.objectIndex) return 0;
  // The cursors are compared when both are known and no row cursor is in use; while a related row
  // is drawn, DrawCursor does not identify the row.
  if (Edit.cursor != nullptr && DrawCursor != nullptr && DrawCursor != Edit.cursor &&
      Renderer.rowCursor == nullptr)
    return 0;
  return Edit.buttonItem;
}

// Flows the items down the field and on into further columns until the list or the field's width
// runs out. Without consulted the boxes are drawn but none is marked. When the editor's highlight
// is in this object, the shape of the grid is stored in Edit.
void DrawValueListItems(FieldDrawing* d, const Rect* field, const DrawnValue& value, bool consulted) {
  const int16_t focus = FocusItem();
  int16_t itemNumber = 0, firstColumn = 0, columns = 1;
  ValueListItemLayout m;
  Rect item = {field->left, field->top, field->right, field->top};
  // Called once on a row of no height to learn itemHeight, which the loop needs for its first
  // rectangle. The loop then calls it again for the real position of each item.
  ValueListItemMetrics(&item, d->format.lineHeight, &d->format, &m);
  int16_t dotInset = int16_t(ZoomValue(2));
  RgnHandle saved = ML_NewRgn();
  if (saved) {
    ML_GetClip(Port(), saved);
    RgnHandle sect = ML_NewRgn();
    ML_RectRgn(sect, field);
    ML_SectRgn(sect, saved, sect);
    ML_SetClip(Port(), sect);
    ML_DisposeRgn(sect);
  }
  Str255 text;
  Boolean selected = false;
  bool single = false, more = true;
  // A list that could not be opened shows its error text as the single item. It has a box but
  // cannot be checked, and neither can the "no values" text below.
  if (!d->iterator) {
    ValueListErrorText(d->listError, text);
    single = true;
  } else {
    RewindValueListIterator(d->iterator);
    if (!NextValueListItem(d->iterator, text, &selected)) {
      GetIndString(text, kListTexts, kNoValuesItem);
      single = true;
      selected = false;
    }
  }
  int16_t x = field->left, y = field->top, columnWidth = 0;
  while (more) {
    Rect r = {x, y, field->right, int16_t(y + m.itemHeight)};
    if (r.bottom <= field->top || r.top >= field->bottom || r.left >= field->right) break;
    ValueListItemMetrics(&r, d->format.lineHeight, &d->format, &m);
    // The widest item so far, counted from the column's left edge through the box to the end of
    // the text. It decides where the next column starts.
    columnWidth = std::max<int16_t>(columnWidth, int16_t(m.textLeft - x + HTBStringWidth(Port(), text + 1, text[0])));
    // An item that is just "-" is a divider: it draws nothing here but still takes up a row and a
    // number.
    bool dash = text[0] == 1 && text[1] == '-';
    // Dividers and empty items are counted too, so the numbers stay in step with the item's place
    // in the grid.
    ++itemNumber;
    if (text[0] > 0 && !dash) {
      if (r.right - r.left > m.box.right - m.box.left)
        HTBDrawStringPtr(Port(), text + 1, text[0], m.textLeft, int16_t(r.top + d->format.ascent),
                         int16_t(r.right - m.textLeft), kJustLeft);
      ML_PenNormal(Port());
      if (d->displayStyle == kStyleRadioButtons)
        ML_FrameOval(Port(), &m.box);
      else
        ML_FrameRect(Port(), &m.box);
      bool checked = consulted && !single &&
                     ((selected && !value.text.empty()) || HasLine(value.text, text));
      if (checked) {
        if (d->displayStyle == kStyleRadioButtons) {
          Rect dot = m.box;
          RectInset(&dot, dotInset, dotInset);
          ML_PaintOval(Port(), &dot);
        } else {
          ML_MoveTo(Port(), m.box.left, m.box.top);
          ML_LineTo(Port(), int16_t(m.box.right - 1), int16_t(m.box.bottom - 1));
          ML_MoveTo(Port(), int16_t(m.box.right - 1), m.box.top);
          ML_LineTo(Port(), m.box.left, int16_t(m.box.bottom - 1));
        }
      }
    }
    if (focus == itemNumber && text[0] > 0 && !dash) {
      // XOR, so that the editor takes the ring away by drawing it again.
      const int16_t width = HTBStringWidth(Port(), text + 1, text[0]);
      Rect ring = {int16_t(m.textLeft - 1), r.top, int16_t(m.textLeft + width + 3), r.bottom};
      Pattern gray;
      ML_GetIndexedPattern(7, gray);
      ML_PenNormal(Port());
      ML_PenPat(Port(), gray);
      ML_PenMode(Port(), kPatXor);
      ML_FrameRect(Port(), &ring);
      ML_PenNormal(Port());
    }
    if (single || !NextValueListItem(d->iterator, text, &selected)) break;
    y = int16_t(y + m.itemHeight);
    // An item that would not fit whole starts a new column. In a field 60 high with items of 14,
    // four fit (the last ends at 56); a fifth would end at 70, so it goes to the top of the next
    // column.
    if (y + m.itemHeight > field->bottom) {
      // The box's inset in its own column: measured from the field's edge it would grow with
      // every column and push the third one far to the right.
      x = int16_t(x + columnWidth + (m.box.left - x));
      y = field->top;
      columnWidth = 0;
      // The number of the last item placed in the first column, and so the number of items per
      // column. Later columns leave it alone.
      if (firstColumn == 0) firstColumn = itemNumber;
      ++columns;
    }
  }
  if (focus != 0) {
    // The grid the editor's arrow keys move in.
    Edit.grid.perColumn = firstColumn != 0 ? firstColumn : itemNumber;
    Edit.grid.columns = firstColumn != 0 ? columns : 1;
  }
  if (saved) {
    ML_SetClip(Port(), saved);
    ML_DisposeRgn(saved);
  }
}

// Sample data in Layout mode: an empty container shows the library's sample picture fitted
// into the repetition; nothing when the library lacks it.
void DrawSamplePicture(const Rect* repetition, uint16_t graphicFormat) {
  int16_t width = 0, height = 0;
  if (!ML_GetLibraryBitmapSize(kSamplePicture, &width, &height) || width <= 0 || height <= 0)
    return;
  const Rect picture = {0, 0, width, height};
  Rect placed;
  FitPictureInFrame(&picture, repetition, graphicFormat, &placed);
  RectInset(&placed, 1, 1);
  // After the inset of one pixel a very small repetition may have no area left to draw in.
  if (placed.right <= placed.left || placed.bottom <= placed.top) return;
  // Copied whole, not clipped by the port.
  RgnHandle saved = ML_NewRgn();
  if (saved) {
    ML_GetClip(Port(), saved);
    ML_ClipRect(Port(), &Port()->portRect);
  }
  ML_DrawLibraryBitmap(Port(), kSamplePicture, &placed, kSourceCopy);
  if (saved) {
    ML_SetClip(Port(), saved);
    ML_DisposeRgn(saved);
  }
}

// Holds for numbers alone, since a number cut off at the edge would read as a different number.
// The caller then draws "?" in its place.
bool NumberTooWide(const DrawnValue& value, int16_t width) {
  if (value.type != kNumberType) return false;
  return HTBStringWidth(Port(), value.text.data(), int16_t(std::min<size_t>(255, value.text.size()))) >
         width;
}

// Reports how much of a repetition is unused, for the passes that close up space. A single
// repetition is recorded as the object itself. With several, each is recorded under its own
// number, and after the last the whole object follows under number 0 with its trailing empty
// space.
void RecordRepetitionSlack(FieldDrawing* d, int16_t repetition, const Rect* layoutFrame,
                           int16_t unusedWidth, int16_t unusedHeight, bool empty) {
  if (d->shown == 1) {
    RecordDrawnObject(&Renderer.object.bounds, unusedWidth, 0, 1, unusedHeight, 0);
    return;
  }
  RecordDrawnObject(layoutFrame, unusedWidth, 0, repetition, unusedHeight, 0);
  int16_t size = d->across ? int16_t(layoutFrame->right - layoutFrame->left)
                           : int16_t(layoutFrame->bottom - layoutFrame->top);
  int16_t between = (d->borders & kBorderBetween) && d->pen.pattern != kTransparentPattern
                        ? std::max<int16_t>(1, Signed(d->pen.width))
                        : 1;
  // Three repetitions of 20 running down, a separator of width 2 and just the first filled give 0,
  // then 20, then 20 + 20 + 2 = 42.
  if (empty)
    d->trailingEmpty = int16_t(d->trailingEmpty + size + (d->trailingEmpty ? between : 0));
  else
    d->trailingEmpty = 0;
  // Relies on the repetitions being visited in rising order, as DrawFieldObject does; the run is
  // complete at the last one.
  if (repetition == d->shown) {
    RecordDrawnObject(&Renderer.object.bounds, d->across ? d->trailingEmpty : 0, 0, 0,
                      d->across ? 0 : d->trailingEmpty, 0);
  }
}

// Draws one repetition, or when measuring records its slack and draws nothing. Containers and
// value-list items branch off early; the rest is text, either laid out in the shared text record
// or drawn as a single string.
void DrawRepetition(FieldDrawing* d, int16_t repetition, bool measuring) {
  Rect layoutFrame = d->frame;
  // A lone repetition was already slid through the object's bounds in DrawFieldObject; sliding it
  // here too would move it twice.
  if (d->shown > 1 && DrawOption(kDrawSliding)) ApplySlide(&layoutFrame, repetition);
  Rect zoomed = layoutFrame;
  ZoomRect(&zoomed);
  d->contentWidth = int16_t(zoomed.right - zoomed.left);
  if (d->displayStyle == kStyleHidden) return;
  SetFieldRefRepetition(&d->ref, repetition);
  if (d->found && d->ref.definition.type == kContainerType) {
    if (measuring) {
      // Containers and value-list items are recorded as filled and with nothing to spare, so an
      // empty one also keeps its full space.
      RecordRepetitionSlack(d, repetition, &layoutFrame, 0, 0, false);
      return;
    }
    DrawSeparatorsAndBaselines(d, repetition, &zoomed);
    if (DrawOption(kDrawBlankRecord)) return;
    DrawnValue value;
    ReadFieldValueForDrawing(&d->ref, d->found, d->cursor, &value);
    uint16_t flags = 0;
    if (DrawOption(kDrawContainerFlag17)) flags |= 0x01;
    if (DrawOption(kDrawPrinting)) flags |= 0x02;
    if (DrawOption(kDrawContainerFlag21)) flags |= 0x04;
    if (DrawOption(kDrawContainerFlag22)) flags |= 0x08;
    uint16_t graphic = 0;
    std::memcpy(&graphic, d->style + kStyleGraphicFormat, sizeof graphic);
    ContainerDrawing drawing = {zoomed, graphic, d->fill.pattern, ColourRef(d->fill.colour), flags};
    if (!value.text.empty())
      DrawContainerValue(flags, &drawing, value.text.data(), int32_t(value.text.size()), CurrentFile,
                         d->ref.holder);
    else if (DrawOption(kDrawSampleData))
      DrawSamplePicture(&zoomed, graphic);
    return;
  }
  if (d->displayStyle == kStyleCheckBoxes || d->displayStyle == kStyleRadioButtons) {
    if (measuring) {
      RecordRepetitionSlack(d, repetition, &layoutFrame, 0, 0, false);
      return;
    }
    DrawSeparatorsAndBaselines(d, repetition, &zoomed);
    DrawnValue value;
    // With field names, sample data or a blank record there is no value to mark, so the items
    // appear unchecked and the record is not read.
    bool consulted = !DrawOption(kDrawFieldNames) && !DrawOption(kDrawSampleData) &&
                     !DrawOption(kDrawBlankRecord);
    if (consulted) ReadFieldValueForDrawing(&d->ref, d->found, d->cursor, &value);
    DrawValueListItems(d, &zoomed, value, consulted);
    return;
  }
  DrawnValue value;
  ReadFormattedFieldValue(&d->ref, d->found, d->cursor, d->style, &value);
  if (d->displayStyle == kStylePopupMenu && !value.text.empty() && d->pen.width != 0 &&
      d->pen.pattern != kTransparentPattern && !measuring) {
    ML_PenSize(Port(), 1, 1);
    SetDrawingColor(ColourRef(d->pen.colour), d->pen.pattern);
    Rect r = zoomed;
    // Makes room for the shadow. With a zoomed right edge of 100 the box ends at column 98 and the
    // shadow line runs down column 99.
    r.right = int16_t(r.right - 1), r.bottom = int16_t(r.bottom - 1);
    ML_FrameRect(Port(), &r);
    ML_MoveTo(Port(), r.right, int16_t(r.top + ZoomValue(2)));
    ML_LineTo(Port(), r.right, r.bottom);
    ML_LineTo(Port(), int16_t(r.left + ZoomValue(2)), r.bottom);
    d->contentWidth = int16_t(d->contentWidth - 3);
    ML_PenNormal(Port());
  }
  if (!measuring) DrawRepetitionSeparator(d, repetition, &zoomed);
  Rect content;
  RepetitionContentRect(&zoomed, std::max<int16_t>(1, Signed(d->pen.width)), d->scrollBar, &content);
  d->contentWidth = int16_t(std::min<int32_t>(d->contentWidth, content.right - content.left));
  bool hasReturn = std::find(value.text.begin(), value.text.end(), '\r') != value.text.end();
  bool hasTab = value.type == kNumberType &&
                std::find(value.text.begin(), value.text.end(), '\t') != value.text.end();
  // Chooses the text record over the plain string for what a single string cannot show: own
  // paragraph styles, vertical alignment, lines broken at a return, tabs in numbers, more than 255
  // bytes or text too wide. An overwide number is left out on purpose, as it becomes "?" instead.
  bool styled = (d->format.flags & (kOwnParagraphStyle | kVerticallyCentred | kBottomAligned)) ||
                CrossesPrintBand(&zoomed) ||
                (value.type == 1 && !DrawOption(kDrawFieldNames) && hasReturn) || hasTab ||
                value.text.size() > 255 ||
                (value.type != kNumberType &&
                 HTBStringWidth(Port(), value.text.data(), int16_t(std::min<size_t>(255, value.text.size()))) >
                     d->contentWidth);
  QTEHandle record = DrawingTextRecord;
  Str255 line;
  line[0] = uint8_t(std::min<size_t>(255, value.text.size()));
  if (line[0]) std::memcpy(line + 1, value.text.data(), line[0]);
  if (styled) {
    // A negative number is in the number format's negative colour, styled or not.
    TextFormat format = d->format;
    if (value.negative) format.colour = NegativeColourOf(d->style);
    LoadLayoutText(record, CurrentFile, value.text.data(), int32_t(value.text.size()), &format,
                   &content);
  }
  // Measuring waits until here because a styled text can be measured just after it has been loaded
  // into the record.
  if (measuring) {
    SlackText slack = {styled ? record : nullptr, line, &d->format};
    int16_t unusedWidth = 0, unusedHeight = 0;
    MeasureTextSlack(&layoutFrame, &slack, d->shown, &unusedWidth, &unusedHeight);
    bool empty = value.text.empty();
    // An empty repetition among several gives up its whole frame, so it can close up completely.
    if (empty && d->shown > 1) {
      unusedWidth = int16_t(layoutFrame.right - layoutFrame.left);
      unusedHeight = int16_t(layoutFrame.bottom - layoutFrame.top);
    }
    RecordRepetitionSlack(d, repetition, &layoutFrame, unusedWidth, unusedHeight, empty);
    return;
  }
  // Drawn after the record is loaded, whose baselines it needs, and before the text, so the
  // letters lie over the lines.
  DrawTextBaselines(d, &zoomed, styled ? record : nullptr);
  if (value.text.empty()) return;
  if (styled) {
    WidenLayoutTextView(record, 0);
    DrawLayoutText(record, &content, !DrawOption(kDrawNoCulling));
    // The record is shared by successive draws, so a long text is not left in it until the next
    // load.
    if (QTEGetTextLen(record) > kLargeText) EmptyTextRecord(record);
    return;
  }
  ColorValue colour = d->format.colour;
  if (NumberTooWide(value, d->contentWidth)) line[0] = 1, line[1] = '?';
  if (value.negative) colour = NegativeColourOf(d->style);
  SetForeColorRef(ColourRef(colour));
  // The flags are tested in the order centre, right, left, and the first one set wins; with none
  // set the text is justified.
  int16_t just = (d->format.flags & kAlignCentre)  ? kJustCenter
                 : (d->format.flags & kAlignRight) ? kJustRight
                 : (d->format.flags & kAlignLeft)  ? kJustLeft
                                                   : kJustFull;
  HTBDrawStringPtr(Port(), line + 1, line[0], int16_t(content.left + 1),
                   int16_t(content.top + d->format.ascent), int16_t(content.right - content.left - 1),
                   just);
  ML_ForeColor(Port(), kOldBlack);
}

}  // namespace

// Draws or measures the current layout object as a field. It moves the object's bounds when
// sliding, paints the frame once, runs through the repetitions, then resets the port and closes
// the value list.
void DrawFieldObject(Boolean measuring) {
  FieldDrawing d = {};
  Prepare(&d);
  LayoutObject& o = Renderer.object;
  // A field that no longer exists is shown as a gray block, or recorded with no slack when
  // measuring. In the field-name and sample-data views it goes through the normal drawing.
  if ((o.stateFlags & kFieldMissing) && !DrawOption(kDrawFieldNames) &&
      !DrawOption(kDrawSampleData)) {
    Rect bounds = o.bounds;
    if (DrawOption(kDrawMeasuring)) {
      RecordDrawnObject(&bounds, 0, 0, 1, 0, 0);
    } else {
      if (DrawOption(kDrawSliding)) ApplySlide(&bounds, 1);
      ZoomRect(&bounds);
      Pattern gray;
      ML_GetIndexedPattern(8, gray);
      ML_ForeColor(Port(), kOldBlack);
      ML_FillRect(Port(), &bounds, gray);
    }
    if (d.iterator) CloseValueListIterator(&d.iterator);
    return;
  }
  int16_t count = o.field.repetitions;
  int16_t fieldRepetitions = d.found ? std::max<int16_t>(1, d.ref.definition.repetitions) : 1;
  // The sign of the count gives the direction and its size the number. A count of -4 on a field
  // defined with 3 repetitions shows 3, side by side; the result is at least 1.
  d.shown = std::max<int16_t>(1, std::min<int16_t>(int16_t(count < 0 ? -count : count), fieldRepetitions));
  d.across = count < 0;
  bool enterable = DrawOption(kDrawEntryAids) && FieldIsEnterable(&o, CurrentFile);
  d.entryAids = enterable && d.displayStyle != kStylePopupMenu;
  d.entryFrame = enterable && o.field.resultType != kContainerType;
  // The repetitions' own entries were recorded at their places in the unslid field.
  const Rect unslid = o.bounds;
  if (measuring) {
    d.allEmpty = true;
    d.leastWidth = d.leastHeight = 32767;
  } else if (DrawOption(kDrawSliding)) {
    Rect outer = o.bounds;
    if (d.shown > 1)
      ApplyRepetitionSlide(&outer);
    else
      ApplySlide(&outer, 1);
    // Sliding can close a field up to nothing. Then neither frame nor text is drawn, but the
    // iterator must still be closed.
    if (outer.right <= outer.left || outer.bottom <= outer.top) {
      if (d.iterator) CloseValueListIterator(&d.iterator);
      return;
    }
    o.bounds = outer;
  }
  if (!measuring) DrawFieldFrame(&d);
  // Several repetitions are placed in the unslid bounds because DrawRepetition slides each one by
  // its own entry. Taking the slid bounds here would move them twice.
  const Rect& layout = d.shown > 1 ? unslid : o.bounds;
  for (int16_t repetition = 1; repetition <= d.shown; ++repetition) {
    RepetitionFrameRect(&layout, count, d.shown, repetition, &d.frame, &d.step);
    DrawRepetition(&d, repetition, measuring);
  }
  ML_BackColor(Port(), kOldWhite);
  ML_TextFace(Port(), 0);
  EndObjectPen();
  if (d.iterator) CloseValueListIterator(&d.iterator);
}
