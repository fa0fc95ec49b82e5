/*
 * Carries one attribute of gDefaultFormat to one layout object. ApplyAttributeToObject branches on
 * the object's type: shapes and pictures are changed in place, while fields, portals and most text
 * changes go through a style record that is read into the shared gWorkFormat, edited and written
 * back. Because that buffer is shared, a branch must finish its read, edit and write before
 * another object is handled. Branches that alter the bounds invalidate the object first, and
 * ApplyAttributeToObject invalidates it again at the end, so both the old and the new area are
 * covered.
 */
#include "format_application.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "default_format.h"
#include "field_repetitions.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_records.h"
#include "repetition_frames.h"
#include "selection_format.h"
#include "tb_styles.h"
#include "text_format_font.h"
#include "text_format_rules.h"
#include "text_reflow.h"

namespace {

// Offsets inside a pen or fill pair of bytes: pattern, (width), colour.
constexpr int kPairPattern = 0, kPenWidthByte = 1, kPairColour = 2;

const ColorValue kBlack = {0, 0, 0, 0};
const ColorValue kWhite = {255, 255, 255, 0};

// Compares all the bytes of ColorValue, the fourth included, so a colour whose red, green and blue
// match can still differ.
bool SameColour(const uint8_t* colour, const ColorValue& c) {
  return std::memcmp(colour, &c, sizeof c) == 0;
}

// The paragraph style's alignment of a text format: left, centre, right, full.
int8_t ParaAlignment(const TextFormat* format) { return int8_t(TextAlignmentOfFormat(format)); }

void Inset(Rect* r, int16_t by) {
  r->left = int16_t(r->left + by);
  r->top = int16_t(r->top + by);
  r->right = int16_t(r->right - by);
  r->bottom = int16_t(r->bottom - by);
}

int16_t ShownCount(int16_t repetitions) {
  return int16_t(std::max(1, std::abs(int(repetitions == 0 ? 1 : repetitions))));
}

// The first repetition's frame extended by the others: downwards, or to the right for a
// negative count.
void FrameToBounds(LayoutObject* o, const Rect& frame) {
  // The count is read from the object, so it must be final before the call. A frame from 10 to 30
  // with 3 repetitions ends at 30 + 2 * 20 = 70; counts 1 and -1 leave just the frame.
  const int16_t n = o->field.repetitions == 0 ? 1 : o->field.repetitions;
  const int16_t shown = ShownCount(n);
  o->bounds = frame;
  if (n > 1) o->bounds.bottom = int16_t(frame.bottom + (shown - 1) * (frame.bottom - frame.top));
  if (n < -1) o->bounds.right = int16_t(frame.right + (shown - 1) * (frame.right - frame.left));
}

Rect FirstFrame(const LayoutObject* o) {
  const int16_t n = o->field.repetitions == 0 ? 1 : o->field.repetitions;
  Rect frame{};
  Point step{};
  RepetitionFrameInLayout(&o->bounds, n, ShownCount(n), 1, &frame, &step);
  return frame;
}

// The paragraph style is split at tabCount: tab stops replace the part from there to the end, the
// paragraph attribute the part before it, and the other part stays the object's own.
void ApplyToParaStyle(FileRecord* file, FormatAttribute attribute, LayoutObject* o, int16_t slot,
                      TextFormat* text) {
  ParaStyle para;
  LoadObjectParaStyle(slot, o, text, &para);
  ParaStyle current;
  std::memcpy(&current, gDefaultFormat.paraStyle, sizeof current);
  if (attribute == kTabStopsAttribute) {
    // The tab count with the stops it counts.
    std::memcpy(&para.tabCount, &current.tabCount,
                sizeof(ParaStyle) - offsetof(ParaStyle, tabCount));
  } else {
    // Alignment and line spacing are also held as flags in the text format, so they are taken
    // there too, to agree with the paragraph style.
    ApplyTextFormatAttribute(file, kAlignmentAttribute, text);
    ApplyTextFormatAttribute(file, kLineSpacingAttribute, text);
    // Indents, spacing and alignment.
    std::memcpy(&para, &current, offsetof(ParaStyle, tabCount));
  }
  StoreObjectParaStyle(slot, o, text, &para);
}

// The text format stands at the start of the style record and is edited in a separate copy, which
// is put back over the record's first bytes just before writing. A case must therefore change text
// formatting in text, and everything else in style.
void ApplyToField(FileRecord* file, LayoutObject* o, FormatAttribute attribute, int16_t slot) {
  unsigned char* style = gWorkFormat;
  ReadObjectStyle(style, o, slot);
  TextFormat text;
  std::memcpy(&text, style, sizeof text);
  const DefaultFormat& c = gDefaultFormat;
  switch (attribute) {
    case kFieldFormatAttribute:
      if (o->field.repetitions != c.repetitions) {
        InvalidateObject(o, file);
        FitFieldRepetitions(o, c.repetitions, file);
      }
      if (o->field.resultType != 5 && o->field.fieldKind != 3) o->field.displayStyle = c.displayStyle;
      o->field.entryFlags = c.entryFlags;
      // One copy takes reserved2 and the value list key after it, so the two must stay adjacent
      // both here and in the style record.
      std::memcpy(style + kStyleValueList - 1, &c.reserved2, 1 + sizeof c.valueListKey);
      break;
    case kLinesAndFillsAttribute:
    case kPenWidthAttribute: {
      InvalidateObject(o, file);
      const Rect frame = FirstFrame(o);
      if (attribute == kLinesAndFillsAttribute) {
        // The copy runs past c.pen into the members that follow, so their order and size in
        // DefaultFormat must match the record.
        std::memcpy(style + kStylePen, &c.pen, 18);  // border line, fill, baseline
        style[kStyleBorderFlags] = c.borderFlags;
      } else {
        ApplyPenAndFillRule(attribute, style + kStylePen, style + kStyleFill);
      }
      FrameToBounds(o, frame);
      break;
    }
    case kPenPatternAttribute:
    case kPenColourAttribute:
    case kFillPatternAttribute:
    case kFillColourAttribute:
      ApplyPenAndFillRule(attribute, style + kStylePen, style + kStyleFill);
      break;
    case kNumberFormatAttribute:
      std::memcpy(style + kStyleNumberFormat, &c.number, sizeof c.number);
      break;
    case kDateFormatAttribute:
      std::memcpy(style + kStyleDateFormat, &c.date, sizeof c.date);
      break;
    case kTimeFormatAttribute:
      std::memcpy(style + kStyleTimeFormat, &c.time, sizeof c.time);
      break;
    case kGraphicFormatAttribute:
      std::memcpy(style + kStyleGraphicFormat, &c.graphic, sizeof c.graphic);
      break;
    case kTabStopsAttribute:
    case kParagraphAttribute:
      ApplyToParaStyle(file, attribute, o, slot, &text);
      break;
    default:
      if ((attribute >= kFontAttribute && attribute <= kTextColourAttribute) ||
          attribute == kTextFormatAttribute) {
        InvalidateObject(o, file);
        const Rect frame = FirstFrame(o);
        const int16_t oldLine = text.lineHeight;
        ApplyTextFormatAttribute(file, attribute, &text);
        // An object with its own paragraph style holds alignment and spacing twice; without this
        // step the flags would change and the paragraph style would keep the old values.
        if ((text.flags & kOwnParagraphStyle) &&
            (attribute == kAlignmentAttribute || attribute == kLineSpacingAttribute)) {
          ParaStyle para;
          LoadObjectParaStyle(slot, o, &text, &para);
          if (attribute == kAlignmentAttribute) {
            para.alignment = ParaAlignment(&text);
          } else if (text.flags & (kSingleSpacing | kDoubleSpacing)) {
            // Fixed has 16 fraction bits, so 0x10000 is 1.0 line and 0x20000 is 2.0. With neither
            // flag set the stored spacing is left alone.
            const Fixed spacing = (text.flags & kDoubleSpacing) ? 0x20000 : 0x10000;
            QTESetSpacingInfo(&para, kSpacingLine, spacing, kUnitLines);
          }
          StoreObjectParaStyle(slot, o, &text, &para);
        }
        // A one-line field stays one line high.
        if (frame.bottom - frame.top == oldLine && text.lineHeight != oldLine) {
          // Only repetitions stacked downwards add height: 3 of them with a line going from 14 to
          // 18 add 12, while side by side the bounds grow once, by 4.
          const int16_t n = o->field.repetitions;
          const int16_t times = n > 1 ? n : 1;
          o->bounds.bottom = int16_t(o->bounds.bottom + (text.lineHeight - oldLine) * times);
        }
      }
      break;
  }
  std::memcpy(style, &text, sizeof text);
  WriteObjectStyle(style, o, slot);
}

// Text attributes change the style record and reflow the object, value formats change only the
// record, and the rest falls to the object's own pen and fill.
void ApplyToText(FileRecord* file, LayoutObject* o, FormatAttribute attribute, int16_t slot) {
  if (attribute >= kFontAttribute && attribute <= kTextFormatAttribute) {
    unsigned char* style = gWorkFormat;
    ReadObjectStyle(style, o, slot);
    InvalidateObject(o, file);
    TextFormat text;
    std::memcpy(&text, style, sizeof text);
    ApplyTextFormatAttribute(file, attribute, &text);
    std::memcpy(style, &text, sizeof text);
    WriteObjectStyle(style, o, slot);
    ReflowTextObject(file, o, nullptr, slot, attribute, false, (o->text.textOptions & kTextWraps) != 0,
                     false);
    return;
  }
  if (attribute >= kNumberFormatAttribute && attribute <= kTimeFormatAttribute) {
    // Number, date and time formats matter only to merged values, so for plain text the record is
    // not even read.
    if (!(o->text.textOptions & kTextHasMergeFields)) return;
    unsigned char* style = gWorkFormat;
    ReadObjectStyle(style, o, slot);
    const DefaultFormat& c = gDefaultFormat;
    if (attribute == kNumberFormatAttribute) std::memcpy(style + kStyleNumberFormat, &c.number, sizeof c.number);
    if (attribute == kDateFormatAttribute) std::memcpy(style + kStyleDateFormat, &c.date, sizeof c.date);
    if (attribute == kTimeFormatAttribute) std::memcpy(style + kStyleTimeFormat, &c.time, sizeof c.time);
    WriteObjectStyle(style, o, slot);
    return;
  }
  ApplyPenAndFillRule(attribute, &o->text.pen.pattern, &o->text.fill.pattern);
}

void ApplyToPicture(LayoutObject* o, FormatAttribute attribute) {
  if (attribute == kGraphicFormatAttribute) {
    // The colour bit goes with pictureColour, not with the graphic format, so it survives the
    // change.
    o->picture.graphicFormat =
        GraphicFormat((o->picture.graphicFormat & kPictureColourBit) | gDefaultFormat.graphic);
  } else if (attribute == kTextColourAttribute) {
    o->picture.pictureColour = gDefaultFormat.text.colour;
    // Black clears the colour bit and any other colour sets it, so the bit must be redone whenever
    // pictureColour changes.
    if (SameColour(&o->picture.pictureColour.red, kBlack))
      o->picture.graphicFormat &= GraphicFormat(~kPictureColourBit);
    else
      o->picture.graphicFormat |= kPictureColourBit;
  } else {
    ApplyPenAndFillRule(attribute, &o->picture.pen.pattern, &o->picture.fill.pattern);
  }
}

void ApplyToPortal(FileRecord* file, LayoutObject* o, FormatAttribute attribute, int16_t slot) {
  unsigned char* style = gWorkFormat;
  ReadObjectStyle(style, o, slot);
  const DefaultFormat& c = gDefaultFormat;
  const int16_t rows = std::max<int16_t>(1, o->portal.rows);
  Rect row{};
  Point step{};
  RepetitionFrameInLayout(&o->bounds, rows, rows, 1, &row, &step);
  const int16_t rowHeight = int16_t(row.bottom - row.top);
  if (attribute == kPortalSetupAttribute) {
    InvalidateObject(o, file);
    // Every row keeps its height; the count of rows is the new one.
    o->portal.portalFlags = c.portalFlags;
    o->portal.rows = c.portalRows;
    std::memcpy(o->portal.relationshipId, c.portalRelationship, sizeof c.portalRelationship);
    std::memcpy(style + kPortalStylePen, &c.pen, sizeof c.pen);
    std::memcpy(style + kPortalStyleFill, &c.fill, sizeof c.fill);
    std::memcpy(style + kPortalStyleAlternate, &c.alternateFill, sizeof c.alternateFill);
    // Row height comes from the old bounds: a first row from 100 to 120 with 5 new rows ends at
    // 200. A new count of 0 still leaves the height of one row.
    o->bounds = row;
    o->bounds.bottom = int16_t(row.top + std::max<int16_t>(1, o->portal.rows) * rowHeight);
  } else if (attribute == kPenWidthAttribute) {
    InvalidateObject(o, file);
    // Both widths are needed, since the row height includes one line: a row of 21 with width 1
    // becomes 23 at width 3, and 4 rows take 92.
    const int16_t oldWidth = AbsolutePenWidth(style[kPortalStylePen + kPenWidthByte]);
    ApplyPenAndFillRule(attribute, style + kPortalStylePen, style + kPortalStyleFill);
    const int16_t newWidth = AbsolutePenWidth(style[kPortalStylePen + kPenWidthByte]);
    // The rows' content keeps its height; the lines between them are the new width.
    const int16_t newRow = int16_t(rowHeight - oldWidth + newWidth);
    o->bounds = row;
    o->bounds.bottom = int16_t(row.top + rows * newRow);
  } else if (!ApplyPenAndFillRule(attribute, style + kPortalStylePen, style + kPortalStyleFill)) {
    return;
  }
  WriteObjectStyle(style, o, slot);
}

}  // namespace

