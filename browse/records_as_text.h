// Records as text: an object specifier names the found set ('Ftbl') or one record ('Frow')
// of a window, and GetObjectText renders it as the clipboard's text: one line per record,
// the layout's fields in the order its objects are stored, cells separated by the export
// punctuation, repetitions by 29, related records of a portal one per line.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Object classes and the text representation.
constexpr uint32_t kClassTable = 0x4674626C;   // 'Ftbl' the found set of a window
constexpr uint32_t kClassRow = 0x46726F77;     // 'Frow' one record
constexpr uint32_t kClassDatabase = 0x46646273;  // 'Fdbs'
constexpr uint32_t kClassColumn = 0x46636F6C;  // 'Fcol'
constexpr uint32_t kClassCell = 0x4663656C;    // 'Fcel'
constexpr uint32_t kClassRequest = 0x46696E64;  // 'Find'
constexpr uint32_t kTypeText = 0x54455854;     // 'TEXT'

// Option flags.
constexpr uint8_t kSpecSeveralRows = 0x02;
constexpr uint8_t kSpecListedRows = 0x04;
constexpr uint8_t kSpecListedColumns = 0x08;
constexpr uint8_t kSpecManyRows = 0x10;
constexpr uint8_t kSpecRequestCell = 0x40;
constexpr uint8_t kSpecAllRecords = 0x80;

struct ObjectSpecifier {
  FileRecord* file;  // nil: the file of the front document window
  uint8_t flags;
  uint32_t objectClass;
  unsigned char recordId[8];   // length-prefixed, at most 7
  unsigned char layoutKey[6];  // at most 5 bytes after the length; empty: the file's fields
};

// Errors of the renderer.
constexpr ErrorNumber kCopyNoFile = 100;
constexpr ErrorNumber kCopyFieldMissing = 103;
constexpr ErrorNumber kCopyAccessDenied = 200;
constexpr ErrorNumber kCopyListUnavailable = 2002;
constexpr ErrorNumber kCopyTextTooLarge = 2006;

// Renders the object. *text: a new handle the caller disposes (nil on error), *length its
// bytes; *wantedType the type produced. 0; 1 aborted (Escape); 2 no memory; 100 no file;
// 103 a missing field (only when missing fields are not skipped); 200 no browse access;
// 2002 no field list or no cursor; 2006 the text grew too large. *error gets the result too.
ErrorNumber GetObjectText(const ObjectSpecifier* specifier, Boolean unused,
                          Boolean multipleRows, Boolean skipMissingFields, uint32_t* wantedType,
                          Handle* text, int32_t* length, ErrorNumber* error);
// The window's found set (allRecords) or its current record, as GetObjectText makes it with
// missing fields skipped.
ErrorNumber MakeRecordsSpecifier(FileRecord* file, Boolean allRecords, Handle* text,
                                 int32_t* length);
// Copy / Copy All Records: the text on the clipboard, or the clipboard left empty and the
// error shown.
void CopyRecordsAsText(FileRecord* file, Boolean allRecords);

// A cell's text as it is copied: every record separator becomes the line break, every field
// separator a space.
void CleanCellText(unsigned char* text, int32_t length);
