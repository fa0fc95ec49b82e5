// What the renderer's fakes record.
#pragma once

#include <string>
#include <vector>

namespace fakes {
// One line per container value drawn: "container FLAGS l,t,r,b VALUE".
std::vector<std::string>& ContainerDrawings();
}  // namespace fakes
