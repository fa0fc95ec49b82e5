// Letter-hex: bytes written as pairs of the letters 'A'..'P', behind a marker byte 1.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Encodes the text of source; at most 127 source bytes fit a Str255 (clamped).
void EncodeLetterHex(StringPtr dest, ConstStr255Param source);
// dest receives the decoded bytes as a Str255; false (dest empty) for a text that is not
// letter-hex or decodes to more than maximum bytes.
Boolean DecodeLetterHex(StringPtr dest, ConstStr255Param text, int32_t maximum);
