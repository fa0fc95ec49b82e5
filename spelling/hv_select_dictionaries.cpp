// The Select Dictionaries dialog: the system's open-file dialog with a dictionary-kind
// chooser and Edit, None and New; a chosen file is checked with the engine (a shortcut is
// followed to its target) before it replaces the current one, and the session is reopened.
#include <windows.h>

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "hv_engine.h"
#include "hv_library.h"

namespace {

// The numbers matter: a kind indexes kPatterns directly, and kind - 1 gives its slot in paths, its
// bit in a kinds mask and its offset from kStrKindFirst. Hyphenation, 4, is therefore paths[3],
// mask bit 8 and string 5123.
enum Kind : int16_t { kNoKind = 0, kMain = 1, kUser = 2, kThesaurus = 3, kHyphenation = 4 };
// These share the result field with Kind, so they must not collide with 1 to 4. A result of 1 to 4
// means a file of that kind was accepted, and 0 means the dialog was cancelled.
enum : int16_t { kResultNone = 6, kResultEditUser = 10, kResultEditHyphenation = 11 };
enum : int { kItemKind = 1000, kItemEdit = 1001, kItemNone = 1024, kItemNew = 1025, kItemCurrent = 1092,
             kItemFileTypes = 1136, kItemName = 1152 /* edt1 */, kItemNameCombo = 1148 /* cmb13 */ };
constexpr UINT kStrKindFirst = 5120, kStrCreateFile = 5307, kStrNone = 5608, kStrTitle = 5609;
constexpr int kErrCannotCreate = 5408, kErrMainFirst = 5427, kErrInstalled = 5425, kErrInvalid = 5426;
constexpr int kErrReadOnly = 14;
constexpr int kMsgReplaceFile = 24;
// Counts the terminator. Accept refuses longer paths, and the plain strcpy calls into and out of
// gChosen depend on that.
constexpr size_t kPathSize = 256;
// Indexed by Kind; the first entry only holds the place of kNoKind.
const char* const kPatterns[] = {"", "*.msp", "*.usp", "*.mth", "*.chy"};

// Handed to the hook as the dialog's custom data (26 bytes).
#pragma pack(push, 2)
struct SelectionBlock {
  // An entry may be null when the caller does not offer that kind, so PathOf can return null and
  // its users test for it.
  char* paths[4];  // main, user, thesaurus, hyphenation: the caller's 256-byte buffers
  // Written by the hook and read by RunSelection once the dialog has closed; this is how Edit,
  // None and New tell themselves apart from a plain Cancel.
  int16_t result;
  int16_t reload;
  int32_t passedOn;
  // A bit mask, bit kind - 1 for each kind offered.
  int16_t kinds;
};
#pragma pack(pop)
// Four 4-byte pointers, two 16-bit fields, a 32-bit one and a last 16-bit one make 16 + 4 + 4 + 2
// = 26, so this holds only with 32-bit pointers and the 2-byte packing.
static_assert(sizeof(SelectionBlock) == 26, "the selection block is 26 bytes");

UINT gFileNameOk = 0;      // "commdlg_FileNameOK", registered by the hook
// Emptied before each dialog, filled by Accept or Edit, and copied to the caller's buffer by
// RunSelection after the dialog closes.
char gChosen[MAX_PATH];    // the file the dialog accepted, shortcuts followed

// The one switch between the dialog styles. RunSelection picks the flags and template by it and
// the hook finds its controls by it, so both must get the same answer.
bool Explorer() { return HvIsWindows95(); }

std::string LibraryText(UINT id) {
  char text[256] = {};
  HvLoadString(id, text, sizeof text);
  return text;
}

char* PathOf(SelectionBlock* b, int kind) { return kind >= kMain && kind <= kHyphenation ? b->paths[kind - 1] : nullptr; }

// The dialog that owns the standard controls: the hook's own in the old style, its parent
// in the explorer style.
HWND FileDialog(HWND hook) { return Explorer() ? GetParent(hook) : hook; }

SelectionBlock* BlockOf(HWND hook) { return reinterpret_cast<SelectionBlock*>(GetWindowLongPtrA(hook, DWLP_USER)); }

// Lists the kinds of the mask in ascending order; kinds needs room for four. Mask 10, binary 1010,
// gives {2, 4} and returns 2.
int KindsIn(int16_t mask, int* kinds) {
  int n = 0;
  for (int k = kMain; k <= kHyphenation; ++k)
    if (mask & (1 << (k - 1))) kinds[n++] = k;
  return n;
}

// Turns the chooser's position into a kind, which works only while the chooser lists the offered
// kinds in KindsIn's order. With mask 10, position 1 is hyphenation. No selection (CB_ERR is -1)
// or a position past the list counts as main.
int CurrentKind(HWND hook) {
  int kinds[4];
  const int n = KindsIn(BlockOf(hook)->kinds, kinds);
  const LRESULT at = Explorer() ? SendDlgItemMessageA(FileDialog(hook), kItemFileTypes, CB_GETCURSEL, 0, 0)
                                : SendDlgItemMessageA(hook, kItemKind, CB_GETCURSEL, 0, 0);
  return at >= 0 && at < n ? kinds[at] : kMain;
}

// Tests by really opening the file, which also catches access rights that the attributes do not
// show. OPEN_EXISTING keeps the test from creating a file, and the sharing flags let it pass while
// another program has the file open with compatible sharing.
bool WritableFile(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool Exists(const char* path) {
  const DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Shows the current file of the kind and enables Edit, None and New for it.
void ShowKind(HWND hook, int kind) {
  SelectionBlock* b = BlockOf(hook);
  const char* path = PathOf(b, kind);
  // The temporary string from LibraryText lives to the end of this full expression, so its c_str()
  // is still valid during the call.
  SetDlgItemTextA(hook, kItemCurrent, path && path[0] ? path : LibraryText(kStrNone).c_str());
  const bool present = path && path[0];
  // A user dictionary must be writable to be edited; for hyphenation a path is enough. Main and
  // thesaurus files never enable Edit.
  EnableWindow(GetDlgItem(hook, kItemEdit),
               (kind == kUser && present && WritableFile(path)) || (kind == kHyphenation && present));
  EnableWindow(GetDlgItem(hook, kItemNone), kind == kUser);
  EnableWindow(GetDlgItem(hook, kItemNew), kind == kUser);
}

void SetPattern(HWND hook, int kind) {
  HWND dialog = FileDialog(hook);
  if (Explorer()) return;  // the explorer dialog's own type combo changes its pattern
  SetDlgItemTextA(dialog, kItemName, kPatterns[kind]);
  // With a wildcard in the name field, OK makes the old-style dialog refresh its list instead of
  // closing.
  SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // lists the files of that pattern
}

// Follows a shortcut to its target with the system's shell link object; "" when it cannot.
std::string ShortcutTarget(HWND owner, const char* path) {
  static const CLSID kShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  static const IID kShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  static const IID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  HMODULE ole = GetModuleHandleA("ole32.dll");
  if (!ole) {
    char system[MAX_PATH];
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    // The appended name needs 10 characters and a terminator. The longest n let through is 247,
    // which ends at 258 of the 260 bytes. A return value of MAX_PATH or more, meaning the buffer
    // was too small, is refused here too.
    if (n == 0 || n + 12 >= MAX_PATH) return "";
    std::strcat(system, "\\ole32.dll");
    ole = LoadLibraryA(system);  // a full path: never another ole32.dll from the search path
  }
  if (!ole) return "";
  using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  using Initialize = HRESULT(WINAPI*)(LPVOID);
  using Uninitialize = void(WINAPI*)();
  auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")));
  auto initialize = reinterpret_cast<Initialize>(reinterpret_cast<void*>(GetProcAddress(ole, "CoInitialize")));
  auto uninitialize = reinterpret_cast<Uninitialize>(reinterpret_cast<void*>(GetProcAddress(ole, "CoUninitialize")));
  if (!create || !initialize || !uninitialize) return "";
  const HRESULT started = initialize(nullptr);  // S_FALSE: the thread had it already
  std::string target;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(create(kShellLink, nullptr, CLSCTX_INPROC_SERVER, kShellLinkA, reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t wide[MAX_PATH];
      // IPersistFile takes wide paths only, hence the conversion; it returns 0 when the path does
      // not fit, and the target then stays empty.
      if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) && SUCCEEDED(file->Load(wide, STGM_READ)) &&
          SUCCEEDED(link->Resolve(owner, SLR_ANY_MATCH))) {
        char found[MAX_PATH] = {};
        // GetPath answers S_FALSE when the link has no file path, which SUCCEEDED would let
        // through, so the test is for S_OK itself.
        if (link->GetPath(found, MAX_PATH, nullptr, 0) == S_OK) target = found;
      }
      file->Release();
    }
    link->Release();
  }
  // Only a successful CoInitialize, S_FALSE included, needs its CoUninitialize. If it failed
  // because the thread already uses another threading mode, there is nothing to balance. Both
  // interfaces are released by this point, as they must be.
  if (started == S_OK || started == S_FALSE) uninitialize();
  return target;
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && _stricmp(s.c_str() + s.size() - n, tail) == 0;
}

// Whether the file may become the current one of its kind; refusals are said here.
bool Accept(HWND hook, std::string path, int kind) {
  SelectionBlock* b = BlockOf(hook);
  // Everything below, the length check included, then applies to the target and not to the
  // shortcut. The comparison ignores case, so ".LNK" counts too.
  if (EndsWith(path, ".lnk")) path = ShortcutTarget(hook, path.c_str());
  // Reached with an unresolved shortcut; the dialog stays open without a message.
  if (path.empty()) return false;
  if (path.size() >= kPathSize) {  // the callers' buffers hold 255 characters
    ShowSpellerError(hook, kErrInvalid);
    return false;
  }
  const char* current = PathOf(b, kind);
  if (current && _stricmp(current, path.c_str()) == 0) {
    ShowSpellerError(hook, kErrInstalled);
    return false;
  }
  // The checks below call the engine, so it is started on first need.
  if (!HvState().engine) SPInitSpeller();
  // Main and user files are verified by the engine; thesaurus and hyphenation files pass with the
  // length and same-file checks alone.
  if (kind == kMain && EngVerifyMainDictionary(path.c_str()) != 0) {
    ShowSpellerError(hook, kErrInvalid);
    return false;
  }
  if (kind == kUser) {
    // Tested before the engine sees the path, so that a missing file gets its own message and not
    // the one for an invalid file.
    if (!Exists(path.c_str())) {
      ShowSpellerError(hook, kErrUserDictionary);
      return false;
    }
    if (EngVerifyUserDictionary(path.c_str()) != 0) {
      ShowSpellerError(hook, kErrInvalid);
      return false;
    }
    if (!WritableFile(path.c_str())) {
      ShowSpellerError(hook, kErrReadOnly);
      return false;
    }
  }
  std::strcpy(gChosen, path.c_str());
  // After Edit the result already names the edit, and RunSelection needs that code to remain;
  // otherwise the accepted kind becomes the result.
  if (b->result != kResultEditUser && b->result != kResultEditHyphenation) b->result = int16_t(kind);
  return true;
}

// `chosen`: in the explorer style, the full path the dialog hands its file-OK notice.
std::string FullName(HWND hook, const char* chosen) {
  char name[MAX_PATH] = {};
  if (Explorer()) {
    if (chosen) return chosen;
    SendMessageA(FileDialog(hook), CDM_GETFILEPATH, MAX_PATH, LPARAM(name));
    return name;
  }
  GetDlgItemTextA(hook, kItemName, name, MAX_PATH);
  if (std::strpbrk(name, "*?")) return "";  // a pattern: refused silently
  char full[MAX_PATH] = {};
  // Completes a bare name against the current directory, since Accept compares full paths and the
  // caller keeps what is stored.
  if (!GetFullPathNameA(name, MAX_PATH, full, nullptr)) return "";
  return full;
}

bool Validate(HWND hook, const char* chosen = nullptr) {
  SelectionBlock* b = BlockOf(hook);
  int kind = CurrentKind(hook);
  // An edit request fixes the kind, whatever the chooser shows by now.
  if (b->result == kResultEditUser) kind = kUser;
  if (b->result == kResultEditHyphenation) kind = kHyphenation;
  const std::string path = FullName(hook, chosen);
  return !path.empty() && Accept(hook, path, kind);
}

// "Ne&w": an empty user dictionary under the typed name, then accepted like a chosen one.
void NewUserDictionary(HWND hook) {
  SelectionBlock* b = BlockOf(hook);
  HWND dialog = FileDialog(hook);
  char name[MAX_PATH] = {};
  GetDlgItemTextA(dialog, Explorer() ? kItemNameCombo : kItemName, name, MAX_PATH);
  if (!name[0]) {
    EnableWindow(GetDlgItem(hook, kItemNew), FALSE);
    ShowSpellerError(hook, kErrCannotCreate);
    return;
  }
  std::string path = name;
  // The extension is added when the last component has no dot: "words" becomes "words.usp", and
  // "C:\my.dir\words" gets it too because its last dot lies before the last backslash. "words.txt"
  // is kept as typed.
  if (!std::strrchr(name, '.') || std::strrchr(name, '.') < std::strrchr(name, '\\')) path += ".usp";
  char full[MAX_PATH] = {};
  if (!GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr)) return;
  if (Exists(full)) {
    std::string shown = full;
    CharUpperA(shown.data());
    if (HalvardQuestion(kMsgReplaceFile, kStrCreateFile, shown.c_str()) != IDYES) return;
  }
  // Creates the file or empties an existing one, which shows whether the place can be written. It
  // is opened without sharing, so the handle has to be closed before the engine is given the same
  // path.
  HANDLE file = CreateFileA(full, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowSpellerError(hook, kErrCannotCreate);
    return;
  }
  CloseHandle(file);
  if (!HvState().engine) SPInitSpeller();
  alignas(4) uint8_t record[20] = {};
  const int32_t created = EngCreateUserDictionary(record, full, 0);
  if (created != 0) {
    ShowSpellerError(hook, created);
    return;
  }
  // The record was needed only to create the dictionary. It is closed before Accept, which has the
  // engine verify the file and opens it for writing.
  EngCloseUserDictionary(record);
  b->result = kUser;
  if (Accept(hook, full, kUser)) {
    if (Explorer()) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // the result already says what was chosen
    } else {
      SetDlgItemTextA(dialog, kItemName, full);
      // OK brings the file-OK message, so the new file goes through Validate once more on its way
      // out.
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
  }
}

