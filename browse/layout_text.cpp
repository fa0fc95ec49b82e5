#include "layout_text.h"

#include <algorithm>

#include "colors.h"
#include "document_tables.h"

namespace {

constexpr int32_t kMaxLayoutText = 32000;

template <typename F>
void EachLine(const LayoutText* record, F f) {
  const auto& t = record->text;
  size_t start = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == '\r') {
      f(t.data() + start, int16_t(std::min<size_t>(i - start, 255)));
      start = i + 1;
    }
  }
}

int16_t Justification(uint16_t flags) {
  if (flags & kAlignCentre) return kJustCenter;
  if (flags & kAlignRight) return kJustRight;
  if (flags & kAlignLeft) return kJustLeft;
  return kJustFull;
}

}  // namespace

void SetLayoutText(LayoutText* record, const unsigned char* text, int32_t length,
                   const TextFormat* format) {
  record->text.assign(text, text + std::max<int32_t>(0, length));
  if (format) record->format = *format;
  record->colourRuns.clear();
}

OSErr ReplaceLayoutText(LayoutText* record, int32_t start, int32_t end, const unsigned char* chars,
                        int32_t count, const ColorValue* colour) {
  int32_t size = int32_t(record->text.size());
  start = std::clamp<int32_t>(start, 0, size);
  end = std::clamp<int32_t>(end, start, size);
  if (size - (end - start) + count > kMaxLayoutText) return memFullErr;
  record->text.erase(record->text.begin() + start, record->text.begin() + end);
  record->text.insert(record->text.begin() + start, chars, chars + count);
  int32_t delta = count - (end - start);
  for (auto& run : record->colourRuns) {
    if (run.start >= end) run.start += delta, run.end += delta;
  }
  if (colour && count > 0) record->colourRuns.push_back({start, start + count, *colour});
  return noErr;
}

int32_t LayoutTextWidth(const LayoutText* record, int32_t limit) {
  int32_t widest = 0;
  EachLine(record, [&](const unsigned char* line, int16_t n) {
    widest = std::max<int32_t>(widest, HTBStringWidth(CurrentPort, line, n));
  });
  return std::min(widest, limit);
}

int32_t LayoutTextHeight(const LayoutText* record, int32_t limit) {
  int32_t lines = 0;
  EachLine(record, [&](const unsigned char*, int16_t) { ++lines; });
  return std::min<int32_t>(lines * std::max<int16_t>(1, record->format.lineHeight), limit);
}

void DrawLayoutText(const LayoutText* record, const Rect* clip, Boolean portClip) {
  RgnHandle saved = ML_NewRgn(), sect = ML_NewRgn(), box = ML_NewRgn();
  if (saved && sect && box) {
    ML_GetClip(CurrentPort, saved);
    ML_RectRgn(box, clip);
    if (portClip)
      ML_SectRgn(saved, box, sect);
    else
      ML_CopyRgn(box, sect);
    ML_SetClip(CurrentPort, sect);
  }
  const Rect& v = record->viewRect;
  int32_t baseline = v.top + record->format.ascent;
  int32_t offset = 0;
  EachLine(record, [&](const unsigned char* line, int16_t n) {
    ColorRef colour = ColorRef(record->format.colour.red) |
                      ColorRef(record->format.colour.green) << 8 |
                      ColorRef(record->format.colour.blue) << 16;
    for (const auto& run : record->colourRuns)
      if (run.start <= offset && offset < run.end)
        colour = ColorRef(run.colour.red) | ColorRef(run.colour.green) << 8 |
                 ColorRef(run.colour.blue) << 16;
    SetForeColorRef(colour);
    HTBDrawStringPtr(CurrentPort, line, n, v.left, int16_t(baseline), int16_t(v.right - v.left),
                     Justification(record->format.flags));
    baseline += std::max<int16_t>(1, record->format.lineHeight);
    offset += n + 1;
  });
  if (saved && sect && box) ML_SetClip(CurrentPort, saved);
  ML_DisposeRgn(saved);
  ML_DisposeRgn(sect);
  ML_DisposeRgn(box);
}

LayoutText& SharedLayoutText() {
  static LayoutText record{};
  return record;
}
