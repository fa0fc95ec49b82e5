// Recording fakes of what Layout mode's clicks hand on (layout_click_partners.h): every
// call is appended to fakes::Log(); none of them takes the click.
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

Boolean EndOleInPlaceOnClick(FileRecord*) { return 0; }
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
void LayoutContextClick(FileRecord*, int16_t index, Point) { Record("LayoutContextClick " + N(index)); }
void DefineButton(FileRecord*, int16_t index) { Record("DefineButton " + N(index)); }
int16_t BeginTextObjectEdit(FileRecord*, int16_t index, int16_t) {
  Record("BeginTextObjectEdit " + N(index));
  return 0;
}
Boolean DoPortalSetup(FileRecord*) {
  Record("DoPortalSetup");
  return 0;
}
void DoubleClickPictureObject(FileRecord*, int16_t index) { Record("DoubleClickPictureObject " + N(index)); }
void FormatCommandForResult(FileRecord*, uint8_t resultType) { Record("FormatCommandForResult " + N(resultType)); }
