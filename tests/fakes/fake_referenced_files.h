// The opener of referenced files for tests without the shell (fake_referenced_files.cpp).
#pragma once

struct FileRecord;

namespace fakes {
// The file OpenReferencedFile "opens" when the reference names no open file (none: it
// opens nothing).
void SetReferencedFileToOpen(FileRecord* file);
}  // namespace fakes
