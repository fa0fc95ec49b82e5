// What the field editor and the content view call of owners not built yet: Layout mode's
// rulers and text ruler band, the sort order, the update of other windows and the scroll ranges, recorded.
#include <set>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "layout_mode_services.h"
#include "pending_services.h"
#include "record_view_services.h"

namespace {
int gRulerMarks = 0;
std::set<std::string> gSortFields;
int gRelatedUpdates = 0, gScrollRangeUpdates = 0, gTextRulerBands = 0;
}  // namespace

void MarkRulersDirty(FileRecord*) { ++gRulerMarks; }
void DrawTextRulerBand(FileRecord*) { ++gTextRulerBands; }
Boolean FindSortOrderField(FileRecord*, ConstStr255Param fieldKey) {
  return gSortFields.count(std::string(reinterpret_cast<const char*>(fieldKey), fieldKey[0] + 1u)) > 0;
}
void UpdateRelatedWindows(FileRecord*) { ++gRelatedUpdates; }
void UpdateScrollRanges(FileRecord*, const int16_t*, const int32_t*) { ++gScrollRangeUpdates; }

namespace fakes {
int RulerMarks() { return gRulerMarks; }
void SetSortFields(const std::vector<std::string>& keys) { gSortFields = {keys.begin(), keys.end()}; }
int RelatedWindowUpdates() { return gRelatedUpdates; }
int ScrollRangeUpdates() { return gScrollRangeUpdates; }
int TextRulerBands() { return gTextRulerBands; }
}  // namespace fakes
