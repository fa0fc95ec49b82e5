// Value lists for the tests: the items of a list by its key (with its length byte).
#pragma once

#include <string>
#include <vector>

namespace fakes {
void ResetValueLists();
void AddValueList(const std::string& key, const std::vector<std::string>& items);
}  // namespace fakes
