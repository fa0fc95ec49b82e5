// What the clipboard's code reaches of owners a test does not bring: the OLE objects and the
// picture import host (nothing made, as in the program until they land), and the text tool.
#include <string>

#include "container_values.h"
#include "fakes.h"
#include "file_record.h"
#include "ole_clipboard.h"
#include "tb_events.h"

int16_t CopyOleObjectToClipboard(Handle, void*, Handle, Handle, FileRecord*) { return -108; }
int16_t ContainerFromClipboardOle(Boolean, Handle, ContainerValue*, OSType, FileRecord*) {
  return -102;
}
int16_t PutReferencedPictureOnScrap(const unsigned char*, int16_t, FileRecord*) { return 100; }

// Layout mode's text tool, recorded: no text object is opened.
void TextToolClick(FileRecord*, Point, Boolean) { fakes::Log().push_back("TextToolClick"); }
// No field is edited: a change of one only brackets nothing.
void BeginFieldChange() {}
void EndFieldChange() {}
