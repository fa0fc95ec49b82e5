// Each open file's list of referenced files that the user located by hand: relocatable
// blocks of 264 bytes (the next block, the file that stands for the name, the name).
#include <cstring>

#include "open_files.h"
#include "pstring.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

struct LocatedFile {
  Handle next;
  FileRecord* located;  // nil: the user gave up locating it
  Str255 name;
};
static_assert(sizeof(LocatedFile) == 264, "a located-file block is 264 bytes");

LocatedFile* Entry(Handle h) { return reinterpret_cast<LocatedFile*>(*h); }

// Removes every entry of record's list for which drop is true (the first only, with once).
template <typename Drop>
void RemoveEntries(FileRecord* record, Drop drop, bool once) {
  Handle* link = &record->locatedFiles;
  while (*link != nullptr) {
    Handle h = *link;
    if (drop(*Entry(h))) {
      *link = Entry(h)->next;
      DisposeHandle(h);
      if (once) return;
    } else {
      link = &Entry(h)->next;
    }
  }
}

}  // namespace

Boolean FindLocatedFile(FileRecord* record, ConstStr255Param name, FileRecord** located) {
  for (Handle h = record->locatedFiles; h != nullptr; h = Entry(h)->next)
    if (EqualString(Entry(h)->name, name, false, true)) {
      *located = Entry(h)->located;
      return true;
    }
  return false;
}

void RememberLocatedFile(FileRecord* record, FileRecord* located, ConstStr255Param name) {
  FileRecord* known = nullptr;
  if (FindLocatedFile(record, name, &known)) return;
  Handle h = NewHandleClear(sizeof(LocatedFile));
  if (h == nullptr) return;
  Entry(h)->next = record->locatedFiles;
  Entry(h)->located = located;
  PStrCopy(name, Entry(h)->name);
  record->locatedFiles = h;
}

void ForgetLocatedFile(FileRecord* record, ConstStr255Param name, Boolean any) {
  RemoveEntries(
      record,
      [&](const LocatedFile& e) {
        return (any || e.located == nullptr) && EqualString(e.name, name, false, true);
      },
      true);
}

void ForgetLocatedFileEverywhere(ConstStr255Param name) {
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile)
    ForgetLocatedFile(f, name, false);
}

void ForgetLocatedFileRecord(FileRecord* record) {
  RemoveEntries(record, [](const LocatedFile&) { return true; }, false);
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile)
    RemoveEntries(f, [&](const LocatedFile& e) { return e.located == record; }, false);
}
