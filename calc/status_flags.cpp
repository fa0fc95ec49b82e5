// Status(flag): the program's state as a calculation sees it. Numbers are constants (status
// 2), texts values when not empty.
#include "status_flags.h"

#include <cstring>

#include "eng_intl.h"
#include "evaluator_internal.h"
#include "file_commands.h"
#include "file_record.h"
#include "intl_formats.h"
#include "number_utils.h"
#include "pstring.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "tb_time.h"
#include "tb_winui.h"
#include "text_values.h"

using namespace calc_status;
namespace ck = calc_kind;

namespace {

// Starts with null pointers, so each service is tested before it is called and a missing one gives
// 0 or empty text.
StatusFlagServices Installed{};

constexpr uint16_t kPreferencesSectionString = 2075;  // "3.0 Preferences"

// An empty text is stored as kEmpty rather than as a value of length 0.
void StatusText(EvalContext* c, CalcValue* x, ConstStr255Param text) {
  SetCalcText(&c->stack, x, text + 1, text[0], text[0] ? kValue : kEmpty);
}

// The clock counts seconds from a midnight, so the remainder by a day's 86400 seconds is the time
// of day: 90000 gives 3600, one o'clock.
int32_t SecondsNow() {
  uint32_t now = 0;
  GetDateTime(&now);
  return int32_t(now % 86400u);
}

// A paused script still counts, so its last error and message choice stay readable during a pause.
Boolean ScriptAtWork() { return ScriptEngine.running || ScriptEngine.paused; }

// A file command's reply: four bytes in memory order (54, 55), or a name (56); without a
// reply, none.
int32_t FileCommandNumber(FileRecord* file, uint8_t command, int32_t none) {
  // length goes in as the request's size and comes back as the reply's. The buffer is zeroed so
  // that no stray bytes are sent or read.
  unsigned char buffer[kFileRequestSize] = {};
  int16_t length = 4;
  SendFileCommand(buffer, file->mainFile, command, &length);
  if (length < 4) return none;
  // The lowest byte comes first: 0x10, 0x27, 0, 0 gives 10000. The shifts are done unsigned
  // because a top byte of 0x80 or more would overflow a signed int.
  return int32_t(uint32_t(buffer[0]) | uint32_t(buffer[1]) << 8 | uint32_t(buffer[2]) << 16 |
                 uint32_t(buffer[3]) << 24);
}

void HostName(FileRecord* file, Str255 name) {
  unsigned char buffer[kFileRequestSize] = {};
  int16_t length = 4;
  SendFileCommand(buffer, file->mainFile, kHostNameCommand, &length);
  name[0] = 0;
  // The name is taken only if the reply holds its length byte and all its characters: a reply of 5
  // bytes can carry 4 characters. Otherwise name stays empty.
  if (length >= 1 && buffer[0] < length) std::memcpy(name, buffer, size_t(buffer[0]) + 1);
}

// name stays empty when the section title can't be loaded or the profile has no printer entry.
void PrinterName(Str255 name) {
  char section[64] = {0}, device[256] = {0};
  name[0] = 0;
  if (ML_LoadString(nullptr, kPreferencesSectionString, section, sizeof section) <= 0) return;
  int32_t n = ML_GetHalvardProfileString(section, "Printer", "", device, sizeof device, nullptr);
  if (n <= 0) return;
  // A Pascal string's length byte can't count past 255.
  if (n > 255) n = 255;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, device, size_t(n));
  MapText(name + 1, n, 1);
}

// "4.0" with the file's decimal separator.
void SystemVersion(FileRecord* file, Str255 text) {
  int16_t major = 0, minor = 0;
  ML_SystemVersion(&major, &minor);
  text[0] = 0;
  Str255 part;
  NumToString(major, part);
  PStrAppend(text, part);
  const uint8_t* formats = FormatsForFile(file);
  PStrAppendChar(text, formats ? formats[kFormatDecimalSeparator] : '.');
  NumToString(minor, part);
  PStrAppend(text, part);
}

// Callers ignore the result and use the outputs, so these must be empty and 0 whenever no field is
// being edited.
Boolean EditedField(FileRecord* file, Str255 name, int32_t* row, int16_t* repetition) {
  name[0] = 0;
  *row = 0;
  *repetition = 0;
  if (Installed.editedField == nullptr || file == nullptr) return false;
  if (Installed.editedField(file, name, row, repetition)) return true;
  // Cleared again because a service that returns false may already have written to them.
  name[0] = 0;
  *row = 0;
  *repetition = 0;
  return false;
}

void CurrentLayout(FileRecord* file, Str255 name, int32_t* number) {
  name[0] = 0;
  *number = 0;
  if (Installed.currentLayout != nullptr && file != nullptr)
    Installed.currentLayout(file, name, number);
}

}  // namespace

