// What the renderer's fakes record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format_records.h"
#include "layout_objects.h"

namespace fakes {
// One answer of the layout field walk: the field reference key (without its length byte),
// the object showing it (-1 none), the related rows it shows and the object's style.
struct FakeLayoutField {
  std::string key;
  int16_t objectIndex = -1;
  LayoutObject object{};
  int32_t rows = 1;
  unsigned char style[kFieldStyleSize] = {};
};
// The fields every layout answers (none when hasIndex is false: the walk does not open) and
// those of the all-fields form; how often a walk was opened.
void SetLayoutFields(const std::vector<FakeLayoutField>& fields, bool hasIndex = true);
void SetFileFields(const std::vector<FakeLayoutField>& fields);
int LayoutFieldIteratorOpens();
void ResetLayoutFields();

// One line per container value drawn: "container FLAGS l,t,r,b VALUE".
std::vector<std::string>& ContainerDrawings();
// How often Layout mode's rulers were marked for update.
int RulerMarks();
// The fields of the current sort order (keys with their length byte).
void SetSortFields(const std::vector<std::string>& keys);
int RelatedWindowUpdates();
// Text ruler bands drawn.
int TextRulerBands();
int ScrollRangeUpdates();
}  // namespace fakes
