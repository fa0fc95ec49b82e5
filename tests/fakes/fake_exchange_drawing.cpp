// Data exchange's drawing services for the renderer's tests: patterns from the toolbox's own
// table, containers drawn as a labelled box (logged), pictures centred in their frame.
#include "browse_fakes.h"
#include "colors.h"
#include "document_tables.h"
#include "exchange_drawing.h"
#include "fakes.h"

namespace fakes {
std::vector<std::string>& ContainerDrawings() {
  static std::vector<std::string> drawings;
  return drawings;
}
}  // namespace fakes

void GetPatternByIndex(int16_t index, ColorRef colour, Pattern pattern) {
  if (!SetDrawingColor(colour, index)) index = 1;
  ML_GetIndexedPattern(index, pattern);
}

void DrawContainerValue(uint16_t drawFlags, const ContainerDrawing* drawing,
                        const unsigned char* value, int32_t length, FileRecord*, FileRecord*) {
  std::string text(reinterpret_cast<const char*>(value), size_t(length > 0 ? length : 0));
  const Rect& r = drawing->rect;
  fakes::ContainerDrawings().push_back("container " + std::to_string(drawFlags) + " " +
                                       std::to_string(r.left) + "," + std::to_string(r.top) +
                                       "," + std::to_string(r.right) + "," +
                                       std::to_string(r.bottom) + " " + text);
  ML_FrameRect(CurrentPort, &r);
  unsigned char label[] = "container";
  HTBDrawStringPtr(CurrentPort, label, 9, int16_t(r.left + 2), int16_t(r.top + 12),
                   int16_t(r.right - r.left - 4), kJustLeft);
}

void FitPictureInFrame(const Rect* picture, const Rect* frame, uint16_t, Rect* out) {
  int16_t w = int16_t(picture->right - picture->left), h = int16_t(picture->bottom - picture->top);
  int16_t left = int16_t(frame->left + (frame->right - frame->left - w) / 2);
  int16_t top = int16_t(frame->top + (frame->bottom - frame->top - h) / 2);
  *out = {left, top, int16_t(left + w), int16_t(top + h)};
}