// The struct is copied, so the caller needn't keep it. Null removes all the services.
void SetStatusFlagServices(const StatusFlagServices* services) {
  Installed = services ? *services : StatusFlagServices{};
}

// The argument on top of the stack is replaced in place by the result, so the flag must be read
// before anything is stored in x. Each case leaves its answer in text or number, and the end of
// the function stores one of them. An unknown flag gives the number 0.
void StatusFlagHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  int32_t flag = IntegerPartToLong(NumberOf(c, &x));
  // May be null: the cases that read its fields test it first and fall back to 0 or empty text.
  FileRecord* file = c->file;
  Str255 text = {0};
  double number = 0;
  uint8_t kind = ck::kNumber;
  Boolean isText = false;
  int32_t row = 0, position = 0;
  int16_t repetition = 0;
  switch (flag) {
    case 1:
      GetStrListItem(text, 18, 9);
      isText = true;
      break;
    case 2: {
      uint32_t now = 0;
      GetDateTime(&now);
      int32_t days = 0;
      SecondsToValue(3, now, &days);
      number = days;
      kind = ck::kDate;
      break;
    }
    // Outside a script the answer is 0, even if ScriptLastError still holds an earlier error.
    case 3:
      number = ScriptAtWork() ? ScriptLastError : 0;
      break;
    case 4:
      EditedField(file, text, &row, &repetition);
      isText = true;
      break;
    case 5:
      if (file) PStrCopy(file->spec.name, text);
      isText = true;
      break;
    case 6:
      number = file ? FileCommandNumber(file, kFileSizeCommand, 0) : 0;
      break;
    case 7:
      number = file && file->recordCursor ? GetCursorRecordCount(file->recordCursor) : 0;
      break;
    case 8:
      if (file) HostName(file, text);
      isText = true;
      break;
    case 9:
      GetStrListItem(text, 10046,
                     int16_t(LanguageMenuItem(SystemFormatBlock()[kFormatIndexLanguage]) + 1));
      isText = true;
      break;
    case 10:
      number = file && Installed.layoutCount ? Installed.layoutCount(file) : 0;
      break;
    case 11:
      CurrentLayout(file, text, &position);
      isText = true;
      break;
    // The call fills in the name as well, but it is dropped because isText stays false. Cases 18
    // and 22 work the same way.
    case 12:
      CurrentLayout(file, text, &position);
      number = position;
      break;
    case 13:
      number = ScriptAtWork() ? ScriptEngine.messageChoice : 0;
      break;
    // Modes above 2 are reported as 2, so mode 3 gives 2.
    case 14:
      number = file ? (file->mode < 2 ? file->mode : 2) : 0;
      break;
    // 0 is not shared or no file, 1 is shared and 2 is shared with this user as a guest.
    case 15:
      number = (file && file->shared) ? (FileIsGuest(file) ? 2 : 1) : 0;
      break;
    case 16:
      number = file && file->mode == kPreviewMode && Installed.previewPage
                   ? Installed.previewPage(file) : 0;
      break;
    case 17:
      number = 2;
      break;
    case 18:
      EditedField(file, text, &row, &repetition);
      number = row;
      break;
    case 19:
      PrinterName(text);
      isText = true;
      break;
    case 20:
      number = file ? file->recordCount : 0;
      break;
    case 21:
      number = file && file->recordCursor ? GetCursorRecordNumber(file->recordCursor) : 0;
      break;
    case 22:
      EditedField(file, text, &row, &repetition);
      text[0] = 0;
      number = repetition;
      break;
    // The request count also applies outside find mode while the requests are the records shown.
    // The null test keeps two missing cursors from passing as a match.
    case 23:
      number = file && (file->mode == kFindMode ||
                        (file->shownCursor != nullptr && file->shownCursor == file->requestCursor))
                   ? file->requestCount : 0;
      break;
    case 24:
      number = ML_ScreenDepth();
      break;
    // 25 is the height and 26 the width.
    case 25: case 26: {
      int16_t width = 0, height = 0;
      ML_ScreenSize(&width, &height);
      number = flag == 25 ? height : width;
      break;
    }
    case 27:
      RunningScriptName(text);
      isText = true;
      break;
    case 28:
      number = file ? file->sortState : 0;
      break;
    case 29:
      SystemVersion(file, text);
      isText = true;
      break;
    case 30:
      number = SecondsNow();
      kind = ck::kTime;
      break;
    case 31:  // this user at least
      number = file ? FileCommandNumber(file, kUserCountCommand, 1) : 1;
      break;
    case 32:
      if (Installed.userName != nullptr) Installed.userName(text);
      isText = true;
      break;
    default:
      break;
  }
  // kind matters only for numbers: cases 2 and 30 set it so that their results are typed as a date
  // and a time.
  if (isText)
    StatusText(c, &x, text);
  else
    SetCalcNumber(&x, number, kind, kConstant);
}
