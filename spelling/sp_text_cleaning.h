// The cleaning SP_FindBadWord applies to its copy of the text before the engine sees
// it: the same length, so offsets stay valid. Punctuation inside and before words
// becomes spaces, except the first hyphen, underscore or period of a word that joins
// or ends it and a colon inside a word. Stops at a NUL or `length`. Windows set.
#pragma once

#include <cstdint>

void CleanTextForSpelling(uint8_t* text, int length);
// IsCharAlphaNumericA of code page 1252.
bool IsWindowsAlphaNumeric(uint8_t c);
