// Reading the delimited text formats: the describe scan, the start and the value reader.
#include "delimited_text.h"

#include "exchange_reader.h"
#include "exchange_separators.h"
#include "import_types.h"

namespace {

// Import side of the delimited text formats: a scan that counts lines and fields, a start step,
// and a reader that gives one value per call. All of them work on the one CurrentReader and the
// quoting flag in CurrentImport. A value ends with the reader still on the character that ended
// it, and the next ReadDelimitedValue takes from that character whether the field, the record or
// the repetition moves on. StartDelimited therefore has to run before the first value is read, to
// put the reader in a state that call understands.
constexpr uint8_t kCr = 13, kTab = 9;
constexpr int32_t kScanLines = 501;

ExchangeReader& R() { return CurrentReader; }

uint8_t FieldSeparator(OSType type) {
  if (type == kImportTabs) return ExchangeSeparators[kTabSeparator];
  if (type == kImportMerge) return ExchangeSeparators[kMergeSeparator];
  return ExchangeSeparators[kCommaSeparator];
}


void CollectTabs() {
  uint8_t gs = ExchangeSeparators[kRepetitionSeparator];
  while (!R().endOfFile && R().current != kCr && R().current != kTab && R().current != gs) {
    ReaderAppendValueChar();
    ReaderNextChar();
  }
}

void CollectCommas(bool afterSeparator) {
  uint8_t gs = ExchangeSeparators[kRepetitionSeparator], quote = ExchangeSeparators[kQuoteCharacter];
  uint8_t comma = ExchangeSeparators[kCommaSeparator];
  Boolean& quoted = CurrentImport.insideQuotes;
  if (afterSeparator) ReaderSkipSpaces();
  // An opening quote counts only at the start of a value; in an unquoted value a later quote is
  // plain data, so ab"c is kept whole.
  if (!R().endOfFile && R().current == quote && !quoted) {
    quoted = true;
    ReaderNextChar();
  }
  while (!R().endOfFile) {
    uint8_t c = R().current;
    // The repetition separator ends a value even between quotes. insideQuotes then stays true, so
    // the next call goes on with the quoted text as the next repetition.
    if (c == gs) break;
    if (quoted && c == quote) {
      // A doubled quote stands for one: "a""b" gives a"b. A single one ends the quoting, and what
      // follows up to the separator still joins the value.
      ReaderNextChar();
      if (!R().endOfFile && R().current == quote) {
        ReaderAppendValueChar();
        ReaderNextChar();
      } else {
        quoted = false;
      }
      continue;
    }
    if (!quoted && (c == comma || c == kCr)) break;
    ReaderAppendValueChar();
    ReaderNextChar();
  }
}

void CollectMerge(bool afterSeparator) {
  uint8_t gs = ExchangeSeparators[kRepetitionSeparator], quote = ExchangeSeparators[kQuoteCharacter];
  uint8_t separator = ExchangeSeparators[kMergeSeparator];
  Boolean& quoted = CurrentImport.insideQuotes;
  if (afterSeparator) ReaderSkipSpaces();
  while (!R().endOfFile) {
    uint8_t c = R().current;
    if (c == gs) break;
    // Unlike in comma text, a quote opens quoting anywhere in the value, and the spaces right
    // behind it are passed.
    if (c == quote) {
      ReaderNextChar();
      if (!quoted) {
        quoted = true;
        ReaderSkipSpaces();
      } else if (!R().endOfFile && R().current == quote) {
        ReaderAppendValueChar();
        ReaderNextChar();
      } else {
        quoted = false;
      }
      continue;
    }
    if (!quoted && (c == separator || c == kCr)) break;
    ReaderAppendValueChar();
    ReaderNextChar();
  }
}

}  // namespace

Boolean DescribeDelimited(OSType type, ImportState& info) {
  uint8_t separator = FieldSeparator(type), quote = ExchangeSeparators[kQuoteCharacter];
  bool quotesCount = type != kImportTabs;
  bool quoted = false, lineHasCharacters = false, reachedEnd = false;
  int32_t lines = 0, count = 0, most = 0;
  CurrentImport.insideQuotes = false;
  while (!CurrentImport.preScanCancelled) {
    ReaderNextChar();
    if (R().endOfFile) {
      reachedEnd = true;
      // A last line without CR counts only when it holds something, so a file that ends in CR gets
      // no extra record.
      if (lineHasCharacters) {
        ++lines;
        if (count > most) most = count;
      }
      break;
    }
    uint8_t c = R().current;
    if (c == kCr) {  // a line end, also inside quotes; quoting goes on
      ++lines;
      if (count > most) most = count;
      count = 0;
      lineHasCharacters = false;
      // A file of exactly 501 lines ended by CR also stops here, before its end is seen.
      if (lines == kScanLines) break;
      continue;
    }
    lineHasCharacters = true;
    if (quotesCount && c == quote)
      quoted = !quoted;
    else if (c == separator && !quoted && (type != kImportMerge || lines == 0))
      ++count;
  }
  // Merge files: the fields of the name line; the records are the lines after it.
  info.fieldsPerRecord = most + 1;
  // Three lines read to the end give 3 records, or 2 for a merge file.
  if (!reachedEnd)
    info.recordCount = 0;
  else if (type == kImportMerge)
    info.recordCount = lines > 0 ? lines - 1 : 0;
  else
    info.recordCount = lines;
  info.thirdValue = 0;
  return true;
}

void StartDelimited(OSType type) {
  CurrentImport.insideQuotes = false;
  if (type == kImportMerge) {
    ReaderSkipTo(kCr);
    ReaderNextChar();
    CurrentImport.insideQuotes = false;
    // No separator opens the first record behind the name line: it is record 1 here, as
    // record numbers count from 1 for every source.
    CurrentImportRecord.recordNumber = 1;
    return;
  }
  // A record separator is planted as the current character, so the first ReadDelimitedValue passes
  // it, raises the record number and starts at field 1.
  R().current = ExchangeSeparators[kRecordSeparator];
}

Boolean ReadDelimitedValue(OSType type) {
  ImportRecord& v = CurrentImportRecord;
  v.text = nullptr;
  if (R().endOfFile) return false;
  // Raised before the separator is known; a new record sets it back to 1 and a repetition takes
  // the step back, so field 2 goes to 3 and returns to 2.
  ++v.fieldIndex;
  uint8_t c = R().current;
  bool afterSeparator = true;
  if (c == FieldSeparator(type)) {
    ReaderNextChar();
    v.repetition = 1;
  } else if (c == ExchangeSeparators[kRecordSeparator]) {
    ReaderNextChar();
    ++v.recordNumber;
    v.fieldIndex = 1;
    v.repetition = 1;
  } else if (c == ExchangeSeparators[kRepetitionSeparator]) {
    ReaderNextChar();
    if (v.fieldIndex > 1) --v.fieldIndex;
    ++v.repetition;
  } else {
    afterSeparator = false;
  }
  v.valueSize = 0;
  if (type == kImportTabs)
    CollectTabs();
  else if (type == kImportMerge)
    CollectMerge(afterSeparator);
  else
    CollectCommas(afterSeparator);
  // A record separator that ends the file leads here with an empty value and gives false, though
  // recordNumber has already gone up.
  return !(v.valueSize == 0 && R().endOfFile);
}
