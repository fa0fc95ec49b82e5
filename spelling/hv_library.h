// HVLNGENU's module state and the routines its files share. Every export is stdcall
// under its plain name (HVLNGENU.def); every argument is 32 bits.
#pragma once

#include <windows.h>

#include <cstdint>

#define HV_API extern "C" __stdcall

// Module state: one copy per loaded library.
struct HvLibraryState {
  HINSTANCE instance = nullptr;  // recorded by DllMain for every reason
  HMODULE engine = nullptr;      // none until SPInitSpeller succeeds
  HBRUSH dialogBrush = nullptr;  // from SPInitSpellerWithBrush
  bool sessionInUse = false;     // a main dictionary is open
  bool userTextPanelShown = false;  // the User Dictionary dialog opens as it was left
  HMODULE thesaurus = nullptr;      // hvthes.dll, once a thesaurus call needed it
};
HvLibraryState& HvState();

// Platform tests: GetVersionExA's platform id 1 (Windows 95) and 0 (Win32s).
bool HvIsWindows95();
bool HvIsWin32s();

// The library's own string `id`; false when it has none.
bool HvLoadString(UINT id, char* buffer, int size);

// A library the front-end calls on (the engines), by full path only: beside HVLNGENU, then
// in the maker directory; never from the current folder or the search path.
HMODULE LoadHelperLibrary(const char* file);

// The folder of HVLNGENU itself, with a trailing backslash.
bool HvLibraryFolder(char* buffer, DWORD size);
// The [Halvard] "Halvard Directory" of HALVARD.INI in the Windows folder, read without
// asking anyone; false when none is recorded.
bool HvRecordedMakerDirectory(char* buffer, DWORD size);

// The session's check of one word (user dictionary included): 0 when it is known or no
// session is open, else the engine's result.
int SpellSessionWord(const char* word);
// The library's break table (256 bytes) from its BreakChars and AbbrevChar resources; false
// when BreakChars is missing.
bool LoadBreakTable(uint8_t* table);
// The open session's user dictionary record; none without a session or user dictionary.
void* SessionUserRecord();
// The session's engine context; none without a session.
void* SessionContext();
// The dictionary record checks are made with: the user dictionary, else the temporary one.
void* SessionCheckRecord();
// The temporary dictionary of the words skipped in the Spelling dialog: made under a file
// named by the system (prefix "hvrs"), then closed and its file deleted (0, or the error).
void* SessionSkippedWords();
bool OpenSkippedWords();
int CloseSkippedWords();
// The thesaurus block (832 bytes) kept with the top-level window, and a synonyms lookup
// through it (the reported result; 5 without an engine or block).
uint8_t* ThesaurusBlock(bool create);
int ThesaurusSynonyms(uint8_t* block, const char* word, int length, char* buffer, int32_t size);
// Learning a word into the session's user dictionary: 0, or the code to show (26 several
// words, 5411 already known, 1 too long, else the engine's).
int AddUserDictionaryWord(const char* word);

HV_API int SP_LoadSpell(const char* mainPath, const char* userPath, int, int, uint8_t* mainFlag,
                        uint8_t* userFlag, int);
HV_API int SP_UnloadSpell(uint8_t* mainFlag, uint8_t* userFlag);
HV_API int SP_EditUserDictionary(const char* mainPath, const char* userPath, int first, int second,
                                 uint8_t* mainFlag, uint8_t* userFlag, int ownSession, int passedOn);
HV_API int SPInitSpeller();

HV_API int ShowSpellerError(HWND owner, int code);
// A maker template asked as a question (Yes, No; No the default): IDYES or IDNO.
int HalvardQuestion(int templateId, UINT captionId, const char* insert1);
HV_API int HvMakerDirectory(char* buffer, HMODULE module);
HV_API int HSetProp(HWND window, uint32_t key, uint32_t value);
HV_API uint32_t HGetProp(HWND window, uint32_t key);
HV_API uint32_t HRemoveProp(HWND window, uint32_t key);
HV_API int SPCenterWindow(HWND window);
HV_API UINT_PTR CenterHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HV_API int HalvardError1(HMODULE module, int templateId, const char* insert1);
HV_API int FileExists(const char* path);
HV_API int SP_HFIsFileInPath(char* name, int capacity, HMODULE module, int, int, int);
// The maker profile routines (exported as ML_GetHalvardProfileString and the like): they act
// on Win32s only, and are not the toolbox layer's routines of those names.
HV_API int HvProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                      int size, HMODULE module);

// Error and message ids used by the code (texts in HVLNGENU.rc).
constexpr int kMsgCannotFindEngine = 23;
constexpr UINT kStrHalvardError = 5306;
constexpr UINT kStrFindHalvardDirectory = 5305;
constexpr UINT kStrUserDirectory = 5126;
constexpr UINT kStrAnErrorOccurred = 5400;
constexpr int kErrMainDictionary = 5401;
constexpr int kErrUserDictionary = 5402;
constexpr int kErrNoMemory = 5403;
constexpr int kErrCharTable = 5404;
constexpr int kErrSpellerInUse = 5407;
constexpr int kErrMissingEntry = 5301;
constexpr int kErrMultipleWords = 26;
constexpr int kErrWordTooLong = 1;
constexpr UINT kStrImportFileError = 5405;
constexpr UINT kStrExportFileError = 5406;
constexpr UINT kStrConfirmCancelText = 5409;
constexpr UINT kStrConfirmCancel = 5410;
constexpr int kErrWordKnown = 5411;
constexpr int kErrWordNotInUserDictionary = 5414;
constexpr int kErrExportWrite = 5415;
constexpr int kErrExportDiskFull = 5416;
constexpr int kErrNotText = 5418;
constexpr UINT kStrImportComplete = 5420;
constexpr UINT kStrImport = 5421;
constexpr UINT kStrExportComplete = 5422;
constexpr UINT kStrExport = 5423;
constexpr int kErrChangesKept = 5428;
constexpr UINT kStrTextFileShow = 5503;
constexpr UINT kStrTextFileHide = 5504;
