// The field definitions a guest's copy of the field definitions class carries. The engine
// keeps definitions beside the tree, so a packed class would reach the guest without them:
// the host adds them to the pack as a level of the class, and the guest moves that level
// into its own store's definitions.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Host: when a guest packs the field definitions class from its file's root, bulkId is set
// to walk a copy of the class (in the host's temporary store) that holds, below one extra
// kind, the definition of every field it lists. False when the copy cannot be made.
Boolean AddDefinitionsToGuestPack(FileNumber fileNumber, const unsigned char* key,
                                  int16_t bulkId);
// Host: deletes the requester's copy, or session's copy in file's temporary store, when
// there is one.
void DropGuestDefinitionsCopy();
void DropGuestDefinitionsCopyOf(const FileRecord* file, uint16_t session);
// Guest: moves the definitions a fetched class carries into store's definitions (store
// walks the root of a local store) and deletes their level.
void TakeFetchedDefinitions(FileNumber store);