void Edit(HWND hook) {
  SelectionBlock* b = BlockOf(hook);
  // Editing needs a main dictionary in place, for a hyphenation file as well.
  if (!b->paths[0] || !b->paths[0][0]) {
    ShowSpellerError(hook, kErrMainFirst);
    return;
  }
  const int kind = CurrentKind(hook);
  // The result is set before Cancel is posted, because GetOpenFileNameA then reports failure and
  // RunSelection can recognise the edit only by this code.
  b->result = kind == kHyphenation ? kResultEditHyphenation : kResultEditUser;
  const char* path = PathOf(b, kind == kHyphenation ? kHyphenation : kUser);
  if (path) std::strcpy(gChosen, path);
  PostMessageA(FileDialog(hook), WM_COMMAND, IDCANCEL, 0);
}

void NameChanged(HWND hook) {
  HWND dialog = FileDialog(hook);
  char name[MAX_PATH] = {};
  GetDlgItemTextA(dialog, Explorer() ? kItemNameCombo : kItemName, name, MAX_PATH);
  EnableWindow(GetDlgItem(dialog, IDOK), name[0] != 0);
  if (CurrentKind(hook) != kUser) return;
  // New is offered only for a simple name: not empty, no leading dot, no spaces and no wildcards.
  const bool plain = name[0] && name[0] != ' ' && name[0] != '.' && !std::strpbrk(name, " *?");
  bool exists = false;
  char folder[MAX_PATH] = {};
  // The name is looked up in the folder HvMakerDirectory gives, with a backslash added only where
  // the folder does not end in one.
  if (plain && HvMakerDirectory(folder, HvState().instance) && folder[0])
    exists = Exists((std::string(folder) + (folder[std::strlen(folder) - 1] == '\\' ? "" : "\\") + name).c_str());
  EnableWindow(GetDlgItem(hook, kItemNew), plain && !exists);
}

