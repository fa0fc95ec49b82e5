// The dictionaries of spelling: defaults, each file's own, and the rule a path must keep.
#include "spelling_dictionaries.h"

#include <cstring>
#include <map>
#include <string>

#include "engine.h"
#include "file_record.h"
#include "kind_keys.h"
#include "spelling_dictionary_records.h"
#include "tb_identity.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"

// Holds the program's default spelling settings and a copy for each file, and decides which
// dictionary paths may be used. InitSpelling fills the defaults and has to run before files copy
// them. A file's stored record passes through TakeStoredSettings and then ReplaceUnusable, and a
// pair that was usable as it came becomes the new default. Files that already have their copy are
// not touched by such a change. A path is judged on its text first and on the disk second.
SpellingDictionaries DefaultDictionaries;

namespace {

constexpr uint16_t kPreferencesSectionString = 2075;  // "3.0 Preferences"
constexpr uint16_t kMainDictionaryKeyString = 10045;  // "Main Dictionary"
constexpr uint16_t kUserDictionaryKeyString = 10046;  // "User Dictionary"
constexpr int16_t kDictionaryNamesList = 25100;
constexpr int kPathRoom = 260;

// Built on first use. Map entries do not move when others are added, so a pointer from
// FileSpellingSettings holds until that file's entry is erased.
std::map<const FileRecord*, SpellingDictionaries>& FileSettings() {
  static std::map<const FileRecord*, SpellingDictionaries> settings;
  return settings;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only s is lowered, so tail must be given in lower case.
bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(s[s.size() - n + i]) != tail[i]) return false;
  return true;
}

// CON, PRN, AUX, NUL, COM1..9, LPT1..9, CLOCK$ and CONIN$/CONOUT$, with any extension.
bool IsDeviceName(std::string base) {
  // Cut at the first dot, then trailing spaces go: "AUX .msp" becomes "AUX ", then "AUX", and
  // matches "aux".
  size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  while (!base.empty() && (base.back() == ' ')) base.pop_back();
  for (char& c : base) c = Lower(c);
  static const char* const names[] = {"con", "prn", "aux", "nul", "clock$", "conin$", "conout$"};
  for (const char* n : names)
    if (base == n) return true;
  return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

void LoadTableString(uint16_t id, char* text, int32_t size) {
  if (ML_LoadString(nullptr, id, text, size) <= 0) text[0] = 0;
}

void EmptySpec(FileSpec* fileSpec) {
  std::memset(fileSpec, 0, sizeof *fileSpec);
}

bool SpecPath(const FileSpec* fileSpec, char* path) {
  path[0] = 0;
  if (fileSpec->name[0] == 0) return false;
  return FileSpecToPath(*fileSpec, path) > 0;
}

// The folder and the Windows form of the bare name, joined; false past 260 characters.
bool JoinPath(const char* folder, const char* name, char* path) {
  // One character is counted for the separator even when the folder already ends in one, so the
  // result has at most 259 characters and its closing zero fits.
  size_t f = std::strlen(folder), n = std::strlen(name);
  if (f == 0 || f + 1 + n >= size_t(kPathRoom)) return false;
  std::memcpy(path, folder, f);
  if (folder[f - 1] != '\\') path[f++] = '\\';
  std::memcpy(path + f, name, n + 1);
  return true;
}

bool PathUsable(const char* path, uint32_t kind) {
  // The text rule comes first, so a network or device path is refused without being opened.
  if (!IsAcceptableDictionaryPath(path, kind)) return false;
  int32_t size = 0;
  return OSGetFileSize(path, &size) == 0;  // opens only a regular file, for reading
}

// Unusable dictionaries of the settings are replaced by the default's; true when both were
// usable as they came.
bool ReplaceUnusable(SpellingDictionaries* settings) {
  // Both are tested before either is replaced, so the result speaks of the pair as it came and a
  // mixed pair is not adopted as the default.
  bool mainUsable = DictionaryFileUsable(&settings->mainDictionary, kMainDictionaryKind);
  bool userUsable = DictionaryFileUsable(&settings->userDictionary, kUserDictionaryKind);
  if (!mainUsable) settings->mainDictionary = DefaultDictionaries.mainDictionary;
  if (!userUsable) settings->userDictionary = DefaultDictionaries.userDictionary;
  return mainUsable && userUsable;
}

// What a file's record may set: settings out of their range fall back to their defaults, and
// only a path that keeps the rule is taken (the rest stays empty).
void TakeStoredSettings(const SpellingDictionaries& stored, SpellingDictionaries* s) {
  *s = stored;
  s->dictionaryWords[0] = s->dictionaryWords[1] = 0;
  // The valid modes run from 6 to 8; a stored 0 or 9 becomes 8, off.
  if (s->typingCheck < kTypingCheckBeep || s->typingCheck > kTypingCheckOff) s->typingCheck = kTypingCheckOff;
  if (s->placement != kPlacementUser) s->placement = kPlacementAutomatic;
  s->contextPaneShown = s->contextPaneShown != 0;
  for (FileSpec* fileSpec : {&s->mainDictionary, &s->userDictionary}) {
    char path[kFileSpecPathRoom];
    const uint32_t kind = fileSpec == &s->mainDictionary ? kMainDictionaryKind : kUserDictionaryKind;
    // An emptied spec fails DictionaryFileUsable later, which is how the default comes to take its
    // place in ReplaceUnusable.
    if (!SpecPath(fileSpec, path) || !IsAcceptableDictionaryPath(path, kind)) EmptySpec(fileSpec);
  }
}

}  // namespace

