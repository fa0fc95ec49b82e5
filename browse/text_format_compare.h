// How a stored text's style runs and paragraph scrap stand to its object's text format,
// and the font numbering of style runs between a file and this machine.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// Bits of the difference word: the character attributes that differ somewhere in the
// runs (1 font, 2 face, 4 size, 8 colour) and the paragraph attributes that differ from
// the object's own style (bits 8-14: alignment to the indents; bit 15: tab stops).
constexpr uint16_t kDiffersInParagraph = 0x7F00, kDiffersInTabs = 0x8000;

// styleScrap and paraScrap are in memory order (either may be nil); run sizes are at the
// window's zoom when storing, in layout units otherwise. object (nil: none) is the
// object the text belongs to, read from the layout cache slot when it is a field object.
// When storing a single run its attributes move into the format (measured again) and no
// character attribute counts as different; the format's own-style flag (bit 5) is set
// exactly when a paragraph attribute differs.
uint16_t CompareTextWithFormat(FileRecord* owner, Handle styleScrap, Handle paraScrap,
                               TextFormat* format, const LayoutObject* object, int16_t slot,
                               Boolean storing);

// Every run's font number between the file's font index (fromFile: index to this machine's
// number) and back; clearStyles also clears each run's face byte. runs: memory order. A
// scrap whose count does not fit its handle is left alone.
void MapStyleRunFonts(FileRecord* file, Handle runs, Boolean fromFile, Boolean clearStyles);
