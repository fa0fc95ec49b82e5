// The thesaurus engine's answer taken apart: words separated by ",", ";" or "." (each
// maybe followed by a space), "." and ";" closing a meaning, and a part-of-speech group
// opened by its class number in digits followed by the byte 4. Read only up to the
// buffer's size or its NUL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SynonymGroup {
  int cls = -1;  // the class number, -1 before any
  std::vector<std::vector<std::string>> meanings;
};

std::vector<SynonymGroup> ParseSynonyms(const char* text, size_t size);

// The RT_STRING id of a class's abbreviation (5005 + class), 0 for an unknown class.
unsigned ClassLabelId(int cls);
