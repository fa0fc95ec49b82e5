// Index maintenance of one record: its entries in the indexes of its fields, locally through
// the engine or on a host through command 43.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

// Every indexed field of a new record; with takeLock under the index-update lock (mode 2).
void IndexNewRecord(Boolean takeLock, const unsigned char* recordKey, FileNumber fileNumber);
// The record's entries for one field (secondKey), or for every indexed field (nil).
void IndexRecordWithKey(const unsigned char* recordKey, const unsigned char* secondKey,
                        FileNumber fileNumber);
// A changed record, before it is written back: its stored entries out, the entries of the
// changed copy (the level editLevel walks) in; with takeLock under the index-update lock. A
// file on a host inverts the written-back record whole instead.
void ReindexRecord(Boolean takeLock, const unsigned char* recordKey, FileNumber editLevel,
                   FileNumber fileNumber);
// Takes the record's entries out of every index of a local store.
void UnindexRecord(const unsigned char* recordKey, FileNumber fileNumber);
