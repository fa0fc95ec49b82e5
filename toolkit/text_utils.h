// Small operations on length-prefixed strings and names.
#pragma once

#include <cstdint>

#include "tb_types.h"

// A text longer than n becomes its first n - 3 characters and "...".
void TruncateWithEllipsis(Str255 text, int16_t n);
// The number formed by all digits of the text, other characters ignored; negative when
// a minus sign comes before the first non-zero digit. Wraps modulo 2^32 past 10 digits.
int32_t StringToLongDigits(ConstStr255Param text);

// True when a name is taken.
typedef bool (*NameTakenProc)(ConstStr255Param name);
// The name of a duplicate: "Name Copy", then "Name Copy2", "Name Copy3" (the copy word
// is STR_ 11 item 6, matched without regard to case at the start or after a blank).
// Too long: cut to maximum without a test procedure, else the user is asked for a new
// name (AskNewName); with a test procedure repeated while the name is taken.
void MakeCopyName(Str255 name, int16_t maximum, NameTakenProc taken);
// Dialog 5041: the user edits a name that is too long; only OK ends it.
void AskNewName(Str255 name, int16_t maximum);
// The folder (a Windows path ending in a backslash) and the STR_ item's name, fitted
// to the volume's longest name (12: 8.3, blanks removed, base cut to 8) and made
// unique with " 2", " 3" ... before the extension (8.3 names: the number ends the
// base). result receives at most 260 bytes, in the Windows character set.
void MakeUniqueFileName(const char* folder, char* result, int16_t listId, int16_t item);
