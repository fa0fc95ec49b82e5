// The Replace dialog answered without a window: the options it hands back (or Cancel) and
// the contents text and mode it was shown with.
#pragma once

#include <string>
#include <vector>

namespace replacefakes {
// The block the dialog writes back on OK; empty: Cancel.
void AnswerWith(const std::vector<unsigned char>& block);
void Reset();
// "contents|scriptMode" of each call.
std::vector<std::string>& Calls();
}  // namespace replacefakes
