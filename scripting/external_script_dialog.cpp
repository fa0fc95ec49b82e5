// DLG 503 "Specify External Script": the file and the script of a Perform Script step that
// performs another file's script. It works on a copy of the step, so Cancel (or a file that
// cannot be found) leaves the stored step as it was.
#include <cstring>

#include "dialogs.h"
#include "file_references.h"
#include "open_document.h"
#include "script_catalog.h"
#include "script_index.h"
#include "step_dialogs_by_code.h"
#include "step_option_dialogs.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// Lets the user pick another file and one of its scripts for a step, working on a stack copy of
// the step. DescribeFile is the centre: it shows the file's name, tries to open the file and
// builds the script popup from it, and it runs again after each change of file. State.other holds
// the opened file, and while it is null OK is disabled and refused. Only an accepted dialog copies
// the step back into the handle.
constexpr int16_t kExternalScriptDialog = 503;
constexpr int16_t kOk = 1, kCancel = 2, kChangeFileItem = 3, kScriptPopup = 4, kScriptLabel = 6;
constexpr int16_t kDialogTexts = 16, kUnknownWord = 17;
constexpr uint8_t kPlaceholderKey[4] = {3, 2, 1, 0};

struct State {
  DialogPtr dialog;
  FileRecord* file;
  FileRecord* other;
  MenuHandle scripts;
  ScriptStep copy;
};

// Clearing the pointer lets this run again on a file change and at the end without disposing of a
// menu twice.
void DropScripts(State* s) {
  if (s->scripts != nullptr) M_DisposeMenu(s->scripts);
  s->scripts = nullptr;
}

void DescribeFile(State* s) {
  Str255 name{}, host{};
  if (s->copy.file.name[0] != 0) {
    std::memcpy(name, s->copy.file.name, size_t(s->copy.file.name[0]) + 1);
  } else {
    GetIndString(name, kDialogTexts, kUnknownWord);
  }
  if (s->copy.file.kind == kRemoteFileSpec) {
    const uint8_t* h = s->copy.file.remote.hostName;
    // The host is cut to 33 characters and wrapped as " (host)". A 5-character host gives length
    // 8: blank and bracket at 1 and 2, the name at 3 to 7, the closing bracket at 8.
    const uint8_t n = h[0] > 33 ? 33 : h[0];
    host[0] = uint8_t(n + 3);
    host[1] = ' ';
    host[2] = '(';
    std::memcpy(host + 3, h + 1, n);
    host[n + 3] = ')';
  }
  SetCurrentDialog(s->dialog);
  ParamTextRedraw(name, host, nullptr, nullptr);
  s->other = nullptr;
  if (s->copy.file.name[0] != 0) {
    Boolean wasOpen = 0;
    s->other = OpenReferencedFile(s->file, &s->copy.file, kOpenHidden, &wasOpen, kRefQuiet);
  }
  DropScripts(s);
  if (s->other == nullptr) {
    HideDItem(s->dialog, kScriptPopup);
    HideDItem(s->dialog, kScriptLabel);
  } else {
    // An empty key is replaced by the placeholder, so the popup is built from a key of nonzero
    // length.
    if (s->copy.firstArea[0] == 0) std::memcpy(s->copy.firstArea, kPlaceholderKey, 4);
    int16_t count = 0, marked = 0;
    s->scripts = BuildScriptPopup(&count, &marked, s->copy.firstArea, false, true, s->other);
    if (s->scripts != nullptr)
      InstallPopupMenuItem(kScriptPopup, 0, marked > 0 ? marked : 1, s->scripts, 0, false, true);
    ShowDItem(s->dialog, kScriptPopup);
    ShowDItem(s->dialog, kScriptLabel);
  }
  EnableDItem(kOk, s->other != nullptr);
}

}  // namespace

// The handle must hold a whole ScriptStep, since that many bytes are read here and written back on
// OK.
void SpecifyExternalScript(Handle step, FileRecord* file) {
  State s{};
  s.file = file;
  std::memcpy(&s.copy, *step, sizeof s.copy);
  if (s.copy.options & kStepStoredFile) {
    if (!ResolveFileReference(file, kFileReferenceClass, s.copy.secondArea, s.copy.file, false,
                              false)) {
      // A reference that cannot be resolved is dropped from the copy. The empty name then makes
      // DescribeFile show the substitute word and leave OK disabled.
      s.copy.options &= ~kStepStoredFile;
      s.copy.file.name[0] = 0;
      s.copy.file.kind = 0;
    }
  }
  const unsigned char empty[1] = {0};
  // Clears texts left by an earlier dialog, because this one is shown before DescribeFile sets its
  // own.
  ParamText(empty, empty, empty, empty);
  s.dialog = GetNewDialog(kExternalScriptDialog, 0);
  if (s.dialog == nullptr) return;
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(s.dialog);
  DescribeFile(&s);
  int16_t item = 0;
  do {
    ModalDialog(s.dialog, &item);
    if (item == kChangeFileItem && ChooseStepFile(&s.copy, file)) {
      SetCurrentDialog(s.dialog);
      DescribeFile(&s);
    }
    // Item 0 keeps the loop running, so the code after it can rely on an open file when OK is
    // accepted.
    if (item == kOk && s.other == nullptr) item = 0;
  } while (item != kOk && item != kCancel);
  if (item == kOk) {
    unsigned char key[16] = {0};
    if (ScriptForMenuItem(file, s.other, GetPopupItemValue(kScriptPopup), key, true)) {
      std::memset(s.copy.firstArea, 0, sizeof s.copy.firstArea);
      // The first byte is the key's length, cut to what the step's area can hold; the area was
      // zeroed so no tail of a longer old key remains.
      const uint8_t n = key[0] > kFirstAreaMax ? kFirstAreaMax : key[0];
      s.copy.firstArea[0] = n;
      std::memcpy(s.copy.firstArea + 1, key + 1, n);
    }
    if (s.copy.options & kStepStoredFile) StoreStepFileReference(&s.copy, file);
    std::memcpy(*step, &s.copy, sizeof s.copy);
  }
  DropScripts(&s);
  DisposeDialog(&s.dialog);
}
