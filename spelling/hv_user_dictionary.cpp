// The User Dictionary dialog: the words of the session's user dictionary, added and removed at
// once through the engine, imported from and exported to plain text files. Cancel puts back
// the copy of the dictionary file taken before the dialog opened.
#include <windows.h>

#include <commdlg.h>

#include <cstring>
#include <string>

#include "hv_engine.h"
#include "hv_library.h"
#include "sp_break_table.h"
#include "sp_short_path.h"
#include "sp_word_import.h"

namespace {

enum : int {
  kItemPath = 201,
  kItemWords = 202,
  kItemAdd = 203,
  kItemRemove = 204,
  kItemEntry = 205,
  kItemTextFile = 206,
  kItemExport = 207,
  kItemImport = 208,
  kItemPanelEdge = 209,
};
// Typing in the entry is held to this many characters by StartDialog, and the buffers in AddEntry
// and RemoveEntry have one byte more for the NUL.
constexpr int kLongestEntry = 50;
// Window properties of the dialog (list 1).
constexpr uint32_t kPropZero = 4, kPropPath = 6, kPropChanged = 9;

// Gives an empty string when HvLoadString reports 0, so callers can hand the result straight to a
// Windows call.
std::string LibraryText(UINT id) {
  char buffer[512];
  return HvLoadString(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

int ShowText(HWND owner, UINT textId, UINT captionId, UINT style) {
  // Both temporary strings live until MessageBoxA returns, so the pointers stay valid while the
  // box is open.
  return MessageBoxA(owner, LibraryText(textId).c_str(), LibraryText(captionId).c_str(), style);
}

// A filter list of the library: pairs of NUL-ended texts, ended by an empty one.
const char* FilterList(const char* name) {
  // The resource memory belongs to the module, so nobody frees the returned pointer. When the list
  // is missing the result is null, and the file dialog then shows no filters.
  HRSRC found = FindResourceA(HvState().instance, name, "FILEEXTLIST");
  HGLOBAL loaded = found ? LoadResource(HvState().instance, found) : nullptr;
  return loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
}

// LB_GETTEXT takes no buffer size, so the length is checked first. LB_ERR is negative and ends up
// in the same refusal.
bool EntryMatches(HWND list, LRESULT index, const char* text) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
  if (length < 0 || length > kLongestImportedWord) return false;
  char entry[kLongestImportedWord + 1];
  SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(entry));
  return std::strcmp(entry, text) == 0;
}

// The entry equal to `text`, letter case included (the list's own search ignores case).
LRESULT FindExactEntry(HWND list, const char* text) {
  // Starting from -1 searches from the top. Each further search begins after the last hit and
  // wraps round, so meeting the first hit again means all candidates were tried. With "Polish" at
  // 3 and "polish" at 4, a search for "polish" rejects 3 and returns 4, while "POLISH" visits 3, 4
  // and 3 again and gives LB_ERR.
  LRESULT first = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
  for (LRESULT at = first; at != LB_ERR;) {
    if (EntryMatches(list, at, text)) return at;
    at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(at), LPARAM(text));
    if (at == first) break;
  }
  return LB_ERR;
}

void AddToList(HWND list, const char* word) {
  if (FindExactEntry(list, word) == LB_ERR) SendMessageA(list, LB_ADDSTRING, 0, LPARAM(word));
}

void SetDefaultButton(HWND dialog, int item) { SendMessageA(dialog, DM_SETDEFID, WPARAM(item), 0); }

// The mark makes Cancel ask for confirmation, and EndUserDialog copies it to gLastDialogChanged
// for use after the window is gone.
void MarkChanged(HWND dialog) { HSetProp(dialog, kPropChanged, 1); }

// Whether the last dialog changed the dictionary, for what Cancel must put back.
bool gLastDialogChanged = false;

// Callback for ShortenPathToFit, with the control passed as `context`. A DC from GetDC does not
// carry the control's font, so that font is selected for measuring and the old one put back before
// the DC is released.
int MeasureInControl(const std::string& text, void* context) {
  HWND control = static_cast<HWND>(context);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

void ShowPath(HWND dialog, const char* path) {
  HWND control = GetDlgItem(dialog, kItemPath);
  RECT r;
  GetClientRect(control, &r);
  SetWindowTextA(control, ShortenPathToFit(path, r.right, MeasureInControl, control).c_str());
}

// Walks the dictionary through `position`, which starts at 0 and is handed to each call until the
// engine returns something other than 0. Without a session record the list stays empty.
void FillWords(HWND dialog) {
  HWND list = GetDlgItem(dialog, kItemWords);
  void* record = SessionUserRecord();
  if (!record) return;
  int32_t position = 0, length = 0, flags = 0;
  char word[kLongestImportedWord + 1];
  while (EngGetUserWord(record, &position, word, &length, &flags) == 0) {
    // Ends the text at the last byte of the buffer whatever the engine wrote, so the list box
    // cannot read past it.
    word[kLongestImportedWord] = '\0';
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(word));
  }
}