void StartHook(HWND hook, const OPENFILENAMEA* ofn) {
  // At WM_INITDIALOG lParam is the OPENFILENAMEA itself, and lCustData holds the block. Keeping it
  // in DWLP_USER is what lets BlockOf answer for every later message.
  auto* b = reinterpret_cast<SelectionBlock*>(ofn->lCustData);
  SetWindowLongPtrA(hook, DWLP_USER, LONG_PTR(b));
  gFileNameOk = RegisterWindowMessageA(FILEOKSTRINGA);
  // Starts on the user dictionary only when both a main and a user path are set.
  const bool onUser = b->paths[0] && b->paths[0][0] && b->paths[1] && b->paths[1][0];
  const int start = onUser ? kUser : kMain;
  int kinds[4];
  const int n = KindsIn(b->kinds, kinds);
  // Only the old-style template has a kind chooser to fill; in the explorer style the dialog's own
  // file-type combo does that work. Strings are added in KindsIn's order, as CurrentKind expects.
  if (!Explorer()) {
    SPCenterWindow(hook);
    for (int i = 0; i < n; ++i)
      SendDlgItemMessageA(hook, kItemKind, CB_ADDSTRING, 0, LPARAM(LibraryText(kStrKindFirst + UINT(kinds[i]) - 1).c_str()));
    for (int i = 0; i < n; ++i)
      if (kinds[i] == start) SendDlgItemMessageA(hook, kItemKind, CB_SETCURSEL, WPARAM(i), 0);
  }
  ShowKind(hook, start);
}

}  // namespace

