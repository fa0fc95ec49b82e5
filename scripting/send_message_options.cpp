// DLG 520 "Specify Message": what Send Message opens or prints (the step's file, a field's
// value or a typed command), and the display name of a document's type.
#include <algorithm>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "dialogs.h"
#include "file_paths.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kSendMessageDialog = 520, kMessageMenu = 10052;
constexpr int16_t kOk = 1, kCancel = 2, kFileTypeItem = 4, kMessagePopup = 6, kFileRadio = 8,
                  kFieldRadio = 9, kTextRadio = 10, kFileSpecifyItem = 11, kTextItem = 12,
                  kFieldSpecifyItem = 13, kForegroundItem = 14, kFileNameItem = 17,
                  kFieldNameItem = 18;
// The event class is at 0 and its id at 4, followed by single-byte flags, a big-endian length at
// 18 and the data at 20. The smallest block is 22 bytes, two more than where the data starts.
constexpr Size kIdAt = 4, kFieldFlagAt = 9, kForegroundAt = 11, kTextFlagAt = 12, kLengthAt = 18,
               kDataAt = 20, kBareSize = 22;
constexpr uint32_t kEventClass = 0x61657674;                                 // 'aevt'
constexpr uint32_t kOpenDocument = 0x6F646F63, kPrintDocument = 0x70646F63;  // 'odoc', 'pdoc'
constexpr int16_t kDialogTexts = 16, kUnknownWord = 17, kUneditableWord = 37;
// 32767 - 22 = 32745, so the whole block stays within a signed 16-bit size and the length fits its
// two bytes.
constexpr int32_t kMostCommandBytes = 0x7FFF - int32_t(kBareSize);
constexpr int16_t kWindowsToMac = 1;

// Shifting single bytes gives the same number on any processor: 61 65 76 74 reads as 0x61657674,
// which is kEventClass.
uint32_t Long(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
// The inverse of Long; it writes the highest byte first.
void PutLong(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

// target holds the item number of the chosen radio button (8, 9 or 10), so a click on one of them
// can be assigned to it directly.
struct State {
  DialogPtr dialog;
  FileRecord* file;
  FileSpec spec;
  ScriptStep scratch;
  unsigned char key[16];
  uint32_t eventClass, eventId;
  int16_t target;
};

// Only the open and print events can be edited. For any other event UpdateItems disables OK along
// with the controls, so such a block can be looked at and cancelled but not overwritten.
bool Editable(const State& s) {
  return s.eventClass == kEventClass && (s.eventId == kOpenDocument || s.eventId == kPrintDocument);
}

// Brings the dialog in line with the state, and is called again after each hit that does not close
// it. Names are blanked for the targets not chosen, but spec and key keep their values and show
// again when the user returns to that target.
void UpdateItems(State* s) {
  const bool on = Editable(*s);
  for (int16_t item : {kOk, kMessagePopup, kFileRadio, kFieldRadio, kTextRadio, kForegroundItem})
    EnableDItem(item, on);
  EnableEditItem(kTextItem, on && s->target == kTextRadio);
  EnableDItem(kFieldSpecifyItem, on && s->target == kFieldRadio);
  EnableDItem(kFileSpecifyItem, on && s->target == kFileRadio);
  const unsigned char empty[1] = {0};
  SetQuotedItemText(s->dialog, kFileNameItem, s->target == kFileRadio ? s->spec.name : empty);
  if (s->target == kFieldRadio) {
    SetFieldNameItem(s->dialog, s->key, s->file, kFieldNameItem);
  } else {
    SetDialogItemText(s->dialog, kFieldNameItem, empty);
  }
  Str255 type{};
  if (on) {
    // The type follows the step's file even while a field or a text is the target.
    DocTypeName(type, s->spec.name);
  } else {
    GetIndString(type, kDialogTexts, kUneditableWord);
  }
  SetDialogItemText(s->dialog, kFileTypeItem, type);
}

}  // namespace

// The word for an unknown type is put in first, so each early return leaves a usable name behind.
// A program is shown under its own file name; other files go by the registered description of
// their extension, which is looked up on Windows only.
void DocTypeName(Str255 name, ConstStr255Param fileName) {
  GetIndString(name, kDialogTexts, kUnknownWord);
  std::string file(reinterpret_cast<const char*>(fileName + 1), fileName[0]);
  // The match is on capitals and anywhere in the name, not just at its end.
  if (file.find(".EXE") != std::string::npos) {
    std::memcpy(name, fileName, size_t(fileName[0]) + 1);
    return;
  }
  // The last dot counts: "a.b.txt" is looked up as ".txt". A name without a dot stays unknown.
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return;
#ifdef _WIN32
  std::string extension = file.substr(dot);
  MapText(extension.data(), int32_t(extension.size()), 0);
  char className[256] = {0}, display[256] = {0};
  LONG size = sizeof className;
  // Two lookups: the extension's default value names a class, and that class's default value is
  // the text to show. ".txt" may lead to "txtfile" and from there to its description.
  if (RegQueryValueA(HKEY_CLASSES_ROOT, extension.c_str(), className, &size) != ERROR_SUCCESS ||
      className[0] == 0)
    return;
  // The call overwrites size with the length it returned, so it must be set again before the
  // second lookup.
  size = sizeof display;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, className, display, &size) != ERROR_SUCCESS) return;
  // A length-prefixed string counts in one byte, hence the cap of 255.
  const size_t n = std::min<size_t>(std::strlen(display), 255);
  if (n == 0) return;
  std::memcpy(name + 1, display, n);
  name[0] = uint8_t(n);
  MapText(name + 1, int32_t(n), kWindowsToMac);