// The dialog's full height, and its height without the text-file panel (to item 209).
struct Heights {
  int full, shrunk;
};
// Set once per dialog by StartDialog, which must happen before the first ShowPanel.
Heights gHeights;

// Hiding only cuts the window shorter, so Import and Export are disabled as well; otherwise the
// keyboard could still reach them below the edge. The choice is kept in HvState, so the next
// dialog opens the same way.
void ShowPanel(HWND dialog, bool shown) {
  RECT window;
  GetWindowRect(dialog, &window);
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, shown ? gHeights.full : gHeights.shrunk,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetDlgItemTextA(dialog, kItemTextFile, LibraryText(shown ? kStrTextFileHide : kStrTextFileShow).c_str());
  EnableWindow(GetDlgItem(dialog, kItemImport), shown);
  EnableWindow(GetDlgItem(dialog, kItemExport), shown);
  HvState().userTextPanelShown = shown;
}

// With an empty entry Enter closes the dialog through OK; with text in it Enter adds the word.
void EntryChanged(HWND dialog) {
  const bool empty = GetWindowTextLengthA(GetDlgItem(dialog, kItemEntry)) == 0;
  EnableWindow(GetDlgItem(dialog, kItemAdd), !empty);
  SetDefaultButton(dialog, empty ? IDOK : kItemAdd);
  const bool anyWords = SendDlgItemMessageA(dialog, kItemWords, LB_GETCOUNT, 0, 0) > 0;
  EnableWindow(GetDlgItem(dialog, kItemRemove), anyWords);
}

void SelectionChanged(HWND dialog) {
  HWND list = GetDlgItem(dialog, kItemWords);
  const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR) return;
  char word[kLongestImportedWord + 1] = {};
  if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(at), 0) > kLongestImportedWord) return;
  SendMessageA(list, LB_GETTEXT, WPARAM(at), LPARAM(word));
  // Setting the text can raise EN_CHANGE, on which EntryChanged enables Add and makes it the
  // default. The three calls below must therefore come afterwards, so that Remove ends up as the
  // default button.
  SetDlgItemTextA(dialog, kItemEntry, word);
  EnableWindow(GetDlgItem(dialog, kItemAdd), FALSE);
  EnableWindow(GetDlgItem(dialog, kItemRemove), TRUE);
  SetDefaultButton(dialog, kItemRemove);
}

void AddEntry(HWND dialog) {
  char word[kLongestEntry + 1] = {};
  GetDlgItemTextA(dialog, kItemEntry, word, sizeof word);
  // The dictionary is changed first and the list only after success, so a refused word never shows
  // up in the list.
  const int code = AddUserDictionaryWord(word);
  HWND entry = GetDlgItem(dialog, kItemEntry);
  if (code != 0) {
    ShowSpellerError(dialog, code);
    // Selects the whole refused text and returns the focus to it, so the next key typed replaces
    // it.
    SendMessageA(entry, EM_SETSEL, 0, -1);
    SetFocus(entry);
    return;
  }
  MarkChanged(dialog);
  AddToList(GetDlgItem(dialog, kItemWords), word);
}

void RemoveEntry(HWND dialog) {
  char word[kLongestEntry + 1] = {};
  GetDlgItemTextA(dialog, kItemEntry, word, sizeof word);
  void* record = SessionUserRecord();
  // Without a session record the code 5 stands in, so the user gets the same message as for a word
  // that is not in the dictionary.
  const int32_t result = record ? EngDeleteUserWord(record, word) : 5;
  if (result == 5) {
    ShowSpellerError(dialog, kErrWordNotInUserDictionary);
    return;
  }
  if (result != 0) return;
  MarkChanged(dialog);
  HWND list = GetDlgItem(dialog, kItemWords);
  const LRESULT at = FindExactEntry(list, word);  // the entry itself, not one it begins
  if (at != LB_ERR) SendMessageA(list, LB_DELETESTRING, WPARAM(at), 0);
  // The removed word is still in the entry, so Add becomes the default button and Enter can put it
  // straight back.
  EnableWindow(GetDlgItem(dialog, kItemAdd), TRUE);
  EnableWindow(GetDlgItem(dialog, kItemRemove), FALSE);
  SetDefaultButton(dialog, kItemAdd);
}

