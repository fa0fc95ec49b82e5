// The speller's life and check-as-you-type: loading a file's dictionaries, the typing
// table, the word completed at the caret or at commit, and the signal of a questionable word
// (setting 6 a beep, 7 the menu bar flashed twice, 10 ticks apart).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

struct SpellerState {
  Boolean loaded;
  Boolean mainPresent;
  Boolean userPresent;
  Boolean sessionOpen;  // a spelling session runs: the typing checks stand back
  Handle typingTable;   // the as-you-type table; nil when none
  int16_t lastWordStart;
  Boolean wordFlagged;
  int16_t flaggedStart;
  int16_t flaggedLength;
};

extern SpellerState Speller;

// The wait between the two flashes; the default waits on TickCount (tests give their own).
typedef void (*SpellingTickWait)(uint32_t ticks);
extern SpellingTickWait SpellingWaitTicks;

// Loads the file's dictionaries unless loaded; true when loaded.
Boolean LoadFileDictionaries(FileRecord* file);
void UnloadSpeller();
// On window creation, activation and after option changes (not while a session runs).
// Returns the script error: 901 when check-as-you-type is on without a main dictionary
// (the message of list 25101 is shown only with warn), else 0.
int16_t PrepareFileSpelling(FileRecord* file, Boolean warn);
Boolean TypingSpellCheckActive(FileRecord* file);
// The signal of the file's setting.
void SignalMisspelledWord(FileRecord* file);
// The word completed in text (the program's set) before caret: arrows, Escape and
// Backspace (8, 27..31) only move the tracked start; any other character checks the word
// that ends at the caret. True when a word was flagged (and signalled).
Boolean SpellCheckTypedText(FileRecord* file, unsigned char* text, int16_t length, int16_t caret,
                            uint8_t character);
// The hooks on the field or layout text being edited (not in Find mode): after a key, the
// word at the caret; at commit, the word the caret ends. InitSpellAsYouType installs them at
// start-up.
void SpellCheckKeystroke(uint8_t character);
// The start of the word before the caret becomes the tracked word; the flagged word is
// forgotten when the caret is before its end or reset is asked.
void TrackLastTypedWord(Boolean reset);
// The word ending at the caret checked; a questionable one is flagged and signalled (true).
Boolean CheckLastTypedWord(uint8_t character);
void CheckWordAtCommit();
void InitSpellAsYouType();
// At commit: the text from the last word's start up to and including the character after
// the caret (a space past the end), checked when that character is a space. True when a
// word was signalled; the flagged word is forgotten.
Boolean CheckWordAtCommitText(FileRecord* file, const unsigned char* text, int32_t length,
                              int32_t caret);
