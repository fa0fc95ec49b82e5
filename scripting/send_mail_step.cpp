// Send Mail through Simple MAPI or SMI.
#include "send_mail_step.h"

#include <cstring>

#include "file_paths.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "sys_outside_programs.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

ScriptState& S = ScriptEngine;

// The mail block: three parts of kind, field key and text, then the message's key, its
// big-endian length (0xFFFF: a field's value) and its text.
constexpr Size kPartSize = 274, kPartKeyOffset = 2, kPartTextOffset = 18;
// The text offset of 846 doubles as the smallest size SendMailStep accepts, since every fixed part
// lies before it.
constexpr Size kMessageKeyOffset = 828, kMessageLengthOffset = 844, kMessageTextOffset = 846;
constexpr uint8_t kFieldKeyMax = 15;
constexpr uint16_t kMessageFromField = 0xFFFF;
constexpr uint32_t kToClass = 1, kCcClass = 2;
constexpr uint32_t kNoDialogBit = 1u << 5;
constexpr int16_t kSimpleMapi = 1;
// Each mail system has its own code for a user who backs out, so an outcome means nothing without
// knowing which system gave it.
constexpr int32_t kMapiUserAbort = 1, kSmiUserAbort = 131;
constexpr int16_t kMacToWindows = 0;

// The length byte stays in front of the characters, because GetStepFieldText is handed the
// string's data as a length-prefixed key.
std::string KeyAt(const uint8_t* block, Size at) {
  const uint8_t length = block[at] > kFieldKeyMax ? kFieldKeyMax : block[at];
  return std::string(reinterpret_cast<const char*>(block + at), size_t(length) + 1);
}

// A field's value as text; empty when it cannot be read.
std::string FieldText(FileRecord* file, const std::string& key) {
  // The handle starts empty, receives the value and is released here whether or not the read
  // succeeded.
  Handle value = NewHandle(0);
  if (value == nullptr) return std::string();
  std::string text;
  if (GetStepFieldText(reinterpret_cast<const unsigned char*>(key.data()), file, nullptr, value) ==
      kNoError)
    text.assign(reinterpret_cast<const char*>(*value), size_t(GetHandleSize(value)));
  DisposeHandle(value);
  return text;
}

// Up to its first zero byte, in the Windows character set.
std::string ForWindows(std::string text) {
  // The cut comes before the mapping, so that only bytes that will be sent are converted. The mail
  // call takes zero-terminated strings and would stop at that byte anyway.
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  if (!text.empty()) MapText(&text[0], int32_t(text.size()), kMacToWindows);
  return text;
}

// Kind 1 takes the value of the field named by the part's key; any other kind takes the stored
// text. That text is length-prefixed, so its characters start at offset 19 of the part.
std::string PartText(FileRecord* file, const uint8_t* block, int part) {
  const uint8_t* at = block + part * kPartSize;
  if (at[0] == 1) return ForWindows(FieldText(file, KeyAt(at, kPartKeyOffset)));
  return ForWindows(std::string(reinterpret_cast<const char*>(at + kPartTextOffset + 1),
                                at[kPartTextOffset]));
}

}  // namespace

// Counts separators, not addresses: "a;b" gives 2, and "a;" gives 1 because the last byte is not
// looked at.
int32_t CountAddresses(const std::string& text) {
  if (text.empty()) return 0;
  int32_t count = 1;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == ';') ++count;
  return count;
}

// "a; b;" gives "a" and "b": the first ends at 1, the blank at 2 is skipped, the second ends at 4,
// and the search stops at the end of the text. Blanks between an address and its ";" stay part of
// the address.
std::vector<std::string> SplitAddresses(const std::string& text) {
  std::vector<std::string> addresses;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ';' || text[at] == ' ' || text[at] == '\t')) ++at;
    const size_t end = text.find(';', at);
    const std::string address = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!address.empty()) addresses.push_back(address);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return addresses;
}

