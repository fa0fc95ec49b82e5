// The engine's entries over the portable core. The caller's records hold one pointer
// each (first word) to the engine's own state, created at open and freed at close.
#include "hvspell.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "sp_check.h"
#include "sp_errors.h"
#include "sp_letters.h"

namespace {

// What a context's first word points to between open and close. `alternates` and `nextAlternate`
// carry the suggestion list from GetFirstAlternate to the GetNextAlternate calls after it, so a
// context holds one list at a time.
struct MainState {
  MainDictionary dictionary;
  // Two tables of 256 bytes: the first maps Windows characters to the engine's, the second maps
  // back. Until `mapped` is set the contents are undefined and text passes through unchanged.
  uint8_t map[512];
  bool mapped = false;
  std::vector<std::string> alternates;  // code page 850
  size_t nextAlternate = 0;
};

// `words` holds the engine's characters in sorted order. Adding, deleting and looking up all use
// binary search, so an insertion out of order would make words impossible to find.
struct UserState {
  std::vector<std::string> words;
  std::string path;
  uint8_t map[512];
  bool mapped = false;
  bool temporary = false;
};

// Treats the first word of the caller's record as the state pointer. The record must be cleared
// before its first use, since a non-null word counts as an open dictionary.
template <typename T> T*& Slot(void* record) { return *static_cast<T**>(record); }

// The temporary dictionary open now: the words skipped in the current check, which every
// check consults beside the user dictionary it is given.
UserState* gSkippedWords = nullptr;
// The character map last given, for dictionaries created without one.
uint8_t gLastMap[512];
bool gHaveLastMap = false;

// An empty file is a success with no bytes; judging the contents is left to the dictionary
// readers.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// "r+b" needs an existing file that may be written and, unlike "wb", doesn't truncate it, so the
// test leaves the contents alone.
bool Writable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The cast to uint8_t matters: a plain char above 127 may be negative and would index before the
// table.
std::string ToEngine(const uint8_t* map, bool mapped, const char* text, size_t length) {
  std::string out(text, length);
  if (mapped) for (char& c : out) c = static_cast<char>(map[static_cast<uint8_t>(c)]);
  return out;
}

std::string ToWindows(const uint8_t* map, bool mapped, const std::string& word) {
  std::string out = word;
  if (mapped) for (char& c : out) c = static_cast<char>(map[256 + static_cast<uint8_t>(c)]);
  return out;
}

// The result borrows pointers into the open states, so it is built afresh for each check and must
// not outlive a close. The skipped words are left out when they are the user dictionary itself,
// which would otherwise be searched twice.
SpellLookup LookupOf(MainState* main, void* userRecord) {
  SpellLookup l;
  l.main = main ? &main->dictionary : nullptr;
  UserState* user = userRecord ? Slot<UserState>(userRecord) : nullptr;
  l.user = user ? &user->words : nullptr;
  if (gSkippedWords && gSkippedWords != user) l.skipped = &gSkippedWords->words;
  return l;
}

// Rewrites the whole file from memory. The flush comes before the stream is tested, so that a
// failed write shows up in the result and not only when the file closes.
int SaveUser(const UserState& user) {
  if (user.path.empty()) return kSpellOk;
  std::vector<uint8_t> bytes = WriteUserDictionary(user.words);
  std::ofstream out(user.path, std::ios::binary | std::ios::trunc);
  if (!out) return kSpellCannotWrite;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  return out ? kSpellOk : kSpellCannotWrite;
}

// Hands out one suggestion and moves the cursor on. At the end of the list it returns kSpellOk and
// leaves `block` untouched, so here kSpellOk means there is nothing more. The copy includes the
// NUL.
int32_t DeliverAlternate(MainState* main, char* block) {
  if (!main || main->nextAlternate >= main->alternates.size()) return kSpellOk;
  std::string shown = ToWindows(main->map, main->mapped, main->alternates[main->nextAlternate++]);
  std::memcpy(block, shown.c_str(), shown.size() + 1);
  return kSpellAlternateDelivered;
}

constexpr size_t kAlternateLimit = 20;

}  // namespace

HVSPELL_API int32_t OpenMainDictionary(void* context, const char* path, int32_t) {
  if (!context || !path) return kSpellInternalError;
  if (Slot<MainState>(context)) return kSpellInternalError;
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return kSpellFileNotFound;
  // The state goes into the caller's record only after the dictionary has been read. On an earlier
  // return the unique_ptr frees it and the record stays empty, ready for another attempt.
  auto state = std::unique_ptr<MainState>(new (std::nothrow) MainState);
  if (!state) return kSpellInternalError;
  int rc = ReadMainDictionary(std::move(bytes), state->dictionary);
  if (rc != kSpellOk) return rc;
  Slot<MainState>(context) = state.release();
  return kSpellOk;
}

