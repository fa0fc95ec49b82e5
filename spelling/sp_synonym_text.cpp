/*
 * Splits the engine's answer in one pass, collecting words in `meaning` and moving them into the
 * latest group when a semicolon, a period, a class mark or the end closes the meaning.
 */
#include "sp_synonym_text.h"

#include <cstring>

std::vector<SynonymGroup> ParseSynonyms(const char* text, size_t size) {
  std::vector<SynonymGroup> groups;
  if (!text) return groups;
  const void* nul = std::memchr(text, 0, size);
  const size_t end = nul ? size_t(static_cast<const char*>(nul) - text) : size;
  std::vector<std::string> meaning;
  auto closeMeaning = [&] {
    if (meaning.empty()) return;
    // Words before any class mark go into a group whose class stays -1.
    if (groups.empty()) groups.emplace_back();
    groups.back().meanings.push_back(std::move(meaning));
    meaning.clear();
  };
  size_t at = 0;
  while (at < end) {
    // A class: digits, then the byte 4.
    size_t digits = at;
    while (digits < end && text[digits] >= '0' && text[digits] <= '9' && digits - at < 4) ++digits;
    // Digits without the byte 4 right after them are read as part of a word. At most four digits
    // are taken, so std::stoi cannot overflow.
    if (digits > at && digits < end && text[digits] == 4) {
      closeMeaning();
      SynonymGroup group;
      group.cls = std::stoi(std::string(text + at, digits - at));
      groups.push_back(std::move(group));
      at = digits + 1;
      continue;
    }
    size_t stop = at;
    while (stop < end && text[stop] != ',' && text[stop] != ';' && text[stop] != '.') ++stop;
    if (stop > at) meaning.emplace_back(text + at, stop - at);
    if (stop >= end) break;
    const char separator = text[stop];
    at = stop + 1;
    if (at < end && text[at] == ' ') ++at;
    if (separator != ',') closeMeaning();
  }
  closeMeaning();
  return groups;
}

unsigned ClassLabelId(int cls) { return cls >= 0 && cls <= 14 ? 5005u + unsigned(cls) : 0u; }
