/*
 * Creates layout objects from the default format, adds them to the window's cached layout, and
 * gives existing field objects another field. InitObjectFromDefaults prepares an object and its
 * style, and AddObjectToLayout caches the object and returns its index. Text or picture data is
 * written after that, because its key has to end up in the cached object. Callers work on their
 * own copy of an object, so changes are copied between that copy and the array. AddPictureObject
 * and AssignFieldToObject save the cache themselves; after a bare AddObjectToLayout the caller has
 * to do it.
 */
#include "new_objects.h"

#include <algorithm>
#include <cstring>

#include "colors.h"
#include "container_values.h"
#include "error_alerts.h"
#include "field_repetitions.h"
#include "layout_mode_services.h"
#include "new_layout_placement.h"
#include "object_geometry.h"
#include "selection_operations.h"
#include "structure_catalog.h"
#include "tb_fonts.h"
#include "layout_services.h"
#include "text_format_font.h"
#include "default_format.h"
#include "engine_keys.h"
#include "field_values.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "preferences.h"
#include "repetition_frames.h"
#include "tb_memory.h"
#include "tb_styles.h"

namespace {

// The "Create Rounded Buttons" preference.
constexpr uint16_t kRoundedButtonsPreference = 0x02;
constexpr uint8_t kContainerResult = 5;
constexpr uint8_t kPlainPattern = 1, kGreyPattern = 2;

ColorValue ColourOf(ColorRef ref) { return ColorValue{Red(ref), Green(ref), Blue(ref), 0}; }
const ColorValue kBlackValue = {0, 0, 0, 0};
const ColorValue kWhiteValue = {255, 255, 255, 0};

void CopyKey(uint8_t* to, const unsigned char* from) {
  // The first byte is the length. A longer key is cut to kObjectKeyMax, so the target needs
  // kObjectKeyMax + 1 bytes.
  const size_t n = std::min<size_t>(from[0], kObjectKeyMax);
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, n);
}

// The field style record: text format, number, date and time formats, graphic format, border
// line, fill, baseline, border flags and value-list key, each from the DefaultFormat.
void FieldStyleFromDefaults(ObjectStyle* style) {
  // The text format sits at offset 0 of the record, which StyleTextFormat relies on.
  unsigned char* s = style->bytes;
  std::memcpy(s, &gDefaultFormat.text, sizeof(TextFormat));
  std::memcpy(s + kStyleNumberFormat, &gDefaultFormat.number, sizeof(NumberFormat));
  std::memcpy(s + kStyleDateFormat, &gDefaultFormat.date, sizeof(DateFormat));
  std::memcpy(s + kStyleTimeFormat, &gDefaultFormat.time, sizeof(TimeFormat));
  std::memcpy(s + kStyleGraphicFormat, &gDefaultFormat.graphic, sizeof(GraphicFormat));
  std::memcpy(s + kStylePen, &gDefaultFormat.pen, sizeof(LineFormat));
  std::memcpy(s + kStyleFill, &gDefaultFormat.fill, sizeof(FillFormat));
  std::memcpy(s + kStyleBaseline, &gDefaultFormat.baseline, sizeof(LineFormat));
  s[kStyleBorderFlags] = gDefaultFormat.borderFlags;
  std::memcpy(s + kStyleValueList, gDefaultFormat.valueListKey, sizeof gDefaultFormat.valueListKey);
}

void InitField(LayoutObject* o, ObjectStyle* style, const FieldRef* field) {
  o->field.repetitions = 1;
  o->field.entryFlags = gDefaultFormat.entryFlags;
  o->field.displayStyle = gDefaultFormat.displayStyle;
  if (field != nullptr) {
    o->field.fieldKind = field->definition.kind;
    o->field.resultType = field->definition.type;
    CopyKey(o->field.relationshipId, field->relationshipId);
    CopyKey(o->field.fieldKey, field->fieldKey);
  } else {
    o->field.fieldKind = 1;
    o->field.resultType = 1;
    // Without a field the object gets the kind-0 key as a placeholder, which AssignFieldToObject
    // recognises, removing the object when the choice is cancelled.
    MakeKindKey(o->field.fieldKey, 0);
  }
  // Value-list styles need a list the new field does not have; containers draw no text.
  if (o->field.displayStyle != 0 && o->field.displayStyle != 5) o->field.displayStyle = 0;
  if (o->field.resultType == kContainerResult) o->field.displayStyle = 0;
  FieldStyleFromDefaults(style);
}

