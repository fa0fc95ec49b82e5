// The part kinds the summaries ask about, from the window's loaded part list.
#include "summary_part_answer.h"

#include <cstring>

#include "layout_parts.h"
#include "summaries.h"

uint8_t SummaryPartOf(FileRecord* file, int16_t partIndex, unsigned char* breakField) {
  // Emptied first, so that the returns which copy no field still leave a valid empty Pascal
  // string.
  breakField[0] = 0;
  const PartList* parts = file != nullptr ? PartListOf(file) : nullptr;
  if (parts == nullptr || parts->parts == nullptr || partIndex < 0 || partIndex >= parts->count)
    return kNoSummaryPart;
  const LayoutPart* part = PartAt(parts, partIndex);
  switch (part->partType) {
    case kPartLeadingSubSummary:
    case kPartTrailingSubSummary: {
      // A length above kBreakFieldKeyMax is treated as empty, which limits the copy to
      // kBreakFieldKeyMax + 1 bytes; the length byte is then rewritten to match n.
      size_t n = part->breakField[0] <= kBreakFieldKeyMax ? part->breakField[0] : 0;
      std::memcpy(breakField, part->breakField, n + 1);
      breakField[0] = uint8_t(n);
      return kSubSummaryPart;
    }
    case kPartBody:
      return kBodySummaryPart;
    default:
      return kOtherSummaryPart;
  }
}

void InstallSummaryPartAnswer() { SetSummaryPartAnswer(SummaryPartOf); }