// In each group the first bit found decides, and the mask names only the others: 0x0400 gives
// 0x00C0. Both bits of 0x0030 together form a value of their own and exclude nothing.
uint16_t ExclusiveStyleMask(uint16_t s) {
  uint16_t mask = 0;
  if (s & 0x2000) mask |= 0x4000;
  else if (s & 0x4000) mask |= 0x2000;
  if (s & 0x0400) mask |= 0x00C0;
  else if (s & 0x0040) mask |= 0x0480;
  else if (s & 0x0080) mask |= 0x0440;
  if (s & 0x0004) mask |= 0x0008;
  else if (s & 0x0008) mask |= 0x0004;
  if ((s & 0x0030) != 0x0030) {
    if (s & 0x0010) mask |= 0x0020;
    else if (s & 0x0020) mask |= 0x0010;
  }
  return mask;
}

void ApplyTextFormatAttribute(FileRecord* file, FormatAttribute attribute, TextFormat* t) {
  const TextFormat& c = gDefaultFormat.text;
  auto takeFlags = [&](uint16_t bits) { t->flags = uint16_t((t->flags & ~bits) | (c.flags & bits)); };
  switch (attribute) {
    case kFontAttribute: t->font = c.font; break;
    case kSizeAttribute:
      t->size = c.size;
      takeFlags(kSizeNotInMenu);
      break;
    case kStyleAttribute:
      // Style 0 clears everything. Otherwise bits are added and only their rivals dropped: 0x0041
      // taking 0x0400 loses 0x0040 and becomes 0x0401.
      t->style = c.style == 0 ? uint16_t(0)
                              : uint16_t((t->style & ~ExclusiveStyleMask(c.style)) | c.style);
      break;
    case kStyleToggleAttribute:
      // Takes styles away: the current bits and their rivals are cleared, and none is set.
      t->style = uint16_t(t->style & ~ExclusiveStyleMask(c.style) & ~c.style);
      break;
    case kAlignmentAttribute: takeFlags(kAlignLeft | kAlignCentre | kAlignRight); break;
    case kVerticalAlignmentAttribute: takeFlags(kVerticallyCentred | kBottomAligned); break;
    case kLineSpacingAttribute: takeFlags(kSingleSpacing | kDoubleSpacing); break;
    case kTextColourAttribute: t->colour = c.colour; break;
    case kTextFormatAttribute: *t = c; break;
    default: break;
  }
  if ((attribute >= kFontAttribute && attribute <= kStyleToggleAttribute) ||
      attribute == kTextFormatAttribute)
    UseTextFormatFont(file, t);
}

