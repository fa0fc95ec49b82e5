// A click in context-help mode on the front document window: help on the element clicked.
#include "document_tables.h"
#include "file_record.h"
#include "help.h"
#include "layout_help_hit.h"
#include "rulers.h"
#include "port_stack.h"
#include "status_area_help.h"
#include "tb_window_record.h"

namespace {
constexpr uint8_t kContentArea = 3;  // the records area of the window
}  // namespace

void DocumentHelpClick(Point point, WindowRecord* window) {
  FileRecord* file = CurrentFile;
  if (file == nullptr || file->window != window) return;
  SetContextHelpMode(0);
  Rect content{};
  Point origin{};
  GetWindowAreaRect(file, &content, &origin, kContentArea);
  const bool inside = point.h >= content.left && point.h < content.right && point.v >= content.top &&
                      point.v < content.bottom;
  // Inside the content the rulers and then the layout area answer; outside it the status
  // area does.
  if (inside) {
    int16_t topic = 0, kind = 0;
    Rect element{};
    Point local{};
    if (RulerHelpHit(file, point, &topic, &kind, &element, &local) ||
        (file->mode == kLayoutMode && HelpHitTestLayout(file, point, &topic, &kind, &element, &local)))
      ShowHelpContext(window->window, uint32_t(uint16_t(topic)) * 65536 + uint16_t(kind));
    return;
  }
  uint16_t context = 0;
  uint8_t kind = 0;
  Rect element{};
  if (StatusAreaHelp(file, point, &context, &kind, &element))
    ShowHelpContext(window->window, uint32_t(context) * 65536 + kind);
}
