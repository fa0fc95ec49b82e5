// Import type codes and their order in the type lists (the file-type pop-up of the Open File
// dialog and the filter text of FILTER_LIST 31), and the translators' extensions.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr OSType kImportAll = MakeResType('A', 'L', 'L', ' ');
constexpr OSType kImportDatabase = MakeResType('Z', 'T', 'D', 'B');
constexpr OSType kImportTabs = MakeResType('T', 'A', 'B', 'S');
constexpr OSType kImportCommas = MakeResType('C', 'O', 'M', 'S');
constexpr OSType kImportSylk = MakeResType('S', 'Y', 'L', 'K');
constexpr OSType kImportDif = MakeResType('D', 'I', 'F', ' ');
constexpr OSType kImportWks = MakeResType('W', 'K', 'S', ' ');
constexpr OSType kImportBasic = MakeResType('B', 'A', 'S', 'C');
constexpr OSType kImportMerge = MakeResType('M', 'R', 'G', 'E');
// The types of the two translators delivered.
constexpr OSType kImportPlexa = MakeResType('P', 'L', 'K', 'S');
constexpr OSType kImportDbf = MakeResType('D', 'B', 'F', ' ');

// Built-in types come first; translator k follows at 9 + k.
constexpr int16_t kBuiltInImportTypes = 9;

// Index 0..8: the built-in code; 9 + k: translator k's type; anything else 'ALL '.
OSType FileTypeForIndex(int16_t index);
// The inverse; a code that is neither built in nor a translator's gives 0 ('ALL ').
int16_t IndexForFileType(OSType code);
// An upper-case extension (Str255, no dot) looked up in the translators' extension table,
// translators in list order, entries in order; the first equal entry gives its type.
Boolean TranslatorTypeForExtension(ConstStr255Param extension, OSType* type);
// True when text is at least as long as pattern and begins with it (bytes, case counts).
Boolean PStrStartsWith(ConstStr255Param pattern, ConstStr255Param text);
