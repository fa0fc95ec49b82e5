// Counting pages for Preview: each part placed is stored in the page index with the numbers
// its symbols show.
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "kind_keys.h"
#include "preview_page_index.h"
#include "print_engine_state.h"
#include "stored_record_access.h"

Boolean StorePartOccurrence(const uint8_t* bytes, int16_t sequence, int32_t page,
                            FileRecord* file) {
  if (file == nullptr || file->settingsWriteStore == kNoFileNumber) return false;
  FileNumber index = kNoFileNumber, pageLevel = kNoFileNumber;
  NewFileNumber(&index);
  NewFileNumber(&pageLevel);
  Boolean stored = false;
  if (index != kNoFileNumber && pageLevel != kNoFileNumber) {
    DbGetOrPutPtr(file->settingsWriteStore, PreviewPageIndexKey, index);
    LongKey key;
    MakeLongKey(uint32_t(page), key);
    // Both levels are made when missing, so the first part stored for a page also creates that
    // page's level.
    DbGetOrPutPtr(index, key, pageLevel);
    WordKey word;
    MakeWordKeyOf(sequence, word);
    stored = DbPutData(pageLevel, word, bytes, kPartOccurrenceSize);
  }
  // Each number is tested by itself, since one may have been obtained without the other; the
  // page's level goes before the index above it.
  if (pageLevel != kNoFileNumber) FreeFileNumber(pageLevel);
  if (index != kNoFileNumber) FreeFileNumber(index);
  return stored;
}


void RecordJobPart(const PartDrawing* part) {
  PartOccurrence o{};
  o.part = *part;
  o.pageNumber = PrintState.pageNumber;
  o.recordCounter = PrintState.recordCounter;
  o.deepestLevel = PrintState.deepestLevel;
  uint8_t bytes[kPartOccurrenceSize];
  PackPartOccurrence(o, bytes);
  // Raised before it is used, so a sequence starting from 0 gives the first part key 1.
  ++PrintState.occurrenceSequence;
  // The page counter picks the level, while the page number is only what the symbol shows: with
  // numbering from 5, the first page is stored under 1 and shows 5.
  StorePartOccurrence(bytes, PrintState.occurrenceSequence, PrintState.pageCounter,
                      PrintState.file);
}
