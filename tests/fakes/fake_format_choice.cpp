// The window's choice of formats when a file's formats are set up, recorded: the file's own
// block is put in force, or the system's after fakes::ChooseSystemFormats(true). Its own
// object, so that tests linking the real choice do not get it.
#include <string>

#include "fakes.h"
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"

void ApplyFileFormats(FileRecord* file, Boolean force) {
  fakes::Log().push_back("ApplyFileFormats " + std::to_string(force));
  file->formatsInUse = fakes::SystemFormatsChosen() ? SystemFormatBlock() : file->formatBlock;
}
