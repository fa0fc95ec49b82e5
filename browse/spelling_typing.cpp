// The speller's life and check-as-you-type.
#include "spelling_typing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "edit_session.h"
#include "file_paths.h"
#include "file_record.h"
#include "module_binding.h"
#include "spelling_dictionaries.h"
#include "spelling_session.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "tb_time.h"
#include "text_input.h"

// A global object, so it starts zeroed: nothing loaded, no typing table, no session. Dictionaries
// and table are shared by all files, while the typing setting belongs to a file.
SpellerState Speller;

namespace {
void WaitOnTicks(uint32_t ticks) {
  uint32_t start = TickCount();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFE to 8 it gives
  // 10.
  while (uint32_t(TickCount() - start) < ticks) {
  }
}

constexpr uint32_t kFlashGapTicks = 10;
constexpr int16_t kBeepDuration = 10;
constexpr int16_t kNoMainDictionaryError = 901;
constexpr int16_t kMaxCheckedText = 255;

bool SpecPath(const FileSpec& spec, char* path) {
  path[0] = 0;
  return spec.name[0] != 0 && FileSpecToPath(spec, path) > 0;
}
}  // namespace

SpellingTickWait SpellingWaitTicks = WaitOnTicks;

Boolean LoadFileDictionaries(FileRecord* file) {
  // Dictionaries already loaded stay in place whichever file asks; UnloadSpeller must come first
  // for others to be read.
  if (Speller.loaded) return true;
  SpellingDictionaries* s = FileSpellingSettings(file);
  char mainPath[kFileSpecPathRoom], userPath[kFileSpecPathRoom];
  // Only dictionaries that keep the rule reach the front-end, which writes learnt words
  // into the user dictionary.
  if (!DictionaryFileUsable(&s->mainDictionary, kMainDictionaryKind) || !SpecPath(s->mainDictionary, mainPath))
    return false;
  // The user dictionary is optional: without a usable one an empty path is passed and the main
  // dictionary is still loaded.
  if (!DictionaryFileUsable(&s->userDictionary, kUserDictionaryKind) || !SpecPath(s->userDictionary, userPath))
    userPath[0] = 0;
  uint8_t mainPresent = 0, userPresent = 0;
  Speller.loaded = SpellerLoadSpell(mainPath, userPath, 0, 0, &mainPresent, &userPresent, 0) == 0;
  Speller.mainPresent = mainPresent != 0;
  Speller.userPresent = userPresent != 0;
  return Speller.loaded;
}

void UnloadSpeller() {
  if (!Speller.loaded) return;
  uint8_t mainPresent = 0, userPresent = 0;
  SpellerUnloadSpell(&mainPresent, &userPresent);
  Speller.loaded = Speller.mainPresent = Speller.userPresent = false;
}

int16_t PrepareFileSpelling(FileRecord* file, Boolean warn) {
  // A running session keeps the speller as it is, so nothing is rebuilt under it.
  if (Speller.sessionOpen) return 0;
  SpellingDictionaries* s = FileSpellingSettings(file);
  if (Speller.loaded && s->typingCheck == kTypingCheckOff) UnloadSpeller();
  Speller.wordFlagged = false;
  // The table is made anew on every pass that gets this far, so the old one is destroyed first.
  // With the setting off, the file then simply has no table.
  if (Speller.typingTable != nullptr) {
    SpellerDestroyAYT(Speller.typingTable);
    Speller.typingTable = nullptr;
  }
  if (s->typingCheck == kTypingCheckOff) return 0;
  if (!FileHasMainDictionary(s)) {
    if (warn) ShowNoMainDictionaryMessage();
    // The setting stays on here, so the next call reports the error again; the failures below turn
    // it off instead.
    return kNoMainDictionaryError;
  }
  if (!LoadFileDictionaries(file)) {
    s->typingCheck = kTypingCheckOff;
    return 0;
  }
  Handle table = nullptr;
  if (SpellerInitAYT(&table) != 0) {
    // A failed start may still have handed back a table, which must be released before the
    // dictionaries go.
    if (table != nullptr) SpellerDestroyAYT(table);
    UnloadSpeller();
    s->typingCheck = kTypingCheckOff;
    return 0;
  }
  Speller.typingTable = table;
  Speller.lastWordStart = 0;
  // The tracked start was just set to 0; if this file is being edited, it is found again from the
  // caret.
  if (EditOwner == file) TrackLastTypedWord(false);
  return 0;
}

Boolean TypingSpellCheckActive(FileRecord* file) {
  return FileSpellingSettings(file)->typingCheck != kTypingCheckOff && Speller.typingTable != nullptr;
}

void SignalMisspelledWord(FileRecord* file) {
  if (FileSpellingSettings(file)->typingCheck == kTypingCheckBeep) {
    SysBeep(kBeepDuration);
    return;
  }
  ML_FlashMenuBar(0);
  SpellingWaitTicks(kFlashGapTicks);
  ML_FlashMenuBar(0);
}

namespace {
void TrackTypedWordIn(unsigned char* text, int16_t caret, Boolean reset) {
  // The flag outlives a caret at or after the word's end. For a word flagged at 4 with length 5,
  // caret 9 keeps it and caret 8 drops it.
  Speller.lastWordStart = SpellerFindLastWord(text, caret, Speller.typingTable);
  if (Speller.wordFlagged && (reset || caret < Speller.flaggedStart + Speller.flaggedLength))
    Speller.wordFlagged = false;
}

Boolean CheckTypedWordIn(FileRecord* file, unsigned char* text, int16_t caret) {
  int16_t start = 0, wordLength = 0;
  // The tracked start is passed by address, so the speller can move it on for the next key. A zero
  // result leaves an earlier flag untouched.
  if (SpellerSpellLastWord(text, caret, &Speller.lastWordStart, &start, &wordLength,
                           Speller.typingTable) == 0)
    return false;
  Speller.wordFlagged = true;
  Speller.flaggedStart = start;
  Speller.flaggedLength = wordLength;
  SignalMisspelledWord(file);
  return true;
}
}  // namespace

