/*
 * Turns a field reference into the bytes the renderer draws. The draw options are tested in a
 * fixed order and the first match decides: field names, then a blank record, then the missing
 * texts, and only then the stored or summary value. A sample can replace that value only when it
 * came back empty. Formatting is a second pass over the same DrawnValue, so it also applies to
 * samples.
 */
#include "field_value_text.h"

#include <algorithm>
#include <cstring>

#include "document_tables.h"
#include "draw_options.h"
#include "field_values.h"
#include "renderer_state.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "display_formats.h"

namespace {

constexpr int16_t kMissingTexts = 4;
constexpr int16_t kFileMissingItem = 15, kFieldMissingItem = 16;

void SetText(DrawnValue* value, const unsigned char* p, int32_t n) {
  value->text.assign(p, p + std::max<int32_t>(0, n));
}

void SetString(DrawnValue* value, ConstStr255Param s) { SetText(value, s + 1, s[0]); }

// A missing cursor, a failed allocation or a read error leaves the text as the caller cleared it.
// The data handle is created here and the two style handles may come back from the read; all are
// disposed here, whether or not the read succeeded.
void ReadStored(FieldRef* ref, RecordCursor* cursor, DrawnValue* value, bool summary) {
  if (!cursor) return;
  FieldValue v = {};
  v.data = NewHandle(0);
  if (!v.data) return;
  int16_t error = summary ? GetSummaryValue(cursor, ref, Renderer.partIndex, DrawMode, &v)
                          : GetFieldValue(cursor, ref, &v);
  // The length is checked against the handle's real size so that the copy cannot run past the
  // block.
  if (error == 0 && v.length > 0 && GetHandleSize(v.data) >= v.length)
    SetText(value, reinterpret_cast<const unsigned char*>(*v.data), v.length);
  DisposeHandle(v.data);
  if (v.styleRuns) DisposeHandle(v.styleRuns);
  if (v.paraStyle) DisposeHandle(v.paraStyle);
}

}  // namespace

void ReadFieldValueForDrawing(FieldRef* ref, Boolean found, RecordCursor* cursor,
                              DrawnValue* value) {
  value->text.clear();
  value->negative = false;
  value->type = found ? ref->definition.type : 1;
  if (DrawOption(kDrawFieldNames)) {
    value->type = 1;
    // Only the first repetition carries the name; the others are drawn empty.
    if (ref->repetition != 1) return;
    Str255 name;
    GetFieldName(ref->holder, ref->fieldKey, name);
    // A related field's name gets two colons in front, so City is drawn as ::City.
    if (ref->relationshipId[0] > 0) value->text = {':', ':'};
    value->text.insert(value->text.end(), name + 1, name + 1 + name[0]);
    return;
  }
  if (DrawOption(kDrawBlankRecord)) return;
  if (!found) {
    Str255 text;
    // With a holder the file is there and the field is what is missing; without one the file
    // itself is.
    GetIndString(text, kMissingTexts, ref->holder ? kFieldMissingItem : kFileMissingItem);
    value->type = 1;
    SetString(value, text);
    return;
  }
  ReadStored(ref, cursor, value, ref->definition.kind == kFieldKindSummary);
  if (DrawOption(kDrawSampleData) && value->text.empty() && value->type >= 1 &&
      value->type <= 4) {
    // Repetitions differ by the name's first character moved on by the repetition number.
    Str255 name, sample;
    if (!GetFieldName(ref->holder, ref->fieldKey, name)) name[0] = 0;
    if (name[0] > 0) name[1] = uint8_t(name[1] + ref->repetition);
    // The sum of the name's bytes picks one of four samples, so repetitions 1 to 4 all differ and
    // repetition 5 repeats the first.
    SampleValueForFormat(value->type, name, sample, CurrentFile, false);
    SetString(value, sample);
  }
}

void ReadFormattedFieldValue(FieldRef* ref, Boolean found, RecordCursor* cursor,
                             const unsigned char* style, DrawnValue* value) {
  ReadFieldValueForDrawing(ref, found, cursor, value);
  // Text and containers stay as read. So does anything over 255 bytes, because the counted string
  // used for formatting has a one-byte length.
  if (value->type < 2 || value->type > 4 || value->text.size() > 255) return;
  Str255 shown;
  shown[0] = uint8_t(value->text.size());
  std::memcpy(shown + 1, value->text.data(), value->text.size());
  bool find = CurrentFile && CurrentFile->mode == kFindMode;
  value->negative =
      FormatValueText(CurrentFile, CurrentFile, shown, style, value->type, true, find);
  SetString(value, shown);
}
