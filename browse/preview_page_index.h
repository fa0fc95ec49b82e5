// Preview's page index: every part placed on a page while pages are counted, stored as a
// 40-byte PartOccurrence below the page's long key in the kind-27 level of the window's
// write-settings store, so that a page is drawn again from its occurrences alone.
#pragma once

#include <cstdint>

#include "print_job_services.h"
#include "tb_types.h"

struct FileRecord;

constexpr int kPartOccurrenceSize = 40;  // a length byte of 39 and 39 bytes

struct PartOccurrence {
  PartDrawing part;
  int32_t pageNumber;     // shown by the page-number symbol
  int32_t recordCounter;  // shown by the record-number symbol
  int16_t deepestLevel;
};

// The stored form: numbers in the machine's (little-endian) order, the record id a Str7.
void PackPartOccurrence(const PartOccurrence& occurrence, uint8_t* bytes);
// False for a length byte other than 39, a record id longer than 7, or a part index below -1
// or beyond partCount: such an occurrence is not drawn.
Boolean UnpackPartOccurrence(const uint8_t* bytes, int16_t partCount, PartOccurrence* occurrence);

// Writes the occurrence under its sequence number in page's level (made when missing).
Boolean StorePartOccurrence(const uint8_t* bytes, int16_t sequence, int32_t page, FileRecord* file);
