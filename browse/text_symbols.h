// Symbols and merge fields of layout text. A symbol is a character of string list 100 written
// twice: "//" date, "::" time, "||" user name, "##" page number, "@@" record number. A merge
// field is "<<", a field reference key in letter-hex, ">>"; Layout mode shows the field's name
// between the brackets instead.
#pragma once

#include <cstdint>

#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;

// Expands record in place for the drawn record. showNames (Layout mode showing field names):
// only merge fields are touched, keyMode set turning stored keys into names, clear turning typed
// names into stored keys. Text that is no valid symbol or merge field stays as typed; an error
// of the text engine ends the expansion with what was replaced so far.
void ExpandTextSymbols(FileRecord* file, QTEHandle record, Boolean showNames, Boolean keyMode);

// Replaces the symbol of symbolLength characters at *position by replacement, in the symbol's
// own style (its colour the negative colour when negative); an empty replacement of a symbol
// alone on its line takes the line's return with it. *position moves past the inserted text.
// False on an engine error.
Boolean ReplaceSymbolText(QTEHandle record, int32_t* position, Boolean negative,
                          const unsigned char* replacement, int32_t length, int32_t symbolLength);