// `path` must have room for MAX_PATH characters, and its contents count only when the result is
// true.
bool AskTextFile(HWND dialog, bool save, char* path) {
  const std::string title = LibraryText(save ? kStrExport : kStrImport);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.hInstance = HvState().instance;
  ofn.lpstrFilter = FilterList(save ? "EXPORTFILEEXTLIST" : "IMPORTFILEEXTLIST");
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = title.c_str();
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(CenterHookProc);
  ofn.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  // With a hook set, the Explorer-style dialog appears only when it is asked for by flag. The
  // default extension is added to a name typed without one.
  if (HvIsWindows95()) {
    ofn.Flags |= OFN_EXPLORER;
    if (save) ofn.lpstrDefExt = "txt";
  }
  // The dialog takes the buffer's contents as the proposed file name, so it must be emptied before
  // the call.
  path[0] = '\0';
  return save ? GetSaveFileNameA(&ofn) != 0 : GetOpenFileNameA(&ofn) != 0;
}

struct ImportTarget {
  HWND list;
};

// Called by WordImport for a word it has cut from the file. The engine decides first, and only a
// word it accepted reaches the list.
void ImportWord(const char* word, void* context) {
  if (AddUserDictionaryWord(word) != 0) return;  // refused words are skipped silently
  AddToList(static_cast<ImportTarget*>(context)->list, word);
}

// True when a released Escape asks to stop; paint messages are served, others dropped.
bool EscapeReleased() {
  // The limit of 64 messages per call hands control back to the import even when messages keep
  // arriving. Clicks and keys taken out here never reach the dialog, so its buttons cannot start
  // anything during an import.
  MSG m;
  for (int served = 0; served < 64 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++served) {
    if (m.message == WM_KEYUP && m.wParam == VK_ESCAPE) return true;
    if (m.message == WM_PAINT) DispatchMessageA(&m);
  }
  return false;
}

void ImportFrom(HWND dialog, const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowSpellerError(dialog, int(kStrImportFileError));
    return;
  }
  auto* block = static_cast<uint8_t*>(LocalAlloc(LPTR, kImportBlockSize + 1));
  if (!block) {
    CloseHandle(file);
    ShowSpellerError(dialog, kErrNoMemory);
    return;
  }
  DWORD count = 0;
  // The start of the file is judged before any word is taken, so a file refused here leaves the
  // dictionary untouched.
  if (!ReadFile(file, block, kTextProbeSize, &count, nullptr) || !LooksLikeText(block, int32_t(count))) {
    LocalFree(block);
    CloseHandle(file);
    ShowSpellerError(dialog, kErrNotText);
    return;
  }
  // Goes back to the start, since the probe has already read bytes that must be imported too.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  HWND list = GetDlgItem(dialog, kItemWords);
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  SetCapture(dialog);
  // Stops the list from repainting after each added word; it is turned on again and invalidated
  // once after the loop.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ImportTarget target = {list};
  WordImport words(ImportWord, &target);
  for (;;) {
    if (EscapeReleased()) break;
    if (!ReadFile(file, block, kImportBlockSize, &count, nullptr)) count = 0;
    words.Feed(block, int32_t(count));
    // A block that is not full marks the end of the file, and a failed read counts as 0 bytes and
    // ends the same way. A file of exactly two blocks needs a third read, which returns 0. Escape
    // leaves the loop without Finish.
    if (count < DWORD(kImportBlockSize)) {
      words.Finish();
      break;
    }
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  ReleaseCapture();
  SetCursor(previous);
  LocalFree(block);
  CloseHandle(file);
  // Set even after Escape, because words taken before the stop are already in the dictionary.
  MarkChanged(dialog);
  ShowText(dialog, kStrImportComplete, kStrImport, MB_OK | MB_ICONINFORMATION);
}

