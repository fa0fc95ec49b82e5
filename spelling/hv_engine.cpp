// Loading the engine and calling its entries.
//
// The engine is loaded by full path only: first from HVLNGENU's own folder, then from
// the maker directory recorded in HALVARD.INI. A bare name would let the current
// folder or the search path supply another hvspell.dll.
#include "hv_engine.h"

#include <cstring>

#include "hv_library.h"

namespace {

constexpr char kEngineFile[] = "hvspell.dll";

// Looks the entry up afresh at each call and keeps no pointer, so none can outlive the engine
// after FreeSpeller. Null when no engine is loaded or it has no export of that name. Fn is taken
// on trust: it must match the export's parameters and be __stdcall, where the callee removes the
// arguments, or the stack is left unbalanced.
template <typename Fn> Fn Entry(const char* name) {
  HMODULE engine = HvState().engine;
  return engine ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(engine, name))) : nullptr;
}

bool IsFile(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Loads the file from one folder, given with or without a final separator. Null when the folder is
// empty, the path would not fit, no such file is there, or the load fails.
HMODULE LoadFrom(const char* folder, const char* file) {
  char path[MAX_PATH];
  size_t n = std::strlen(folder);
  // The 2 covers an added backslash and the NUL: for "hvspell.dll" (11 characters) a folder of 246
  // characters still fits and one of 247 does not. The test for 0 must come first, because path[n
  // - 1] is read below.
  if (n == 0 || n + 2 + std::strlen(file) >= MAX_PATH) return nullptr;
  std::strcpy(path, folder);
  if (path[n - 1] != '\\' && path[n - 1] != '/') std::strcat(path, "\\");
  std::strcat(path, file);
  if (!IsFile(path)) return nullptr;
  // Given a full path, this flag makes Windows look for the DLL's own dependencies beginning in
  // the DLL's folder instead of the executable's.
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Returns 1 with the engine loaded, or 0 after showing the message. An engine already held is not
// loaded again, so the library keeps one reference, which the single FreeLibrary in FreeSpeller
// gives back.
int LoadEngine() {
  HvLibraryState& s = HvState();
  if (s.engine) return 1;
  s.engine = LoadHelperLibrary(kEngineFile);
  if (s.engine) return 1;
  HalvardError1(s.instance, kMsgCannotFindEngine, nullptr);
  return 0;
}

}  // namespace

// The second folder is tried when the first is unknown, lacks the file, or holds one that does not
// load. The handle belongs to the caller, and no message is shown here on failure.
HMODULE LoadHelperLibrary(const char* file) {
  char folder[MAX_PATH];
  HMODULE module = nullptr;
  if (HvLibraryFolder(folder, MAX_PATH)) module = LoadFrom(folder, file);
  if (!module && HvRecordedMakerDirectory(folder, MAX_PATH)) module = LoadFrom(folder, file);
  return module;
}

HV_API int SPInitSpeller() { return LoadEngine(); }

// The brush is recorded before the load and stays recorded even when the engine is not found.
// FreeSpeller neither deletes nor clears it.
HV_API int SPInitSpellerWithBrush(HBRUSH brush) {
  HvState().dialogBrush = brush;
  return LoadEngine();
}

// Calls are not counted: one call undoes any number of SPInitSpeller calls. Clearing the handle
// makes later Eng calls return kErrMissingEntry, lets SPInitSpeller load again, and makes a second
// FreeSpeller harmless.
HV_API int FreeSpeller() {
  HvLibraryState& s = HvState();
  if (s.engine) FreeLibrary(s.engine);
  s.engine = nullptr;
  return 0;
}

// Expands to a declaration and a return, so it has to be the last statement of a function body,
// used once, and not under an if without braces.
#define HV_CALL(type, name, ...)                         \
  auto fn = Entry<type>(name);                           \
  return fn ? fn(__VA_ARGS__) : kErrMissingEntry

int32_t EngOpenMainDictionary(void* context, const char* path, int32_t cacheLimit) {
  using F = int32_t(__stdcall*)(void*, const char*, int32_t);
  HV_CALL(F, "OpenMainDictionary", context, path, cacheLimit);
}
int32_t EngCloseMainDictionary(void* context) {
  using F = int32_t(__stdcall*)(void*);
  HV_CALL(F, "CloseMainDictionary", context);
}
int32_t EngOpenUserDictionary(void* record, const char* path, const uint8_t* charMap) {
  using F = int32_t(__stdcall*)(void*, const char*, const uint8_t*);
  HV_CALL(F, "OpenUserDictionary", record, path, charMap);
}
int32_t EngCloseUserDictionary(void* record) {
  using F = int32_t(__stdcall*)(void*);
  HV_CALL(F, "CloseUserDictionary", record);
}
int32_t EngSpellTextBlock(void* context, const char* text, int32_t length, int32_t* wordOffset,
                          int32_t* wordLength, void* state, void* userRecord) {
  using F = int32_t(__stdcall*)(void*, const char*, int32_t, int32_t*, int32_t*, void*, void*);
  HV_CALL(F, "SpellTextBlock", context, text, length, wordOffset, wordLength, state, userRecord);
}
int32_t EngSpellWord(void* context, const char* word, void* userRecord) {
  using F = int32_t(__stdcall*)(void*, const char*, void*);
  HV_CALL(F, "SpellWord", context, word, userRecord);
}
int32_t EngSetSpellerCharMap(void* context, const uint8_t* charMap) {
  using F = int32_t(__stdcall*)(void*, const uint8_t*);
  HV_CALL(F, "SetSpellerCharMap", context, charMap);
}
int32_t EngGetDictLanguage(void* context) {
  using F = int32_t(__stdcall*)(void*);
  HV_CALL(F, "GetDictLanguage", context);
}
// The engine's entry takes a sixth argument that callers are not offered; it is passed as 0.
int32_t EngGetUserWord(void* record, int32_t* position, char* word, int32_t* length, int32_t* flags) {
  using F = int32_t(__stdcall*)(void*, int32_t*, char*, int32_t*, int32_t*, int32_t);
  HV_CALL(F, "GetUserWord", record, position, word, length, flags, 0);
}
// `temporary` is the engine's fourth argument, between two that are fixed at 0; moving it would
// still compile, since all three are int32_t.
int32_t EngAddUserWord(void* record, const char* word, int32_t temporary) {
  using F = int32_t(__stdcall*)(void*, const char*, int32_t, int32_t, int32_t);
  HV_CALL(F, "AddUserWord", record, word, 0, temporary, 0);
}
int32_t EngCreateUserDictionary(void* record, const char* path, int32_t temporary) {
  using F = int32_t(__stdcall*)(void*, const char*, int32_t, int32_t);
  HV_CALL(F, "CreateUserDictionary", record, path, temporary, 0);
}
int32_t EngGetFirstAlternate(void* context, const char* word, char* block, void* userRecord) {
  using F = int32_t(__stdcall*)(void*, const char*, char*, void*);
  HV_CALL(F, "GetFirstAlternate", context, word, block, userRecord);
}
int32_t EngGetNextAlternate(void* context, const char* word, char* block, void* userRecord) {
  using F = int32_t(__stdcall*)(void*, const char*, char*, void*);
  HV_CALL(F, "GetNextAlternate", context, word, block, userRecord);
}
int32_t EngDeleteUserWord(void* record, const char* word) {
  using F = int32_t(__stdcall*)(void*, const char*);
  HV_CALL(F, "DeleteUserWord", record, word);
}
int32_t EngVerifyMainDictionary(const char* path) {
  using F = int32_t(__stdcall*)(const char*, void*);
  HV_CALL(F, "VerifyMainDictionary", path, nullptr);
}
int32_t EngVerifyUserDictionary(const char* path) {
  using F = int32_t(__stdcall*)(const char*);
  HV_CALL(F, "VerifyUserDictionary", path);
}
