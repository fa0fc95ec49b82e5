// The input of an import from a text or spreadsheet file: 4096-byte blocks, delivered as
// lines of at most 255 characters or as raw bytes. One import at a time; its state is
// global.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

constexpr int32_t kReaderBlockSize = 4096;

struct ExchangeReader {
  Handle block;        // kReaderBlockSize bytes
  int32_t blockCount;  // bytes in the block
  int32_t blockPos;    // the next byte of the block
  Boolean endOfData;   // the file has no more bytes for the block
  Boolean skipLineFeed;  // the line ended in CR: an LF right after it is not data
  Str255 line;
  int16_t linePos;     // 1-based: the next byte of the line to deliver
  Boolean endOfFile;   // no more characters
  uint8_t current;     // the current character, in the program's character set
  OSErr rewindError;   // the last error of a rewind
  OSErr readError;     // a read that failed (not the end of the file) ended the data
};

extern ExchangeReader CurrentReader;
// Character-set index of the import: 0 Windows (ANSI), 1 DOS, 2 Macintosh, 3 Lotus (LICS).
extern uint8_t ImportCharacterSet;

// Resets the reader, allocates its block (-108 without memory) and opens the file for
// reading into CurrentImport.fileRef; on failure the block is released and the error is
// the result.
OSErr OpenExchangeReader(const FileSpec& spec);
void CloseExchangeReader(void);
// Empties the block and the line; end of data and end of file off, current character 0.
void ResetExchangeReader(void);

// The next character of the current line (the next line when it is used up; a line that
// starts with Ctrl-Z, or no line, is the end of the file). Lines end at CR, at CR LF (also
// split across blocks), and at an LF alone, which is delivered as CR; a line longer than
// 255 bytes goes on as the next line. At the end of the file nothing changes.
void ReaderNextChar(void);
// The next byte of the block, past lines and character sets; 0 when the data has ended.
uint8_t ReaderByte(void);
uint16_t ReaderWord(void);  // low byte first
void ReaderSkipSpaces(void);
// ReaderNextChar at least once, then until the end of the file or the character c.
void ReaderSkipTo(uint8_t c);
// Passes characters up to a '-' or a digit, then reads the digits; the current character
// is the first one after them. Wraps at 16 bits.
int16_t ReaderInteger(void);
// True when the current character and the bytes of the line after it spell word; the
// position does not move.
Boolean ReaderMatch(ConstStr255Param word);
// Stores the current character behind the value's bytes, up to 64000 bytes.
void ReaderAppendChar(void);
// ReaderAppendChar for a value's text, where a return inside the value travels as VT: the VT
// is stored as CR.
void ReaderAppendValueChar(void);
