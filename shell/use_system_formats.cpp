// Choosing between the system's date, time and number formats and the file's own.
#include "document_windows.h"
#include "file_record.h"
#include "file_settings.h"
#include "intl_formats.h"
#include "window_content.h"

void SetUseSystemFormats(FileRecord* file, Boolean toggle, Boolean on) {
  if (!file) return;
  if (toggle) on = !(file->viewOptions & kViewUseSystemFormats);
  uint32_t options = file->viewOptions;
  if (on)
    options |= kViewUseSystemFormats;
  else
    options &= ~kViewUseSystemFormats;
  options &= ~kViewFormatChoiceDiffers;
  file->viewOptions = options;
  // The window settings' copy of the bits follows, so the menus and the stored settings agree.
  if (DocumentWindowState* state = WindowStateOf(file))
    state->viewOptions = (state->viewOptions & ~(kViewUseSystemFormats | kViewFormatChoiceDiffers)) |
                         (options & kViewUseSystemFormats);
  file->formatsInUse = on ? SystemFormatBlock() : file->formatBlock;
  InvalidateWindowContent(file);
}