void ExportTo(HWND dialog, const char* path) {
  // An existing file is replaced without a question here; the save dialog in AskTextFile has
  // already asked.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowSpellerError(dialog, int(kStrExportFileError));
    return;
  }
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  void* record = SessionUserRecord();
  int32_t position = 0, length = 0, flags = 0;
  // Room for the longest word, the CR and LF that follow it, and one byte more.
  char word[kLongestImportedWord + 3];
  int failure = 0;
  while (record && EngGetUserWord(record, &position, word, &length, &flags) == 0) {
    word[kLongestImportedWord] = '\0';
    const DWORD n = DWORD(std::strlen(word));
    // The line end overwrites the NUL, and the length is passed explicitly. For "cat", n is 3, CR
    // and LF go to bytes 3 and 4, and 5 bytes are written.
    word[n] = '\r';
    word[n + 1] = '\n';
    DWORD written = 0;
    if (!WriteFile(file, word, n + 2, &written, nullptr)) {
      failure = kErrExportWrite;
      break;
    }
    // A write can succeed and still store fewer bytes than asked; that case is reported as a full
    // disk.
    if (written != n + 2) {
      failure = kErrExportDiskFull;
      break;
    }
  }
  SetCursor(previous);
  CloseHandle(file);
  if (failure != 0)
    ShowSpellerError(dialog, failure);
  else
    ShowText(dialog, kStrExportComplete, kStrExport, MB_OK | MB_ICONINFORMATION);
}

void StartDialog(HWND dialog, const char* path) {
  const size_t n = path ? std::strlen(path) : 0;
  // The block is zeroed and one byte longer than the path, which supplies the NUL. The dialog owns
  // this copy until EndUserDialog frees it.
  auto* copy = static_cast<char*>(LocalAlloc(LPTR, n + 1));
  if (copy && n) std::memcpy(copy, path, n);
  HSetProp(dialog, kPropZero, 0);
  HSetProp(dialog, kPropPath, uint32_t(reinterpret_cast<uintptr_t>(copy)));
  HSetProp(dialog, kPropChanged, 0);
  SetPropA(dialog, "UDIC", GlobalAlloc(GHND, 4));

  SPCenterWindow(dialog);
  ShowPath(dialog, copy ? copy : "");
  SendDlgItemMessageA(dialog, kItemEntry, EM_LIMITTEXT, kLongestEntry, 0);
  FillWords(dialog);
  EnableWindow(GetDlgItem(dialog, kItemAdd), FALSE);
  EnableWindow(GetDlgItem(dialog, kItemRemove), FALSE);
  SetDefaultButton(dialog, IDOK);

  // Both heights must be taken while the window still has the size it was created with, before
  // ShowPanel changes it. With the top at 100, the bottom at 500 and the edge item at 380, full is
  // 400 and shrunk is 280.
  RECT window, edge;
  GetWindowRect(dialog, &window);
  GetWindowRect(GetDlgItem(dialog, kItemPanelEdge), &edge);
  gHeights = {window.bottom - window.top, edge.top - window.top};
  ShowPanel(dialog, HvState().userTextPanelShown);
  SetFocus(GetDlgItem(dialog, kItemEntry));
}

void EndUserDialog(HWND dialog) {
  // Read before the properties are removed, since SP_EditUserDictionary needs the answer after the
  // window is gone.
  gLastDialogChanged = HGetProp(dialog, kPropChanged) != 0;
  // HRemoveProp hands back the value it removes, here the path copy made by StartDialog.
  LocalFree(reinterpret_cast<HLOCAL>(uintptr_t(HRemoveProp(dialog, kPropPath))));
  HRemoveProp(dialog, kPropZero);
  HRemoveProp(dialog, kPropChanged);
  if (HANDLE block = RemovePropA(dialog, "UDIC")) GlobalFree(block);
}

void Command(HWND dialog, int item, int notice) {
  switch (item) {
    case kItemWords:
      if (notice == LBN_SELCHANGE) SelectionChanged(dialog);
      break;
    case kItemEntry:
      // Going to the entry clears the list selection, so a later click on the same word counts as
      // a new selection.
      if (notice == EN_SETFOCUS) SendDlgItemMessageA(dialog, kItemWords, LB_SETCURSEL, WPARAM(-1), 0);
      if (notice == EN_CHANGE) EntryChanged(dialog);
      break;
    case kItemAdd:
      AddEntry(dialog);
      break;
    case kItemRemove:
      RemoveEntry(dialog);
      break;
    case kItemTextFile:
      ShowPanel(dialog, !HvState().userTextPanelShown);
      break;
    case kItemImport:
    case kItemExport: {
      char path[MAX_PATH];
      if (AskTextFile(dialog, item == kItemExport, path)) {
        if (item == kItemExport)
          ExportTo(dialog, path);
        else
          ImportFrom(dialog, path);
      }
      break;
    }
    // Additions and removals were made at once, so OK has nothing left to save.
    case IDOK:
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
      // Asks only when something changed, with No as the default button. Any answer but Yes keeps
      // the dialog open.
      if (HGetProp(dialog, kPropChanged) &&
          ShowText(dialog, kStrConfirmCancelText, kStrConfirmCancel, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) !=
              IDYES)
        break;
      EndDialog(dialog, IDCANCEL);
      break;
  }
}