// Serves both dialog styles. WM_INITDIALOG ties the selection block to the window; buttons set the
// block's result and close the dialog through a posted Cancel; the file-OK notices run Validate,
// which can hold the dialog open.
HV_API UINT_PTR InstallDictHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    StartHook(hook, reinterpret_cast<const OPENFILENAMEA*>(lParam));
    return TRUE;
  }
  if (!BlockOf(hook)) return FALSE;  // the dialog's own set-up comes before the hook's
  if (gFileNameOk && message == gFileNameOk) return Validate(hook) ? 0 : 1;  // non-zero keeps it open
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kItemKind:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            SetPattern(hook, CurrentKind(hook));
            ShowKind(hook, CurrentKind(hook));
          }
          break;
        case kItemName:
          if (HIWORD(wParam) == EN_CHANGE) NameChanged(hook);
          break;
        case kItemEdit:
          Edit(hook);
          return TRUE;
        case kItemNone:
          // Unlike a plain Cancel, this leaves a result behind, by which RunSelection clears the
          // user path.
          BlockOf(hook)->result = kResultNone;
          PostMessageA(FileDialog(hook), WM_COMMAND, IDCANCEL, 0);
          return TRUE;
        case kItemNew:
          NewUserDictionary(hook);
          return TRUE;
      }
      break;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
      if (notice->hdr.code == CDN_FILEOK) {
        const bool ok = Validate(hook, notice->lpOFN ? notice->lpOFN->lpstrFile : nullptr);
        // A dialog procedure answers WM_NOTIFY through DWLP_MSGRESULT, which counts only when TRUE
        // is returned; non-zero there keeps the dialog open.
        SetWindowLongPtrA(hook, DWLP_MSGRESULT, ok ? 0 : 1);
        return TRUE;
      }
      if (notice->hdr.code == CDN_TYPECHANGE) ShowKind(hook, CurrentKind(hook));
      break;
    }
  }
  return FALSE;
}

