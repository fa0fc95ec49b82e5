// Send Message: "aevt"/"odoc" opens and "aevt"/"pdoc" prints, through the Windows shell.
#include "send_message_step.h"

#include <cstring>

#include "dialogs.h"
#include "engine.h"
#include "file_paths.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "sys_outside_programs.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

ScriptState& S = ScriptEngine;

constexpr size_t kCommandMax = 514;
constexpr Size kTargetIsField = 9, kForeground = 11, kTargetIsText = 12, kLengthOffset = 18,
               kDataOffset = 20;
constexpr uint8_t kFieldKeyMax = 15;
constexpr ErrorNumber kFileMissing = 100;
// ShellExecute reports success as a value above 32; lower values are error codes, of which only 2
// gets an alert text of its own.
constexpr int32_t kShellFileNotFound = 2, kShellSucceeded = 32;
constexpr int16_t kShowRestore = 9, kShowMinimizedInactive = 7;
constexpr int16_t kUnknownList = 13, kUnknownItem = 46;
constexpr int16_t kMacToWindows = 0;

// ^0 for the missing-file alert.
void NameInAlert(const unsigned char* name) {
  Str255 empty{};
  Str255 shown{};
  if (name != nullptr && name[0] != 0)
    std::memcpy(shown, name, size_t(name[0]) + 1);
  else
    GetIndString(shown, kUnknownList, kUnknownItem);
  ParamText(shown, empty, empty, empty);
}

// The command of a field, a typed text or the step's file; 0, or the step's error.
ErrorNumber CommandText(FileRecord* file, const uint8_t* block, Size size, std::string* command) {
  const Size n = Size(block[kLengthOffset] << 8 | block[kLengthOffset + 1]);
  // A length beyond the block is damaged data: a cut command would be another command.
  if (n > size - kDataOffset) return kStepDataMissing;
  const uint8_t* data = block + kDataOffset;
  if (block[kTargetIsField]) {
    unsigned char key[1 + kFieldKeyMax] = {0};
    if (n > 0) {
      const uint8_t length = data[0] > kFieldKeyMax ? kFieldKeyMax : data[0];
      // The key is held to three limits: its own length byte, the 15 characters of the buffer and
      // the n - 1 bytes stored after the length byte. A length byte of 10 with n = 6 gives a key
      // of 5.
      key[0] = uint8_t(Size(length) < n ? length : n - 1);
      std::memcpy(key + 1, data + 1, key[0]);
    }
    Handle text = NewHandle(0);
    if (text == nullptr) return kOutOfMemory;
    const ErrorNumber error = GetStepFieldText(key, file, nullptr, text);
    if (error == kNoError)
      command->assign(reinterpret_cast<const char*>(*text), size_t(GetHandleSize(text)));
    DisposeHandle(text);
    if (error != kNoError) return error;
  } else if (block[kTargetIsText]) {
    // A typed command has to have text; falling through to the file would run something the block
    // does not name.
    if (n == 0) return kStepDataMissing;
    command->assign(reinterpret_cast<const char*>(data), size_t(n));
  } else {
    const FileSpec& spec = S.currentStep.file;
    char path[kFileSpecPathRoom];
    if (spec.kind != kNoFileSpec && FileSpecToPath(spec, path) > 0 && OSExists(path)) {
      // Quoted whole, so that nothing of the path is taken as parameters.
      if (std::strchr(path, '"') != nullptr) return kStepUnavailable;
      *command = std::string("\"") + path + "\"";
      // Returns ahead of the steps below: a path built here is neither shortened nor mapped to
      // another character set.
      return kNoError;
    }
    // With neither a spec nor a name there is nothing to try, so the alert's text is prepared and
    // the step fails here. A name whose path was not found goes on as the command.
    if (spec.kind == kNoFileSpec || spec.name[0] == 0) {
      NameInAlert(nullptr);
      return kFileMissing;
    }
    command->assign(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
  }
  // A text ends at its first zero byte, as the zero-terminated command does; then it is
  // the shell's character set.
  const size_t end = command->find('\0');
  if (end != std::string::npos) command->resize(end);
  if (command->size() > kCommandMax) command->resize(kCommandMax);
  if (!command->empty()) MapText(&(*command)[0], int32_t(command->size()), kMacToWindows);
  return kNoError;
}

}  // namespace

