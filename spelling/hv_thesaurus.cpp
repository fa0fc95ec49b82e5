// The thesaurus: the engine hvthes.dll and its one entry, the parameter block kept with the
// top-level window, opening a thesaurus file, looking up synonyms in the OEM character set,
// and choosing a thesaurus file.
#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <string>

#include "hv_library.h"

namespace {

constexpr char kThesaurusEngine[] = "hvthes.dll";
constexpr char kBlockProperty[] = "WFND";
constexpr size_t kBlockSize = 832;
// Block offsets.
constexpr size_t kCommand = 0, kFirstText = 2, kSecondText = 130, kTextSize = 128, kZero = 276, kLanguage = 280,
                 kResultBuffer = 284, kResultSize = 288, kOpen = 292;
constexpr int16_t kOpenCommand = 32, kSynonymsCommand = 65, kCloseCommand = 37;
constexpr int kNorwegian = 23;
constexpr UINT kStrNoEngine = 5020, kStrFindThesaurus = 5023;

using WordFinder = int32_t(__stdcall*)(uint8_t* block);

// With no window about, the block is kept here instead.
HGLOBAL gWindowlessBlock = nullptr;

// Going up to the root owner lets a dialog and the main window that owns it find the same block.
HWND BlockOwner() {
  HWND active = GetActiveWindow();
  return active ? GetAncestor(active, GA_ROOTOWNER) : nullptr;
}

// Returns the block of the active window's root owner, or the windowless one. GPTR memory is
// fixed, so its handle is also its address and needs no lock.
uint8_t* Block(bool create) {
  HWND owner = BlockOwner();
  HGLOBAL block = owner ? static_cast<HGLOBAL>(GetPropA(owner, kBlockProperty)) : gWindowlessBlock;
  if (!block && create) {
    block = GlobalAlloc(GPTR, kBlockSize);
    if (!block) return nullptr;
    // A block that cannot be attached to the window could not be found again, so it is freed at
    // once.
    if (owner && !SetPropA(owner, kBlockProperty, block)) {
      GlobalFree(block);
      return nullptr;
    }
    if (!owner) gWindowlessBlock = block;
  }
  return static_cast<uint8_t*>(block);
}

void FreeBlock() {
  HWND owner = BlockOwner();
  HGLOBAL block = owner ? RemovePropA(owner, kBlockProperty) : nullptr;
  // The swap takes the windowless block and leaves null in its place, so it cannot be freed twice.
  if (!block) std::swap(block, gWindowlessBlock);
  if (block) GlobalFree(block);
}

void Set16(uint8_t* b, size_t at, int16_t v) { std::memcpy(b + at, &v, sizeof v); }
void Set32(uint8_t* b, size_t at, int32_t v) { std::memcpy(b + at, &v, sizeof v); }
int32_t Get32(const uint8_t* b, size_t at) {
  int32_t v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}

// The engine, loaded by full path when first needed; a missing one is said once per try.
WordFinder Engine(bool sayWhenMissing) {
  HvLibraryState& s = HvState();
  // The handle stays in the library state, so later calls do not load the engine again; after a
  // failure the next call tries once more.
  if (!s.thesaurus) s.thesaurus = LoadHelperLibrary(kThesaurusEngine);
  if (!s.thesaurus) {
    if (sayWhenMissing) {
      char text[128] = {}, caption[128] = {};
      HvLoadString(kStrNoEngine, text, sizeof text);
      HvLoadString(kStrHalvardError, caption, sizeof caption);
      MessageBoxA(GetFocus(), text, caption, MB_OK | MB_ICONINFORMATION);
    }
    return nullptr;
  }
  return reinterpret_cast<WordFinder>(reinterpret_cast<void*>(GetProcAddress(s.thesaurus, "wordfinder")));
}

// Folds the engine's results into a smaller set for callers: 17 becomes 2, and 3, 16, 19 and 83
// all become 1. Values not listed, 0 among them, pass through unchanged.
int Reported(int32_t result) {
  switch (result) {
    case 3:
    case 16:
    case 19:
    case 83:
      return 1;
    case 4:
    case 6:
      return 4;
    case 7:
      return 3;
    case 17:
      return 2;
    case 80:
      return 5;
    default:
      return int(result);
  }
}

int Run(WordFinder engine, uint8_t* block, int16_t command) {
  Set16(block, kCommand, command);
  return Reported(engine(block));
}

// Only the first letter of the file name counts, in either case: a name starting with "n" gives
// 23, and an unlisted letter gives 0.
int LanguageOf(const char* fileName) {
  switch (std::toupper(static_cast<unsigned char>(fileName[0]))) {
    case 'D': return 22;
    case 'F': return 19;
    case 'G': return 18;
    case 'I': return 21;
    case 'K': return 17;
    case 'N': return kNorwegian;
    case 'P': return 20;
    case 'S': return 24;
    case 'U': return 16;
    default: return 0;
  }
}

// Windows set to OEM, and back; for Norwegian ø and Ø stand at 155 and 157 of the OEM text.
void ToOem(char* text, int language) {
  // Converts in place, one byte at a time, so that the two Norwegian letters can bypass the
  // system's conversion.
  for (char* c = text; *c; ++c) {
    const uint8_t b = uint8_t(*c);
    if (language == kNorwegian && (b == 248 || b == 216))
      *c = char(b == 248 ? 155 : 157);
    else
      CharToOemBuffA(c, c, 1);
  }
}
void FromOem(char* text, size_t size, int language) {
  // Stops at the NUL or at the size given, whichever comes first.
  for (size_t i = 0; i < size && text[i]; ++i) {
    const uint8_t b = uint8_t(text[i]);
    if (language == kNorwegian && (b == 155 || b == 157))
      text[i] = char(b == 155 ? 248 : 216);
    else
      OemToCharBuffA(text + i, text + i, 1);
  }
}

}  // namespace

