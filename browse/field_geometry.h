// The geometry of a field object: the rectangles of its repetitions, the metrics of value-list
// items, whether it can be entered, and the unused space its text leaves (for sliding).
#pragma once

#include <cstdint>

#include "format_records.h"
#include "layout_objects.h"
#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kFieldMissing = 0x01;         // state flags of a field object
constexpr uint8_t kRelationshipMissing = 0x02;
constexpr uint16_t kEntryNotAllowed = 0x0004;   // second option word of a field object
constexpr int16_t kScrollBarWidth = 13;         // pixels before zoom

// Repetition (1-based) of shown ones inside bounds: stacked downwards, or side by side when
// the object's count is negative; step receives the move from one repetition to the next.
void RepetitionFrameRect(const Rect* bounds, int16_t objectRepetitions, int16_t shown,
                         int16_t repetition, Rect* frame, Point* step);
// The text rectangle of a repetition: inside the frame by the pen width (at least 1), less the
// zoomed 13 pixels of a scroll bar.
void RepetitionContentRect(const Rect* frame, int16_t penWidth, Boolean scrollBar, Rect* content);

struct ValueListItemLayout {
  int16_t itemHeight;
  Rect box;          // a square of the font's ascent
  int16_t textLeft;  // the zoomed 3 pixels right of the box
};
void ValueListItemMetrics(const Rect* item, int16_t paragraphLineHeight, const TextFormat* format,
                          ValueListItemLayout* metrics);

// Browse: entry kinds 1 and 5; Find: kinds 1, 2 and 4 not of value kind 5; never a missing
// field or one whose format forbids entry; other modes: false.
Boolean FieldIsEnterable(const LayoutObject* object, const FileRecord* file);

// The text a slack is measured of: a styled record, or a string in a format.
struct SlackText {
  QTEHandle styled;               // or nil
  const unsigned char* string;    // Str255 when styled is nil
  const TextFormat* format;
};
// Unused width (objects sliding left with left-aligned text) and height (sliding up, top-aligned
// text) in layout units, 0 otherwise, of the renderer's current object's rect (layout units).
// On a printer port for one repetition the measurement is made at the printer's scale and the
// amounts are one less; the window's zoom is left as it was found.
void MeasureTextSlack(const Rect* rect, const SlackText* text, int16_t shownRepetitions,
                      int16_t* unusedWidth, int16_t* unusedHeight);
