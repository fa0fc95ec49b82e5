// The spelling session: opening and closing the dictionaries, and checking a text.
#include <cstring>

#include "hv_engine.h"
#include "hv_library.h"
#include "hv_property_lists.h"
#include "sp_char_map.h"
#include "sp_text_cleaning.h"

namespace {

constexpr uint32_t kSessionKey = 26;
constexpr int32_t kCacheLimit = 30000;

// One per process, kept under the current-thread pseudo handle in list 2.
struct SpellSession {
  uint8_t context[120];
  // Open when its first 32 bits are not zero. The session is allocated zeroed, so both dictionary
  // records start out closed.
  uint8_t userDictionary[20];
  uint8_t temporaryDictionary[20];
  uint8_t unused[20];
  HGLOBAL charMap;
  char userPath[256];
  // Empty whenever there is no temporary file to delete.
  char temporaryPath[256];
};
// 120 + 3 * 20 + 4 + 2 * 256 = 696, which needs a 4-byte handle. That same 32-bit size lets the
// session pointer fit in a property value.
static_assert(sizeof(SpellSession) == 696, "the session record is 696 bytes");

// The user dictionary of the session, else its temporary one.
void* SessionUserDictionary(SpellSession* s) {
  // Never null: with neither dictionary open the caller gets the closed temporary record.
  return *reinterpret_cast<uint32_t*>(s->userDictionary) != 0 ? s->userDictionary : s->temporaryDictionary;
}

// GetCurrentThread returns the same constant in every thread, so all threads find the same
// session.
uintptr_t ProcessKeyWindow() { return reinterpret_cast<uintptr_t>(GetCurrentThread()); }

SpellSession* CurrentSession() {
  return reinterpret_cast<SpellSession*>(GetListProperty(PropertyList::Process, ProcessKeyWindow(), kSessionKey));
}

// Frees memory only; open dictionaries must be closed before. The property goes first, so
// CurrentSession cannot return a freed record.
void DiscardSession(SpellSession* s) {
  RemoveListProperty(PropertyList::Process, ProcessKeyWindow(), kSessionKey);
  if (s->charMap) GlobalFree(s->charMap);
  LocalFree(s);
}

bool CompletePath(char* path, int capacity) {
  return SP_HFIsFileInPath(path, capacity, nullptr, 0, 0, 0) != 0;
}

// The file exists; `writable` tells whether it opens for writing.
bool ExistingFile(const char* path, bool& writable) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Opened without sharing, so a file that another program holds open counts as not writable.
  HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  writable = h != INVALID_HANDLE_VALUE && (a & FILE_ATTRIBUTE_READONLY) == 0;
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return true;
}

void CloseFlagged(SpellSession* s, uint8_t* mainFlag, uint8_t* userFlag) {
  // A null flag counts as 0 and leaves its dictionary alone.
  if (mainFlag && *mainFlag) {
    EngCloseMainDictionary(s->context);
    HvState().sessionInUse = false;
  }
  if (userFlag && *userFlag && *reinterpret_cast<uint32_t*>(s->userDictionary) != 0)
    EngCloseUserDictionary(s->userDictionary);
}

}  // namespace

// Returns 0 on success and 1 after showing an error. userFlag asks for the user dictionary and
// comes back 0 when it was not opened; mainFlag is only cleared on failure, never read. Each
// failure exit undoes the steps before it.
HV_API int SP_LoadSpell(const char* mainPath, const char* userPath, int, int, uint8_t* mainFlag,
                        uint8_t* userFlag, int) {
  HvLibraryState& state = HvState();
  if (state.sessionInUse || CurrentSession()) {
    ShowSpellerError(nullptr, kErrSpellerInUse);
    return 1;
  }
  auto* s = static_cast<SpellSession*>(LocalAlloc(LPTR, sizeof(SpellSession)));
  if (!s) {
    ShowSpellerError(nullptr, kErrNoMemory);
    return 1;
  }
  // From here on DiscardSession can undo the record, the property and the map in one call.
  if (!SetListProperty(PropertyList::Process, ProcessKeyWindow(), kSessionKey, reinterpret_cast<uintptr_t>(s))) {
    LocalFree(s);
    ShowSpellerError(nullptr, kErrNoMemory);
    return 1;
  }
  if (!userPath || !userPath[0]) *userFlag = 0;
  char main[256] = {};
  if (mainPath) std::strncpy(main, mainPath, sizeof main - 1);
  CompletePath(main, sizeof main);

  s->charMap = GlobalAlloc(GMEM_MOVEABLE, kSpellerCharMapSize);
  // A moveable block has no address until it is locked.
  uint8_t* map = s->charMap ? static_cast<uint8_t*>(GlobalLock(s->charMap)) : nullptr;
  if (!map) {
    *mainFlag = *userFlag = 0;
    DiscardSession(s);
    ShowSpellerError(nullptr, kErrCharTable);
    return 1;
  }
  BuildSpellerCharMap(map);
  if (*userFlag) {
    std::strncpy(s->userPath, userPath, sizeof s->userPath - 1);
    CompletePath(s->userPath, sizeof s->userPath);
  }
  if (EngOpenMainDictionary(s->context, main, kCacheLimit) != 0) {
    GlobalUnlock(s->charMap);
    *mainFlag = *userFlag = 0;
    DiscardSession(s);
    ShowSpellerError(nullptr, kErrMainDictionary);
    return 1;
  }
  EngSetSpellerCharMap(s->context, map);
  state.sessionInUse = true;
  if (!*userFlag) {
    GlobalUnlock(s->charMap);
    return 0;
  }
  bool writable = false;
  // Stands if the file is missing; otherwise the engine's own code replaces it.
  int code = kErrUserDictionary;
  if (ExistingFile(s->userPath, writable)) {
    if (!writable) {  // a read-only or locked user dictionary: the session goes on without it
      *userFlag = 0;
      GlobalUnlock(s->charMap);
      return 0;
    }
    code = EngOpenUserDictionary(s->userDictionary, s->userPath, map);
    if (code == 0) {
      GlobalUnlock(s->charMap);
      return 0;
    }
  }
  // No session is left behind: the main dictionary closes too.
  GlobalUnlock(s->charMap);
  EngCloseMainDictionary(s->context);
  state.sessionInUse = false;
  *mainFlag = *userFlag = 0;
  DiscardSession(s);
  ShowSpellerError(nullptr, code);
  return 1;
}

