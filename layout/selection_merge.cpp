// The current format merged from the selected objects: the first object's value of each
// attribute, the attributes on which they disagree, and the counts and masks of the summary.
#include <algorithm>
#include <cstring>

#include "default_format.h"
#include "layout_click_partners.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "relationships.h"
#include "selection_format.h"
#include "selection_merge.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_styles.h"

namespace {

constexpr uint8_t kContainerType = 5;
constexpr int kPenAndFillBytes = 12;

// What has been merged so far, by group (the attribute numbers of the groups).
FormatAttributeSet gSeen;
// Set by ComputeSelectionFormat for the length of its walk; the merge functions below read the
// file and the layout slot from here instead of taking them as parameters.
FileRecord* gMergeFile = nullptr;
int16_t gMergeSlot = -1;

// Tests and marks in one step: true just once for each group until gSeen is cleared. The callers
// copy their values on true and compare on false, so the first object supplies the shown value.
bool FirstOf(FormatAttribute group) {
  if (AttributeInSet(&gSeen, group)) return false;
  AddAttribute(&gSeen, group);
  return true;
}

// Attributes are only added here. Once two objects have disagreed, a later one that agrees does
// not take the mark away.
void Mixed(std::initializer_list<FormatAttribute> numbers) {
  for (FormatAttribute n : numbers) AddAttribute(&gMixedAttributes, n);
}

// Pen and fill, 12 bytes; the reserved fill byte is never taken.
void MergePenAndFill(const LineFormat& pen, const FillFormat& fill) {
  DefaultFormat& d = gDefaultFormat;
  // The caller's first object claims the whole group. After that each differing part adds its own
  // attribute as well as the group's, so a test of the group alone also finds the disagreement.
  if (FirstOf(kLinesAndFillsAttribute)) {
    d.pen = pen;
    d.fill = fill;
    d.fill.reserved = 0;
    return;
  }
  if (pen.width != d.pen.width) Mixed({kPenWidthAttribute, kLinesAndFillsAttribute});
  if (pen.pattern != d.pen.pattern) Mixed({kPenPatternAttribute, kLinesAndFillsAttribute});
  if (std::memcmp(&pen.colour, &d.pen.colour, sizeof pen.colour) != 0)
    Mixed({kPenColourAttribute, kLinesAndFillsAttribute});
  if (fill.pattern != d.fill.pattern) Mixed({kFillPatternAttribute, kLinesAndFillsAttribute});
  if (std::memcmp(&fill.colour, &d.fill.colour, sizeof fill.colour) != 0)
    Mixed({kFillColourAttribute, kLinesAndFillsAttribute});
}

// A field's pen, fill and baseline (18 bytes) with its border flags and value-list key (8).
void MergeFieldLines(const unsigned char* style) {
  // Two separate stretches of the style record are gathered here: bytes 0 to 17 from the pen
  // onwards, bytes 18 to 25 from the border flags onwards.
  unsigned char now[26];
  std::memcpy(now, style + kStylePen, 18);
  std::memcpy(now + 18, style + kStyleBorderFlags, 8);
  unsigned char* d = reinterpret_cast<unsigned char*>(&gDefaultFormat);
  // Shares its group with MergePenAndFill, so whichever of a field or a shape is merged first
  // supplies the values. A difference found here marks the group as a whole, without saying which
  // part differs.
  if (FirstOf(kLinesAndFillsAttribute)) {
    std::memcpy(d + offsetof(DefaultFormat, pen), now, 18);
    std::memcpy(d + offsetof(DefaultFormat, borderFlags), now + 18, 8);
    return;
  }
  if (std::memcmp(d + offsetof(DefaultFormat, pen), now, 18) != 0 ||
      std::memcmp(d + offsetof(DefaultFormat, borderFlags), now + 18, 8) != 0)
    Mixed({kLinesAndFillsAttribute});
}

void MergeField(const LayoutObject& o, const unsigned char* style) {
  DefaultFormat& d = gDefaultFormat;
  unsigned char listKey[6];
  std::memcpy(listKey, style + kStyleValueList, sizeof listKey);
  // Border flags and value list are taken here as well as in MergeFieldLines. When a shape has
  // already claimed the lines group, this is the place where the first field's values still get
  // in.
  const uint8_t borders = style[kStyleBorderFlags];
  if (FirstOf(kFieldFormatAttribute)) {
    d.entryFlags = o.field.entryFlags;
    d.displayStyle = o.field.displayStyle;
    d.repetitions = o.field.repetitions;
    d.borderFlags = borders;
    std::memcpy(d.valueListKey, listKey, sizeof listKey);
    return;
  }
  if (d.entryFlags != o.field.entryFlags || d.displayStyle != o.field.displayStyle ||
      d.repetitions != o.field.repetitions || d.borderFlags != borders ||
      std::memcmp(d.valueListKey, listKey, sizeof listKey) != 0)
    Mixed({kFieldFormatAttribute});
}

// Compares raw bytes, so the record counts as one attribute: a difference in a single byte marks
// the whole group.
void MergeRecord(FormatAttribute group, void* into, const unsigned char* from, size_t size) {
  if (FirstOf(group)) {
    std::memcpy(into, from, size);
    return;
  }
  if (std::memcmp(into, from, size) != 0) Mixed({group});
}

void MergeTextFormat(const TextFormat& text, const ParaStyle& para) {
  DefaultFormat& d = gDefaultFormat;
  if (FirstOf(kTextFormatAttribute)) {
    d.text = text;
    std::memcpy(d.paraStyle, &para, sizeof para);
    return;
  }
  ParaStyle mine;
  // The default format keeps the paragraph style as bytes; a typed copy is made to compare it
  // field by field.
  std::memcpy(&mine, d.paraStyle, sizeof mine);
  // Equal records end here. Below, the group is marked first and then each attribute that differs,
  // so both a coarse and a fine question can be answered from the set.
  if (std::memcmp(&d.text, &text, sizeof text) == 0 && std::memcmp(&mine, &para, sizeof para) == 0) return;
  Mixed({kTextFormatAttribute});
  // The exclusive or leaves just the flag bits that differ, and each test below asks whether one
  // family of bits is among them.
  const uint16_t differ = uint16_t(d.text.flags ^ text.flags);
  if (d.text.font != text.font) Mixed({kFontAttribute});
  if (d.text.size != text.size || (differ & kSizeNotInMenu)) Mixed({kSizeAttribute});
  if (differ & (kSingleSpacing | kDoubleSpacing)) Mixed({kLineSpacingAttribute});
  if (std::memcmp(&d.text.colour, &text.colour, sizeof text.colour) != 0) Mixed({kTextColourAttribute});
  if (differ & (kAlignLeft | kAlignCentre | kAlignRight)) Mixed({kAlignmentAttribute});
  if (differ & (kVerticallyCentred | kBottomAligned)) Mixed({kVerticalAlignmentAttribute});
  if (d.text.style != text.style) {
    Mixed({kStyleAttribute});
    // Narrowing the stored style changes what later objects are compared with. Styles 3, 1 and 1
    // leave 1 after the second object; the third then matches, but the style stays marked as
    // mixed.
    d.text.style = uint16_t(d.text.style & text.style);  // on only where every object has it
  }
  // Alignment and line spacing are held both in the text flags and in the paragraph style, so a
  // difference in either place marks them.
  if (mine.alignment != para.alignment) Mixed({kAlignmentAttribute, kParagraphAttribute, kTextFormatAttribute});
  if (mine.lineSpacing != para.lineSpacing || mine.spaceAbove != para.spaceAbove ||
      mine.spaceBelow != para.spaceBelow || mine.lineSpacingUnit != para.lineSpacingUnit ||
      mine.spaceAboveUnit != para.spaceAboveUnit || mine.spaceBelowUnit != para.spaceBelowUnit)
    Mixed({kLineSpacingAttribute, kParagraphAttribute, kTextFormatAttribute});
  if (mine.leftIndent != para.leftIndent || mine.firstIndent != para.firstIndent ||
      mine.rightIndent != para.rightIndent)
    Mixed({kIndentsAttribute, kParagraphAttribute});
  // The tabs are compared only when the counts are equal, so one count serves for both. Clamping
  // it to 0 to 20 limits the length compared, whatever the style holds.
  if (mine.tabCount != para.tabCount ||
      std::memcmp(mine.tabs, para.tabs, sizeof(TabStop) * size_t(std::clamp<int16_t>(para.tabCount, 0, 20))) != 0)
    Mixed({kTabStopsAttribute, kParagraphAttribute});
}

void MergeTextOf(const LayoutObject& o, const unsigned char* style) {
  TextFormat text;
  std::memcpy(&text, style, sizeof text);
  ParaStyle para{};
  LoadObjectParaStyle(gMergeSlot, &o, &text, &para);
  MergeTextFormat(text, para);
}

// For text with merge fields, which may show values of several types, so number, date and time
// formats are all merged. A field object merges just the one that fits its result type.
void MergeValueFormats(const unsigned char* style) {
  DefaultFormat& d = gDefaultFormat;
  MergeRecord(kNumberFormatAttribute, &d.number, style + kStyleNumberFormat, sizeof d.number);
  MergeRecord(kDateFormatAttribute, &d.date, style + kStyleDateFormat, sizeof d.date);
  MergeRecord(kTimeFormatAttribute, &d.time, style + kStyleTimeFormat, sizeof d.time);
}

void MergeGraphic(GraphicFormat word) {
  if (FirstOf(kGraphicFormatAttribute)) {
    gDefaultFormat.graphic = word;
    return;
  }
  // The colour bit is masked out of the comparison, so two graphics that differ in nothing else do
  // not count as mixed.
  if ((gDefaultFormat.graphic ^ word) & ~kPictureColourBit) Mixed({kGraphicFormatAttribute});
}

void MergeFieldObject(LayoutObject& o) {
  SelectionSummary& s = gSelectionSummary;
  if (o.field.relationshipId[0] != 0) {
    FileRecord* related = nullptr;
    // When the related file cannot be reached, the kind and type already stored in the object are
    // used. The new values are written into the object itself, which is why it is not const.
    if (GetRelatedFile(gMergeFile, o.field.relationshipId, false, &related) && related != nullptr &&
        related != gMergeFile) {
      GetFieldKindAndType(related, o.field.fieldKey, &o.field.fieldKind, &o.field.resultType);
      if (o.field.resultType == kContainerType) o.field.displayStyle = 0;
    }
  }
  ++s.fieldCount;
  // The mask has eight bits, so a larger type sets none. Type 3, for example, sets bit value 8.
  if (o.field.resultType < 8) s.resultTypeMask |= uint8_t(1u << o.field.resultType);
  if (o.field.fieldKind < 8) s.fieldKindMask |= uint8_t(1u << o.field.fieldKind);
  // The shared buffer is filled once here and read by everything that follows, so nothing in
  // between may load another style into it.
  ReadObjectStyle(gWorkFormat, &o, gMergeSlot);
  MergeTextOf(o, gWorkFormat);
  MergeFieldLines(gWorkFormat);
  // Must come before MergeField, which marks the group as seen; the test is then true for the
  // first field only, and the summary keeps that field's reference.
  if (!AttributeInSet(&gSeen, kFieldFormatAttribute))
    MakeFieldRefKey(o.field.relationshipId, o.field.fieldKey, 1, s.firstFieldRef);
  MergeField(o, gWorkFormat);
  switch (o.field.resultType) {
    case 2:
      MergeRecord(kNumberFormatAttribute, &gDefaultFormat.number, gWorkFormat + kStyleNumberFormat,
                  sizeof(NumberFormat));
      break;
    case 3:
      MergeRecord(kDateFormatAttribute, &gDefaultFormat.date, gWorkFormat + kStyleDateFormat, sizeof(DateFormat));
      break;
    case 4:
      MergeRecord(kTimeFormatAttribute, &gDefaultFormat.time, gWorkFormat + kStyleTimeFormat, sizeof(TimeFormat));
      break;
    case kContainerType: {
      GraphicFormat word;
      std::memcpy(&word, gWorkFormat + kStyleGraphicFormat, sizeof word);
      MergeGraphic(word);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void MergeObjectFormat(LayoutObject* object) {
  LayoutObject& o = *object;
  SelectionSummary& s = gSelectionSummary;
  // Types of 16 and above have no bit in the mask and leave it unchanged.
  if (o.objectType < 16) s.objectTypeMask |= uint16_t(1u << o.objectType);
  s.optionFlags |= o.optionFlags;
  switch (o.objectType) {
    case kFieldObject:
      MergeFieldObject(o);
      break;
    case kTextObject:
      MergePenAndFill(o.text.pen, o.text.fill);
      ReadObjectStyle(gWorkFormat, &o, gMergeSlot);
      MergeTextOf(o, gWorkFormat);
      s.textOptions |= o.text.textOptions;
      if (o.text.textOptions & kTextHasMergeFields) MergeValueFormats(gWorkFormat);
      break;
    case kPictureObject:
      // The colour bit is removed before merging, so a picture that comes first does not put it
      // into the default format.
      MergeGraphic(GraphicFormat(o.picture.graphicFormat & ~kPictureColourBit));
      MergePenAndFill(o.picture.pen, o.picture.fill);
      break;
    case kRisingLineObject:
    case kFallingLineObject:
    case kRectangleObject:
    case kRoundRectObject:
    case kOvalObject:
      MergePenAndFill(o.shape.pen, o.shape.fill);
      break;
    case kPortalObject: {
      ReadObjectStyle(gWorkFormat, &o, gMergeSlot);
      DefaultFormat& d = gDefaultFormat;
      FillFormat alternate;
      std::memcpy(&alternate, gWorkFormat + kPortalStyleAlternate, sizeof alternate);
      // The portal's own settings form one group: any difference in fill, flags, rows or
      // relationship marks them together. Its pen and fill then join the group that the shapes
      // use.
      if (FirstOf(kPortalSetupAttribute)) {
        d.alternateFill = alternate;
        d.portalFlags = o.portal.portalFlags;
        d.portalRows = o.portal.rows;
        std::memcpy(d.portalRelationship, o.portal.relationshipId, sizeof d.portalRelationship);
      } else if (std::memcmp(&d.alternateFill, &alternate, sizeof alternate) != 0 ||
                 d.portalFlags != o.portal.portalFlags || d.portalRows != o.portal.rows ||
                 std::memcmp(d.portalRelationship, o.portal.relationshipId, sizeof d.portalRelationship) != 0) {
        Mixed({kPortalSetupAttribute});
      }
      LineFormat pen;
      FillFormat fill;
      std::memcpy(&pen, gWorkFormat + kPortalStylePen, sizeof pen);
      std::memcpy(&fill, gWorkFormat + kPortalStyleFill, sizeof fill);
      MergePenAndFill(pen, fill);
      break;
    }
    default:
      break;
  }
}

void ComputeSelectionFormat(FileRecord* file, int16_t first) {
  LoadDefaultFormat(file);
  LayoutWindowState* state = LayoutStateOf(file);
  Handle objects = nullptr;
  int16_t count = 0;
  if (state->selectedCount != 0 && AcquireLayoutObjects(file, &objects, &count)) {
    // Forgetting the groups seen makes the first object of this walk copy its values over the
    // file's defaults; groups that no object touches keep those defaults.
    ClearAttributeSet(&gSeen);
    gMergeFile = file;
    gMergeSlot = state->layoutSlot;
    int16_t left = state->selectedCount;
    // The merge functions hold pointers into the objects' block while they call out for styles and
    // related files, so the block must not move during the walk.
    HLock(objects);
    if (first >= 0 && first < count) {
      MergeObjectFormat(LayoutObjectAt(first, objects));
      // An unselected first object does not use up the count. With three selected, left stays 3 if
      // first is not one of them and becomes 2 if it is.
      if (LayoutObjectAt(first, objects)->stateFlags & kObjectSelected) --left;
    }
    // Goes from the last object down and stops when the count runs out, so the objects below the
    // lowest selected one are not visited. The object at first is passed over because it has been
    // merged.
    for (int16_t i = int16_t(count - 1); i >= 0 && left > 0; --i) {
      LayoutObject* o = LayoutObjectAt(i, objects);
      if (!(o->stateFlags & kObjectSelected) || i == first) continue;
      MergeObjectFormat(o);
      --left;
    }
    HUnlock(objects);
    ReleaseLayoutObjects(file, &objects);
    gMergeFile = nullptr;
  } else if (state->parts.selected != -1 && state->parts.parts != nullptr) {
    const LayoutPart* part = PartAt(&state->parts, state->parts.selected);
    if (part != nullptr) {
      // A part's pattern is raised to at least the transparent one, so a smaller stored value does
      // not reach the current format.
      gDefaultFormat.fill.pattern = std::max<uint8_t>(part->partFill[0], kTransparentPattern);
      gDefaultFormat.fill.reserved = part->partFill[1];
      std::memcpy(&gDefaultFormat.fill.colour, part->partFill + 2, sizeof(ColorValue));
    }
  }
  // Copies pen and fill in one go, which relies on the fill following the pen directly in
  // DefaultFormat, 12 bytes together. Runs on every path, so the window's copy matches the format
  // just computed.
  std::memcpy(state->penAndFill, &gDefaultFormat.pen, kPenAndFillBytes);
}
