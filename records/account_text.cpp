// The account text: the password the user gave for an open file, kept at offset 4 of its
// currentPassword (plain, at most 31 characters).
#include <cstring>

#include "file_record.h"
#include "password_records.h"

void GetFileAccountText(FileRecord* file, Str255 text) {
  const unsigned char* kept = file->currentPassword + kPasswordTextOffset;
  text[0] = kept[0] > kMaxPasswordLength ? kMaxPasswordLength : kept[0];
  std::memcpy(text + 1, kept + 1, text[0]);
}

void SetFileAccountText(FileRecord* file, ConstStr255Param text) {
  unsigned char* kept = file->currentPassword + kPasswordTextOffset;
  WipePasswordBytes(kept, kMaxPasswordLength + 1);
  kept[0] = text[0] > kMaxPasswordLength ? kMaxPasswordLength : text[0];
  std::memcpy(kept + 1, text + 1, kept[0]);
}
