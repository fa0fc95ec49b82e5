// Words from a plain text file, read in blocks: any separator (codes 0 to 32, comma, colon,
// semicolon, backslash) ends a word, and a word cut at the end of a block is carried into
// the next. A word longer than kLongestImportedWord is skipped whole.
#pragma once

#include <cstdint>

constexpr int32_t kImportBlockSize = 2048;
constexpr int kLongestImportedWord = 255;
// How much of a file's start must look like text.
constexpr int32_t kTextProbeSize = 48;

bool IsImportSeparator(uint8_t c);

// No byte below the line-feed code among the first kTextProbeSize bytes present.
bool LooksLikeText(const uint8_t* bytes, int32_t count);

class WordImport {
 public:
  using AddWord = void (*)(const char* word, void* context);
  WordImport(AddWord add, void* context) : add_(add), context_(context) {}
  // Hands each completed word to the callback.
  void Feed(const uint8_t* block, int32_t count);
  // The last word, when the file did not end with a separator.
  void Finish();

 private:
  void EndWord();
  AddWord add_;
  void* context_;
  char word_[kLongestImportedWord + 1] = {};
  int length_ = 0;
  bool overlong_ = false;
};