#endif
}

// Edits copies and replaces *block and *spec together, only when OK has built a new block; every
// other way out returns false with both untouched. A null block, or one shorter than 22 bytes,
// opens with the defaults: open the step's file, in the foreground.
Boolean SpecifySendMessage(Handle* block, FileSpec* spec, FileRecord* file) {
  State s{};
  s.file = file;
  s.spec = *spec;
  s.eventClass = kEventClass;
  s.eventId = kOpenDocument;
  s.target = kFileRadio;
  bool foreground = true;
  // Bytes 8 and 10 have no control in the dialog; they are carried over so that editing does not
  // lose them.
  uint8_t kept8 = 0, kept10 = 0;
  Handle text = nullptr;
  if (*block != nullptr && GetHandleSize(*block) >= kBareSize) {
    const Size size = GetHandleSize(*block);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(**block);
    s.eventClass = Long(b);
    s.eventId = Long(b + kIdAt);
    kept8 = b[8];
    kept10 = b[10];
    foreground = b[kForegroundAt] != 0;
    const Size n = Size(b[kLengthAt] << 8 | b[kLengthAt + 1]);
    // The field flag is tested first and wins when both are set. With neither set the target
    // remains the file.
    if (b[kFieldFlagAt] != 0) {
      s.target = kFieldRadio;
      // The stored length counts the key's own length byte. A key reaching past the block is
      // ignored and the field is left unchosen.
      if (n > 0 && kDataAt + n <= size) CopyKey(s.key, b + kDataAt, kFirstAreaMax);
    } else if (b[kTextFlagAt] != 0) {
      s.target = kTextRadio;
      // A length beyond the block is damaged data: the text is dropped, not cut.
      if (kDataAt + n <= size) {
        text = NewHandle(n);
        if (text != nullptr) std::memcpy(*text, b + kDataAt, size_t(n));
      }
    }
  }
  s.dialog = GetNewDialog(kSendMessageDialog, 0);
  if (s.dialog == nullptr) {
    // The text copy is still owned here, since the dialog that would have shown it does not exist.
    if (text != nullptr) DisposeHandle(text);
    return false;
  }
  MenuHandle menu = ML_GetMenu(kMessageMenu);
  if (menu != nullptr)
    InstallPopupMenuItem(kMessagePopup, 0,
                         s.eventId == kPrintDocument  ? 2
                         : s.eventId == kOpenDocument ? 1
                                                      : 0,
                         menu, 0, false, true);
  if (text != nullptr) {
    // Locked because a bare pointer into the block is handed over, and the block must not move
    // during that call.
    HLock(text);
    SetItemTextBytes(kTextItem, *text, int32_t(GetHandleSize(text)));
    HUnlock(text);
    DisposeHandle(text);
  }
  AddRadioGroup(kFileRadio, kTextRadio, s.target, false);
  SetItemChecked(kForegroundItem, foreground);
  UpdateItems(&s);
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(s.dialog);
  int16_t item = 0;
  do {
    ModalDialog(s.dialog, &item);
    if (item == kMessagePopup) {
      // The class is set along with the id, so that Editable holds for whatever the menu chose.
      s.eventClass = kEventClass;
      s.eventId = GetPopupItemValue(kMessagePopup) == 2 ? kPrintDocument : kOpenDocument;
    } else if (item == kFileSpecifyItem) {
      ChooseAnyFile(s.dialog, &s.spec);
    } else if (item == kFieldSpecifyItem) {
      SpecifyFieldOfPart(s.key, &s.scratch, file, s.dialog, kFieldNameItem);
    } else if (item >= kFileRadio && item <= kTextRadio) {
      CheckRadioInGroup(kFileRadio, kTextRadio, item, false);
      s.target = item;
      UpdateItems(&s);
      // A picker opens by itself only when that target has nothing chosen yet; otherwise the
      // Specify buttons change it.
      if (item == kFieldRadio && s.key[0] == 0) {
        SpecifyFieldOfPart(s.key, &s.scratch, file, s.dialog, kFieldNameItem);
      } else if (item == kFileRadio && s.spec.name[0] == 0) {
        ChooseAnyFile(s.dialog, &s.spec);
      } else if (item == kTextRadio) {
        FocusDItem(kTextItem);
      }
    }
    // Runs after the pickers, so that a newly chosen file or field shows its name and type.
    if (item != kOk && item != kCancel) UpdateItems(&s);
  } while (item != kOk && item != kCancel);
  bool stored = false;
  if (item == kOk) {
    Handle typed = nullptr;
    Size n = 0;
    if (s.target == kFieldRadio) {
      // The key is stored with its length byte: a key of 5 characters takes 6 bytes.
      n = Size(s.key[0]) + 1;
    } else {
      // A file target comes this way too, so text left in the item is stored with it; both flags
      // are then 0 and the file still counts as the target.
      typed = GetItemTextHandle(kTextItem, kMostCommandBytes, nullptr);
      n = typed != nullptr ? GetHandleSize(typed) : 0;
    }
    // 22 + n bytes for data that starts at 20, so two zero bytes follow it: n = 6 makes 28 bytes
    // with the data at 20 to 25.
    Handle result = NewHandleClear(kBareSize + n);
    if (result != nullptr) {
      uint8_t* b = reinterpret_cast<uint8_t*>(*result);
      PutLong(b, kEventClass);
      PutLong(b + kIdAt, GetPopupItemValue(kMessagePopup) == 2 ? kPrintDocument : kOpenDocument);
      b[8] = kept8;
      b[kFieldFlagAt] = s.target == kFieldRadio ? 1 : 0;
      b[10] = kept10;
      b[kForegroundAt] = IsItemChecked(kForegroundItem) ? 1 : 0;
      // An empty command does not set the flag, so the block then reads back as one whose target
      // is the file.
      b[kTextFlagAt] = s.target == kTextRadio && n > 0 ? 1 : 0;
      b[13] = 0;
      // High byte first, as the step reads it: 300 is stored as 0x01, 0x2C.
      b[kLengthAt] = uint8_t(n >> 8);
      b[kLengthAt + 1] = uint8_t(n);
      if (s.target == kFieldRadio) {
        std::memcpy(b + kDataAt, s.key, size_t(n));
      } else if (n > 0) {
        std::memcpy(b + kDataAt, *typed, size_t(n));
      }
      // The old block goes only after the new one is filled, so a failed allocation changes
      // nothing for the caller.
      if (*block != nullptr) DisposeHandle(*block);
      *block = result;
      *spec = s.spec;
      stored = true;
    }
    if (typed != nullptr) DisposeHandle(typed);
  }
  if (menu != nullptr) M_DisposeMenu(menu);
  DisposeDialog(&s.dialog);
  return stored;
}
