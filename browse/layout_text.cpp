/*
 * Loads text into a styled-text record, widens its view on request and draws it into the current
 * port. LoadLayoutText turns a TextFormat into one complete setup through the small converters
 * here and has the record calculated before it returns. DrawLayoutText and WidenLayoutTextView
 * work on a record that is already loaded.
 */
#include "layout_text.h"

#include <algorithm>
#include <cstring>

#include "colors.h"
#include "document_tables.h"
#include "draw_primitives.h"
#include "layout_renderer.h"
#include "layout_services.h"
#include "shared_text_edit.h"
#include "tb_regions.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

constexpr int32_t kMaximumLayoutHeight = 8000;
constexpr int16_t kWidenedBy = 128;

// Centring is tested first, so it wins when both flags are set; with neither flag the text stands
// at the top.
int16_t VerticalAlignmentOfFormat(const TextFormat* format) {
  if (format->flags & kVerticallyCentred) return kQTEAlignCentre;
  if (format->flags & kBottomAligned) return kQTEAlignBottom;
  return kQTEAlignTop;
}

}  // namespace

ColorValue NegativeColourOf(const unsigned char* style) {
  NumberFormat number;
  std::memcpy(&number, style + kStyleNumberFormat, sizeof number);
  return number.negativeColour;
}

QTETextStyle TextStyleOfFormat(FileRecord* owner, const TextFormat* format) {
  QTETextStyle style = {};
  style.font = FileFontNumber(format->font, owner);
  style.face = uint8_t(format->style & 0xFF);
  // A size of zero or less is loaded as 12.
  style.size = format->size > 0 ? format->size : 12;
  ColorRefToRGBColor(ColourRef(format->colour), &style.color);
  return style;
}

OSErr LoadLayoutText(QTEHandle record, FileRecord* owner, const unsigned char* text,
                     int32_t length, const TextFormat* format, const Rect* rect) {
  if (!record || !format || !rect) return paramErr;
  QTESetCalcAlways(record, 0);
  QTESetEditDraw(record, 0);
  QTESetup setup = {};
  setup.rect = *rect;
  setup.heightLimit = EditHeightLimit(ZoomValue(kMaximumLayoutHeight));
  setup.text = text;
  // With nil text the length is forced to 0, and a negative length counts as 0.
  setup.length = text ? std::max<int32_t>(0, length) : 0;
  setup.style = TextStyleOfFormat(owner, format);
  setup.alignment = TextAlignmentOfFormat(format);
  setup.lineSpacing = LineSpacingOfFormat(format);
  setup.verticalAlignment = VerticalAlignmentOfFormat(format);
  setup.origin = CurrentPort ? CurrentPort->origin : Point{0, 0};
  setup.mode = kQTEFixedView;
  setup.zoom = TextZoomProc;
  setup.owner = owner;
  OSErr err = QTESetRecord(record, &setup);
  QTESetPort(record, CurrentPort);
  QTESetCalcAlways(record, 1);
  QTECalText(record);
  QTESetEditDraw(record, 1);
  // An error does not cut the sequence short: calculation and drawing are switched on again before
  // it is returned.
  return err;
}

void DrawLayoutText(QTEHandle record, const Rect* clip, Boolean portClip) {
  if (!record || !CurrentPort) return;
  QTESetPort(record, CurrentPort);
  if (portClip) {
    QTEDraw(record, clip);
    return;
  }
  // The text is not clipped to what the port shows: only to its own rectangle.
  RgnHandle saved = ML_NewRgn();
  // Without a region to keep the old clip in, nothing is drawn, because the clip could not be put
  // back afterwards.
  if (!saved) return;
  ML_GetClip(CurrentPort, saved);
  ML_ClipRect(CurrentPort, clip);
  QTEDraw(record, clip);
  ML_SetClip(CurrentPort, saved);
  ML_DisposeRgn(saved);
}

void WidenLayoutTextView(QTEHandle record, int32_t height) {
  Rect view;
  QTEGetViewRect(record, &view);
  // The old top is kept because the bottom is measured from it, not from the widened top. With top
  // 100 and height 500 the view runs from -28 down to at least 600.
  int32_t top = view.top;
  view.left = CapCoordinate(view.left - kWidenedBy);
  view.right = CapCoordinate(view.right + kWidenedBy);
  view.top = CapCoordinate(top - kWidenedBy);
  view.bottom = CapCoordinate(std::max<int32_t>(view.bottom, top + height));
  QTESetViewRect(record, &view);
}
