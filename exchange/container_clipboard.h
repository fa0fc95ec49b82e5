// A container field's stored value onto the clipboard, and a value built from what the
// clipboard offers (ClipboardFlavours, as last scanned).
#pragma once

#include <cstdint>

#include "container_values.h"
#include "tb_types.h"

struct FileRecord;

// Puts the stored value's parts on the clipboard (a metafile instead of its picture copy).
// A header that cannot be read copies nothing and is no failure. On failure the alert is
// shown (2, or the referenced file's own error) and the window's undo kind set to 0.
Boolean CopyContainerValue(FileRecord* file, int16_t definitionClass, const unsigned char* itemKey);
// The clipboard's best offer stored into the active container field with undo kind 7.
void PasteIntoContainerField(FileRecord* file, Boolean alternate);
// One flavour's data as a part (converted for 'META', 'BIT ', 'WAVE'): 0; -102 for nothing
// of that kind or 'DIB '/'TIFF' (silently); other errors show 2 and clear the undo kind.
int16_t FetchScrapPart(ContainerValue* value, FileRecord* file, const char* code);
// NAME and the file-reference parts beside it.
void FetchFileReferenceParts(ContainerValue* value, FileRecord* file);
// An OLE object on the clipboard as parts; false when none is offered or none was made.
Boolean PasteOleIntoValue(ContainerValue* value, FileRecord* file, Boolean preferLink);
