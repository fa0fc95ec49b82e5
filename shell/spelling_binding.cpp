// The spelling front-end HVLNGENU, bound at start-up and called by name: each wrapper looks
// its entry up at the moment of the call, so a front-end that lacks one entry loses only
// that call, which then answers as the entry table says.
#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <type_traits>

#include "app_globals.h"
#include "library_names.h"
#include "module_binding.h"
#include "spelling_entries.h"
#include "spelling_session.h"
#include "sys_program_folder.h"
#include "tb_identity.h"
#include "tb_resources.h"
#include "tb_text.h"

// Finds and loads the spelling library, starts it, and passes the program's spelling requests to
// its exports through Call. SpellingLibrary is the state they share: while it is null, each lookup
// fails and Call answers with the table's result. Requests run between BindSpellingLibrary and
// UnbindSpellingLibrary. Text is mapped to the Windows set on the way in and back to the program's
// set on the way out, and the callbacks at the end do the reverse for calls the library's dialog
// makes into the program.
void* SpellingLibrary = nullptr;

namespace {

constexpr uint16_t kLibraryNameString = 2055;  // "HVLNGENU.DLL"
constexpr uint16_t kCannotFindString = 2051;   // "Cannot find the %s file."
constexpr uint16_t kErrorCaptionString = 2052;

// An unbound library and a missing export both give null, so callers need no separate test. The
// table is indexed by the enum value, so the two must keep the same order.
FARPROC EntryAddress(SpellerEntry entry) {
  if (SpellingLibrary == nullptr) return nullptr;
  return GetProcAddress(static_cast<HMODULE>(SpellingLibrary), kSpellerEntries[entry].name);
}

// Calls the entry with exactly the arguments its export pops, or gives the table's result.
template <SpellerEntry E, typename R, typename... A>
R Call(A... args) {
  static_assert(((sizeof(A) == 4) && ...), "every argument is passed as 32 bits");
  // Under __stdcall the callee pops the arguments, so a wrong count would leave the stack pointer
  // off after the call. Seven arguments, as in SpellerLoadSpell, need an entry of 28 bytes.
  // Changing a wrapper's parameters without the table stops the build here.
  static_assert(sizeof...(A) * 4 == kSpellerEntries[E].argumentBytes, "the export's argument count");
  FARPROC address = EntryAddress(E);
  if (address == nullptr) {
    if constexpr (std::is_void_v<R>) return;
    else return R(kSpellerEntries[E].missingResult);
  }
  using Proc = R(__stdcall*)(A...);
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(address))(args...);
}

// A missing file, or a folder bearing the name, counts as not found, which lets
// BindSpellingLibrary try its next place.
HMODULE LoadFrom(const std::string& folder, const char* name) {
  const std::string path = JoinFolderAndName(folder, name);
  if (path.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  // Its own companions come from its folder, not the current one.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void TellMissing(const char* name) {
  char format[256] = {0}, caption[64] = {0}, text[512] = {0};
  ML_LoadString(ResourceInstance, kCannotFindString, format, sizeof format);
  ML_LoadString(ResourceInstance, kErrorCaptionString, caption, sizeof caption);
  // On 32-bit Windows a va_list is a pointer to the arguments in memory, so an array holding the
  // one string pointer can stand in for it.
  const char* inserts[1] = {name};
  wvsprintfA(text, format, reinterpret_cast<va_list>(inserts));
  MessageBoxA(GetFocus(), text, caption, MB_ICONERROR);
}

// A Str255 of the program's set as a C string of the Windows set, and back.
void ToWindowsText(ConstStr255Param text, char* out) {
  // A null text becomes an empty string. The output needs 256 bytes, for 255 characters and the
  // closing zero.
  const uint8_t n = text ? text[0] : 0;
  if (n) std::memcpy(out, text + 1, n);
  MapText(out, n, 0);
  out[n] = 0;
}
void ToProgramText(const char* text, StringPtr out) {
  // Text past 255 characters is cut off, since the length byte cannot count further. Null gives
  // length 0.
  size_t n = text ? strnlen(text, 255) : 0;
  if (n) std::memcpy(out + 1, text, n);
  out[0] = uint8_t(n);
  MapText(out + 1, int32_t(n), 1);
}

}  // namespace