namespace {

// Chooses the filter resource by mask: 15 for all four kinds, 7 for all but hyphenation, any other
// mask the short list. Its entries have to follow KindsIn's order, because CurrentKind reads
// positions. The text belongs to the module and is not freed.
const char* FilterFor(int16_t kinds) {
  const char* name = kinds == 15 ? "DICTIONARYFILEEXTLISTEX" : kinds == 7 ? "DICTIONARYFILEEXTLISTEXEX" : "DICTIONARYFILEEXTLIST";
  HRSRC found = FindResourceA(HvState().instance, name, "FILEEXTLIST");
  HGLOBAL loaded = found ? LoadResource(HvState().instance, found) : nullptr;
  return loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
}

// "C:\dict\a.usp" gives "C:\dict"; a bare file name gives an empty string, and RunSelection tries
// its next source.
std::string FolderOf(const char* path) {
  if (!path || !path[0]) return "";
  const char* slash = std::strrchr(path, '\\');
  return slash ? std::string(path, size_t(slash - path)) : "";
}

// SP_LoadSpell refuses while a session exists, so the old one is closed first. The flags are set
// anew because they are both input and output.
void Reload(SelectionBlock* b, bool withUser) {
  uint8_t mainFlag = 1, userFlag = 1;
  SP_UnloadSpell(&mainFlag, &userFlag);
  mainFlag = 1;
  userFlag = withUser && b->paths[1] && b->paths[1][0] ? 1 : 0;
  SP_LoadSpell(b->paths[0], withUser ? b->paths[1] : "", 0, 0, &mainFlag, &userFlag, b->passedOn);
}

int RunSelection(char* mainPath, char* userPath, char* thesaurusPath, char* hyphenationPath, int reload, int passedOn,
                 int16_t kinds) {
  const char* filter = FilterFor(kinds);
  // Without the filter no dialog appears, and the caller gets the same 0 as after a Cancel.
  if (!filter) return 0;
  SelectionBlock b = {{mainPath, userPath, thesaurusPath, hyphenationPath}, 0, int16_t(reload ? 1 : 0), passedOn, kinds};
  gChosen[0] = '\0';
  char name[MAX_PATH] = {};
  // The starting folder is that of the user dictionary, else of the main one, else the folder from
  // HvMakerDirectory.
  std::string folder = FolderOf(userPath);
  if (folder.empty()) folder = FolderOf(mainPath);
  char maker[MAX_PATH] = {};
  if (folder.empty() && HvMakerDirectory(maker, HvState().instance)) folder = maker;
  const std::string title = LibraryText(kStrTitle);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetFocus();
  ofn.hInstance = HvState().instance;
  ofn.lpstrFilter = filter;
  // Counted from 1, so 2 is the second filter entry.
  ofn.nFilterIndex = userPath && userPath[0] ? 2 : 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // The block is on this stack frame, which outlasts the modal dialog.
  ofn.lCustData = LPARAM(&b);
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(InstallDictHookProc);
  ofn.lpstrTitle = title.c_str();  // else the system's "Open" would replace the template's caption
  if (Explorer()) {
    ofn.Flags |= OFN_EXPLORER;
    ofn.lpTemplateName = "Install95Dlg";
  } else {
    ofn.lpTemplateName = "InstallDlg";
  }
  const bool ok = GetOpenFileNameA(&ofn) != 0;
  const int result = b.result;
  auto store = [&](int kind) {
    if (char* target = PathOf(&b, kind)) std::strcpy(target, gChosen);
  };
  if (ok || result == kUser) {  // New in the explorer style ends through Cancel
    // A session holds only main and user dictionaries, so a new thesaurus or hyphenation file does
    // not reopen it.
    const bool reloads = reload && (result == kMain || result == kUser || result == kResultEditUser);
    if (reloads) {
      uint8_t mainFlag = 1, userFlag = 1;
      SP_UnloadSpell(&mainFlag, &userFlag);
    }
    if (result == kMain && gChosen[0]) store(kMain);
    if (result == kUser || result == kResultEditUser) store(kUser);
    if (result == kThesaurus) store(kThesaurus);
    if (result == kHyphenation || result == kResultEditHyphenation) store(kHyphenation);
    // The paths are stored by now, so the new session opens the new files. Reload's own unload
    // finds no session and does nothing.
    if (reloads) Reload(&b, true);
  } else if (result == kResultNone) {
    if (userPath) userPath[0] = '\0';
    if (reload) Reload(&b, false);
  } else if (result == kResultEditUser) {
    store(kUser);
  } else if (result == kResultEditHyphenation) {
    store(kHyphenation);
  }
  return result;
}

}  // namespace

