// The front-end's dialogs over the program's spelling session: the Spelling dialog asks for
// words until the program has none and answers each as the test says; Spelling Options,
// Select Dictionaries and the user dictionary editor answer as set. Apart from the speller
// itself, so that tests of the speller alone do not bring in the session.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "module_binding.h"
#include "spelling_fakes.h"

// The session's callbacks, as the real front-end reaches them through the binding.
int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset, int16_t* instanceCount,
                         void* dialog);
void ReplaceMisspelledWord(ConstStr255Param newWord);

namespace {
// All that the tests set and all that the fake dialogs record, in one object, so that
// ResetSpellDialogs can put everything back by assigning a fresh one.
struct Dialogs {
  std::vector<fakes::SpellDialogRun> runs;
  // Gets the misspelled word and returns its replacement; an empty string, or no function at all,
  // leaves the word as it is.
  std::function<std::string(const std::string&)> answer;
  Rect closeRect{-1, -1, -1, -1};
  uint8_t closeContext = 0;
  int16_t optionsMode = 8, optionsPlacement = 9;
  std::string installMain, installUser;
  int installRuns = 0;
  std::vector<fakes::EditUserDictionaryCall> edits;
};
Dialogs& State() {
  static Dialogs d;
  return d;
}
// A record of the front-end's size; the replace-disabled flag the program sets in it.
constexpr size_t kDialogRecordSize = 1102;
// A byte offset into the record. It is not a multiple of four, so LongAt puts the value together
// from single bytes rather than reading an int32_t in place.
constexpr size_t kReplaceDisabledAt = 1066;
// Lowest byte first: the bytes 1, 0, 0, 0 give 1.
int32_t LongAt(const char* record, size_t offset) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(record) + offset;
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
}  // namespace

namespace fakes {
void ResetSpellDialogs() { State() = Dialogs{}; }
std::vector<SpellDialogRun>& SpellDialogRuns() { return State().runs; }
std::function<std::string(const std::string&)>& SpellDialogAnswer() { return State().answer; }
void SetSpellDialogClose(Rect rect, uint8_t contextShown) {
  State().closeRect = rect;
  State().closeContext = contextShown;
}
void SetSpellingOptionsAnswer(int16_t mode, int16_t placement) {
  State().optionsMode = mode;
  State().optionsPlacement = placement;
}
void SetInstallDictionariesAnswer(const std::string& mainPath, const std::string& userPath) {
  State().installMain = mainPath;
  State().installUser = userPath;
}
int InstallDictionariesRuns() { return State().installRuns; }
std::vector<EditUserDictionaryCall>& EditUserDictionaryCalls() { return State().edits; }
}  // namespace fakes

// Starts a new run that the later calls fill in. The record is zeroed, so replacing counts as
// allowed until the program writes the flag, and it belongs to the caller until
// SpellerDisposeDialogRecord frees it.
void SpellerOpenSpellDialog(Ptr* dialogRecord, int32_t learn, int32_t automatic, int32_t contextShown, Rect* rect) {
  *dialogRecord = static_cast<Ptr>(std::calloc(1, kDialogRecordSize));
  fakes::SpellDialogRun run;
  run.learn = learn;
  run.automatic = automatic;
  run.contextShown = contextShown;
  run.openedAt = *rect;
  State().runs.push_back(run);
}
int32_t SpellerDoSpellDialog(Ptr dialogRecord, StringPtr label, StringPtr, int32_t wordCount, int32_t questionable,
                             int32_t countEveryWord, int32_t useSkipDictionary, void*) {
  // The run that SpellerOpenSpellDialog added last, so opening has to come first. The reference is
  // held through the loop, and the callbacks must not open another dialog meanwhile, since a
  // growing vector may move its elements.
  fakes::SpellDialogRun& run = State().runs.back();
  // A length-prefixed string: the first byte is the count and the text follows it.
  run.label = std::string(reinterpret_cast<char*>(label) + 1, label[0]);
  run.wordCount = wordCount;
  run.questionable = questionable;
  run.countEveryWord = countEveryWord;
  run.useSkipDictionary = useSkipDictionary;
  for (;;) {
    Str255 word, context;
    int16_t offset = 0, instances = 0;
    // The program drives the loop: zero or less means that it has no more words. It also gets the
    // record, in which it may set the flag for this word.
    if (NextSpellingText(word, context, &offset, &instances, dialogRecord) <= 0) break;
    const std::string w(reinterpret_cast<char*>(word) + 1, word[0]);
    run.words.push_back(w);
    // Read after NextSpellingText and afresh for each word, because the program may change it from
    // one word to the next.
    const int32_t disabled = LongAt(dialogRecord, kReplaceDisabledAt);
    run.replaceDisabled.push_back(disabled);
    const std::string replacement = State().answer ? State().answer(w) : std::string();
    // The word and its flag are already recorded by now, so a test also sees words that were not
    // replaced.
    if (replacement.empty() || disabled) continue;
    Str255 r;
    // The length has to fit in one byte, so an answer may be at most 255 characters long, which is
    // also all that r can hold after its length.
    r[0] = uint8_t(replacement.size());
    std::memcpy(r + 1, replacement.data(), replacement.size());
    ReplaceMisspelledWord(r);
  }
  return 0;
}
void SpellerCloseSpellDialog(Ptr, uint8_t* contextShown, Rect* rect) {
  State().runs.back().closed = true;
  *contextShown = State().closeContext;
  *rect = State().closeRect;
}
void SpellerDisposeDialogRecord(Ptr dialogRecord) {
  // The list may be empty if the test reset the dialogs while one was open; the record is freed
  // either way.
  if (!State().runs.empty()) State().runs.back().disposed = true;
  std::free(dialogRecord);
}
int32_t SpellerSpellingOptions(int16_t* mode, int16_t* placement) {
  // Compared before the caller's values are overwritten. With the answer at 8 and 9, a caller
  // passing 8 and 9 gets 0, and one passing 8 and 1 gets 1.
  const bool changed = *mode != State().optionsMode || *placement != State().optionsPlacement;
  *mode = State().optionsMode;
  *placement = State().optionsPlacement;
  return changed ? 1 : 0;
}
// Copies both paths with their terminators, so the caller's buffers need room for whatever the
// test set. Until it sets them, both come back empty.
int32_t SpellerInstallDictionaries(char* mainPath, char* userPath, int16_t*, int16_t*, int32_t, int32_t) {
  ++State().installRuns;
  std::strcpy(mainPath, State().installMain.c_str());
  std::strcpy(userPath, State().installUser.c_str());
  return 0;
}
int32_t SpellerEditUserDictionary(const char* mainPath, const char* userPath, int32_t, int32_t, uint8_t*, uint8_t*,
                                  int32_t ownSession, int32_t) {
  State().edits.push_back({mainPath ? mainPath : "", userPath ? userPath : "", ownSession});
  return 0;
}
