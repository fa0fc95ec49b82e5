// The window's switch between the system's formats and the file's own, recorded, with the
// effect the window gives it: bit 18 set or cleared, bit 25 cleared, the chosen block in force.
#include <string>

#include "document_windows.h"
#include "fakes.h"
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"

void SetUseSystemFormats(FileRecord* file, Boolean toggle, Boolean on) {
  fakes::Log().push_back("SetUseSystemFormats " + std::to_string(toggle) + " " +
                         std::to_string(on));
  if (toggle) on = !(file->viewOptions & kViewUseSystemFormats);
  if (on) file->viewOptions |= kViewUseSystemFormats;
  else file->viewOptions &= ~kViewUseSystemFormats;
  file->viewOptions &= ~kViewFormatQuestionPending;
  file->formatsInUse = on ? SystemFormatBlock() : file->formatBlock;
}
