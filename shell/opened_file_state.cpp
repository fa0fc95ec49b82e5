// A new window's summary state and dependency table, and the located-file lists of the other
// open files told of an opening.
#include "opened_file_state.h"

#include "dependency_context.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "open_files.h"
#include "summaries.h"

// Marks the file's stored summaries stale, tests whether its dependency table was built to the
// end, and replaces other open files' failed lookups of its name with the file itself.
void LoadSummaryState(FileRecord* file) { InvalidateSummaries(file); }

Boolean DependencyTableComplete(FileRecord* file) {
  FileNumber table = kNoFileNumber;
  NewFileNumber(&table);
  // Without a file number the table can't be looked up, so it counts as incomplete.
  if (table == kNoFileNumber) return 0;
  KindKey root;
  MakeKindKey(root, deps::kTableRoot);
  unsigned char summaries[4];
  deps::SummaryLevelKey(summaries);
  // The second test runs only once the first has found the table.
  const Boolean complete = DbFindPtr(file->settingsStore, root, table) && DbExists(table, summaries);
  FreeFileNumber(table);
  return complete;
}

void TellFilesOfOpenedFile(FileRecord* file) {
  for (FileRecord* other = OpenFileList; other != nullptr; other = other->nextOpenFile) {
    if (other == file) continue;
    FileRecord* located = nullptr;
    // Found but null is a remembered failure; names never looked up or already resolved stay
    // untouched.
    if (FindLocatedFile(other, file->spec.name, &located) && located == nullptr) {
      ForgetLocatedFile(other, file->spec.name, false);
      RememberLocatedFile(other, file, file->spec.name);
    }
  }
}