Boolean IsAcceptableDictionaryPath(const char* path, uint32_t kind) {
  if (path == nullptr) return false;
  std::string p(path);
  if (p.size() < 4 || p.size() >= size_t(kPathRoom)) return false;
  const char letter = Lower(p[0]);
  if (letter < 'a' || letter > 'z' || p[1] != ':' || p[2] != '\\') return false;
  // The search starts at 2 to pass over the drive's own colon at 1; a further one would name a
  // stream within a file.
  if (p.find('/') != std::string::npos || p.find(':', 2) != std::string::npos) return false;
  if (p.find("\\\\") != std::string::npos) return false;
  // Unsigned, so that accented letters above 127 are not negative and taken for control
  // characters.
  for (unsigned char c : p)
    if (c < 32 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|') return false;
  // No step up and no empty or dot-only step.
  size_t start = 3;
  // Equality is let in so that a closing backslash gives an empty last step: "C:\a\" has size 5,
  // start reaches 5 and the path is refused.
  while (start <= p.size()) {
    size_t end = p.find('\\', start);
    if (end == std::string::npos) end = p.size();
    std::string step = p.substr(start, end - start);
    if (step.empty() || step == "." || step == ".." || IsDeviceName(step)) return false;
    // Windows drops closing dots and spaces, so the name opened would differ from the name tested.
    if (step.back() == '.' || step.back() == ' ') return false;
    start = end + 1;
  }
  return EndsWith(p, kind == kUserDictionaryKind ? ".usp" : ".msp");
}

Boolean DictionaryFileUsable(const FileSpec* fileSpec, uint32_t kind) {
  char path[kFileSpecPathRoom];
  return SpecPath(fileSpec, path) && PathUsable(path, kind);
}

Boolean FindDictionaryPath(FileSpec* fileSpec, uint32_t kind, ErrorNumber* error) {
  if (error != nullptr) *error = 0;
  char section[256], key[256], value[kPathRoom];
  LoadTableString(kPreferencesSectionString, section, sizeof section);
  LoadTableString(kind == kUserDictionaryKind ? kUserDictionaryKeyString : kMainDictionaryKeyString,
                  key, sizeof key);
  ML_GetHalvardProfileString(section, key, "", value, sizeof value, nullptr);
  if (value[0] != 0) {
    if (PathUsable(value, kind)) {
      PathToFileSpec(value, *fileSpec);
      return fileSpec->kind != 0;
    }
    // Blanked so that the next lookup goes straight to the folders.
    ML_WriteHalvardProfileString(section, key, "", nullptr);  // stale or unacceptable
  }
  // The bare name, in the maker's folder, then in the program's own.
  char name[256];
  // The name is a Pascal string: up to 255 bytes after its length byte, which with the zero just
  // fill the buffer.
  std::memcpy(name, fileSpec->name + 1, fileSpec->name[0]);
  name[fileSpec->name[0]] = 0;
  MapText(name, fileSpec->name[0], 0);
  // A separator or colon could lead out of the two folders, so such a name is not looked for at
  // all.
  const bool bare = name[0] != 0 && std::strpbrk(name, "\\/:") == nullptr;
  char folder[kPathRoom], path[kPathRoom];
  for (int place = 0; bare && place < 2; ++place) {
    int32_t n = place == 0 ? GetHalvardDir(folder, sizeof folder) : GetProgramFolder(folder, sizeof folder);
    if (n <= 0 || !JoinPath(folder, name, path) || !PathUsable(path, kind)) continue;
    ML_WriteHalvardProfileString(section, key, path, nullptr);
    PathToFileSpec(path, *fileSpec);
    // A path that gives no spec lets the next folder be tried.
    if (fileSpec->kind != 0) return true;
  }
  EmptySpec(fileSpec);
  return false;
}

void InitSpelling() {
  SpellingDictionaries& d = DefaultDictionaries;
  std::memset(&d, 0, sizeof d);
  d.dialogRect = Rect{-1, -1, -1, -1};
  d.typingCheck = kTypingCheckOff;
  d.placement = kPlacementAutomatic;
  // The names must be in place before the lookups, which search by them and empty those not found.
  GetIndString(d.mainDictionary.name, kDictionaryNamesList, 1);
  GetIndString(d.userDictionary.name, kDictionaryNamesList, 2);
  ErrorNumber e = 0;
  FindDictionaryPath(&d.mainDictionary, kMainDictionaryKind, &e);
  FindDictionaryPath(&d.userDictionary, kUserDictionaryKind, &e);
}

SpellingDictionaries* FileSpellingSettings(FileRecord* file) {
  auto& all = FileSettings();
  auto it = all.find(file);
  // The first request copies the defaults as they stand at that moment.
  if (it == all.end()) it = all.emplace(file, DefaultDictionaries).first;
  return &it->second;
}

// The map is keyed by address, so an entry left behind would pass to a later file record at the
// same address.
void ForgetFileSpellingSettings(FileRecord* file) { FileSettings().erase(file); }

void LoadFileSpellingSettings(FileRecord* file) {
  SpellingDictionaries settings = DefaultDictionaries;
  SpellingDictionaries stored;
  // A guest's record is not read; the file then works with the plain defaults.
  if (!FileIsGuest(file) && ReadSpellingBlock(file, SpellingDictionariesKey, &stored)) {
    TakeStoredSettings(stored, &settings);
    if (ReplaceUnusable(&settings)) {
      DefaultDictionaries.mainDictionary = settings.mainDictionary;
      DefaultDictionaries.userDictionary = settings.userDictionary;
    }
  }
  *FileSpellingSettings(file) = settings;
}

void AdoptDictionarySettings(SpellingDictionaries* settings) {
  if (ReplaceUnusable(settings)) {
    DefaultDictionaries.mainDictionary = settings->mainDictionary;
    DefaultDictionaries.userDictionary = settings->userDictionary;
  }
}

void StoreFileSpellingSettings(FileRecord* file) {
  if (FileIsGuest(file) || file->readOnly) return;
  DbPutSpellingDictionaries(file->settingsWriteStore, SpellingDictionariesKey, FileSpellingSettings(file));
}

Boolean UserDictionaryExists(const SpellingDictionaries* settings) {
  const SpellingDictionaries* s = settings != nullptr ? settings : &DefaultDictionaries;
  return DictionaryFileUsable(&s->userDictionary, kUserDictionaryKind);
}

// Looks at the name only, not the disk: a dictionary removed since it was chosen still counts
// here, unlike in UserDictionaryExists.
Boolean FileHasMainDictionary(const SpellingDictionaries* settings) {
  const SpellingDictionaries* s = settings != nullptr ? settings : &DefaultDictionaries;
  return s->mainDictionary.name[0] != 0;
}