// The copy Cancel puts back: a temporary file named by the system, or none.
struct Backup {
  char path[MAX_PATH] = {};
  bool made = false;
  // GetTempFileNameA creates an empty file when its number argument is 0, so the copy must be
  // allowed to overwrite it. If the copy fails, `made` stays false but the empty file still exists
  // and has to be deleted.
  explicit Backup(const char* dictionary) {
    char folder[MAX_PATH];
    if (!dictionary || !GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "hvrs", 0, path)) {
      path[0] = '\0';
      return;
    }
    made = CopyFileA(dictionary, path, FALSE) != 0;
  }
  bool Exists() const { return path[0] && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
};

}  // namespace

HV_API INT_PTR UserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog, reinterpret_cast<const char*>(lParam));
      return FALSE;  // the entry has the focus
    case WM_COMMAND:
      Command(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    // Reached by OK and Cancel alike, so the properties and their memory are released in one
    // place.
    case WM_DESTROY:
      EndUserDialog(dialog);
      return FALSE;
  }
  return FALSE;
}

// Returns 0 once the word is added, otherwise the code of the first test that failed. Both the
// entry field and the import go through here, so they keep the same rules.
int AddUserDictionaryWord(const char* word) {
  const int32_t length = int32_t(std::strlen(word));
  uint8_t table[kBreakTableSize];
  const bool haveTable = LoadBreakTable(table);
  if (HoldsSeveralWords(reinterpret_cast<const uint8_t*>(word), length, haveTable ? table : nullptr))
    return kErrMultipleWords;
  // A result of 0 means the session already accepts the word, so it is not stored again.
  if (SpellSessionWord(word) == 0) return kErrWordKnown;
  if (length >= 256) return kErrWordTooLong;
  void* record = SessionUserRecord();
  if (!record) return kErrUserDictionary;
  return EngAddUserWord(record, word, 0);
}

HV_API int SP_EditUserDictionary(const char* mainPath, const char* userPath, int first, int second,
                                 uint8_t* mainFlag, uint8_t* userFlag, int ownSession, int passedOn) {
  // The copy must be taken before the session is opened and before any edit, as it is what Cancel
  // brings back.
  Backup backup(userPath);
  if (ownSession) {
    const int opened = SP_LoadSpell(mainPath, userPath, first, second, mainFlag, userFlag, passedOn);
    if (opened != 0) {
      // No dialog will follow, so the temporary file is removed before the error is returned.
      if (backup.Exists()) DeleteFileA(backup.path);
      return opened;
    }
  }
  gLastDialogChanged = false;
  const INT_PTR result =
      DialogBoxParamA(HvState().instance, "UserDlg", GetFocus(), UserDlgProc, reinterpret_cast<LPARAM>(userPath));
  const bool cancelled = result == IDCANCEL;
  const bool restore = cancelled && backup.made;
  if (ownSession) {
    SP_UnloadSpell(mainFlag, userFlag);
  } else {
    *mainFlag = *userFlag = 1;
    // The host's session holds the dictionary open: close it before the copy goes back.
    if (restore) SP_UnloadSpell(mainFlag, userFlag);
  }
  if (restore) {
    // The temporary folder may be on another volume, where a move works only as a copy; replacing
    // is needed because the edited dictionary still exists.
    MoveFileExA(backup.path, userPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
  } else if (cancelled && gLastDialogChanged) {
    ShowSpellerError(nullptr, kErrChangesKept);  // nothing to put back: the changes stay
  }
  // Opens the host's session again, now on the restored file, after it was closed for the move.
  if (!ownSession && restore) SP_LoadSpell(mainPath, userPath, first, second, mainFlag, userFlag, passedOn);
  // After a successful move the temporary file is gone and nothing is left to delete. After OK it
  // still exists and is deleted here.
  if (!backup.Exists()) return 0;
  return DeleteFileA(backup.path) ? 0 : int(GetLastError());
}
