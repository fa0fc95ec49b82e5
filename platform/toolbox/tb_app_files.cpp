// The command line's documents, split once when counted and kept until the next count.
#include "tb_app_files.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// A cleared entry keeps its place, so the other indexes stay valid.
struct Entry {
  std::string path;
  bool cleared = false;
};
std::vector<Entry> gEntries;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsPrintSwitch(const std::string& word) {
  return word.size() == 2 && word[0] == '/' && (word[1] == 'p' || word[1] == 'P');
}
}  // namespace

// For /p "C:\My Docs\a.doc" b.doc the message is kAppFilesPrint and the count 2, with the quotes
// dropped.
void ML_CountAppFiles(const char* commandLine, int16_t* message, int16_t* count) {
  gEntries.clear();
  int16_t kind = kAppFilesOpen;
  const char* p = commandLine ? commandLine : "";
  while (*p) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    std::string word;
    bool quoted = false;
    // A word ends at a blank outside quotes; quotes may open and close inside it.
    while (*p && (quoted || !IsBlank(*p))) {
      if (*p == '"')
        quoted = !quoted;
      else
        word += *p;
      ++p;
    }
    // The switch counts wherever it stands and is not listed. Empty quotes add nothing, and the
    // limit keeps the count within int16_t.
    if (IsPrintSwitch(word))
      kind = kAppFilesPrint;
    else if (!word.empty() && gEntries.size() < 0x7FFF)
      gEntries.push_back(Entry{word, false});
  }
  if (message) *message = kind;
  if (count) *count = int16_t(gEntries.size());
}

void ML_GetAppFiles(int16_t index, AppFile* file) {
  if (!file) return;
  // Emptied first, so a bad index, a cleared entry and a path too long for the buffer all give an
  // empty path.
  file->path[0] = 0;
  if (index < 1 || size_t(index) > gEntries.size()) return;
  const Entry& entry = gEntries[size_t(index) - 1];
  if (entry.cleared || entry.path.size() >= sizeof file->path) return;
  std::memcpy(file->path, entry.path.c_str(), entry.path.size() + 1);
}

// Indexes start at 1; others are ignored, and the count does not change.
void ClrAppFiles(int16_t index) {
  if (index >= 1 && size_t(index) <= gEntries.size()) gEntries[size_t(index) - 1].cleared = true;
}
