// A spelling session: the blocks of text the spelling dialog is fed (Check Record and Check
// All: each text and number field of the layout, repetition by repetition, a portal's field
// row by row on a related cursor; Check Selection and Correct Word: the active text's
// selection or flagged word; Check Record in Layout mode: each text object of the layout,
// the word selected and replaced in the object edited in place), the questionable words found in them, each selected in its
// field (the record scopes go to the field first), and replacements typed over the word
// with undo, every later offset moved by the difference in length.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

constexpr int16_t kSpellCorrectWord = 0;
constexpr int16_t kSpellSelection = 1;
constexpr int16_t kSpellRecord = 2;
constexpr int16_t kSpellAllRecords = 3;
// Check Record in Layout mode: the layout's text objects in index order.
constexpr int16_t kSpellLayoutText = 4;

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
  int16_t objectIndex; // its object
  int16_t repetition;
  Boolean haveBlock;
  FieldRef field;  // the block's field
  Ptr dialogRecord;  // the front-end's, while its dialog runs
  // A portal's field: its related row and the cursor on it (reopened when the relationship
  // changes); the field's own reference on the related file.
  RecordCursor* rowCursor;
  unsigned char rowRelationship[256];
  int32_t row;
  // Check Selection and Correct Word: the block is the active text from blockStart on, and
  // replacements go into that text.
  Boolean inText;
  int32_t blockStart;
  // The selection the session last left in that text: another one means the user moved it
  // while the dialog waited.
  int32_t shownStart, shownEnd;
  // The record scopes: the block's field entered for the word last delivered (its
  // replacement then goes into the field's text), or the error that kept it from being
  // entered (no replacement then).
  Boolean entered;
  int16_t enterError;
  // The layout's text: the object count at the previous step (an empty text removed when
  // its editing ends leaves the same index naming the next object).
  int16_t layoutCount;
};

// The undo step a replacement records: the new word pasted over the old one.
constexpr int16_t kSpellingUndoKind = 7;

// The session (nil when none runs).
extern SpellingSession* CurrentSpelling;
// Check-as-you-type's hooks (nil until it is set up): text input calls the first after each
// key typed into a field or layout text, CommitFieldEdit (and the end of a layout text's
// edit) the second, and entering a field or beginning a layout text's edit the third, which
// re-tracks the word before the caret.
extern void (*SpellingKeystrokeHook)(uint8_t character);
extern void (*SpellingCommitHook)();
extern void (*SpellingTrackHook)(Boolean reset);

// Starts a session for the record shown in the file's window; false without memory.
// Check Selection and Correct Word take their block from the active text afterwards
// (TakeActiveTextBlock).
Boolean BeginSpellingSession(FileRecord* file, int16_t scope, SpellingSession* session);
void EndSpellingSession();
// Check Selection: the selection of the active text; Correct Word: the word flagged while
// typing (both counters start at 1). False when there is no such text.
Boolean TakeActiveTextBlock(SpellingSession* session);
// Whether the block's field may take a replacement: not a read-only field and, in Check
// Record and Check All, not a field with a unique, existing, type or range check when the
// user may not override validation.
Boolean SpellingReplaceAllowed(const SpellingSession* session);
// The dialog's next-text callback: 1 with the questionable word, the context around it (from
// 26 characters before it, at most 255) and its place in the context; 0 when the texts are
// used up (the session then stops). In the record scopes a field entered for the previous
// word is left with commit first and its block read again, the network is given time before
// each new block, and the field of the word found is entered and the word selected.
int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset,
                         int16_t* instanceCount, void* dialog);
// The dialog's replace callback: the word last delivered replaced, in the entered field's
// text as one undo step (Check Selection selects and reads its whole block again), else
// written into the field; a field that could not be entered takes none.
void ReplaceMisspelledWord(ConstStr255Param newWord);
// The dialog's status callback, also used by check-as-you-type: unless a script captures
// errors, a non-zero code shows alert 25006 with the code, else a non-empty message alert
// 25005 with the message; the script's last error becomes 900 in every case.
void ShowSpellingError(ConstStr255Param message, int32_t code);
// Check-as-you-type without a main dictionary: list 25101's message, then the script's last
// error 901.
void ShowNoMainDictionaryMessage();
