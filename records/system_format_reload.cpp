// The system's formats read again after the user changed the Windows settings, and every
// open file's choice between its own formats and the system's made again.
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"
#include "open_files.h"

void ReloadSystemFormats() {
  LoadSystemFormats();
  // A file whose formats were never set up has no choice to make yet.
  for (FileRecord* file = OpenFileList; file != nullptr; file = file->nextOpenFile)
    if (file->formatsLoaded) ApplyFileFormats(file, false);
}