// Deleting a null pointer does nothing, so closing twice, or closing a cleared context that was
// never opened, also returns kSpellOk.
HVSPELL_API int32_t CloseMainDictionary(void* context) {
  if (!context) return kSpellOk;
  delete Slot<MainState>(context);
  Slot<MainState>(context) = nullptr;
  return kSpellOk;
}

HVSPELL_API int32_t OpenUserDictionary(void* record, const char* path, const uint8_t* charMap) {
  if (!record || !path) return kSpellInternalError;
  if (Slot<UserState>(record)) return kSpellUserDictionaryInUse;
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return kSpellFileNotFound;
  auto state = std::unique_ptr<UserState>(new (std::nothrow) UserState);
  if (!state) return kSpellInternalError;
  int rc = ReadUserDictionary(bytes.data(), bytes.size(), state->words);
  if (rc != kSpellOk) return rc;
  state->path = path;
  // The map is copied, so the caller's 512 bytes are needed only during the call.
  if (charMap) { std::memcpy(state->map, charMap, 512); state->mapped = true; }
  Slot<UserState>(record) = state.release();
  return kSpellOk;
}

HVSPELL_API int32_t CloseUserDictionary(void* record) {
  if (!record) return kSpellOk;
  // The shared pointer must be dropped before the delete, or the next check would search freed
  // words. Closing any other dictionary leaves it in place.
  if (Slot<UserState>(record) == gSkippedWords) gSkippedWords = nullptr;
  delete Slot<UserState>(record);
  Slot<UserState>(record) = nullptr;
  return kSpellOk;
}

HVSPELL_API int32_t SpellTextBlock(void* context, const char* text, int32_t length, int32_t* wordOffset,
                                   int32_t* wordLength, int32_t* state, void* userRecord) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  if (!main || !text || length <= 0) { if (state) *state = 0; return 0; }
  // Stops at the NUL or at `length`, whichever comes first, so nothing past the terminator is
  // read.
  size_t n = 0;
  while (n < static_cast<size_t>(length) && text[n] != 0) ++n;
  // The mapping is byte for byte, so offsets found in the mapped copy are also valid in the
  // caller's text.
  std::string mapped = ToEngine(main->map, main->mapped, text, n);
  TextBlockResult r = SpellTextBlockIn(LookupOf(main, userRecord),
                                       reinterpret_cast<const uint8_t*>(mapped.data()),
                                       static_cast<int>(mapped.size()));
  // The count is written whether or not a word was found. Offset and length are written only when
  // there is one to report.
  if (state) *state = r.wordsChecked;
  if (!r.found) return 0;
  if (wordOffset) *wordOffset = r.offset;
  if (wordLength) *wordLength = r.length;
  return 1;
}

HVSPELL_API int32_t GetFirstAlternate(void* context, const char* word, char* block, void* userRecord) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  if (!main || !word || !block) return kSpellOk;
  std::string w = ToEngine(main->map, main->mapped, word, std::strlen(word));
  // A word that is too long gets an empty list. That also discards the previous word's
  // suggestions, so GetNextAlternate can't go on delivering them.
  main->alternates = w.size() > kSpellMaxWord ? std::vector<std::string>{}
                                              : SpellAlternates(LookupOf(main, userRecord), w, kAlternateLimit);
  main->nextAlternate = 0;
  return DeliverAlternate(main, block);
}

// Takes no notice of the word or user record it is given: it continues the list GetFirstAlternate
// left in the context.
HVSPELL_API int32_t GetNextAlternate(void* context, const char*, char* block, void*) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  if (!block) return kSpellOk;
  return DeliverAlternate(main, block);
}

HVSPELL_API int32_t SpellWord(void* context, const char* word, void* userRecord) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  if (!main || !word) return kSpellInternalError;
  std::string w = ToEngine(main->map, main->mapped, word, std::strlen(word));
  return SpellWordKnown(LookupOf(main, userRecord), w) ? kSpellOk : kSpellWordNotFound;
}

HVSPELL_API int32_t VerifyMainDictionary(const char* path, void*) {
  std::vector<uint8_t> bytes;
  if (!path || !ReadFile(path, bytes)) return kSpellFileNotFound;
  // Parsed into a throwaway dictionary just for the reader's result code; no context is touched.
  MainDictionary d;
  return ReadMainDictionary(std::move(bytes), d);
}

HVSPELL_API int32_t VerifyUserDictionary(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !ReadFile(path, bytes)) return kSpellFileNotFound;
  std::vector<std::string> words;
  return ReadUserDictionary(bytes.data(), bytes.size(), words);
}

