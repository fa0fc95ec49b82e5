// Windows: the common file dialog, on a template of the resource library with a hook.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <string>

#include "tb_file_dialog.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int kFileNameItem = 1152;  // the name field of the templates and the system's dialog

std::string WindowsText(ConstStr255Param s) {
  if (!s) return "";
  std::string t(reinterpret_cast<const char*>(s + 1), s[0]);
  MapText(t.data(), int32_t(t.size()), kMapMacToWindows);
  return t;
}

void MacText(const char* text, Str255 out) {
  size_t n = std::strlen(text);
  if (n > 255) n = 255;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text, n);
  MapText(out + 1, int32_t(n), kMapWindowsToMac);
}

void FillReply(const char* path, StdFileReply* reply) {
  lstrcpynA(reply->path, path, sizeof reply->path);
  const char* name = std::strrchr(path, '\\');
  MacText(name ? name + 1 : path, reply->name);
  reply->good = 1;
}

constexpr int kFileListItem = 1120;  // the old dialog's list of the folder's files
// Posted to the dialog whenever it may have filled its file list again (set-up, and any
// control's notice: a folder, drive or type chosen, a pattern typed), so that the names the
// caller leaves out go once the list is complete.
constexpr UINT kPruneFileList = WM_APP + 0x4C;

// The options of the dialog that runs now (file dialogs are modal: one at a time, but a
// hook may run another, so the previous ones are put back after).
const StdFileOptions* gOptions = nullptr;

void PruneFileList(HWND dialog, StdFileNameFilterProc filter) {
  HWND list = GetDlgItem(dialog, kFileListItem);
  if (list == nullptr) return;
  for (int i = int(SendMessageA(list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i) {
    char text[MAX_PATH] = "";
    if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text)) continue;
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    Str255 name;
    MacText(text, name);
    if (filter(name)) SendMessageA(list, LB_DELETESTRING, WPARAM(i), 0);
  }
}

UINT_PTR CALLBACK HookThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const StdFileOptions* options = gOptions;
  if (options == nullptr) return 0;
  if (message == WM_INITDIALOG && options->left >= 0 && options->top >= 0)
    SetWindowPos(dialog, nullptr, options->left, options->top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (options->nameFilter != nullptr) {
    if (message == kPruneFileList) {
      PruneFileList(dialog, options->nameFilter);
      return 1;
    }
    if (message == WM_INITDIALOG || message == WM_COMMAND)
      PostMessageA(dialog, kPruneFileList, 0, 0);
  }
  return options->hook ? UINT_PTR(options->hook(dialog, message, wParam, lParam)) : 0;
}

// The window that holds the name field: the hook's own, or under the new shell its parent.
HWND NameFieldOwner(HWND dialog, bool* newShell) {
  *newShell = GetDlgItem(dialog, kFileNameItem) == nullptr && GetParent(dialog) != nullptr;
  return *newShell ? GetParent(dialog) : dialog;
}

}  // namespace

extern "C" {

void ML_StdFileCustom(int16_t mode, ConstStr255Param prompt, ConstStr255Param suggestedName,
                      const char* filterList, void* owner, const StdFileOptions* options,
                      StdFileReply* reply) {
  if (!reply) return;
  const std::string title = WindowsText(prompt);
  const std::string suggested = WindowsText(suggestedName);
  for (;;) {
    std::memset(reply, 0, sizeof *reply);
    char file[MAX_PATH] = "";
    lstrcpynA(file, suggested.c_str(), MAX_PATH);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = static_cast<HWND>(owner);
    ofn.lpstrFilter = filterList;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    const StdFileOptions* previous = gOptions;
    const bool newNames = options && mode != kStdFileSave && (options->flags & kStdFileNewNames);
    if (options) {
      if (options->typeIndex > 0) ofn.nFilterIndex = DWORD(options->typeIndex);
      if (options->hook || options->nameFilter || (options->left >= 0 && options->top >= 0)) {
        gOptions = options;
        ofn.Flags |= OFN_ENABLEHOOK;
        ofn.lpfnHook = HookThunk;
      }
      void* library = GetZTToolsResourceInstance();
      if (options->templateId != 0 && library != nullptr) {
        // The templates carry every control of the dialog, Help included.
        ofn.Flags |= OFN_ENABLETEMPLATE | OFN_SHOWHELP;
        ofn.hInstance = static_cast<HINSTANCE>(library);
        ofn.lpTemplateName = MAKEINTRESOURCEA(options->templateId);
      }
    }
    BOOL ok;
    if (mode == kStdFileSave) {
      ofn.Flags |= OFN_OVERWRITEPROMPT;
      ok = GetSaveFileNameA(&ofn);
      if (ok) reply->replacing = GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES;
    } else {
      if (!newNames) ofn.Flags |= OFN_FILEMUSTEXIST;
      ok = GetOpenFileNameA(&ofn);
    }
    gOptions = previous;
    if (!ok) return;
    FillReply(file, reply);
    if (!options || !options->filter || !options->filter(reply->path)) return;
    MessageBeep(MB_OK);  // a file the caller refuses: ask again
  }
}

void ML_StdFileAddChoice(void* dialog, int16_t item, ConstStr255Param text) {
  const std::string t = WindowsText(text);
  SendDlgItemMessageA(static_cast<HWND>(dialog), item, CB_ADDSTRING, 0, LPARAM(t.c_str()));
}

int16_t ML_StdFileGetChoice(void* dialog, int16_t item) {
  LRESULT choice = SendDlgItemMessageA(static_cast<HWND>(dialog), item, CB_GETCURSEL, 0, 0);
  return choice == CB_ERR ? int16_t(-1) : int16_t(choice);
}

void ML_StdFileSetChoice(void* dialog, int16_t item, int16_t choice) {
  SendDlgItemMessageA(static_cast<HWND>(dialog), item, CB_SETCURSEL, WPARAM(choice), 0);
}

void ML_StdFileGetName(void* dialog, Str255 name) {
  char text[256] = "";
  bool newShell = false;
  HWND holder = NameFieldOwner(static_cast<HWND>(dialog), &newShell);
  if (newShell)
    SendMessageA(holder, CDM_GETSPEC, sizeof text - 1, LPARAM(text));
  else
    GetDlgItemTextA(holder, kFileNameItem, text, sizeof text);
  text[sizeof text - 1] = 0;
  MacText(text, name);
}

void ML_StdFileSetName(void* dialog, ConstStr255Param name) {
  std::string text = WindowsText(name);
  bool newShell = false;
  HWND holder = NameFieldOwner(static_cast<HWND>(dialog), &newShell);
  if (newShell) {
    SendMessageA(holder, CDM_SETCONTROLTEXT, kFileNameItem, LPARAM(text.c_str()));
  } else {
    CharLowerA(text.data());
    SetDlgItemTextA(holder, kFileNameItem, text.c_str());
  }
}

void ML_StdFileEnd(void* dialog) {
  bool newShell = false;
  EndDialog(NameFieldOwner(static_cast<HWND>(dialog), &newShell), 0);
}

}  // extern "C"