HV_API int OpenWordFinder(const char* path, int, int) {
  const WordFinder engine = Engine(true);
  if (!engine || !path) return 1;
  uint8_t* block = Block(true);
  if (!block) return 1;
  // The block is about to be overwritten, so a thesaurus still open in it is closed first.
  if (Get32(block, kOpen)) Run(engine, block, kCloseCommand);
  // The folder keeps its backslash: "C:\data\nor.dat" splits into "C:\data\" (8 characters) and
  // "nor.dat" (7). A path without a backslash has an empty folder.
  const char* slash = std::strrchr(path, '\\');
  const char* name = slash ? slash + 1 : path;
  const size_t folderLength = size_t(name - path), nameLength = std::strlen(name);
  if (folderLength >= kTextSize || nameLength >= kTextSize || nameLength == 0) return 1;  // no room: no such file
  // Clears both adjoining text fields, bytes 2 to 257, so the copies below, each shorter than 128,
  // end in a NUL.
  std::memset(block + kFirstText, 0, 2 * kTextSize);
  std::memcpy(block + kFirstText, path, folderLength);
  std::memcpy(block + kSecondText, name, nameLength);
  Set32(block, kZero, 0);
  Set32(block, kLanguage, LanguageOf(name));
  Set32(block, kResultSize, -1);
  Set32(block, kOpen, 0);
  return Run(engine, block, kOpenCommand);
}

uint8_t* ThesaurusBlock(bool create) { return Block(create); }

int ThesaurusSynonyms(uint8_t* block, const char* word, int length, char* buffer, int32_t size) {
  const WordFinder engine = Engine(false);
  // A missing engine and unusable arguments both give 5, and no message box appears here.
  if (!engine || !block || !word || !buffer || size <= 0) return 5;
  const int language = int(Get32(block, kLanguage));
  char* text = reinterpret_cast<char*>(block + kFirstText);
  size_t n = length < 0 ? 0 : size_t(length);
  if (n > kTextSize - 1) n = kTextSize - 1;  // the field holds 127 characters and the NUL
  std::memcpy(text, word, n);
  text[n] = '\0';
  ToOem(text, language);
  // If the engine writes nothing, the caller reads an empty string.
  buffer[0] = '\0';
  char* out = buffer;
  std::memcpy(block + kResultBuffer, &out, sizeof out);
  Set32(block, kResultSize, size);
  const int result = Run(engine, block, kSynonymsCommand);
  buffer[size - 1] = '\0';  // whatever came back ends inside the buffer
  FromOem(buffer, size_t(size), language);
  // The word is turned back as well, so the block holds it in the Windows set between calls.
  FromOem(text, kTextSize, language);
  return result;
}

HV_API int WordFinderSynonyms(const char* word, int length, char* buffer, int32_t* size) {
  if (!size) return 5;
  // Without the engine no block is created, and the null passed instead makes the lookup return 5.
  return ThesaurusSynonyms(Engine(false) ? Block(true) : nullptr, word, length, buffer, *size);
}

HV_API int CloseWordFinder() {
  if (!HvState().thesaurus) return 0;
  const WordFinder engine = Engine(false);
  uint8_t* block = Block(false);
  int result = 0;
  // The engine is told to close while its block still exists; FreeBlock follows whatever the
  // result.
  if (engine && block) result = Run(engine, block, kCloseCommand);
  FreeBlock();
  return result;
}

HV_API int InstallThesaurus(char* path) {
  if (!path) return 0;
  char folder[MAX_PATH] = {}, title[128] = {};
  HvMakerDirectory(folder, HvState().instance);
  HvLoadString(kStrFindThesaurus, title, sizeof title);
  HRSRC found = FindResourceA(HvState().instance, "THESAURUSFILEEXTLIST", "FILEEXTLIST");
  HGLOBAL loaded = found ? LoadResource(HvState().instance, found) : nullptr;
  char chosen[256] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetFocus();
  // The filter is the resource's own memory, which stays valid while the module is loaded and is
  // not freed here.
  ofn.lpstrFilter = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  ofn.lpstrFile = chosen;
  ofn.nMaxFile = sizeof chosen;  // the callers' path buffers hold 256 bytes
  ofn.lpstrInitialDir = folder[0] ? folder : nullptr;
  ofn.lpstrTitle = title;
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(CenterHookProc);
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK |
              (HvIsWindows95() ? OFN_EXPLORER : 0);
  // On cancel or failure the caller's path is left as it was.
  if (!GetOpenFileNameA(&ofn)) return 0;
  std::strcpy(path, chosen);
  return 1;
}