// Works on raw bytes so that objects and style records share the rules; it needs the pattern at
// offset 0, a pen's width at 1 and the colour at 2, in pens and fills alike. On false the pair is
// unchanged, which ApplyToPortal uses to skip its write.
Boolean ApplyPenAndFillRule(FormatAttribute attribute, uint8_t* pen, uint8_t* fill) {
  const DefaultFormat& c = gDefaultFormat;
  switch (attribute) {
    case kPenWidthAttribute:
      pen[kPenWidthByte] = c.pen.width;
      return true;
    case kPenPatternAttribute:
      pen[kPairPattern] = c.pen.pattern;
      if (SameColour(pen + kPairColour, kWhite)) std::memcpy(pen + kPairColour, &kBlack, sizeof kBlack);
      return true;
    case kPenColourAttribute:
      std::memcpy(pen + kPairColour, &c.pen.colour, sizeof c.pen.colour);
      if (pen[kPairPattern] == kTransparentPattern) pen[kPairPattern] = kSolidPattern;
      return true;
    case kFillPatternAttribute:
      fill[kPairPattern] = c.fill.pattern;
      if (SameColour(fill + kPairColour, kWhite)) std::memcpy(fill + kPairColour, &kBlack, sizeof kBlack);
      return true;
    case kFillColourAttribute:
      std::memcpy(fill + kPairColour, &c.fill.colour, sizeof c.fill.colour);
      if (fill[kPairPattern] == kTransparentPattern) fill[kPairPattern] = kSolidPattern;
      return true;
    default:
      return false;
  }
}

