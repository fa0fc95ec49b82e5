// libFuzzer: any bytes as the thesaurus engine's answer, read up to their size.
#include <cstddef>
#include <cstdint>

#include "sp_synonym_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const SynonymGroup& g : ParseSynonyms(reinterpret_cast<const char*>(data), size)) ClassLabelId(g.cls);
  return 0;
}
