// OpenFileList and its searches by name and by main file number. Alone in its file so that
// what links the list alone (the host's open of a guest, the index builder) pulls nothing else.
#include <cstring>

#include "open_files.h"
#include "pstring.h"
#include "tb_text.h"

FileRecord* OpenFileList = nullptr;

namespace {
constexpr uint8_t kNameCut = 31;  // a guest asks for a file by the name its host announces
}  // namespace

FileRecord* FindOpenFileByName(ConstStr255Param name) {
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
    Str255 cut;
    PStrCopyCut(f->spec.name, cut, kNameCut);
    if (EqualString(cut, name, false, true)) return f;
  }
  return nullptr;
}

FileRecord* FindOpenFileByNumber(FileNumber fileNumber) {
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile)
    if (f->mainFile == fileNumber) return f;
  return nullptr;
}
