// Send DDE Execute: service, topic and command from stored texts, fields or the step's file.
#include <cstring>
#include <string>

#include "dde_conversation.h"
#include "engine.h"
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

// Resolves service and topic, reuses or opens a conversation for them, then sends the command as
// one string. SendDdeExecuteStep loads the block and hands the same bytes to EnsureDdeConversation
// and then to SendDdeCommand, which relies on the instance the first left in D. Names and command
// are cut at their first zero byte and mapped to the Windows character set, except a path. D
// outlives the step, so a later one can go on with the same conversation until EndDdeConversation
// clears it.
ScriptState& S = ScriptEngine;

constexpr Size kServiceOffset = 0, kTopicOffset = 132, kCommandOffset = 264,
               kCommandTextOffset = 268;
constexpr uint8_t kPartTextMax = 129, kFieldKeyMax = 15;
constexpr uint16_t kFromField = 0, kTopicFromFile = 1;
constexpr size_t kServiceMax = 254, kTopicMax = 514;
// These codes stay inside: SendDdeExecuteStep turns any result but kNoError from its helpers into
// kStepUnavailable.
constexpr ErrorNumber kNameMissing = 6, kNoInstance = 5;
constexpr uint32_t kExecuteTimeout = 10000;
constexpr int16_t kMacToWindows = 0;

struct DdeState {
  uint32_t instance;
  uintptr_t conversation;  // kept up to date by the DDE callback
  std::string service, topic;
};
DdeState D;

// A word that would cross the end reads as 0, which as a kind means a field.
uint16_t Word(const uint8_t* block, Size size, Size at) {
  return at + 2 <= size ? uint16_t(block[at] << 8 | block[at + 1]) : 0;
}

// The length-prefixed text of a part, cut to what the part and the block hold.
std::string PartText(const uint8_t* block, Size size, Size at, uint8_t maximum) {
  if (at >= size) return std::string();
  Size length = block[at] > maximum ? maximum : block[at];
  // With 140 bytes, a part at 134 and a length byte of 20, 134 + 1 + 20 passes the end, so 140 -
  // 134 - 1 = 5 bytes are kept.
  if (at + 1 + length > size) length = size - at - 1;
  return std::string(reinterpret_cast<const char*>(block + at + 1), size_t(length));
}

// Up to its first zero byte, in the Windows character set.
std::string ForWindows(std::string text, size_t maximum) {
  // The result goes out through c_str(), where a zero byte would end it anyway; cutting first lets
  // the checks for empty and equal names see what is really sent.
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  if (text.size() > maximum) text.resize(maximum);
  if (!text.empty()) MapText(&text[0], int32_t(text.size()), kMacToWindows);
  return text;
}

// A field's text, or 3 when it cannot be read.
ErrorNumber FieldText(FileRecord* file, const uint8_t* block, Size size, Size at, std::string* text) {
  const std::string key = PartText(block, size, at, kFieldKeyMax);
  unsigned char fieldKey[1 + kFieldKeyMax];
  fieldKey[0] = uint8_t(key.size());
  std::memcpy(fieldKey + 1, key.data(), key.size());
  Handle value = NewHandle(0);
  if (value == nullptr) return kStepUnavailable;
  const ErrorNumber error = GetStepFieldText(fieldKey, file, nullptr, value);
  if (error == kNoError) text->assign(reinterpret_cast<const char*>(*value), size_t(GetHandleSize(value)));
  DisposeHandle(value);
  return error == kNoError ? kNoError : kStepUnavailable;
}

// Folds A to Z only, byte by byte; names that differ in the case of an accented letter count as
// different and lead to a new conversation.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