// Checks the mail system first, then the block, then the recipients, so nothing reaches the mail
// call until the stored data has proved whole. A cancel in the mail program comes back as
// kCancelled.
ErrorNumber SendMailStep(FileRecord* file) {
  const int16_t system = SysMailSystemInUse();
  if (system == 0) return kStepUnavailable;
  Handle data = nullptr;
  if (file == nullptr || !LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), &data))
    return kStepDataMissing;
  const Size size = GetHandleSize(data);
  // A private copy lets the handle go at once, so the returns below have nothing to release and
  // block stays valid while field values are read.
  const std::string stored(reinterpret_cast<const char*>(*data), size_t(size));
  DisposeHandle(data);
  const uint8_t* block = reinterpret_cast<const uint8_t*>(stored.data());
  // Has to precede PartText and the length, which read fixed offsets up to 845 without checks of
  // their own.
  if (size < kMessageTextOffset) return kStepDataMissing;
  const std::string to = PartText(file, block, 0), cc = PartText(file, block, 1),
                    subject = PartText(file, block, 2);
  // Built from single bytes, so it reads the stored order on any processor and the block needs no
  // swap: 0x01, 0x2C gives 300.
  const uint16_t length = uint16_t(block[kMessageLengthOffset] << 8 | block[kMessageLengthOffset + 1]);
  std::string text;
  if (length == kMessageFromField) {
    text = ForWindows(FieldText(file, KeyAt(block, kMessageKeyOffset)));
  } else {
    // A length beyond the block is damaged data.
    if (length > size - kMessageTextOffset) return kStepDataMissing;
    text = ForWindows(std::string(reinterpret_cast<const char*>(block + kMessageTextOffset), length));
  }
  const bool withDialog = (S.currentStep.options & kNoDialogBit) == 0;
  // Without a dialog there is no one to add recipients: nothing is sent to no one.
  if (!withDialog && CountAddresses(to) + CountAddresses(cc) == 0) return kNoError;
  // Two parallel lists, To first and then CC; entry i of one belongs to entry i of the other.
  std::vector<std::string> names;
  std::vector<uint32_t> classes;
  for (const std::string& a : SplitAddresses(to)) names.push_back(a), classes.push_back(kToClass);
  for (const std::string& a : SplitAddresses(cc)) names.push_back(a), classes.push_back(kCcClass);
  std::vector<SysMailRecipient> recipients;
  // The recipients point into the strings of names, so they are built only after the last name is
  // added; growing that vector later would leave the pointers dangling.
  for (size_t i = 0; i < names.size(); ++i) recipients.push_back({classes[i], names[i].c_str()});
  char path[kFileSpecPathRoom] = {0};
  std::string attachmentName;
  const FileSpec& spec = S.currentStep.file;
  // A spec without a kind, a name or a usable path does not stop the step: the mail goes out with
  // no attachment.
  const bool attached = spec.kind != kNoFileSpec && spec.name[0] != 0 && FileSpecToPath(spec, path) > 0;
  if (attached)
    attachmentName = ForWindows(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]));
  // The message only borrows pointers to the locals above, which must stay unchanged until
  // SysSendMail returns. Empty subject and text are passed as null.
  SysMailMessage message{};
  message.subject = subject.empty() ? nullptr : subject.c_str();
  message.text = text.empty() ? nullptr : text.c_str();
  message.recipients = recipients.data();
  message.recipientCount = uint32_t(recipients.size());
  message.attachmentPath = attached ? path : nullptr;
  message.attachmentName = attached ? attachmentName.c_str() : nullptr;
  const int32_t outcome = SysSendMail(system, &message, withDialog);
  if (outcome == 0) {
    SysMailSentBeep();
    return kNoError;
  }
  // Any other outcome than 0 or the abort code ends the step with kNoError too, but without the
  // beep.
  if (outcome == (system == kSimpleMapi ? kMapiUserAbort : kSmiUserAbort)) return kCancelled;
  return kNoError;
}
