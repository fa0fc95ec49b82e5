// Prints the front-end's answer for each word given, through OpenWordFinder and
// WordFinderSynonyms of the HVLNGENU beside it: one line each, the reported code, a tab and
// the answer with the class byte 4 shown as "|". usage: thesaurus_front_end_tool FILE WORD...
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  char folder[MAX_PATH];
  GetModuleFileNameA(nullptr, folder, MAX_PATH);
  *std::strrchr(folder, '\\') = '\0';
  HMODULE front = LoadLibraryA((std::string(folder) + "\\HVLNGENU.dll").c_str());
  if (!front) return 3;
  auto open = reinterpret_cast<int(__stdcall*)(const char*, int, int)>(
      reinterpret_cast<void*>(GetProcAddress(front, "OpenWordFinder")));
  auto synonyms = reinterpret_cast<int(__stdcall*)(const char*, int, char*, int32_t*)>(
      reinterpret_cast<void*>(GetProcAddress(front, "WordFinderSynonyms")));
  auto close = reinterpret_cast<int(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(front, "CloseWordFinder")));
  if (!open || !synonyms || !close || open(argv[1], 0, 0) != 0) return 4;
  static char answer[8192];
  for (int i = 2; i < argc; ++i) {
    int32_t size = sizeof answer;
    const int code = synonyms(argv[i], int(std::strlen(argv[i])), answer, &size);
    for (char* c = answer; *c; ++c)
      if (*c == 4) *c = '|';
    std::printf("%d\t%s\n", code, answer);
  }
  close();
  return 0;
}