// Returns 0 when the name, the maker's folder, the library or its start fails; Main then ends the
// start-up. Only a library found in neither folder is reported to the user here.
Boolean BindSpellingLibrary() {
  char name[64] = {0}, maker[MAX_PATH] = {0};
  ML_LoadString(ResourceInstance, kLibraryNameString, name, sizeof name);
  if (name[0] == 0 || !IsPlainModuleFileName(name)) return 0;
  // The maker's folder must be known even when the program's own folder holds the library.
  if (GetHalvardDir(maker, sizeof maker) == 0) return 0;
  // The program's folder, then the maker's; never the current folder or the search path.
  HMODULE library = LoadFrom(ProgramFolder(), name);
  if (library == nullptr) library = LoadFrom(maker, name);
  if (library == nullptr) {
    TellMissing(name);
    return 0;
  }
  // Set before SpellerInit, which looks its export up through this handle. If the start fails, the
  // library stays bound until UnbindSpellingLibrary.
  SpellingLibrary = library;
  return SpellerInit() != 0;
}

void UnbindSpellingLibrary() {
  if (SpellingLibrary == nullptr) return;
  // The library's own shutdown has to run while its code is still loaded. Clearing the handle
  // afterwards makes a second call do nothing, as the normal quit and the fatal exit both come
  // here.
  SpellerFree();
  FreeLibrary(static_cast<HMODULE>(SpellingLibrary));
  SpellingLibrary = nullptr;
}

int32_t SpellerInit() { return Call<kSpInit, int32_t>(); }
int32_t SpellerFree() { return Call<kSpFree, int32_t>(); }

int32_t SpellerLoadSpell(const char* mainPath, const char* userPath, int32_t a, int32_t b,
                         uint8_t* mainPresent, uint8_t* userPresent, int32_t handle) {
  return Call<kSpLoadSpell, int32_t>(mainPath, userPath, a, b, mainPresent, userPresent, handle);
}
int32_t SpellerUnloadSpell(uint8_t* mainPresent, uint8_t* userPresent) {
  return Call<kSpUnloadSpell, int32_t>(mainPresent, userPresent);
}
int32_t SpellerUpdateBallCursor(int32_t a, int32_t b) { return Call<kSpUpdateBallCursor, int32_t>(a, b); }
int32_t SpellerFindBadWord(const char* text, int32_t length, int32_t* wordsChecked,
                           int32_t* wordOffset, int32_t* wordLength, int32_t reserved) {
  return Call<kSpFindBadWord, int32_t>(text, length, wordsChecked, wordOffset, wordLength, reserved);
}

void SpellerOpenSpellDialog(Ptr* dialogRecord, int32_t learn, int32_t automatic, int32_t contextShown,
                            Rect* rect) {
  // The library works on four 32-bit sides while Rect holds 16-bit ones, so they are widened for
  // the call and narrowed again after it.
  int32_t sides[4] = {rect->left, rect->top, rect->right, rect->bottom};
  Ptr record = Call<kSpOpenSpellDialog, Ptr>(dialogRecord, learn, automatic, contextShown,
                                             static_cast<int32_t*>(sides));
  *rect = Rect{int16_t(sides[0]), int16_t(sides[1]), int16_t(sides[2]), int16_t(sides[3])};
  // When the call returns null, the record stored through dialogRecord is used instead.
  if (record == nullptr && dialogRecord != nullptr) record = *dialogRecord;
  if (record == nullptr) return;
  // The dialog reaches the program through these three addresses, written into its record at fixed
  // offsets. Each is copied as 4 bytes, the size of a 32-bit pointer, and the functions must keep
  // their __stdcall signatures.
  void* procs[3] = {reinterpret_cast<void*>(SpellNextTextCallback), reinterpret_cast<void*>(SpellStatusCallback),
                    reinterpret_cast<void*>(SpellReplaceCallback)};
  std::memcpy(record + kSpellRecordNextTextProc, &procs[0], 4);
  std::memcpy(record + kSpellRecordStatusProc, &procs[1], 4);
  std::memcpy(record + kSpellRecordReplaceProc, &procs[2], 4);
}

int32_t SpellerDoSpellDialog(Ptr dialogRecord, StringPtr label, StringPtr finishText, int32_t wordCount,
                             int32_t questionable, int32_t countEveryWord, int32_t useSkipDictionary,
                             void* owner) {
  char labelText[256], finishTextC[256];
  ToWindowsText(label, labelText);
  ToWindowsText(finishText, finishTextC);
  const int32_t result = Call<kSpDoSpellDialog, int32_t>(dialogRecord, static_cast<const char*>(labelText),
                                                         static_cast<const char*>(finishTextC), wordCount,
                                                         questionable, countEveryWord, useSkipDictionary, owner);
  // Both texts are copied back, so the caller's strings take on any change made to the buffers.
  // They may grow to 255 characters, so each needs a full Str255.
  if (label) ToProgramText(labelText, label);
  if (finishText) ToProgramText(finishTextC, finishText);
  return result;
}

