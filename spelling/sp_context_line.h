// The context pane's one line: control characters shown as spaces, and characters dropped
// from the front (shown as "...") and then from the end until it fits, keeping the
// questionable word in view as long as anything of it can be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ContextLine {
  std::string text;          // what is drawn after the ellipsis, if any
  bool cutFront = false;     // the ellipsis comes first
  size_t wordStart = 0;      // the questionable word within `text`
  size_t wordLength = 0;
};

// `measure` gives the width of a line as drawn (with the ellipsis when cutFront).
using LineWidth = int (*)(const ContextLine& line, void* context);

ContextLine FitContextLine(std::string_view context, size_t wordOffset, size_t wordLength, int width,
                           LineWidth measure, void* measureContext);
