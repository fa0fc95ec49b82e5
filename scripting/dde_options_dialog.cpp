// DLG 5501 "DDE Execute": the service, topic and command of a Send DDE Execute step, each a
// field's value or a typed text, the topic also the step's file.
#include <cstring>

#include "dialogs.h"
#include "file_paths.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Loads a step's parameter block into a working copy, runs a modal dialog over it and, on OK,
// builds a whole new block that replaces the caller's. The block has three parts, each opening
// with a big-endian word for the kind of source; a file as topic lives apart from it, in the
// caller's FileSpec. Update enables the items that go with the chosen sources and has to follow a
// change of source. Cancel or a failed allocation leaves block and FileSpec untouched.
constexpr int16_t kDdeDialog = 5501;
constexpr int16_t kOk = 1, kCancel = 2;
constexpr int16_t kServiceField = 3, kServiceText = 4, kServiceSpecify = 5, kServiceEdit = 6,
                  kServiceName = 17;
constexpr int16_t kTopicField = 7, kTopicFile = 8, kTopicText = 9, kTopicSpecify = 10,
                  kTopicFileSpecify = 11, kTopicEdit = 12, kTopicName = 18, kTopicFileName = 19;
constexpr int16_t kCommandField = 13, kCommandText = 14, kCommandSpecify = 15, kCommandEdit = 16,
                  kCommandName = 20;
// Service and topic take 132 bytes each: a kind word, a length byte and 129 bytes of text, so the
// topic starts at 2 + 1 + 129 = 132 and the command at 264. A typed command has its length word at
// 266 and its text from 268.
constexpr Size kServiceAt = 0, kTopicAt = 132, kCommandAt = 264, kCommandTextAt = 268;
// The fixed part runs to the end of a command key: 264 + 2 + 16 = 282. Command text starts at 268
// yet is added to the full 282, so a block with text has 14 spare bytes at its end.
constexpr Size kDdeBlockSize = 282;
// The topic values follow the order of its radio buttons, items 7 to 9, so value and item convert
// by adding or subtracting kTopicField: 2 is item 9, the text.
constexpr uint16_t kFromField = 0, kServiceIsText = 1, kTopicIsFile = 1, kTopicIsText = 2,
                   kCommandIsText = 1;
constexpr uint8_t kPartTextMax = 129;
// Keeps the whole block within 32767 bytes: 32767 - 282 leaves 32485 for the command, which also
// fits its length word.
constexpr int32_t kMostCommandBytes = 0x7FFF - int32_t(kDdeBlockSize);

uint16_t Word(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }
void PutWord(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v >> 8);
  at[1] = uint8_t(v);
}

// A key or file stays here when its part is switched to another source; on OK the kind decides
// what is written.
struct State {
  DialogPtr dialog;
  FileRecord* file;
  FileSpec topicFile;
  ScriptStep scratch;
  unsigned char serviceKey[16], topicKey[16], commandKey[16];
  uint16_t service, topic, command;
};

void Update(State* s) {
  const bool serviceField = s->service == kFromField;
  EnableDItem(kServiceSpecify, serviceField);
  EnableDItem(kServiceName, serviceField);
  EnableEditItem(kServiceEdit, !serviceField);
  EnableDItem(kTopicSpecify, s->topic == kFromField);
  EnableDItem(kTopicName, s->topic == kFromField);
  EnableDItem(kTopicFileSpecify, s->topic == kTopicIsFile);
  EnableDItem(kTopicFileName, s->topic == kTopicIsFile);
  EnableEditItem(kTopicEdit, s->topic == kTopicIsText);
  const bool commandField = s->command == kFromField;
  EnableDItem(kCommandSpecify, commandField);
  EnableDItem(kCommandName, commandField);
  EnableEditItem(kCommandEdit, !commandField);
}

void ChooseTopicFile(State* s) {
  ChooseAnyFile(s->dialog, &s->topicFile);
  SetQuotedItemText(s->dialog, kTopicFileName, s->topicFile.name);
}

// Works both ways, from block to dialog text and back. A length byte of 200 copies 129 bytes,
// which keeps a part from running into the next one.
void PutPartText(uint8_t* at, ConstStr255Param text) {
  const uint8_t n = text[0] > kPartTextMax ? kPartTextMax : text[0];
  at[0] = n;
  std::memcpy(at + 1, text + 1, n);
}

}  // namespace