// The cursor is an index into the sorted words: 0 delivers the first and leaves 1. Adding or
// deleting a word between calls shifts the later ones, so a walk may then repeat or miss one. Past
// the end the cursor stays put.
HVSPELL_API int32_t GetUserWord(void* record, int32_t* position, char* word, int32_t* length,
                                int32_t* flags, int32_t) {
  UserState* user = record ? Slot<UserState>(record) : nullptr;
  if (!user || !position || !word || *position < 0 ||
      static_cast<size_t>(*position) >= user->words.size())
    return kSpellWordNotFound;
  std::string shown = ToWindows(user->map, user->mapped, user->words[static_cast<size_t>(*position)]);
  std::memcpy(word, shown.c_str(), shown.size() + 1);
  ++*position;
  if (length) *length = static_cast<int32_t>(shown.size());
  if (flags) *flags = 0;
  return kSpellOk;
}

HVSPELL_API int32_t AddUserWord(void* record, const char* word, int32_t, int32_t, int32_t) {
  UserState* user = record ? Slot<UserState>(record) : nullptr;
  if (!user || !word) return kSpellInvalidUserDictionary;
  std::string w = ToEngine(user->map, user->mapped, word, std::strlen(word));
  if (w.empty()) return kSpellIllegalCharacters;
  if (w.size() > kSpellMaxWord) return kSpellWordTooLong;
  // Works on the mapped word, so letters are judged in the engine's character set. "new york"
  // gives kSpellMultipleWords, while "a_b" gives kSpellIllegalCharacters.
  for (char ch : w) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c == ' ') return kSpellMultipleWords;
    if (!SpIsLetter(c) && !SpIsDigit(c) && c != '\'' && c != '.' && c != '-') return kSpellIllegalCharacters;
  }
  // Tested before the list changes, so a read-only file doesn't leave memory ahead of the disk. It
  // also precedes the duplicate test, so a word already present still gets the read-only code.
  if (!user->temporary && !Writable(user->path)) return kSpellUserDictionaryReadOnly;
  // One search serves both purposes: it finds a duplicate, or else the place where inserting keeps
  // the order. A full dictionary still accepts a word it already holds.
  auto at = std::lower_bound(user->words.begin(), user->words.end(), w);
  if (at != user->words.end() && *at == w) return kSpellOk;
  if (user->words.size() >= kUserDictionaryMaxWords) return kSpellUserDictionaryFull;
  user->words.insert(at, w);
  return user->temporary ? kSpellOk : SaveUser(*user);
}

HVSPELL_API int32_t DeleteUserWord(void* record, const char* word) {
  UserState* user = record ? Slot<UserState>(record) : nullptr;
  if (!user || !word) return kSpellInvalidUserDictionary;
  std::string w = ToEngine(user->map, user->mapped, word, std::strlen(word));
  auto at = std::lower_bound(user->words.begin(), user->words.end(), w);
  // Here the lookup comes before the write test, so an unknown word is reported as not found even
  // when the file is read-only.
  if (at == user->words.end() || *at != w) return kSpellWordNotFound;
  if (!user->temporary && !Writable(user->path)) return kSpellUserDictionaryReadOnly;
  user->words.erase(at);
  return user->temporary ? kSpellOk : SaveUser(*user);
}

HVSPELL_API int32_t CreateUserDictionary(void* record, const char* path, int32_t temporary, int32_t) {
  if (!record || !path) return kSpellInternalError;
  if (Slot<UserState>(record)) return kSpellUserDictionaryInUse;
  auto state = std::unique_ptr<UserState>(new (std::nothrow) UserState);
  if (!state) return kSpellInternalError;
  state->path = path;
  state->temporary = temporary != 0;
  // This entry has no map argument, so it copies the one last given to SetSpellerCharMap.
  if (gHaveLastMap) {
    std::memcpy(state->map, gLastMap, sizeof state->map);
    state->mapped = true;
  }
  // With a non-empty path the file is written at once, for temporary dictionaries too. A lasting
  // one needs it, because AddUserWord requires a file that already exists; a temporary one is not
  // saved again.
  if (int rc = SaveUser(*state); rc != kSpellOk) return rc;
  Slot<UserState>(record) = state.release();
  // The newest temporary dictionary takes over as the skipped words. An earlier one stays open but
  // is consulted only when passed as the user record.
  if (temporary) gSkippedWords = Slot<UserState>(record);
  return kSpellOk;
}

// The map lives in the main dictionary's state, so this must follow OpenMainDictionary and be
// repeated after a reopen. The copy in `gLastMap` survives the close.
HVSPELL_API int32_t SetSpellerCharMap(void* context, const uint8_t* charMap) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  if (!main || !charMap) return kSpellInternalError;
  std::memcpy(main->map, charMap, 512);
  main->mapped = true;
  std::memcpy(gLastMap, charMap, sizeof gLastMap);
  gHaveLastMap = true;
  return kSpellOk;
}

HVSPELL_API int32_t GetDictLanguage(void* context) {
  MainState* main = context ? Slot<MainState>(context) : nullptr;
  return main ? static_cast<int32_t>(main->dictionary.language) : 0;
}
