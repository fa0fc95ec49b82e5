// The speller's errors and the message of check-as-you-type without a main dictionary.
#include "dialogs.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "pstring.h"
#include "spelling_session.h"

namespace {
// Shows speller trouble in an alert and leaves an error number in ScriptLastError. A nonzero code
// takes precedence over a message; with neither, no alert appears. While errors are captured the
// alert is held back, but the number is still set.
constexpr int16_t kSpellerCodeAlert = 25006;
constexpr int16_t kSpellerMessageAlert = 25005;
constexpr ErrorNumber kSpellerError = 900;
constexpr ErrorNumber kNoMainDictionaryError = 901;
constexpr int16_t kTypingMessageList = 25101;
const unsigned char kEmpty[1] = {0};
}  // namespace

void ShowSpellingError(ConstStr255Param message, int32_t code) {
  if (!ErrorCaptureOn) {
    if (code != 0) {
      Str255 number;
      ErrorNumberText(code, number);
      ParamText(number, kEmpty, kEmpty, kEmpty);
      RunAlertDialog(kSpellerCodeAlert, kStopAlert);
    } else if (message != nullptr && message[0] != 0) {
      ParamText(message, kEmpty, kEmpty, kEmpty);
      RunAlertDialog(kSpellerMessageAlert, kNoteAlert);
    }
  }
  ScriptLastError = kSpellerError;
}

void ShowNoMainDictionaryMessage() {
  Str255 message;
  GetStrListItem(message, kTypingMessageList, 1);
  ShowSpellingError(message, 0);
  // Set after the call, because ShowSpellingError leaves 900 and would overwrite the 901.
  ScriptLastError = kNoMainDictionaryError;
}
