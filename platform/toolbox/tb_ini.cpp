/*
 * Looks up and replaces values in ini text held wholly in memory; reading and writing the file is
 * left to the caller. Both entry points cut the text into lines and walk them once, with a flag
 * telling whether the current line belongs to the wanted section. IniLookup stops at the first
 * matching key, while IniStore edits the list of lines and joins it again. No state is kept
 * between calls.
 */
#include "tb_ini.h"

#include <cctype>
#include <vector>

namespace tb {
namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool SameText(const std::string& a, const char* b) {
  size_t n = 0;
  // b sets the pace, so the final length test rejects a longer a: "Keys" against "Key" matches
  // three letters, then fails as 3 is not 4.
  for (; b[n]; ++n)
    if (n >= a.size() || std::tolower(uint8_t(a[n])) != std::tolower(uint8_t(b[n]))) return false;
  return n == a.size();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

}  // namespace

bool IniLookup(const std::string& text, const char* section, const char* key, std::string& value) {
  if (!section || !key) return false;
  bool inSection = false;
  for (const std::string& line : Lines(text)) {
    std::string name;
    if (SectionOf(line, name)) {
      // Every header resets the flag, so sections repeated under one name are all searched in
      // turn.
      inSection = SameText(name, section);
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (!SameText(Trim(line.substr(0, eq)), key)) continue;
    value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return true;
  }
  return false;
}

std::string IniStore(const std::string& text, const char* section, const char* key,
                     const char* value) {
  std::vector<std::string> lines = Lines(text);
  std::string entry = std::string(key) + "=" + value;
  int sectionLine = -1, insertAt = -1;
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    if (SectionOf(lines[i], name)) {
      if (inSection) break;
      inSection = SameText(name, section) && sectionLine < 0;
      if (inSection) sectionLine = int(i), insertAt = int(i) + 1;
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not move the insertion point, so a new key lands before the gap: with [A],
    // x=1 and an empty line, it goes in at index 2.
    if (!Trim(lines[i]).empty()) insertAt = int(i) + 1;
    size_t eq = lines[i].find('=');
    if (eq != std::string::npos && SameText(Trim(lines[i].substr(0, eq)), key)) {
      lines[i] = entry;
      // A negative value here tells the code below that the key was replaced and nothing is to be
      // inserted.
      insertAt = -2;
      break;
    }
  }
  if (sectionLine < 0) {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
  } else if (insertAt >= 0) {
    lines.insert(lines.begin() + insertAt, entry);
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace tb