HV_API int SP_InstallDictionariesExEx(char* mainPath, char* userPath, char* thesaurusPath, char* hyphenationPath,
                                      int16_t*, int16_t*, int reload, int passedOn, int kinds) {
  return RunSelection(mainPath, userPath, thesaurusPath, hyphenationPath, reload, passedOn, int16_t(kinds));
}

// 15 is 1 + 2 + 4 + 8, all four kinds.
HV_API int SP_InstallDictionariesEx(char* mainPath, char* userPath, char* thesaurusPath, char* hyphenationPath,
                                    int16_t*, int16_t*, int reload, int passedOn) {
  return RunSelection(mainPath, userPath, thesaurusPath, hyphenationPath, reload, passedOn, 15);
}

// 3 is 1 + 2, main and user only, so the two null paths are never chosen for.
HV_API int SP_InstallDictionaries(char* mainPath, char* userPath, int16_t*, int16_t*, int reload, int passedOn) {
  return RunSelection(mainPath, userPath, nullptr, nullptr, reload, passedOn, 3);
}

HV_API int SP_InstallDictionariesFull(char* mainPath, char* userPath, int16_t* first, int16_t* second, int reload,
                                      int passedOn) {
  // A bounded copy of at most 255 characters; the zeroed last byte terminates it. The dialog works
  // on the copy, which goes back to the caller only after a user dictionary was chosen.
  char user[kPathSize] = {};
  if (userPath) std::strncpy(user, userPath, kPathSize - 1);
  const int result = RunSelection(mainPath, user, nullptr, nullptr, reload, passedOn, 3);
  switch (result) {
    case kMain:
      return mainPath && mainPath[0] ? 0 : 1;
    case kUser:
      if (userPath) std::strcpy(userPath, user);
      return user[0] ? 0 : 1;
    case kResultNone:
      if (userPath) userPath[0] = '\0';
      return 1;
    // Here the editor is opened at once, where the other entry points only return the code; first
    // and second are used in this case alone, and null counts as 0.
    case kResultEditUser: {
      uint8_t mainFlag = 1, userFlag = 1;
      SP_EditUserDictionary(mainPath, user, first ? *first : 0, second ? *second : 0, &mainFlag, &userFlag,
                            reload ? 0 : 1, passedOn);
      return 0;
    }
    default:
      return 0;
  }
}
