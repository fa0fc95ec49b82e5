// Type-select over a word list, for list_type_select_test.py: one line of words per row
// (argv[1]); each line of standard input is a request, each answer one line.
//   cyclic SELECTED TEXT  -> the row ListTypeSelect finds for TEXT in the unsorted list
//   sorted TEXT           -> the row found by halving (the list marked sorted)
//   repeat SELECTED C N   -> the selections after typing C N times, far apart in time
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "list_control.h"
#include "list_window_fakes.h"
#include "ticks.h"

namespace {
uint32_t gNow = 1000;
uint32_t Now() { return gNow; }

void SetText(ListHandle list, int32_t row, const std::string& word) {
  Str255 t;
  t[0] = uint8_t(word.size() > 255 ? 255 : word.size());
  std::memcpy(t + 1, word.data(), t[0]);
  ListSetRowText(list, row, t);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  SetToolkitTickSource(Now);
  std::ifstream in(argv[1]);
  std::vector<std::string> words;
  for (std::string w; std::getline(in, w);) words.push_back(w);
  Rect bounds{0, 0, 200, 144};
  ListHandle list = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  if (!list) return 3;
  ListSetAdd(ListPtr(list)->options, kListKeepsRows);
  if (!ListAddRows(list, -1, int32_t(words.size()))) return 4;
  for (size_t i = 0; i < words.size(); ++i) SetText(list, int32_t(i), words[i]);
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream request(line);
    std::string kind;
    request >> kind;
    if (kind == "cyclic") {
      int32_t selected;
      std::string text;
      request >> selected >> text;
      ListPtr(list)->sorted = 0;
      ListSelectRow(list, selected, selected >= 0);
      int32_t count = int32_t(text.size());
      ListTypeSelect(list, reinterpret_cast<const unsigned char*>(text.data()), &count, false);
      std::printf("%d\n", count);
    } else if (kind == "sorted") {
      std::string text;
      request >> text;
      ListPtr(list)->sorted = 1;
      ListTypeSelectText[0] = uint8_t(text.size());
      std::memcpy(ListTypeSelectText + 1, text.data(), text.size());
      int32_t count = 0;
      ListTypeSelect(list, nullptr, &count, false);
      std::printf("%d\n", count);
    } else if (kind == "repeat") {
      int32_t selected, times;
      std::string letter;
      request >> selected >> letter >> times;
      ListPtr(list)->sorted = 0;
      ListSelectRow(list, selected, selected >= 0);
      ListTypeSelectText[0] = 0;
      std::string out;
      for (int i = 0; i < times; ++i) {
        gNow += 100;  // past the double-click time: each press is a one-letter search
        CurrentList = list;
        ListKey(uint32_t(uint8_t(letter[0])), gNow);
        out += std::to_string(ListPtr(list)->selectedRow) + (i + 1 < times ? " " : "");
      }
      std::printf("%s\n", out.c_str());
    }
    std::fflush(stdout);
  }
  ListDispose(&list);
  return 0;
}
