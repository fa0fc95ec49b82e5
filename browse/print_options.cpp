/*
 * Keeps the print settings in one global record, PrintOptionsRecord, and moves them between that
 * record and a stored page setup. InitPrintOptions gives the record its start values; loading then
 * checks the stored choice against the record's availability flags, so these have to be set before
 * LoadPrintOptions runs. The functions at the end check page ranges, first page numbers and copy
 * counts from their arguments alone.
 */
#include "print_options.h"

#include <cstring>

#include "file_record.h"

PrintOptions PrintOptionsRecord;

namespace {
constexpr int32_t kLastPageNumberStart = 32767;

bool Available(const FileRecord* file, uint8_t choice) {
  switch (choice) {
    case kPrintBrowsedRecords:
    case kPrintCurrentRecord:
    case kPrintBlankRecord:
      return file != nullptr && file->recordCount > 0;
    case kPrintScript:
      return PrintOptionsRecord.scriptsAvailable;
    case kPrintFieldDefinitions:
      return PrintOptionsRecord.fieldDefinitionsAvailable;
    default:
      return false;
  }
}
}  // namespace

void InitPrintOptions() {
  std::memset(&PrintOptionsRecord, 0, sizeof PrintOptionsRecord);
  PrintOptionsRecord.printChoice = kPrintBrowsedRecords;
  PrintOptionsRecord.blankStyle = 1;
}

uint8_t ValidPrintChoice(const FileRecord* file, uint8_t choice) {
  if (Available(file, choice)) return choice;
  // Choices are tried in rising order, so with no records but with scripts available a stored 1
  // becomes 4.
  for (uint8_t c = kPrintBrowsedRecords; c <= kPrintFieldDefinitions; ++c)
    if (Available(file, c)) return c;
  return kPrintNothing;
}

uint8_t PrintChoiceForIndex(int32_t index) {
  static const uint8_t kChoices[] = {kPrintBrowsedRecords, kPrintCurrentRecord, kPrintBlankRecord,
                                     kPrintFieldDefinitions, kPrintScript};
  return index >= 0 && index < 5 ? kChoices[index] : kPrintNothing;
}

// Searches through PrintChoiceForIndex, so both directions share one table; a choice that is not
// in it gives -1.
int32_t IndexForPrintChoice(uint8_t choice) {
  for (int32_t i = 0; i < 5; ++i)
    if (PrintChoiceForIndex(i) == choice) return i;
  return -1;
}

void LoadPrintOptions(const FileRecord* file, const PageSetup* setup) {
  PrintOptions& o = PrintOptionsRecord;
  o.pageNumberOffset = SetupLong(setup, kSetupPageOffsetAt);
  o.printChoice = ValidPrintChoice(file, setup->header[kSetupPrintChoiceAt]);
  uint8_t style = setup->header[kSetupBlankStyleAt];
  // A saved 0 comes back as 1, and a 7 as 3.
  o.blankStyle = style < 1 ? 1 : style > 3 ? 3 : style;
  std::memcpy(o.scriptKey, setup->header + kSetupScriptKeyAt, kSetupScriptKeySize);
  if (o.scriptKey[0] > kSetupScriptKeySize - 1) o.scriptKey[0] = 0;  // a damaged key: all
  // Taken after the length check above, so a key that was just emptied also counts as all scripts.
  o.allScripts = o.scriptKey[0] == 0;
  o.colourFlag = (setup->deviceHead[kDeviceFlagsAt] & kDeviceColourFlag) != 0;
}

void SavePrintOptions(PageSetup* setup, Boolean collate, Boolean printToFile, Boolean allPages,
                      int16_t copies) {
  const PrintOptions& o = PrintOptionsRecord;
  SetSetupLong(setup, kSetupPageOffsetAt, o.pageNumberOffset);
  setup->header[kSetupPrintChoiceAt] = o.printChoice;
  setup->header[kSetupBlankStyleAt] = o.blankStyle;
  std::memcpy(setup->header + kSetupScriptKeyAt, o.scriptKey, kSetupScriptKeySize);
  setup->header[kSetupCollateAt] = collate ? 1 : 0;
  setup->header[kSetupPrintToFileAt] = printToFile ? 1 : 0;
  setup->header[kSetupAllPagesAt] = allPages ? 1 : 0;
  setup->deviceHead[kDeviceUpdateLinksAt] = o.updateLinks ? 1 : 0;
  SetSetupWord(setup, kSetupCopiesAt, copies);
}

void ValidatePageRange(PageRange* r) {
  // One bad value resets all four: 0..5 with limits 1..20 becomes 1..9999. A sound 5..20 with
  // limits 8..12 is only trimmed to 8..12.
  if (r->from > r->to || r->from < 1 || r->to > kLastPrintablePage || r->minPage > r->maxPage ||
      r->minPage < 1 || r->maxPage > kLastPrintablePage) {
    r->from = r->minPage = 1;
    r->to = r->maxPage = kLastPrintablePage;
  }
  if (r->from < r->minPage) r->from = r->minPage;
  if (r->to > r->maxPage) r->to = r->maxPage;
}

Boolean PageNumberStartIsValid(int32_t value) {
  return value >= 1 && value <= kLastPageNumberStart;
}

int32_t EngineCopies(int32_t copies, Boolean collate, Boolean driverHasCopyCount,
                     int32_t grantedCopies) {
  // The driver's count serves only uncollated copies granted in full: 3 asked and 3 granted gives
  // 1, 3 asked and 2 granted gives 3.
  if (!collate && driverHasCopyCount && grantedCopies >= copies) return 1;
  return copies;
}
