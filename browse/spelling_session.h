// A spelling session over a record's fields: the blocks of text the spelling dialog is fed
// (Check Record: each text and number field of the layout, repetition by repetition), the
// questionable words found in them, and replacements written back with every later offset
// moved by the difference in length.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kSpellCorrectWord = 0;
constexpr int16_t kSpellSelection = 1;
constexpr int16_t kSpellRecord = 2;
constexpr int16_t kSpellAllRecords = 3;

struct SpellingSession {
  FileRecord* file;
  int16_t scope;
  Handle text;         // the current block, in the program's set
  int32_t blockEnd;    // its length
  int32_t nextOffset;  // the first byte not yet checked
  int32_t wordOffset, wordLength;  // the questionable word last delivered
  int32_t wordsChecked;
  int32_t questionable;
  Boolean stopped;
  Boolean replaceDisabled;
  int16_t entryIndex;  // the layout field being read, -1 before the first
  int16_t repetition;
  Boolean haveBlock;
  FieldRef field;  // the block's field
};

// The session (nil when none runs).
extern SpellingSession* CurrentSpelling;

// Starts a session for the record shown in the file's window; false without memory.
Boolean BeginSpellingSession(FileRecord* file, int16_t scope, SpellingSession* session);
void EndSpellingSession();
// The dialog's next-text callback: 1 with the questionable word, the context around it (from
// 26 characters before it, at most 255) and its place in the context; 0 when the texts are
// used up (the session then stops).
int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset,
                         int16_t* instanceCount, void* dialog);
// The dialog's replace callback: the word last delivered replaced and the field written.
void ReplaceMisspelledWord(ConstStr255Param newWord);