void InitButton(LayoutObject* o, ObjectStyle* style, const Rect* r) {
  // The creation kind only selects this setup. The object itself becomes a text object, so
  // AddObjectToLayout writes its style as it does for other text.
  o->objectType = kTextObject;
  o->text.pen = LineFormat{2, 1, kBlackValue};
  o->text.fill = FillFormat{kGreyPattern, 1, ColourOf(LightGrayRef)};
  if (PreferenceFlags & kRoundedButtonsPreference) o->text.textOptions |= kTextRoundedFrame;
  TextFormat* text = StyleTextFormat(style);
  *text = gDefaultFormat.text;
  // Wrapping needs more than two lines of height: with line height 15, a button 31 high wraps and
  // one 30 high does not.
  if (r->bottom - r->top > 2 * text->lineHeight) o->text.textOptions |= kTextWraps;
  // Centred both ways: horizontal alignment bits 0 and 2 off, 1 on; bit 7 vertical centring.
  text->flags = uint16_t((text->flags & 0xFF00) | ((text->flags & 0xFA) | 0x82));
}

// A portal's rows when none are given: as many as its height holds at one line each.
void FitPortalRows(LayoutObject* o) {
  if (o->portal.rows != 0) return;
  const TextFormat& t = gDefaultFormat.text;
  // Ascent 12 and line height 16 give rows of 22, so a height of 100 holds 4 rows. The floor of 5
  // keeps the divisor above zero.
  const int32_t rowHeight = std::max<int32_t>(5, t.ascent / 2 + t.lineHeight);
  o->portal.rows = int16_t((o->bounds.bottom - o->bounds.top) / rowHeight);
  Rect frame{};
  Point step{};
  RepetitionFrameInLayout(&o->bounds, o->portal.rows, o->portal.rows, 1, &frame, &step);
  o->bounds = frame;
  // The bounds become one frame plus a step for each further row, so they end with the last row
  // and not where the drawn rectangle ended.
  o->bounds.bottom = int16_t(o->bounds.bottom + std::max(o->portal.rows - 1, 0) * step.v);
}

}  // namespace

TextFormat* StyleTextFormat(ObjectStyle* style) { return reinterpret_cast<TextFormat*>(style->bytes); }

void InitObjectFromDefaults(FileRecord*, uint8_t kind, const Rect* rectangle, LayoutObject* object,
                            ObjectStyle* style, const FieldRef* field) {
  // Callers pass uninitialised records; zeroing them leaves the keys empty and the flags off
  // wherever the cases below set nothing.
  std::memset(object, 0, sizeof *object);
  std::memset(style, 0, sizeof *style);
  object->objectType = kind;
  object->bounds = *rectangle;
  object->portalIndex = -1;
  switch (kind) {
    case kFieldObject:
      InitField(object, style, field);
      break;
    case kTextObject:
      object->text.pen = LineFormat{kPlainPattern, 0, kWhiteValue};
      object->text.fill = FillFormat{kPlainPattern, 0, kWhiteValue};
      *StyleTextFormat(style) = gDefaultFormat.text;
      break;
    case kPictureObject:
      object->picture.graphicFormat = 27;
      object->picture.pictureColour = kBlackValue;
      object->picture.pen = LineFormat{kPlainPattern, 0, kWhiteValue};
      object->picture.fill = FillFormat{kPlainPattern, 0, kWhiteValue};
      break;
    case kRisingLineObject:
    case kFallingLineObject:
    case kRectangleObject:
    case kRoundRectObject:
    case kOvalObject:
      // Lines and shapes carry pen and fill in the object itself, whereas fields and portals keep
      // them in the style record.
      object->shape.pen = gDefaultFormat.pen;
      object->shape.fill = gDefaultFormat.fill;
      break;
    case kPortalObject:
      std::memcpy(style->bytes + kPortalStylePen, &gDefaultFormat.pen, sizeof(LineFormat));
      std::memcpy(style->bytes + kPortalStyleFill, &gDefaultFormat.fill, sizeof(FillFormat));
      std::memcpy(style->bytes + kPortalStyleAlternate, &gDefaultFormat.alternateFill,
                  sizeof(FillFormat));
      break;
    case kButtonCreationKind:
      InitButton(object, style, rectangle);
      break;
    default:
      break;
  }
}

