// What the clipboard's code reaches of owners not built yet: the OLE objects and the picture
// import host (nothing made, as in the program until they land).
#include <string>

#include "container_values.h"
#include "file_record.h"
#include "ole_clipboard.h"

int16_t CopyOleObjectToClipboard(Handle, void*, Handle, Handle, FileRecord*) { return -108; }
int16_t ContainerFromClipboardOle(Boolean, Handle, ContainerValue*, OSType, FileRecord*) {
  return -102;
}
int16_t PutReferencedPictureOnScrap(const unsigned char*, int16_t, FileRecord*) { return 100; }
