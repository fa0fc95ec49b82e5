// Prints the engine's answer for each word given, one line each: the result code, a tab and
// the answer with the class byte 4 shown as "|". usage: thesaurus_tool FILE WORD...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "th_file.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ThesaurusFile file;
  if (ReadThesaurus(std::move(bytes), file) != kThesaurusOk) return 3;
  for (int i = 2; i < argc; ++i) {
    std::string answer;
    const int32_t result = LookUpSynonyms(file, argv[i], 18, &answer);
    for (char& c : answer)
      if (c == 4) c = '|';
    std::printf("%d\t%s\n", int(result), answer.c_str());
  }
  return 0;
}