// The service part lies wholly within the first 132 bytes, so one size check covers a key as well
// as the longest text. A shorter block gives an empty text.
void DDEServiceText(const uint8_t* block, Size size, FileRecord* file, Str255 text) {
  text[0] = 0;
  if (size < kTopicAt) return;
  if (Word(block + kServiceAt) == kFromField) {
    unsigned char key[16];
    CopyKey(key, block + kServiceAt + 2, kFirstAreaMax);
    FieldDisplayNameWithRepetition(file, key, text);
  } else {
    const uint8_t n = block[2] > kPartTextMax ? kPartTextMax : block[2];
    text[0] = n;
    std::memcpy(text + 1, block + 3, n);
  }
}

// Returns true only when *block has been replaced; the old handle is then disposed, so the caller
// must not keep a copy of it. A null *block starts with all three sources set to text.
Boolean DDEExecuteOptions(FileSpec* spec, Handle* block, FileRecord* file) {
  State s{};
  s.file = file;
  s.service = kServiceIsText;
  s.topic = kTopicIsText;
  s.command = kCommandIsText;
  s.dialog = GetNewDialog(kDdeDialog, 0);
  if (s.dialog == nullptr) return false;
  LimitDialogItemText(s.dialog, kServiceEdit, kPartTextMax);
  LimitDialogItemText(s.dialog, kTopicEdit, kPartTextMax);
  SetMultiLineEditItem(kCommandEdit, true);
  // A block too short for its parts is edited as a new one.
  if (*block != nullptr && GetHandleSize(*block) >= kCommandTextAt) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(**block);
    const Size size = GetHandleSize(*block);
    // Any kind but 0 counts as text, here and for the command; the topic also knows 1, so a stored
    // 7 opens as text.
    s.service = Word(b + kServiceAt) == kFromField ? kFromField : kServiceIsText;
    const uint16_t topic = Word(b + kTopicAt);
    s.topic = topic == kFromField || topic == kTopicIsFile ? topic : kTopicIsText;
    s.command = Word(b + kCommandAt) == kFromField ? kFromField : kCommandIsText;
    Str255 text{};
    if (s.service == kFromField) {
      CopyKey(s.serviceKey, b + kServiceAt + 2, kFirstAreaMax);
    } else {
      PutPartText(text, b + kServiceAt + 2);
      SetDialogItemText(s.dialog, kServiceEdit, text);
    }
    if (s.topic == kFromField) {
      CopyKey(s.topicKey, b + kTopicAt + 2, kFirstAreaMax);
    } else if (s.topic == kTopicIsFile) {
      s.topicFile = *spec;
    } else {
      PutPartText(text, b + kTopicAt + 2);
      SetDialogItemText(s.dialog, kTopicEdit, text);
    }
    if (s.command == kFromField) {
      CopyKey(s.commandKey, b + kCommandAt + 2, kFirstAreaMax);
    } else {
      // In a 300-byte block up to 32 bytes of text are accepted, as 268 + 32 = 300; a stored
      // length of 33 leaves the edit item empty.
      const Size n = Word(b + kCommandAt + 2);
      // A length beyond the block is damaged data: no text rather than a cut one.
      if (kCommandTextAt + n <= size) SetItemTextBytes(kCommandEdit, b + kCommandTextAt, n);
    }
  }
  AddRadioGroup(kServiceField, kServiceText, s.service == kFromField ? kServiceField : kServiceText,
                false);
  AddRadioGroup(kTopicField, kTopicText, int16_t(kTopicField + s.topic), false);
  AddRadioGroup(kCommandField, kCommandText, s.command == kFromField ? kCommandField : kCommandText,
                false);
  if (s.service == kFromField) SetFieldNameItem(s.dialog, s.serviceKey, file, kServiceName);
  if (s.topic == kFromField) SetFieldNameItem(s.dialog, s.topicKey, file, kTopicName);
  if (s.topic == kTopicIsFile) SetQuotedItemText(s.dialog, kTopicFileName, s.topicFile.name);
  if (s.command == kFromField) SetFieldNameItem(s.dialog, s.commandKey, file, kCommandName);
  Update(&s);
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(s.dialog);
  int16_t item = 0;
  do {
    ModalDialog(s.dialog, &item);
    if (item == kServiceField || item == kServiceText) {
      CheckRadioInGroup(kServiceField, kServiceText, item, false);
      const uint16_t now = item == kServiceField ? kFromField : kServiceIsText;
      // A click on the button already chosen must not open the field chooser again; the Specify
      // button does that. The jump goes to the loop's condition, which holds for a radio item.
      if (now == s.service) continue;
      s.service = now;
      Update(&s);
      if (now == kFromField) {
        SpecifyFieldOfPart(s.serviceKey, &s.scratch, file, s.dialog, kServiceName);
      } else {
        FocusDItem(kServiceEdit);
      }
    } else if (item >= kTopicField && item <= kTopicText) {
      CheckRadioInGroup(kTopicField, kTopicText, item, false);
      const uint16_t now = uint16_t(item - kTopicField);
      if (now == s.topic) continue;
      s.topic = now;
      Update(&s);
      if (now == kFromField) {
        SpecifyFieldOfPart(s.topicKey, &s.scratch, file, s.dialog, kTopicName);
      } else if (now == kTopicIsFile) {
        ChooseTopicFile(&s);
      } else {
        FocusDItem(kTopicEdit);
      }
    } else if (item == kCommandField || item == kCommandText) {
      CheckRadioInGroup(kCommandField, kCommandText, item, false);
      const uint16_t now = item == kCommandField ? kFromField : kCommandIsText;
      if (now == s.command) continue;
      s.command = now;
      Update(&s);
      if (now == kFromField) {
        SpecifyFieldOfPart(s.commandKey, &s.scratch, file, s.dialog, kCommandName);
      } else {
        FocusDItem(kCommandEdit);
      }
    } else if (item == kServiceSpecify) {
      SpecifyFieldOfPart(s.serviceKey, &s.scratch, file, s.dialog, kServiceName);
    } else if (item == kTopicSpecify) {
      SpecifyFieldOfPart(s.topicKey, &s.scratch, file, s.dialog, kTopicName);
    } else if (item == kCommandSpecify) {
      SpecifyFieldOfPart(s.commandKey, &s.scratch, file, s.dialog, kCommandName);
    } else if (item == kTopicFileSpecify) {
      ChooseTopicFile(&s);
    }
  } while (item != kOk && item != kCancel);
  bool stored = false;
  if (item == kOk) {
    Handle command = nullptr;
    Size n = 0;
    if (s.command == kCommandIsText) {
      // Taken before the block is allocated because its length sets the block's size. With a field
      // as source n stays 0 and the block is 282 bytes.
      command = GetItemTextHandle(kCommandEdit, kMostCommandBytes, nullptr);
      n = command != nullptr ? GetHandleSize(command) : 0;
    }
    // Cleared, so bytes that no part fills are zero; with a file as topic only the kind word of
    // that part is written.
    Handle result = NewHandleClear(kDdeBlockSize + n);
    if (result != nullptr) {
      uint8_t* b = reinterpret_cast<uint8_t*>(*result);
      Str255 text{};
      PutWord(b + kServiceAt, s.service);
      if (s.service == kFromField) {
        CopyKey(b + kServiceAt + 2, s.serviceKey, kFirstAreaMax);
      } else {
        GetDialogItemText(s.dialog, kServiceEdit, text);
        PutPartText(b + kServiceAt + 2, text);
      }
      PutWord(b + kTopicAt, s.topic);
      if (s.topic == kFromField) {
        CopyKey(b + kTopicAt + 2, s.topicKey, kFirstAreaMax);
      } else if (s.topic == kTopicIsText) {
        GetDialogItemText(s.dialog, kTopicEdit, text);
        PutPartText(b + kTopicAt + 2, text);
      } else {
        *spec = s.topicFile;
      }
      PutWord(b + kCommandAt, s.command);
      if (s.command == kFromField) {
        CopyKey(b + kCommandAt + 2, s.commandKey, kFirstAreaMax);
      } else {
        PutWord(b + kCommandAt + 2, uint16_t(n));
        if (n > 0) std::memcpy(b + kCommandTextAt, *command, size_t(n));
      }
      if (*block != nullptr) DisposeHandle(*block);
      *block = result;
      stored = true;
    }
    if (command != nullptr) DisposeHandle(command);
  }
  DisposeDialog(&s.dialog);
  return stored;
}
