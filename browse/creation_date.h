// The date a file was made, kept in its settings.
#pragma once

struct FileRecord;

// Today as text (month/day/two-digit year, no leading zeros) into the creation-date record
// of the file's main store: settings class, kind 10.
void WriteCreationDate(FileRecord* file);
// The record's key (a length-prefixed key of at least 6 bytes).
void CreationDateKey(unsigned char* key);
