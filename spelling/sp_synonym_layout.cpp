/*
 * Turns parsed synonyms or a list of alternatives into items with a line, a position and a
 * measured width, leaving the drawing to the caller. Synonyms flow along lines and wrap, while
 * alternatives go into a fixed grid.
 */
#include "sp_synonym_layout.h"

std::vector<PaneItem> LayOutSynonyms(const std::vector<SynonymGroup>& groups, const std::vector<std::string>& labels,
                                     const PaneMetrics& m) {
  std::vector<PaneItem> items;
  int line = 0;
  for (const SynonymGroup& group : groups) {
    const std::string label =
        group.cls >= 0 && size_t(group.cls) < labels.size() ? labels[size_t(group.cls)] : std::string();
    for (const auto& meaning : group.meanings) {
      if (!label.empty()) items.push_back({label, true, false, line, 0, m.measure(label, true, m.context)});
      int x = m.tab;
      bool first = true;
      for (const std::string& word : meaning) {
        const int w = m.measure(word, false, m.context);
        // The first word of a meaning never wraps, so a word wider than the pane still stays on
        // the line of its label.
        if (!first && x + w > m.width) {  // the meaning goes on after a tab
          ++line;
          x = m.tab;
        }
        items.push_back({word, false, true, line, x, w});
        x += w + m.space;
        first = false;
      }
      ++line;
    }
  }
  return items;
}

std::vector<PaneItem> LayOutAlternatives(const std::vector<std::string>& words, const PaneMetrics& m) {
  std::vector<PaneItem> items;
  // Shows the middle of a long list: 24 words start at item 3, so row 0 holds items 3, 9 and 15.
  const size_t start = words.size() > 18 ? (words.size() - 18) / 2 : 0;
  const int column = m.width / 3;
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 3; ++c) {
      const size_t i = start + r + 6 * c;
      // A short list leaves gaps: with 8 words, only rows 0 and 1 have a second column.
      if (i >= words.size()) continue;
      items.push_back({words[i], false, true, int(r), int(c) * column, m.measure(words[i], false, m.context)});
    }
  return items;
}

std::vector<std::string> SplitAlternatives(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(", ", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) words.push_back(text.substr(at, end - at));
    // After the last word this passes the end of the text, which stops the loop.
    at = end + 2;
  }
  return words;
}
