// The formulas of a new file made from a foreign file: a translator writes a field
// reference as byte 1 and a length-prefixed decimal number n (the file's n-th field in
// definition order); after the structure has arrived every calculation is completed.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

struct FileRecord;

// The text with every reference replaced by the name of the file's n-th field; "???" for n
// outside 1..the field count or a reference cut off by the end of the text.
std::string ResolveFieldNumbers(FileRecord* file, const std::string& text);
// Each calculation field's formula text regenerated, its references resolved, compiled
// (name list 7) and stored. A formula that does not compile keeps its old text. Returns the
// formulas stored.
int32_t CompleteImportedFormulas(FileRecord* file);
