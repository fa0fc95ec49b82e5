#include "sp_short_path.h"

namespace {

// "C:\...\rest": the prefix kept (drive and first separator) and the folders still shown.
struct SplitPath {
  std::string root;
  std::string rest;
  bool elided = false;
  std::string Text() const { return root + (elided ? "...\\" : "") + rest; }
};

SplitPath Split(const std::string& path) {
  SplitPath p;
  size_t start = 0;
  if (path.size() >= 2 && path[1] == ':') start = 2;
  if (start < path.size() && (path[start] == '\\' || path[start] == '/')) ++start;
  p.root = path.substr(0, start);
  p.rest = path.substr(start);
  return p;
}

}  // namespace

std::string ShortenPathToFit(const std::string& path, int width, TextWidth measure, void* context) {
  if (measure(path, context) <= width) return path;
  SplitPath p = Split(path);
  // Folders, one at a time.
  for (size_t cut = p.rest.find_first_of("\\/"); cut != std::string::npos; cut = p.rest.find_first_of("\\/")) {
    p.rest.erase(0, cut + 1);
    p.elided = true;
    if (measure(p.Text(), context) <= width) return p.Text();
  }
  // The extension.
  const size_t dot = p.rest.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    p.rest.erase(dot);
    if (measure(p.Text(), context) <= width) return p.Text();
  }
  // Characters from the end; an empty name stops it.
  while (!p.rest.empty()) {
    p.rest.pop_back();
    const std::string text = p.Text() + "...";
    if (measure(text, context) <= width) return text;
  }
  return p.Text() + "...";
}