namespace {

// A field whose text format says it has a paragraph style of its own gets the default
// format's; when that one is only the format's default the bit goes and the style record
// is written again without it.
void StoreDefaultParaStyle(LayoutObject* stored, const ObjectStyle* style, int16_t slot) {
  TextFormat format;
  std::memcpy(&format, style->bytes, sizeof format);
  if (!(format.flags & kOwnParagraphStyle)) return;
  ParaStyle para;
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  StoreObjectParaStyle(slot, stored, &format, &para);
  if (format.flags & kOwnParagraphStyle) return;
  // The caller's style is const, so the format without the bit goes into a copy, which replaces
  // the record AddObjectToLayout wrote just before.
  ObjectStyle without = *style;
  std::memcpy(without.bytes, &format, sizeof format);
  WriteObjectStyle(without.bytes, stored, slot);
}

}  // namespace

int16_t AddObjectToLayout(FileRecord* file, LayoutObject* object, const ObjectStyle* style) {
  LayoutWindowState* state = LayoutStateOf(file);
  const int16_t slot = state->layoutSlot;
  // Rows and bounds are settled before the object is cached, so that the cached portal already has
  // its final size.
  if (object->objectType == kPortalObject) FitPortalRows(object);
  if (!AddCachedLayoutObject(slot, object)) return -1;
  if (object->stateFlags & kObjectSelected) ++state->selectedCount;
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  const int16_t index = int16_t(count - 1);
  const uint8_t type = object->objectType;
  // Only these types get a style record; for the others the style argument is ignored.
  if (type == kFieldObject || type == kTextObject || type == kPortalObject) {
    const SignedByte was = HGetState(objects);
    // The pointer below reaches into a relocatable block, and writing records may move memory. The
    // handle stays locked until the result is copied back, then returns to its earlier state.
    HLock(objects);
    LayoutObject* stored = LayoutObjectAt(index, objects);
    // A copy never shares its source's records.
    stored->dataKey[0] = 0;
    WriteObjectStyle(style->bytes, stored, slot);
    if (type == kFieldObject) StoreDefaultParaStyle(stored, style, slot);
    *object = *stored;
    HSetState(objects, was);
  }
  return index;
}

namespace {
constexpr int16_t kLockedObjectsError = 3406;
constexpr uint8_t kUndoKindDuplicate = 3;
constexpr uint16_t kLabelBold = 0x0100;
constexpr int16_t kLabelGap = 11, kLabelMargin = 5;
}  // namespace

int16_t AddPictureObject(FileRecord* file, LayoutObject* object, const ObjectStyle* style,
                         ContainerValue* picture) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return -1;
  const int16_t index = AddObjectToLayout(file, object, style);
  if (index >= 0) {
    FinishContainerHeader(picture);
    unsigned char key[kObjectKeyMax + 1] = {0};
    const int16_t slot = LayoutStateOf(file)->layoutSlot;
    // When the picture cannot be stored, the object stays in the layout without a new data key and
    // its index is still returned, so the result tells only whether the object was added.
    if (StoreMultiPart(file, kLayoutPictureClass, key, picture, true, false, true)) {
      objects = CachedLayoutObjects(slot, &count);
      if (objects != nullptr && index < count) {
        CopyKey(LayoutObjectAt(index, objects)->dataKey, key);
        *object = *LayoutObjectAt(index, objects);
      }
    }
    SaveCachedLayoutObjects(slot);
  }
  ReleaseLayoutObjects(file, &objects);
  return index;
}

