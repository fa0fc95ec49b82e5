// What the Print dialog chose, kept for the print engine and the next Print: the print
// choice and its second list, the page numbering and the flags, and the rules the dialog
// keeps for them (available choices, the page range, the first page number, copies).
#pragma once

#include <cstdint>

#include "page_setup.h"
#include "tb_types.h"

struct FileRecord;

// Privilege bits of the Print dialog: browse records, see field definitions, see scripts.
constexpr uint8_t kMayPrintRecords = 0x04;
constexpr uint8_t kMaySeeFieldDefinitions = 0x10;
constexpr uint8_t kMaySeeScripts = 0x80;

struct PrintOptions {
  uint8_t printChoice;  // kPrintNothing ... kPrintFieldDefinitions
  uint8_t blankStyle;   // 1..3 for a blank record; 0 after another choice was confirmed
  unsigned char scriptKey[kSetupScriptKeySize];  // length byte, up to 5 key bytes; empty: all
  int32_t pageNumberOffset;  // first printed page number minus 1
  Boolean colourFlag;
  Boolean allScripts;
  Boolean updateLinks;
  Boolean recordsAvailable, scriptsAvailable, fieldDefinitionsAvailable;
  Boolean collate;  // Windows NT: the stored collate flag, for the dialog's box
};
extern PrintOptions PrintOptionsRecord;

// Start-up values: choice 1, blank style 1, all scripts key, offset 0, flags false.
void InitPrintOptions();
// The choice when it is available ({1, 2, 3} with records, 4 with scripts, 5 with field
// definitions), else the lowest available one, else kPrintNothing.
uint8_t ValidPrintChoice(const FileRecord* file, uint8_t choice);
// The print-choice list: index 0-2 are choices 1-3, 3 is 5, 4 is 4.
uint8_t PrintChoiceForIndex(int32_t index);
int32_t IndexForPrintChoice(uint8_t choice);
// The options from a stored page setup: offset, choice (ValidPrintChoice), blank style
// within 1..3, script key and the all-scripts flag, the colour flag.
void LoadPrintOptions(const FileRecord* file, const PageSetup* setup);

// The header from the options and the dialog's results: offset, choice, blank style,
// script key, collate, print to file, all pages, update links and copies. The page range
// is the caller's.
void SavePrintOptions(PageSetup* setup, Boolean collate, Boolean printToFile, Boolean allPages,
                      int16_t copies);

struct PageRange {
  int32_t from, to, minPage, maxPage;
};
// A range outside 1..9999, reversed, or with limits outside 1..9999 becomes 1..9999 with
// limits 1 and 9999; then from is raised to the least and to lowered to the most.
void ValidatePageRange(PageRange* range);
// "Number pages from": 1..32767 (the offset is kept in 16 bits by the dialog).
Boolean PageNumberStartIsValid(int32_t value);
// After SETCOPYCOUNT was asked for copies: the copies the print engine makes itself (1
// when the driver makes them).
int32_t EngineCopies(int32_t copies, Boolean collate, Boolean driverHasCopyCount,
                     int32_t grantedCopies);
