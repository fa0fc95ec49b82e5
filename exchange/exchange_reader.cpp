// The buffered input of an import.
#include "exchange_reader.h"

#include <cstring>

#include "engine.h"
#include "import_state.h"
#include "tb_memory.h"
#include "tb_text.h"

// Turns the bytes of an import file into single characters or raw bytes. FillBlock loads the
// block, NextBlockByte hands out its bytes, ReadLine gathers them into a line, and ReaderNextChar
// delivers that line in the program's character set. ReaderByte and ReaderWord take from the block
// directly, so they continue behind the whole line last read, not behind the current character.
// OpenExchangeReader comes first, then one ReaderNextChar before the current character means
// anything.
ExchangeReader CurrentReader = {};
uint8_t ImportCharacterSet = 0;

namespace {

constexpr uint8_t kCr = 13, kLf = 10, kVt = 11, kCtrlZ = 26;

void FillBlock() {
  ExchangeReader& r = CurrentReader;
  r.blockPos = 0;
  r.blockCount = 0;
  // After the end or a failure no further read is tried; the count of 0 set above tells
  // NextBlockByte to stop.
  if (r.endOfData) return;
  int32_t n = kReaderBlockSize;
  OSErr error = OSRead(CurrentImport.fileRef, &n, *r.block);
  // A failed read delivers nothing, whatever the count says: the block's old bytes are not
  // data.
  if (n < 0 || (error != noErr && error != -39)) n = 0;
  r.blockCount = n;
  // Bytes that came with -39 are still delivered: this flag only stops the next fill.
  if (error != noErr || n == 0) r.endOfData = true;
  if (error != noErr && error != -39) r.readError = error;  // -39: the end of the file
}

// The next byte of the block; false when the data has ended.
bool NextBlockByte(uint8_t* b) {
  ExchangeReader& r = CurrentReader;
  if (r.blockPos >= r.blockCount) {
    FillBlock();
    if (r.blockCount == 0) return false;
  }
  *b = uint8_t((*r.block)[r.blockPos++]);
  return true;
}

bool ReadLine() {
  ExchangeReader& r = CurrentReader;
  r.line[0] = 0;
  uint8_t b = 0;
  while (r.line[0] < 255 && NextBlockByte(&b)) {
    // The flag lives in the reader, not in this call, so a CR that ends one block still swallows
    // the LF that opens the next. It is cleared after one byte: CR LF LF gives two line ends.
    bool skip = r.skipLineFeed && b == kLf;
    r.skipLineFeed = false;
    if (skip) continue;
    if (b == kCr) {
      r.line[++r.line[0]] = kCr;
      r.skipLineFeed = true;
      break;
    }
    if (b == kLf) {  // an LF alone ends the line as CR would
      r.line[++r.line[0]] = kCr;
      break;
    }
    r.line[++r.line[0]] = b;
  }
  // A line cut short by a failed read is not data: the values read stay whole.
  if (r.readError != noErr && r.line[0] > 0 && r.line[0] < 255 && r.line[r.line[0]] != kCr)
    r.line[0] = 0;
  return r.line[0] > 0;
}

// Sets 0 and 1 convert only bytes above 0x7F, set 3 converts every byte, and any other set passes
// through.
uint8_t ToProgramSet(uint8_t c) {
  switch (ImportCharacterSet) {
    case 0:
      if (c > 0x7F) MapText(&c, 1, kMapWindowsToMac);
      break;
    case 1:
      if (c > 0x7F) MapText(&c, 1, kMapDosToMac);
      break;
    case 3:
      MapText(&c, 1, kMapLicsToMac);
      break;
    default:
      break;
  }
  return c;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

void ResetExchangeReader(void) {
  ExchangeReader& r = CurrentReader;
  r.blockCount = 0;
  r.blockPos = 0;
  r.endOfData = false;
  r.skipLineFeed = false;
  r.line[0] = 0;
  r.linePos = 1;
  r.endOfFile = false;
  r.current = 0;
  r.readError = noErr;
}

OSErr OpenExchangeReader(const FileSpec& spec) {
  ResetExchangeReader();
  // The block comes before the file because CloseExchangeReader takes a block as the sign that a
  // file is open.
  CurrentReader.block = NewHandle(kReaderBlockSize);
  if (CurrentReader.block == nullptr) return memFullErr;
  char path[600];
  FileSpecToPath(spec, path);
  OSErr error = OSOpen(path, 1, &CurrentImport.fileRef);
  if (error != noErr) {
    DisposeHandle(CurrentReader.block);
    CurrentReader.block = nullptr;
  }
  return error;
}

void CloseExchangeReader(void) {
  if (CurrentReader.block == nullptr) return;
  DisposeHandle(CurrentReader.block);
  CurrentReader.block = nullptr;
  OSClose(CurrentImport.fileRef);
}

void ReaderNextChar(void) {
  ExchangeReader& r = CurrentReader;
  if (r.endOfFile) return;
  // After a reset linePos is 1 and the line length 0, so the first call reads a line.
  if (r.linePos > r.line[0]) {
    if (!ReadLine() || r.line[1] == kCtrlZ) {
      r.endOfFile = true;
      // The current character keeps its old value here, which is why loops over it must test
      // endOfFile as well.
      return;
    }
    r.linePos = 1;
  }
  r.current = ToProgramSet(r.line[r.linePos++]);
}

uint8_t ReaderByte(void) {
  uint8_t b = 0;
  return NextBlockByte(&b) ? b : 0;
}

uint16_t ReaderWord(void) {
  uint16_t low = ReaderByte();
  return uint16_t(low | ReaderByte() << 8);
}

void ReaderSkipSpaces(void) {
  while (!CurrentReader.endOfFile && CurrentReader.current == ' ') ReaderNextChar();
}

void ReaderSkipTo(uint8_t c) {
  do ReaderNextChar();
  while (!CurrentReader.endOfFile && CurrentReader.current != c);
}

int16_t ReaderInteger(void) {
  ExchangeReader& r = CurrentReader;
  while (r.current != '-' && !IsDigit(r.current) && !r.endOfFile) ReaderNextChar();
  bool negative = false;
  if (r.current == '-' && !r.endOfFile) {
    negative = true;
    ReaderNextChar();
  }
  uint16_t value = 0;
  while (IsDigit(r.current) && !r.endOfFile) {
    value = uint16_t(value * 10u + (r.current - '0'));
    ReaderNextChar();
  }
  // The text -12; gives 12, then 65524, which is -12 as a signed result, with the semicolon left
  // current. 40000 comes out as -25536.
  return int16_t(negative ? uint16_t(0u - value) : value);
}

Boolean ReaderMatch(ConstStr255Param word) {
  const ExchangeReader& r = CurrentReader;
  if (word[0] == 0 || r.current != word[1]) return false;
  int rest = word[0] - 1;
  // linePos is already one past the current character. For a three-letter word with linePos 6, the
  // rest fills bytes 6 and 7, so the line needs 7. A word never matches across two lines.
  if (r.linePos - 1 + rest > r.line[0]) return false;
  return std::memcmp(r.line + r.linePos, word + 2, size_t(rest)) == 0;
}

void ReaderAppendChar(void) {
  ImportRecord& v = CurrentImportRecord;
  // Without a value handle, or at the limit, the character is dropped silently.
  if (v.value == nullptr || v.valueSize >= kImportValueLimit) return;
  (*v.value)[v.valueSize++] = char(CurrentReader.current);
}

void ReaderAppendValueChar(void) {
  if (CurrentReader.current != kVt) {
    ReaderAppendChar();
    return;
  }
  CurrentReader.current = kCr;
  ReaderAppendChar();
  // The VT is put back so that the caller still sees the character that was read.
  CurrentReader.current = kVt;
}
