// What the thesaurus dialog's results pane shows, placed on its lines: for an answer, one
// line a meaning (its class's abbreviation in bold, a tab, the words), a line continuing
// after a tab when the next word would pass the pane's width; for a word not found, the
// engine's alternatives in six rows of up to three columns.
#pragma once

#include <string>
#include <vector>

#include "sp_synonym_text.h"

struct PaneItem {
  std::string text;
  bool bold = false;
  bool word = false;  // a word the user may pick
  int line = 0, x = 0, width = 0;
};

struct PaneMetrics {
  int (*measure)(const std::string& text, bool bold, void* context);
  void* context;
  int tab;    // where the words start after a tab
  int space;  // between words
  int width;  // the pane's
};

// `labels[cls]` is the abbreviation of class cls (empty: none).
std::vector<PaneItem> LayOutSynonyms(const std::vector<SynonymGroup>& groups, const std::vector<std::string>& labels,
                                     const PaneMetrics& m);

// Six rows of up to three columns: row r shows items r, r + 6 and r + 12; with more than 18
// the list starts at item (count - 18) / 2. Columns are the pane's width / 3 apart.
std::vector<PaneItem> LayOutAlternatives(const std::vector<std::string>& words, const PaneMetrics& m);

// The engine's alternatives: words separated by ", ".
std::vector<std::string> SplitAlternatives(const std::string& text);
