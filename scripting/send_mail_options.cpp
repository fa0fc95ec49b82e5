// DLG 5500 "Specify Mail": To, CC, Subject and Message of a Send Mail step, each a field's
// value or a typed text, and the file attached. The block's message length at 844 is
// big-endian when stored; the rest is bytes.
#include <cstring>

#include "app_globals.h"
#include "dialogs.h"
#include "file_paths.h"
#include "mail_address_book.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "sys_outside_programs.h"
#include "tb_memory.h"

namespace {

// The item numbers below belong to the dialog resource, so a change in either must be matched in
// the other.
constexpr int16_t kMailDialog = 5500;
constexpr int16_t kOk = 1, kCancel = 2, kAttachSpecifyItem = 25, kAttachNameItem = 26,
                  kAttachItem = 27, kToAddress = 8, kCcAddress = 14;
struct PartItems {
  int16_t field, text, specify, name, edit;
};
// Indexed by part: To, CC, Subject, Message. The same index picks the part's place in the block
// through KeyAt, so the order of the rows is also the stored order.
constexpr PartItems kParts[4] = {
    {3, 4, 5, 6, 7}, {9, 10, 11, 12, 13}, {15, 16, 17, 18, 19}, {20, 21, 22, 23, 24}};
// A part is a kind byte at 0, a key of up to 16 bytes at 2 and a text of up to 256 bytes at 18,
// each with its length byte: 18 + 256 = 274. Three parts end at 822, ahead of the message's key at
// 828.
constexpr Size kPartSize = 274, kKeyAt = 2, kTextAt = 18;
constexpr Size kMessageKeyAt = 828, kMessageLengthAt = 844, kMessageTextAt = 846;
constexpr Size kMailBlockSize = 848;
constexpr uint16_t kFieldMessage = 0xFFFF;
constexpr uint8_t kPartTextMax = 255;
// 32767 - 848 = 31919. A typed message within this cap has a length that cannot be mistaken for
// kFieldMessage.
constexpr int32_t kMostMessageBytes = 0x7FFF - int32_t(kMailBlockSize);
constexpr int16_t kSimpleMapi = 1;

// The dialog's working copy. The caller's FileSpec and block take nothing from it until OK has a
// complete new block.
struct State {
  DialogPtr dialog;
  FileRecord* file;
  FileSpec attachment;
  ScriptStep scratch;
  unsigned char keys[4][16];
  bool field[4];
  int16_t mailSystem;
};

// Part 2 gives 2 * 274 + 2 = 550. The message keeps its key outside the row of equal parts.
Size KeyAt(int part) { return part < 3 ? part * kPartSize + kKeyAt : kMessageKeyAt; }

// Reads the length in memory order, so it is right only between the two SwapMailMessageLength
// calls of SendMailOptions.
uint16_t MessageLength(const uint8_t* b) {
  uint16_t n;
  std::memcpy(&n, b + kMessageLengthAt, 2);
  return n;
}

// Field and text exclude each other: the one not chosen is disabled, but its key or typed text is
// kept in case the user switches back. The address buttons write into typed text, so they also
// need Simple MAPI and a part that is not a field.
void UpdatePart(State* s, int part) {
  const PartItems& p = kParts[part];
  EnableDItem(p.specify, s->field[part]);
  EnableDItem(p.name, s->field[part]);
  EnableEditItem(p.edit, !s->field[part]);
  if (part < 2)
    EnableDItem(part == 0 ? kToAddress : kCcAddress,
                !s->field[part] && s->mailSystem == kSimpleMapi);
}

void ChooseAttachment(State* s) {
  EnableDItem(kAttachNameItem, true);
  if (ChooseAnyFile(s->dialog, &s->attachment))
    SetDialogItemText(s->dialog, kAttachNameItem, s->attachment.name);
}

}  // namespace