Boolean SpellCheckTypedText(FileRecord* file, unsigned char* text, int16_t length, int16_t caret,
                            uint8_t character) {
  if (Speller.sessionOpen || !TypingSpellCheckActive(file)) return false;
  // A caret outside the text is taken as its end.
  if (caret < 0 || caret > length) caret = length;
  if (character == 8 || (character >= 27 && character <= 31)) {
    TrackTypedWordIn(text, caret, false);
    return false;
  }
  return CheckTypedWordIn(file, text, caret);
}

Boolean CheckWordAtCommitText(FileRecord* file, const unsigned char* text, int32_t length,
                              int32_t caret) {
  Boolean signalled = false;
  if (!Speller.sessionOpen && TypingSpellCheckActive(file) && caret >= 0 && caret <= length) {
    // A tracked start that is negative or past the caret falls back to the caret, so the piece has
    // at least one byte.
    int32_t from = Speller.lastWordStart < 0 || Speller.lastWordStart > caret ? caret : Speller.lastWordStart;
    unsigned char ending[kMaxCheckedText + 1];
    // The piece runs through the character after the caret. In "teh cat" with start 0 and caret 3,
    // n is 4 and the piece is "teh "; with caret 2 it ends in "h" and is not checked.
    int32_t n = caret + 1 - from;
    if (n > kMaxCheckedText) {
      // Only the tail is kept: caret 300 with start 0 gives 301 bytes, so from becomes 46 and n
      // 255.
      from = caret + 1 - kMaxCheckedText;
      n = kMaxCheckedText;
    }
    std::memcpy(ending, text + from, size_t(n - 1));
    ending[n - 1] = caret < length ? text[caret] : ' ';
    if (ending[n - 1] == ' ') {
      // A local position, because offsets here count from the start of the piece, not of the text.
      int16_t position = 0, start = 0, wordLength = 0;
      if (SpellerSpellLastWord(ending, int16_t(n), &position, &start, &wordLength, Speller.typingTable) != 0) {
        SignalMisspelledWord(file);
        signalled = true;
      }
    }
  }
  // Forgotten even when no check was made, since the edit is ending.
  Speller.wordFlagged = false;
  return signalled;
}

namespace {
// The speller takes 16-bit carets, so longer texts are cut here and the caret is clamped to the
// cut.
constexpr int32_t kLongestTypedText = 32767;

// The field or layout text being typed into and a copy of its text (the wrappers convert
// texts in place).
bool TypedText(FileRecord** file, std::string* text, int32_t* caret) {
  *file = EditOwner;
  QTEHandle te = EditActivity == kEditText ? static_cast<QTEHandle>(ActiveTextEdit) : nullptr;
  if (*file == nullptr || te == nullptr || (*file)->mode == kFindMode) return false;
  if (EditKind != kEditKindField && EditKind != kEditKindLayout) return false;
  if (Speller.sessionOpen || !TypingSpellCheckActive(*file)) return false;
  int32_t start = 0, end = 0;
  // With a range selected, its start serves as the caret.
  QTEGetSelect(te, &start, &end);
  Handle h = QTEGetText(te);
  const int32_t length = std::min<int32_t>(QTEGetTextLen(te), kLongestTypedText);
  if (h == nullptr || length < 0) return false;
  text->assign(reinterpret_cast<const char*>(*h), size_t(length));
  *caret = std::clamp<int32_t>(start, 0, length);
  return true;
}
}  // namespace

void TrackLastTypedWord(Boolean reset) {
  FileRecord* file = nullptr;
  std::string text;
  int32_t caret = 0;
  if (!TypedText(&file, &text, &caret)) return;
  TrackTypedWordIn(reinterpret_cast<unsigned char*>(text.data()), int16_t(caret), reset);
}

Boolean CheckLastTypedWord(uint8_t) {
  FileRecord* file = nullptr;
  std::string text;
  int32_t caret = 0;
  if (!TypedText(&file, &text, &caret)) return false;
  return CheckTypedWordIn(file, reinterpret_cast<unsigned char*>(text.data()), int16_t(caret));
}

void SpellCheckKeystroke(uint8_t character) {
  if (character == 8 || (character >= 27 && character <= 31))
    TrackLastTypedWord(false);
  else
    CheckLastTypedWord(character);
}

void CheckWordAtCommit() {
  FileRecord* file = nullptr;
  std::string text;
  int32_t caret = 0;
  // With no text to check, the flag must still be dropped, as CheckWordAtCommitText does
  // otherwise.
  if (!TypedText(&file, &text, &caret)) {
    Speller.wordFlagged = false;
    return;
  }
  CheckWordAtCommitText(file, reinterpret_cast<const unsigned char*>(text.data()), int32_t(text.size()), caret);
}

// Installing the hooks starts no checking: they do nothing until PrepareFileSpelling has built a
// table. The table is set to nil without being destroyed, so this belongs before the first one is
// made.
void InitSpellAsYouType() {
  Speller.typingTable = nullptr;
  Speller.wordFlagged = false;
  SpellingKeystrokeHook = SpellCheckKeystroke;
  SpellingCommitHook = CheckWordAtCommit;
  SpellingTrackHook = TrackLastTypedWord;
  TypingCheckRunsFor = TypingSpellCheckActive;
}