// Without a session it returns 0 and leaves the flags alone, so calling it twice does no harm.
HV_API int SP_UnloadSpell(uint8_t* mainFlag, uint8_t* userFlag) {
  SpellSession* s = CurrentSession();
  if (!s) return 0;
  CloseFlagged(s, mainFlag, userFlag);
  // Must come before DiscardSession, because it looks the session up again and deletes the
  // temporary file named there.
  CloseSkippedWords();  // a Spelling dialog left unclosed
  DiscardSession(s);
  return 0;
}

HV_API int SP_UpdateBallCursor(int, int) { return 0; }

HV_API int SP_FindBadWord(const char* text, int length, void* callerState, int32_t* wordOffset,
                          int32_t* wordLength, int) {
  SpellSession* s = CurrentSession();
  if (!s || !text) return 0;
  if (length < 0) length = 0;
  // The engine sees a cleaned copy; the caller's text is never changed.
  auto* copy = static_cast<char*>(LocalAlloc(LPTR, static_cast<SIZE_T>(length) + 1));
  if (!copy) {
    ShowSpellerError(nullptr, kErrNoMemory);
    return 0;
  }
  int n = 0;
  while (n < length && text[n]) ++n;
  // The copy stops at the first terminator, but the engine still gets the full length. For length
  // 10 and text "ab c", 4 bytes are copied and the other 6 stay zero from LPTR.
  std::memcpy(copy, text, static_cast<size_t>(n));
  CleanTextForSpelling(reinterpret_cast<uint8_t*>(copy), length);
  int32_t result = EngSpellTextBlock(s->context, copy, length, wordOffset, wordLength, callerState, SessionUserDictionary(s));
  LocalFree(copy);
  // This one engine code is shown and turned into 0; the others go to the caller as they are.
  if (result == kErrMissingEntry) {
    ShowSpellerError(nullptr, kErrMissingEntry);
    return 0;
  }
  return result;
}

int SpellSessionWord(const char* word) {
  SpellSession* s = CurrentSession();
  if (!s || !word) return 0;
  const int32_t result = EngSpellWord(s->context, word, SessionUserDictionary(s));
  if (result == kErrMissingEntry) {
    ShowSpellerError(nullptr, kErrMissingEntry);
    return 0;
  }
  return result;
}

// Null unless the session's own user dictionary is open, where SessionCheckRecord falls back to
// the temporary record. Like the other accessors, it points into the session and is dead after
// DiscardSession.
void* SessionUserRecord() {
  SpellSession* s = CurrentSession();
  return s && *reinterpret_cast<uint32_t*>(s->userDictionary) != 0 ? s->userDictionary : nullptr;
}

void* SessionContext() {
  SpellSession* s = CurrentSession();
  return s ? s->context : nullptr;
}

void* SessionCheckRecord() {
  SpellSession* s = CurrentSession();
  return s ? SessionUserDictionary(s) : nullptr;
}

void* SessionSkippedWords() {
  SpellSession* s = CurrentSession();
  return s && *reinterpret_cast<uint32_t*>(s->temporaryDictionary) != 0 ? s->temporaryDictionary : nullptr;
}

// Fails without a session or when the temporary dictionary is already open, so only the call that
// opened it gets true.
bool OpenSkippedWords() {
  SpellSession* s = CurrentSession();
  if (!s || SessionSkippedWords()) return false;
  char folder[MAX_PATH];
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "hvrs", 0, s->temporaryPath)) {
    s->temporaryPath[0] = '\0';
    return false;
  }
  if (EngCreateUserDictionary(s->temporaryDictionary, s->temporaryPath, 1) == 0) return true;
  // GetTempFileNameA with 0 has already created the file, so it must be deleted when the engine
  // fails.
  DeleteFileA(s->temporaryPath);
  s->temporaryPath[0] = '\0';
  return false;
}

int CloseSkippedWords() {
  SpellSession* s = CurrentSession();
  if (!s) return 0;
  if (SessionSkippedWords()) EngCloseUserDictionary(s->temporaryDictionary);
  // Zeroing marks the record closed for SessionSkippedWords, and a new one can be opened.
  std::memset(s->temporaryDictionary, 0, sizeof s->temporaryDictionary);
  if (!s->temporaryPath[0]) return 0;
  // Deleted only after the engine has closed it; a failure is returned as the Windows error code.
  const int result = DeleteFileA(s->temporaryPath) ? 0 : int(GetLastError());
  s->temporaryPath[0] = '\0';
  return result;
}
