// What the clipboard code hands to the OLE objects' owner and to the picture import host:
// OLE objects made from and put on the clipboard, and a referenced picture file put on it.
// Each answers an ErrorNumber (0; -102 nothing could be made; -108 no memory, no object
// record or no OLE object; 2 or 100 for a referenced file, with its title as ^0 after 100).
#pragma once

#include <cstdint>

#include "container_values.h"
#include "tb_types.h"

struct FileRecord;

// A temporary object made of the stored native data, presentation and object record, put on
// the clipboard. The handles stay the caller's.
int16_t CopyOleObjectToClipboard(Handle presentation, void* userRecord, Handle objectRecord,
                                 Handle nativeData, FileRecord* window);
// The parts of an OLE object of the clipboard's flavour (EMBO, EMBS, OFN, LNKS).
int16_t ContainerFromClipboardOle(Boolean noPict, Handle iconMetafile, ContainerValue* value,
                                  OSType flavour, FileRecord* window);
// The picture file a 'PTFR' part refers to, imported and put on the clipboard.
int16_t PutReferencedPictureOnScrap(const unsigned char* itemKey, int16_t definitionClass,
                                    FileRecord* file);
