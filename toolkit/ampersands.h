// The "&" mnemonic markers of menu, button and label texts.
#pragma once

#include "tb_types.h"

// Every "&" doubled, so that a name shows literally in a menu (cut at 255 bytes).
void DoubleAmpersands(Str255 text);
// Removes the "&" mnemonic markers; keepDoubled leaves one "&" of each "&&".
void StripAmpersands(Str255 text, Boolean keepDoubled);
