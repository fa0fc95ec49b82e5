/*
 * Gathers bytes into words held in the object between calls to Feed, so Finish must follow the
 * last block or a word that ends the file is not delivered.
 */
#include "sp_word_import.h"

bool IsImportSeparator(uint8_t c) { return c <= 32 || c == ',' || c == ':' || c == ';' || c == '\\'; }

bool LooksLikeText(const uint8_t* bytes, int32_t count) {
  const int32_t probe = count < kTextProbeSize ? count : kTextProbeSize;
  for (int32_t i = 0; i < probe; ++i)
    if (bytes[i] < 10) return false;
  return true;
}

void WordImport::Feed(const uint8_t* block, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t c = block[i];
    if (IsImportSeparator(c)) {
      EndWord();
    } else if (length_ < kLongestImportedWord) {
      word_[length_++] = char(c);
    } else {
      overlong_ = true;
    }
  }
}

void WordImport::Finish() { EndWord(); }

void WordImport::EndWord() {
  if (length_ > 0 && !overlong_) {
    word_[length_] = '\0';
    // The callback gets the object's own buffer, which the next word overwrites.
    add_(word_, context_);
  }
  length_ = 0;
  overlong_ = false;
}