// Splits at the first blank or control character outside quotes. "C:\My Docs\a.txt" in quotes
// followed by /p x gives the program C:\My Docs\a.txt, the parameters /p x and the directory C:\My
// Docs. A command that begins with a blank gives an empty program, which SendMessageStep refuses.
ShellCommand SplitShellCommand(const std::string& command) {
  ShellCommand split;
  bool quoted = false;
  size_t at = command.size();
  for (size_t i = 0; i < command.size(); ++i) {
    // Unsigned, because with a signed char the bytes from 0x80 up would be negative and accented
    // letters would pass the test for blanks.
    const unsigned char c = static_cast<unsigned char>(command[i]);
    if (c == '"') quoted = !quoted;
    else if (c <= ' ' && !quoted) {
      at = i;
      break;
    }
  }
  const std::string head = command.substr(0, at);
  // Only the one separating character is dropped; further blanks stay at the front of the
  // parameters.
  if (at < command.size()) split.parameters = command.substr(at + 1);
  if (!head.empty() && head[0] == '"') {
    // Without a closing quote the rest of the head is the program.
    const size_t close = head.find('"', 1);
    split.program = head.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else {
    split.program = head;
  }
  const size_t slash = split.program.rfind('\\');
  // A program without a backslash gets the current directory.
  split.directory = slash == std::string::npos ? "." : split.program.substr(0, slash);
  return split;
}

// Turns the block into a command, splits it and hands it to the shell. The block is used in stored
// order throughout, so it is never swapped.
ErrorNumber SendMessageStep(FileRecord* file) {
  Handle data = nullptr;
  if (file == nullptr || !LoadStepData(file, S.scriptKey, StepParams(&S.currentStep), &data))
    return kStepDataMissing;
  const Size size = GetHandleSize(data);
  // Copied so that the handle can be released before the returns below, and so that bytes stays
  // valid while CommandText reads a field.
  std::string block(reinterpret_cast<const char*>(*data), size_t(size));
  DisposeHandle(data);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
  // The size test comes first and shields the compares and the later reads of the flags and
  // length. An event other than open or print makes the step unavailable.
  if (size < kDataOffset || std::memcmp(bytes, "aevt", 4) != 0 ||
      (std::memcmp(bytes + 4, "odoc", 4) != 0 && std::memcmp(bytes + 4, "pdoc", 4) != 0))
    return kStepUnavailable;
  const bool print = std::memcmp(bytes + 4, "pdoc", 4) == 0;
  std::string command;
  const ErrorNumber error = CommandText(file, bytes, size, &command);
  if (error != kNoError) return error;
  const ShellCommand split = SplitShellCommand(command);
  // Nothing to start: the shell would open the current folder instead.
  if (split.program.empty()) return kStepUnavailable;
  // The foreground flag chooses between a restored window and a minimized one that does not take
  // the focus.
  const int16_t show = bytes[kForeground] ? kShowRestore : kShowMinimizedInactive;
  const int32_t result = SysShellExecute(print ? "print" : "open", split.program.c_str(),
                                         split.parameters.c_str(), split.directory.c_str(), show);
  if (result > kShellSucceeded) return kNoError;
  if (result == kShellFileNotFound) {
    // The title stays empty when the step has no file, and NameInAlert then uses its word from the
    // list.
    Str255 title{};
    if (S.currentStep.file.kind != kNoFileSpec) GetFileSpecTitle(&S.currentStep.file, title);
    NameInAlert(title);
    return kFileMissing;
  }
  return kStepUnavailable;
}
