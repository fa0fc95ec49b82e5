// The export order and the summarize-by list a file keeps in its user store: one
// ExportEntry per exported column under {12}{1}, the break fields' reference keys under
// {12}{2}.
#pragma once

#include <string>
#include <vector>

#include "tb_types.h"

struct FileRecord;

// An ExportEntry as a Str255: relationship id, a zero byte, the field key with its length
// byte and, for a sub-summary entry, a zero byte and the break field's reference key.
// False (entry empty) when the parts do not fit in 255 bytes or the key is empty.
Boolean MakeExportEntry(ConstStr255Param relationshipId, ConstStr255Param fieldKey,
                        ConstStr255Param breakKey, Str255 entry);
// The three parts; false (all empty) for an entry without its zero byte or whose field key
// runs past its end.
Boolean SplitExportEntry(ConstStr255Param entry, Str255 relationshipId, Str255 fieldKey,
                         Str255 breakKey);

// Each entry as its Str255 bytes (length byte first), in column order. Empty when the file
// has no stored order.
std::vector<std::string> ReadExportOrder(FileRecord* file);
// Puts the level anew and stores the entries under consecutive serial keys.
Boolean StoreExportOrder(FileRecord* file, const std::vector<std::string>& entries);
// True when the user store holds the summarize-by level (even an empty one).
Boolean HasSummarizeByList(FileRecord* file);
// The break fields' reference keys (Str255 bytes), in key order.
std::vector<std::string> ReadSummarizeBy(FileRecord* file);
// Puts the level anew with the keys {0, 1}, {0, 2} ... in order.
Boolean StoreSummarizeBy(FileRecord* file, const std::vector<std::string>& refKeys);
void DeleteSummarizeBy(FileRecord* file);
