// Recording fakes of the text and creation tools (layout_click_partners.h; the real ones are
// the library layout_text_tools) for the click tests: every call is appended to
// fakes::Log(), and the text object "being edited" is the one a test sets.
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"
#include "layout_fakes.h"

namespace {
Rect gActiveView{};
int16_t gActiveIndex = -1;
void Record(const std::string& call) { fakes::Log().push_back(call); }
std::string N(int v) { return std::to_string(v); }
}  // namespace

void TextToolClick(FileRecord*, Point point, Boolean mayDrag) {
  Record("TextToolClick " + N(point.h) + "," + N(point.v) + " " + N(mayDrag));
}
int16_t CreationToolClick(FileRecord*, const EventRecord*, Point point) {
  Record("CreationToolClick " + N(point.h) + "," + N(point.v));
  return -1;
}
namespace fakes {
void SetActiveTextObject(Rect view, int16_t index) {
  gActiveView = view;
  gActiveIndex = index;
}
}  // namespace fakes

Boolean ActiveTextObjectRect(Rect* rect, int16_t* index) {
  *rect = gActiveView;
  *index = gActiveIndex;
  return gActiveIndex >= 0;
}
void EndTextObjectEdit(FileRecord*, Boolean selectObject) { Record("EndTextObjectEdit " + N(selectObject)); }
int16_t BeginTextObjectEdit(FileRecord*, int16_t index, int16_t) {
  Record("BeginTextObjectEdit " + N(index));
  return 0;
}
