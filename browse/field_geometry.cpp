/*
 * Lays out the rectangles of a field object and of its value-list items, decides whether the field
 * can be entered, and measures the room its text leaves for sliding. The slack measurement depends
 * on shared state: it reads the sliding options of the renderer's current object, and the current
 * port and file, so these must be set before the call. For a printer it changes the file's zoom
 * and the port's text size while it measures, then puts both back.
 */
#include "field_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "document_tables.h"
#include "layout_text.h"
#include "renderer_state.h"
#include "repetition_frames.h"
#include "slide_lists.h"
#include "tb_memory.h"
#include "zoom.h"

namespace {
constexpr uint16_t kItalicFace = 0x02;
}

void RepetitionFrameRect(const Rect* bounds, int16_t objectRepetitions, int16_t shown,
                         int16_t repetition, Rect* frame, Point* step) {
  RepetitionFrameInLayout(bounds, objectRepetitions, shown, repetition, frame, step);
}

void RepetitionContentRect(const Rect* frame, int16_t penWidth, Boolean scrollBar, Rect* content) {
  // With a pen of 0 and a scroll bar at 100% zoom, a frame from 10 to 110 gives content from 11 to
  // 96: one pixel off each side, then 13 off the right.
  int16_t w = std::max<int16_t>(1, penWidth);
  *content = *frame;
  content->left = int16_t(content->left + w), content->top = int16_t(content->top + w);
  content->right = int16_t(content->right - w), content->bottom = int16_t(content->bottom - w);
  if (scrollBar) content->right = int16_t(content->right - ZoomValue(kScrollBarWidth));
}

void ValueListItemMetrics(const Rect* item, int16_t paragraphLineHeight, const TextFormat* format,
                          ValueListItemLayout* m) {
  // Only the item's top and left are read, so a caller may pass a rectangle without height.
  m->itemHeight = paragraphLineHeight > 0 ? paragraphLineHeight : format->lineHeight;
  int16_t side = format->ascent;
  int16_t lineTop = item->top;
  // The box is centred in the format's line height, not in itemHeight: a line of 16 and an ascent
  // of 12 put it 2 pixels below the item's top.
  int16_t top = int16_t(lineTop + (format->lineHeight - side) / 2);
  int16_t left = int16_t(item->left + ZoomValue(1));
  m->box = {left, top, int16_t(left + side), int16_t(top + side)};
  m->textLeft = int16_t(m->box.right + ZoomValue(3));
}

Boolean FieldIsEnterable(const LayoutObject* object, const FileRecord* file) {
  if (!file || object->objectType != kFieldObject) return false;
  if (object->stateFlags & (kFieldMissing | kRelationshipMissing)) return false;
  if (object->field.entryFlags & kEntryNotAllowed) return false;
  uint8_t kind = object->field.fieldKind;
  if (file->mode == kBrowseMode) return kind == 1 || kind == 5;
  if (file->mode == kFindMode)
    return (kind == 1 || kind == 2 || kind == 4) && object->field.resultType != 5;
  return false;
}

namespace {

// Compares the zoomed rectangle with the text as it stands, so text and format must already be at
// the same zoom. Text larger than its rectangle gives 0, not a negative slack.
void Measure(const Rect* r, const SlackText* text, bool slidesLeft, bool slidesUp,
             int32_t* width, int32_t* height) {
  const TextFormat* f = text->format;
  Rect z = *r;
  ZoomRect(&z);
  *width = *height = 0;
  if (slidesLeft && (f->flags & kAlignLeft)) {
    int32_t used;
    if (text->styled) {
      used = QTEGetWidth(text->styled, kQTESizeLimit);
    } else {
      const unsigned char* s = text->string;
      used = HTBStringWidth(CurrentPort, s + 1, s[0]);
      // An italic string counts as narrower by half its last character, which is s + s[0] because
      // the length byte comes first.
      if ((f->style & kItalicFace) && s[0] > 0)
        used -= HTBStringWidth(CurrentPort, s + s[0], 1) / 2;
    }
    *width = std::max<int32_t>(0, (z.right - z.left) - used);
  }
  if (slidesUp && !(f->flags & (kVerticallyCentred | kBottomAligned))) {
    int32_t used = text->styled ? QTEGetHeight(text->styled, kQTESizeLimit) : f->lineHeight;
    *height = std::max<int32_t>(0, (z.bottom - z.top) - used);
  }
}

}  // namespace

void MeasureTextSlack(const Rect* rect, const SlackText* text, int16_t shownRepetitions,
                      int16_t* unusedWidth, int16_t* unusedHeight) {
  uint16_t flags = Renderer.object.optionFlags;
  bool slidesLeft = flags & kFormatSlideLeft, slidesUp = flags & kFormatSlideUp;
  *unusedWidth = *unusedHeight = 0;
  if (!slidesLeft && !slidesUp) return;
  int32_t width = 0, height = 0;
  bool printerScale = CurrentPort && CurrentPort->kind == kPrintingPortKind &&
                      shownRepetitions == 1 && CurrentFile && Renderer.printerDotsPerInch > 0;
  if (!printerScale) {
    Measure(rect, text, slidesLeft, slidesUp, &width, &height);
    *unusedWidth = int16_t(UnzoomValue(width));
    *unusedHeight = int16_t(UnzoomValue(height));
    return;
  }
  // At the printer's scale: zoom to its resolution, the font and the text with it.
  int16_t foundZoom = CurrentFile->zoom;
  // Rounded to a whole percentage of 72 dots per inch: 300 dots give 30036 / 72, so 417. The
  // ZoomValue calls below depend on this being set first.
  CurrentFile->zoom = int16_t((Renderer.printerDotsPerInch * 100 + 36) / 72);
  TextFormat format = *text->format;
  format.size = int16_t(ZoomValue(format.size));
  format.ascent = int16_t(ZoomValue(format.ascent));
  format.lineHeight = int16_t(ZoomValue(format.lineHeight));
  int16_t savedSize = CurrentPort->txSize;
  ML_TextSize(CurrentPort, format.size);
  SlackText scaled = *text;
  scaled.format = &format;
  if (text->styled) {
    // The text reloaded at the printer's scale, in the rectangle zoomed to it.
    Handle chars = nullptr;
    Rect zoomedRect = *rect;
    ZoomRect(&zoomedRect);
    // If the copy fails, the record is measured with the text it already has.
    if (QTECopyData(text->styled, 0, kQTEMaxTextLength, &chars, nullptr, nullptr) == noErr) {
      LoadLayoutText(text->styled, CurrentFile, reinterpret_cast<unsigned char*>(*chars),
                     int32_t(MemGetHandleSize(chars)), &format, &zoomedRect);
      MemDisposeHandle(chars);
    }
  }
  Measure(rect, &scaled, slidesLeft, slidesUp, &width, &height);
  *unusedWidth = int16_t(std::max<int32_t>(0, UnzoomValue(width) - 1));
  *unusedHeight = int16_t(std::max<int32_t>(0, UnzoomValue(height) - 1));
  ML_TextSize(CurrentPort, savedSize);
  // Put back only now, because the UnzoomValue calls above need the printer's zoom.
  CurrentFile->zoom = foundZoom;
}
