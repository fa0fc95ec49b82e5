/*
 * Builds and edits the label text as a plain string with CR line ends; these functions touch no
 * dialog, so callers show the result themselves.
 */
#include "label_contents.h"

#include <algorithm>

std::string MergeFieldText(ConstStr255Param name) {
  return "<<" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + ">>";
}

bool InsertContentsText(std::string* text, int32_t* start, int32_t* end, const std::string& insertion) {
  const int32_t length = int32_t(text->size());
  // The selection may come reversed or out of range: 7 and 3 in a 10-character text replace
  // characters 3 to 6.
  const int32_t from = std::clamp<int32_t>(std::min(*start, *end), 0, length);
  const int32_t to = std::clamp<int32_t>(std::max(*start, *end), 0, length);
  if (length - (to - from) + int32_t(insertion.size()) >= kContentsTextLimit) return false;
  text->replace(size_t(from), size_t(to - from), insertion);
  *start = *end = from + int32_t(insertion.size());
  return true;
}

// With a maximum of 2, "A\rB\rC" becomes "A\rB". A CR ending the last permitted line already
// counts as too much, even with nothing after it.
bool CutContentsToLines(std::string* text, int16_t maximumLines) {
  if (maximumLines < 1) maximumLines = 1;
  size_t at = 0;
  for (int16_t line = 0; line < maximumLines; ++line) {
    at = text->find('\r', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  // The limit-th line ends at at - 1: what follows it is a line too many.
  text->resize(at - 1);
  return true;
}
