// The buffered output of an export.
#include "export_buffer.h"

#include <cstring>

#include "engine.h"
#include "exchange_separators.h"
#include "file_errors.h"
#include "tb_memory.h"
#include "tb_text.h"

// Collects an export's output in one block and writes it out when the next piece does not fit,
// before a seek and at the close. The typed writers all go through ExportWrite, so bytes reach the
// file in call order. OpenExportBuffer must have succeeded before that, since ExportWrite copies
// into the block without testing it. The file reference is set elsewhere, and closing the buffer
// does not close the file.
ExportBuffer CurrentExport = {};
uint8_t ExportCharacterSet = 0;

namespace {

OSErr WriteFile(const void* bytes, int32_t count) {
  int32_t n = count;
  OSErr error = OSWrite(CurrentExport.fileRef, &n, bytes);
  // A short write without an error counts as a full disk too.
  if (error == noErr && n != count) error = -34;
  if (error != noErr) ReportFileError(-34);
  return error;
}

OSErr WriteWaiting() {
  if (CurrentExport.fillCount == 0 || CurrentExport.block == nullptr) return noErr;
  OSErr error = WriteFile(*CurrentExport.block, CurrentExport.fillCount);
  // The count drops to 0 even after a failure, so the same bytes are not written and reported
  // again.
  CurrentExport.fillCount = 0;
  return error;
}

}  // namespace

Boolean OpenExportBuffer(void) {
  CurrentExport.fillCount = 0;
  CurrentExport.block = NewHandle(kExportBlockSize);
  return CurrentExport.block != nullptr;
}

OSErr ExportWrite(const void* bytes, int32_t count) {
  if (count <= 0) return noErr;
  OSErr error = noErr;
  // With 4000 bytes waiting there is room for 96: a piece of 96 still fits, while one of 100 sends
  // the 4000 out first and then starts the block.
  if (count > kExportBlockSize - CurrentExport.fillCount && CurrentExport.fillCount > 0)
    error = WriteWaiting();
  if (count > kExportBlockSize) return WriteFile(bytes, count);
  if (error != noErr) return error;
  std::memcpy(*CurrentExport.block + CurrentExport.fillCount, bytes, size_t(count));
  CurrentExport.fillCount += count;
  return noErr;
}

OSErr ExportWriteByte(uint8_t byte) { return ExportWrite(&byte, 1); }

OSErr ExportWriteString(ConstStr255Param text) { return ExportWrite(text + 1, text[0]); }

OSErr ExportWriteWord(uint16_t value) {
  uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  return ExportWrite(b, 2);
}

OSErr ExportWriteLong(uint32_t value) {
  uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  return ExportWrite(b, 4);
}

OSErr ExportWriteHex(ConstStr255Param hexText) {
  uint8_t bytes[128] = {};
  StuffHex(bytes, hexText);
  // Four digits make 2 bytes, and an odd count rounds up; 128 bytes are enough for the longest
  // text of 255 digits.
  return ExportWrite(bytes, (hexText[0] + 1) / 2);
}

OSErr ExportWriteLineEnd(void) {
  uint8_t end[2] = {ExchangeSeparators[kRecordSeparator], 10};
  return ExportWrite(end, 2);
}

void ZeroPadText(Str255 text, int16_t width) {
  if (width > 255 || text[0] >= width) return;
  int pad = width - text[0];
  // The ranges overlap, hence memmove. For 42 at width 8 the two digits move up by 6 and the
  // result is 00000042.
  std::memmove(text + 1 + pad, text + 1, text[0]);
  std::memset(text + 1, '0', size_t(pad));
  text[0] = uint8_t(width);
}

std::string PaddedRowCount(int32_t rows) {
  Str255 digits;
  const std::string n = std::to_string(rows < 0 ? 0 : rows);
  digits[0] = uint8_t(n.size());
  std::memcpy(digits + 1, n.data(), n.size());
  // A count of nine or ten digits keeps its full length.
  ZeroPadText(digits, 8);
  return std::string(reinterpret_cast<const char*>(digits + 1), digits[0]);
}

OSErr ExportFlushAndSeek(int32_t position) {
  // The waiting bytes belong at the old position, so they go out before the seek. The seek is
  // tried even if that write failed, and the write's error wins.
  OSErr error = WriteWaiting();
  OSErr seek = OSSetFPos(CurrentExport.fileRef, position);
  return error != noErr ? error : seek;
}

OSErr CloseExportBuffer(void) {
  OSErr error = WriteWaiting();
  if (CurrentExport.block != nullptr) DisposeHandle(CurrentExport.block);
  CurrentExport.block = nullptr;
  return error;
}

void ExportConvertCharset(void* text, int32_t length) {
  switch (ExportCharacterSet) {
    case 0:
      MapText(text, length, kMapMacToWindows);
      break;
    case 1:
      MapText(text, length, kMapMacToDos);
      break;
    case 3:
      MapText(text, length, kMapMacToLics);
      break;
    default:
      break;
  }
}
