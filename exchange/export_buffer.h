// The output of an export to one of the exchange file formats: a 4096-byte block over the
// output file. One export at a time; its state is global.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

constexpr int32_t kExportBlockSize = 4096;

struct ExportBuffer {
  int16_t fileRef;    // the storage engine's reference of the output file
  Handle block;       // kExportBlockSize bytes
  int32_t fillCount;  // bytes waiting in the block
};

extern ExportBuffer CurrentExport;
// Character-set index of the export: 0 Windows (ANSI), 1 DOS, 2 Macintosh, 3 Lotus (LICS).
extern uint8_t ExportCharacterSet;

// Fill count 0 and a new block; false when memory is short.
Boolean OpenExportBuffer(void);
// Appends bytes: when they do not fit behind the waiting bytes, those are written first;
// more than 4096 bytes go to the file directly. A failed write is reported once as a full
// disk (ReportFileError -34) and its bytes are lost. The result is the error of the last
// write, 0 when none.
OSErr ExportWrite(const void* bytes, int32_t count);
OSErr ExportWriteByte(uint8_t byte);
OSErr ExportWriteString(ConstStr255Param text);
OSErr ExportWriteWord(uint16_t value);   // low byte first
OSErr ExportWriteLong(uint32_t value);   // low byte first
OSErr ExportWriteHex(ConstStr255Param hexText);  // two hex digits a byte
// The record separator and LF: every line of every text format ends in CR LF.
OSErr ExportWriteLineEnd(void);
// A decimal text shorter than width gets '0' characters in front up to width.
void ZeroPadText(Str255 text, int16_t width);
// A row count as eight digits (a negative count as 0), so that the count a header announced
// can be rewritten in place once the rows are known.
std::string PaddedRowCount(int32_t rows);
// Writes the waiting bytes and sets the file position; later writes overwrite from there.
OSErr ExportFlushAndSeek(int32_t position);
// Writes the waiting bytes and releases the block.
OSErr CloseExportBuffer(void);
// Converts text in place into the export's character set (Macintosh: unchanged).
void ExportConvertCharset(void* text, int32_t length);
