// Container values for the renderer's tests: each drawn as a labelled box and logged, in an
// object of its own so that tests drawing real containers link exchange's instead.
#include "browse_fakes.h"
#include "document_tables.h"
#include "exchange_drawing.h"
#include "fakes.h"

namespace fakes {
std::vector<std::string>& ContainerDrawings() {
  static std::vector<std::string> drawings;
  return drawings;
}
}  // namespace fakes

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