void AssignFieldToObject(FileRecord* file, int16_t index, const FieldRef* field, Boolean cancelled,
                         Boolean makeLabel) {
  LayoutWindowState* state = LayoutStateOf(file);
  const int16_t slot = state->layoutSlot;
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  if (objects == nullptr || index < 0 || index >= count) return;
  // The edits go to this copy, so refusing a locked object leaves the cached one as it was.
  LayoutObject o = *LayoutObjectAt(index, objects);
  if (o.objectType != kFieldObject) return;
  const bool placeholder = o.field.fieldKey[0] == 2 && o.field.fieldKey[1] == 1 && o.field.fieldKey[2] == 0;
  // Marks the old area while o still has its old bounds. Refitting the repetitions may change
  // them, so the area is marked again afterwards.
  InvalidateObject(&o, file);
  if (cancelled) {
    // Cancelling removes the object only if it still has the placeholder key or the undo kind is a
    // duplication; otherwise the object keeps the field it had.
    if (placeholder || state->undoKind == kUndoKindDuplicate) {
      if (o.stateFlags & kObjectSelected) --state->selectedCount;
      DeleteCachedLayoutObject(slot, index, &o);
    }
    return;
  }
  if (o.optionFlags & kObjectLocked) {
    ShowErrorAlert(kLockedObjectsError);
    return;
  }
  ObjectStyle style{};
  ReadObjectStyle(style.bytes, &o, slot);
  CopyKey(o.field.fieldKey, field->fieldKey);
  CopyKey(o.field.relationshipId, field->relationshipId);
  o.field.fieldKind = field->definition.kind;
  o.field.resultType = field->definition.type;
  if (o.field.resultType == kContainerResult) o.field.displayStyle = 0;
  FitFieldRepetitions(&o, o.field.repetitions, field->holder);
  InvalidateObject(&o, file);
  WriteObjectStyle(style.bytes, &o, slot);
  objects = CachedLayoutObjects(slot, &count);
  // Put back after the style write, so that whatever the write changes in o reaches the array too.
  if (objects != nullptr && index < count) *LayoutObjectAt(index, objects) = o;
  const Rect fieldBounds = o.bounds;
  const int16_t fieldAscent = StyleTextFormat(&style)->ascent;

  Str255 name;
  if (makeLabel && FieldDisplayName(file, field->relationshipId, field->fieldKey, name) && name[0] > 0) {
    LayoutObject label;
    ObjectStyle labelStyle;
    InitObjectFromDefaults(file, kTextObject, &fieldBounds, &label, &labelStyle, nullptr);
    label.stateFlags = kObjectChanged;
    TextFormat* f = StyleTextFormat(&labelStyle);
    // Follows the size rule of built layouts: 12 point text gets a 9 point label.
    f->size = LabelSize(f->size);
    f->style = kLabelBold;
    // Clears bits 0 and 1 and sets bit 2, the right alignment that the layout build also gives to
    // labels beside fields.
    f->flags = uint16_t((f->flags & ~0x0003) | 0x0004);
    // Size and style have changed, so the format is measured again before its ascent and line
    // height are used below.
    UseTextFormatFont(file, f);
    const int16_t width = ML_StringWidth(name, FileFontNumber(f->font, file), f->size, int16_t(f->style & 0xFF));
    label.bounds.right = int16_t(fieldBounds.left - kLabelGap);
    // A field at left 200 and a name 60 wide give right 189 and left 124. For a field at 50 they
    // would be 39 and -26, so the label is moved to run from 0 to 65.
    label.bounds.left = int16_t(label.bounds.right - width - kLabelMargin);
    if (label.bounds.left < 0) {
      label.bounds.right = int16_t(label.bounds.right - label.bounds.left);
      label.bounds.left = 0;
    }
    // Lines up the baselines by shifting the label's top by the difference of the two ascents.
    label.bounds.top = int16_t(fieldBounds.top + fieldAscent - f->ascent);
    label.bounds.bottom = int16_t(label.bounds.top + f->lineHeight + 2);
    InvalidateObject(&label, file);
    if (AddObjectToLayout(file, &label, &labelStyle) >= 0) {
      FieldValue text{};
      text.holder = file;
      text.data = NewHandle(name[0]);
      if (text.data != nullptr) {
        std::memcpy(*text.data, name + 1, name[0]);
        text.length = name[0];
        WriteObjectText(&text, &label, slot, file);
        DisposeHandle(text.data);
        objects = CachedLayoutObjects(slot, &count);
        // The label was added last, so count - 1 is its place. It is copied back because writing
        // the text may have given it a data key.
        if (objects != nullptr && count > 0) *LayoutObjectAt(count - 1, objects) = label;
      }
    }
  }
  SelectionChanged(file, true, false);
  SaveCachedLayoutObjects(slot);
}
