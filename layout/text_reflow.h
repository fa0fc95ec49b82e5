// Laying a text object out again in the program's hidden formatting record (the shared
// drawing record): after a resize, a format change or a new text, its rectangle and its
// textOptions follow the text as the engine lays it out at 100 %.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// textOptions bits the reflow sets (besides kTextWraps, the fixed width).
constexpr uint16_t kTextMultiLine = 0x0001;
// No format attribute: the text is laid out with the formats it has.
constexpr FormatAttribute kNoFormatAttribute = -1;

// Lays the text object out again (slot: the cache slot of its layout). With text, that
// becomes the object's text in the style its text began with, and is stored. fixedWidth:
// the object keeps its width and wraps; noWrap: a text that wrapped may widen again;
// noExpansion: merge fields and symbols are measured as stored. The rectangle becomes the
// laid-out text's grown by 1. attribute: kNoFormatAttribute, or a text attribute (12 to 24)
// of the DefaultFormat applied to the whole text's runs (the caller has written it into the
// object's style record).
void ReflowTextObject(FileRecord* file, LayoutObject* object, ConstStr255Param text, int16_t slot,
                      FormatAttribute attribute, Boolean noExpansion, Boolean fixedWidth,
                      Boolean noWrap);
// The same for the object at index of the file's current layout, without an attribute or a
// new text: its rectangle and textOptions follow its stored text.
void ReflowTextObjectAt(FileRecord* file, int16_t index, Boolean noExpansion, Boolean fixedWidth,
                        Boolean noWrap);