ErrorNumber EnsureDdeConversation(FileRecord* file, const uint8_t* block, Size size) {
  ErrorNumber error = kNoError;
  std::string service, topic;
  if (Word(block, size, kServiceOffset) == kFromField)
    error = FieldText(file, block, size, kServiceOffset + 2, &service);
  else
    service = PartText(block, size, kServiceOffset + 2, kPartTextMax);
  service = ForWindows(service, kServiceMax);
  const uint16_t topicKind = Word(block, size, kTopicOffset);
  if (topicKind == kTopicFromFile) {
    // A path is in the Windows character set already.
    char path[kFileSpecPathRoom];
    const FileSpec& spec = S.currentStep.file;
    if (spec.kind != kNoFileSpec && FileSpecToPath(spec, path) > 0 && OSExists(path)) topic = path;
  } else {
    ErrorNumber topicError = kNoError;
    if (topicKind == kFromField)
      topicError = FieldText(file, block, size, kTopicOffset + 2, &topic);
    else
      topic = PartText(block, size, kTopicOffset + 2, kPartTextMax);
    if (error == kNoError) error = topicError;
    topic = ForWindows(topic, kTopicMax);
  }
  // Equal names alone are not enough: the callback updates D.conversation, and 0 there means a new
  // connection is needed.
  if (error == kNoError && !service.empty() && !topic.empty() && D.conversation != 0 &&
      SameName(service, D.service) && SameName(topic, D.topic))
    return kNoError;
  // From here the old conversation is ended even if the new names are missing or unreadable.
  EndDdeConversation();
  if (error != kNoError) return error;
  if (service.empty() || topic.empty()) return kNameMissing;
  if (SysDdeInitialize(&D.instance, &D.conversation) != 0) {
    // Zero keeps EndDdeConversation from uninitializing an instance that was never set up.
    D.instance = 0;
    return kNoInstance;
  }
  const uint32_t connected = SysDdeConnect(D.instance, service.c_str(), topic.c_str());
  if (connected != 0) {
    EndDdeConversation();
    return ErrorNumber(connected);
  }
  // Stored only once connected, so D never keeps the names of a failed attempt.
  D.service = service;
  D.topic = topic;
  return kNoError;
}

ErrorNumber SendDdeCommand(FileRecord* file, const uint8_t* block, Size size) {
  std::string command;
  if (Word(block, size, kCommandOffset) == kFromField) {
    const ErrorNumber error = FieldText(file, block, size, kCommandOffset + 2, &command);
    if (error != kNoError) return error;
  } else if (size > kCommandTextOffset) {
    const Size n = Word(block, size, kCommandOffset + 2);
    // A length beyond the block is damaged data, never a cut command.
    if (n > size - kCommandTextOffset) return kStepDataMissing;
    command.assign(reinterpret_cast<const char*>(block + kCommandTextOffset), size_t(n));
  }
  // One string: the lines without their CRs.
  std::string text;
  for (char c : command)
    if (c != '\r') text += c;
  // The limit is the text's own length, so only a zero byte can shorten the command here.
  text = ForWindows(text, text.size());
  if (text.empty()) return kNameMissing;
  const uint32_t sent = SysDdeExecute(D.instance, text.c_str(), kExecuteTimeout);
  return sent == 0 ? kNoError : ErrorNumber(sent);
}

}  // namespace

void ResetDdeState() {
  D.instance = 0;
  D.conversation = 0;
  D.service.clear();
  D.topic.clear();
}

// Disconnects before the instance goes, since the conversation belongs to it. The zero checks let
// it run with nothing open, as before the first connection.
void EndDdeConversation() {
  if (D.conversation != 0) SysDdeDisconnect();
  if (D.instance != 0) SysDdeUninitialize(D.instance);
  ResetDdeState();
}

ErrorNumber SendDdeExecuteStep(FileRecord* file) {
  Handle data = nullptr;
  if (file == nullptr || !LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), &data))
    return kStepDataMissing;
  const Size size = GetHandleSize(data);
  // Copied out so the handle can be disposed at once and the bytes stay put while later calls
  // allocate memory, which may move a handle's contents.
  const std::string block(reinterpret_cast<const char*>(*data), size_t(size));
  DisposeHandle(data);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
  ErrorNumber result = EnsureDdeConversation(file, bytes, size);
  if (result == kNoError) result = SendDdeCommand(file, bytes, size);
  return result == kNoError ? kNoError : kStepUnavailable;
}
