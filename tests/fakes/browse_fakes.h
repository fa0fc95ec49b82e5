// What the renderer's fakes record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fakes {
// The stored text of the text object with dataKey (length byte first).
void SetObjectText(const uint8_t* dataKey, const std::string& text);
void ClearObjectTexts();
// One line per container value drawn: "container FLAGS l,t,r,b VALUE".
std::vector<std::string>& ContainerDrawings();
// How often Layout mode's rulers were marked for update.
int RulerMarks();
// The fields of the current sort order (keys with their length byte).
void SetSortFields(const std::vector<std::string>& keys);
int RelatedWindowUpdates();
int ScrollRangeUpdates();
}  // namespace fakes