void SpellerCloseSpellDialog(Ptr dialogRecord, uint8_t* contextShown, Rect* rect) {
  int32_t sides[4] = {rect->left, rect->top, rect->right, rect->bottom};
  Call<kSpCloseSpellDialog, int32_t>(dialogRecord, contextShown, static_cast<int32_t*>(sides));
  *rect = Rect{int16_t(sides[0]), int16_t(sides[1]), int16_t(sides[2]), int16_t(sides[3])};
}

void SpellerDisposeDialogRecord(Ptr dialogRecord) {
  // The pointer is passed as its own handle, which holds for fixed global memory only. The
  // caller's pointer is dead afterwards.
  if (dialogRecord != nullptr) GlobalFree(reinterpret_cast<HGLOBAL>(dialogRecord));
}

uint16_t SpellerInitAYT(Handle* table) {
  // With the export missing nothing would fill in the table, so it is cleared and the caller is
  // not left with a stray handle.
  if (EntryAddress(kSpInitAYT) == nullptr && table != nullptr) *table = nullptr;
  return uint16_t(Call<kSpInitAYT, int32_t>(table));
}
int32_t SpellerDestroyAYT(Handle table) { return Call<kSpDestroyAYT, int32_t>(table); }

int16_t SpellerFindLastWord(unsigned char* text, int16_t length, Handle table) {
  // The caller's buffer itself is mapped for the call and mapped back after it, so it must be
  // writable and hold length characters.
  MapText(text, length, 0);
  const int32_t result = Call<kSpFindLastWord, int32_t>(text, int32_t(length), table);
  MapText(text, length, 1);
  return int16_t(result);
}
int16_t SpellerSpellLastWord(unsigned char* text, int16_t length, int16_t* position,
                             int16_t* wordStart, int16_t* wordLength, Handle table) {
  MapText(text, length, 0);
  const int32_t result =
      Call<kSpSpellLastWord, int32_t>(text, int32_t(length), position, wordStart, wordLength, table);
  // Runs whether or not the export was found, or the caller's text would stay in the Windows set.
  MapText(text, length, 1);
  return int16_t(result);
}

int32_t SpellerInstallDictionaries(char* mainPath, char* userPath, int16_t* first, int16_t* second,
                                   int32_t reload, int32_t passedOn) {
  return Call<kSpInstallDictionaries, int32_t>(mainPath, userPath, first, second, reload, passedOn);
}
int32_t SpellerSpellingOptions(int16_t* mode, int16_t* placement) {
  return Call<kSpSpellingOptions, int32_t>(mode, placement);
}
int32_t SpellerEditUserDictionary(const char* mainPath, const char* userPath, int32_t first, int32_t second,
                                  uint8_t* mainPresent, uint8_t* userPresent, int32_t ownSession,
                                  int32_t passedOn) {
  return Call<kSpEditUserDictionary, int32_t>(mainPath, userPath, first, second, mainPresent, userPresent,
                                              ownSession, passedOn);
}
void SpellerUpdateRegistry() { Call<kSpUpdateRegistry, void>(); }

// --- what the front-end's dialog calls back ------------------------------------------

int16_t __stdcall SpellNextTextCallback(char* word, char* context, int32_t* wordOffset,
                                        int32_t* instances, uint8_t* dialogRecord) {
  // NextSpellingText works on Str255 copies and 16-bit numbers, and the results are written back
  // through whichever pointers are not null. The word and context buffers must each take 256
  // bytes.
  Str255 w, c;
  ToProgramText(word, w);
  ToProgramText(context, c);
  int16_t offset = int16_t(wordOffset ? *wordOffset : 0), count = int16_t(instances ? *instances : 0);
  const int16_t result = NextSpellingText(w, c, &offset, &count, dialogRecord);
  if (word) ToWindowsText(w, word);
  if (context) ToWindowsText(c, context);
  if (wordOffset) *wordOffset = offset;
  if (instances) *instances = count;
  return result;
}

// The front-end's errors, in the program's set, go to the spelling error display.
void __stdcall SpellStatusCallback(const char* text, int32_t value) {
  Str255 message;
  ToProgramText(text, message);
  ShowSpellingError(message, value);
}

void __stdcall SpellReplaceCallback(const char* replacement) {
  Str255 word;
  // A null replacement arrives as an empty word, and the replacement still goes ahead with it.
  ToProgramText(replacement, word);
  ReplaceMisspelledWord(word);
}
