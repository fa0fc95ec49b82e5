/*
 * Cuts a line one character at a time, measuring it again after each cut, until it fits or is
 * empty.
 */
#include "sp_context_line.h"

ContextLine FitContextLine(std::string_view context, size_t wordOffset, size_t wordLength, int width,
                           LineWidth measure, void* measureContext) {
  ContextLine line;
  line.text.assign(context);
  for (char& c : line.text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  // The offset is limited first, so the subtraction for the length cannot wrap below zero.
  if (wordOffset > line.text.size()) wordOffset = line.text.size();
  if (wordLength > line.text.size() - wordOffset) wordLength = line.text.size() - wordOffset;
  line.wordStart = wordOffset;
  line.wordLength = wordLength;
  while (!line.text.empty() && measure(line, measureContext) > width) {
    if (line.wordStart > 0) {  // the front, up to the word
      line.text.erase(0, 1);
      --line.wordStart;
      line.cutFront = true;
    } else {  // then the end
      line.text.pop_back();
      // The word starts at 0 here, so cutting the end shortens it once the text after it is gone.
      if (line.wordStart + line.wordLength > line.text.size()) line.wordLength = line.text.size() - line.wordStart;
    }
  }
  return line;
}
