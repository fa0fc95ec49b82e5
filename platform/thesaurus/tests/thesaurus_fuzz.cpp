// libFuzzer: any bytes as a thesaurus file, then lookups of words taken from its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "th_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ThesaurusFile file;
  if (ReadThesaurus(std::vector<uint8_t>(data, data + size), file) != kThesaurusOk) return 0;
  std::string answer;
  const std::string tail(reinterpret_cast<const char*>(data) + (size > 8 ? size - 8 : 0), size > 8 ? 8 : size);
  for (const std::string& word : {std::string(), tail, std::string("a"), std::string("\xff")})
    LookUpSynonyms(file, word, 18, &answer);
  return 0;
}