// Swapping two bytes is its own inverse, so the same call serves on the way in and on the way out.
// A block that ends before 846 has no whole length and is left as it is.
void SwapMailMessageLength(Handle block) {
  if (block == nullptr || GetHandleSize(block) < kMessageTextAt) return;
  uint8_t* b = reinterpret_cast<uint8_t*>(*block);
  const uint8_t t = b[kMessageLengthAt];
  b[kMessageLengthAt] = b[kMessageLengthAt + 1];
  b[kMessageLengthAt + 1] = t;
}

// The block arrives and leaves in stored order and is in memory order in between, so each way out
// must either swap it back or dispose of it. Returns true only when OK has replaced *block and set
// *spec; on Cancel a block made here is disposed of and *block is null again.
Boolean SendMailOptions(FileSpec* spec, Handle* block, FileRecord* file) {
  // A block too short for its parts is damaged: it is edited as a new one.
  if (*block != nullptr && GetHandleSize(*block) < kMailBlockSize) {
    DisposeHandle(*block);
    *block = nullptr;
  }
  const bool fresh = *block == nullptr;
  if (fresh) {
    *block = NewHandleClear(kMailBlockSize);
    if (*block == nullptr) return false;
    // 0xFFFF keeps the loading loop from taking the zero length as a text to show; the tests of
    // fresh still make all four parts start as typed texts.
    const uint16_t field = kFieldMessage;
    std::memcpy(**block + kMessageLengthAt, &field, 2);
  } else {
    SwapMailMessageLength(*block);
  }
  State s{};
  s.file = file;
  s.attachment = *spec;
  // The address book is Simple MAPI's, which Win32s reaches only through the bridge.
  s.mailSystem = IsWin32s ? 0 : SysMailSystemInUse();
  s.dialog = GetNewDialog(kMailDialog, 0);
  if (s.dialog == nullptr) {
    // Without a dialog the entry work is undone: a block made here goes, and one that was passed
    // in gets its stored byte order back.
    if (fresh) {
      DisposeHandle(*block);
      *block = nullptr;
    } else {
      SwapMailMessageLength(*block);
    }
    return false;
  }
  {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(**block);
    const Size size = GetHandleSize(*block);
    for (int part = 0; part < 4; ++part) {
      CopyKey(s.keys[part], b + KeyAt(part), kFirstAreaMax);
      const PartItems& p = kParts[part];
      if (part < 3) {
        // A new block's parts are texts.
        s.field[part] = !fresh && b[part * kPartSize] == 1;
        LimitDialogItemText(s.dialog, p.edit, kPartTextMax);
        SetDialogItemText(s.dialog, p.edit, b + part * kPartSize + kTextAt);
      } else {
        const uint16_t n = MessageLength(b);
        s.field[part] = !fresh && n == kFieldMessage;
        SetMultiLineEditItem(p.edit, true);
        // The length must fit the block: in one of 848 bytes a length of 2 is shown, while 3 would
        // need 849 and leaves the item empty.
        if (n != kFieldMessage && kMessageTextAt + n <= size)
          SetItemTextBytes(p.edit, b + kMessageTextAt, n);
      }
    }
  }
  // Runs after the keys and flags of the parts are loaded, because the radio choice, the field
  // name and the enabled items are all derived from them.
  for (int part = 0; part < 4; ++part) {
    const PartItems& p = kParts[part];
    AddRadioGroup(p.field, p.text, s.field[part] ? p.field : p.text, false);
    if (s.field[part]) SetFieldNameItem(s.dialog, s.keys[part], file, p.name);
    UpdatePart(&s, part);
  }
  SetDialogItemText(s.dialog, kAttachNameItem, s.attachment.name);
  SetItemChecked(kAttachItem, s.attachment.name[0] != 0);
  EnableDItem(kAttachNameItem, s.attachment.name[0] != 0);
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(s.dialog);
  int16_t item = 0;
  do {
    ModalDialog(s.dialog, &item);
    // Each hit is compared with the items of all four parts; the item numbers do not overlap, so
    // at most one part responds.
    for (int part = 0; part < 4; ++part) {
      const PartItems& p = kParts[part];
      if (item == p.field || item == p.text) {
        CheckRadioInGroup(p.field, p.text, item, false);
        // The field picker opens by itself only on the change from text to field. Clicking a radio
        // that is already on does not ask again; the Specify button does.
        const bool wasField = s.field[part];
        s.field[part] = item == p.field;
        UpdatePart(&s, part);
        if (s.field[part] && !wasField)
          SpecifyFieldOfPart(s.keys[part], &s.scratch, file, s.dialog, p.name);
      } else if (item == p.specify) {
        SpecifyFieldOfPart(s.keys[part], &s.scratch, file, s.dialog, p.name);
      }
    }
    if (item == kToAddress || item == kCcAddress) {
      MailAddressBook(s.dialog, item);
    } else if (item == kAttachItem) {
      if (IsItemChecked(kAttachItem)) {
        ChooseAttachment(&s);
      } else {
        // Only the name is disabled here. The chosen file stays in s.attachment, and the checkbox
        // alone decides at OK whether it is stored.
        EnableDItem(kAttachNameItem, false);
      }
    } else if (item == kAttachSpecifyItem) {
      // Choosing a file implies attaching it, so the box is checked first.
      SetItemChecked(kAttachItem, true);
      ChooseAttachment(&s);
    }
  } while (item != kOk && item != kCancel);
  bool stored = false;
  if (item == kOk) {
    Handle message = nullptr;
    Size n = 0;
    if (!s.field[3]) {
      // A null handle counts as an empty message, which is stored with length 0.
      message = GetItemTextHandle(kParts[3].edit, kMostMessageBytes, nullptr);
      n = message != nullptr ? GetHandleSize(message) : 0;
    }
    // The text starts at 846 and the fixed size is 848, so two zero bytes follow it: 10 bytes of
    // text make a block of 858 with the text at 846 to 855.
    Handle result = NewHandleClear(kMailBlockSize + n);
    if (result != nullptr) {
      uint8_t* b = reinterpret_cast<uint8_t*>(*result);
      // The block starts out zeroed and only the chosen side of a part is written, so the key or
      // text of the other side is not kept past OK.
      for (int part = 0; part < 3; ++part) {
        uint8_t* at = b + part * kPartSize;
        if (s.field[part]) {
          at[0] = 1;
          CopyKey(at + kKeyAt, s.keys[part], kFirstAreaMax);
        } else {
          Str255 text{};
          GetDialogItemText(s.dialog, kParts[part].edit, text);
          // The length byte is copied along with the text; 256 bytes at most fill offsets 18 to
          // 273 and end exactly where the next part begins.
          std::memcpy(at + kTextAt, text, size_t(text[0]) + 1);
        }
      }
      uint16_t length = kFieldMessage;
      if (s.field[3]) {
        CopyKey(b + kMessageKeyAt, s.keys[3], kFirstAreaMax);
      } else {
        length = uint16_t(n);
        if (n > 0) std::memcpy(b + kMessageTextAt, *message, size_t(n));
      }
      // Written in memory order like a loaded block, because the swap at the end applies to both.
      std::memcpy(b + kMessageLengthAt, &length, 2);
      // The old block is given up only once the new one is complete, so a failed allocation leaves
      // it in place.
      DisposeHandle(*block);
      *block = result;
      if (IsItemChecked(kAttachItem)) {
        *spec = s.attachment;
      } else {
        // An empty name and kind 0 together mean that no file is attached.
        spec->name[0] = 0;
        spec->kind = 0;
      }
      stored = true;
    }
    if (message != nullptr) DisposeHandle(message);
  }
  DisposeDialog(&s.dialog);
  // What remains in *block here, new or untouched, is in memory order and has to go back to stored
  // order.
  if (!stored && fresh) {
    DisposeHandle(*block);
    *block = nullptr;
  } else {
    SwapMailMessageLength(*block);
  }
  return stored;
}