void ApplyAttributeToObject(FileRecord* file, LayoutObject* o, FormatAttribute attribute) {
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  switch (o->objectType) {
    case kFieldObject:
      ApplyToField(file, o, attribute, slot);
      break;
    case kTextObject:
      ApplyToText(file, o, attribute, slot);
      break;
    case kPictureObject:
      ApplyToPicture(o, attribute);
      break;
    case kRisingLineObject:
    case kFallingLineObject:
      if (attribute == kPenWidthAttribute) {
        // The centre line stays where it is.
        InvalidateObject(o, file);
        // Order matters: inset by the old width, change the pen, then move out by the new one.
        // Going from 2 to 4 moves each side out by 2.
        Inset(&o->bounds, AbsolutePenWidth(o->shape.pen.width));
        ApplyPenAndFillRule(attribute, &o->shape.pen.pattern, &o->shape.fill.pattern);
        Inset(&o->bounds, int16_t(-AbsolutePenWidth(o->shape.pen.width)));
        break;
      }
      [[fallthrough]];
    case kRectangleObject:
    case kRoundRectObject:
    case kOvalObject:
      ApplyPenAndFillRule(attribute, &o->shape.pen.pattern, &o->shape.fill.pattern);
      break;
    case kPortalObject:
      ApplyToPortal(file, o, attribute, slot);
      break;
    default:
      return;
  }
  InvalidateObject(o, file);
  o->stateFlags |= kObjectChanged;
}
