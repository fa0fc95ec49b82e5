/*
 * Chooses the format block a file's values are shown with, and asks the user when the file's own
 * block differs from the system's. ApplyFileFormats drives the rest: it compares the blocks, adds
 * the menu item, asks, and then reads the view option bit that holds the choice. The file's view
 * options carry both the pending question and the choice between calls, so the order of these
 * steps matters.
 */
#include "format_prompt.h"

#include "dialogs.h"
#include "document_windows.h"
#include "file_paths.h"
#include "file_record.h"
#include "intl_formats.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_window_record.h"

Boolean UseSystemFormatsItemAdded = false;

namespace {

constexpr int16_t kFormatMenu = 6;
constexpr int16_t kUseSystemFormatsText = 11;  // of string list 0
constexpr int16_t kFormatsDialog = 1123;
constexpr int16_t kYesButton = 1, kNoButton = 2, kIconItem = 4;
constexpr int16_t kMessageList = 49, kFormatsMessage = 12;

// Block bytes compared one by one; then the three suffixes as counted texts.
constexpr int kComparedBytes[] = {kFormatListSeparator, kFormatThousandsSeparator,
                                  kFormatDecimalSeparator, kFormatDateOrder,
                                  kFormatTimeSeparator};
constexpr struct {
  int offset, capacity;
} kComparedTexts[] = {
    {kFormatMorningSuffix, 5}, {kFormatAfternoonSuffix, 5}, {kFormatTwentyFourSuffix, 9}};

// Lengths must agree before any character is compared. The capacity bounds the loop when a length
// byte is too large: with a capacity of 5 and a length of 9, only five characters are read.
bool SameCounted(const uint8_t* a, const uint8_t* b, int capacity) {
  if (a[0] != b[0]) return false;
  int length = a[0] > capacity ? capacity : a[0];
  for (int i = 1; i <= length; i++)
    if (a[i] != b[i]) return false;
  return true;
}

void AddFormatMenuItem() {
  if (UseSystemFormatsItemAdded) return;
  MenuHandle menu = ML_GetMHandle(kFormatMenu);
  if (menu == nullptr) return;  // no menus yet: added when the next file's formats differ
  // Set only once the menu is found, so a call made before the menus exist does not use up the
  // single addition.
  UseSystemFormatsItemAdded = true;
  Str255 text;
  GetIndString(text, 0, kUseSystemFormatsText);
  M_AppendMenu(menu, text);
}

}  // namespace

Boolean SameAsSystemFormats(const FileRecord* file) {
  const uint8_t* own = file->formatBlock;
  const uint8_t* system = SystemFormatBlock();
  // Bytes of the block outside the two tables are ignored, so blocks that differ only there count
  // as the same.
  for (int offset : kComparedBytes)
    if (own[offset] != system[offset]) return false;
  for (const auto& t : kComparedTexts)
    if (!SameCounted(own + t.offset, system + t.offset, t.capacity)) return false;
  return true;
}

void ApplyFileFormats(FileRecord* file, Boolean force) {
  // The file's own block goes in force before anything else, so each way out that does not choose
  // the system's leaves it there.
  file->formatsInUse = file->formatBlock;
  if (SameAsSystemFormats(file)) {
    // Once the formats agree, an earlier choice of the system's is dropped along with the
    // difference bit. A pending question is left pending.
    file->viewOptions &= ~(kViewFormatsDiffer | kViewUseSystemFormats);
    return;
  }
  file->viewOptions |= kViewFormatsDiffer;
  AddFormatMenuItem();
  // Asking comes before the bit is tested, because the answer may change it. When nothing is
  // asked, the choice already held in the bit applies.
  AskUseSystemFormats(force, file);
  if (file->viewOptions & kViewUseSystemFormats) file->formatsInUse = SystemFormatBlock();
}

void AskUseSystemFormats(Boolean force, FileRecord* file) {
  if (ScriptEngine.running || !(file->viewOptions & kViewFormatQuestionPending)) return;
  // A file without a visible window is skipped with its question still pending, so a later call
  // can ask it.
  if (!force && (file->window == nullptr || !file->window->visible)) return;
  Str255 title, message;
  GetFileSpecTitle(&file->spec, title);
  GetIndString(message, kMessageList, kFormatsMessage);
  const unsigned char empty[1] = {0};
  const unsigned char* const params[4] = {empty, title, empty, empty};
  SubstituteParamStrings(params, message);
  ParamText(message, empty, empty, empty);
  DialogPtr dialog = GetNewDialog(kFormatsDialog, 0);
  if (dialog == nullptr) return;  // unanswered: the question stays pending
  SetAlertIconItem(kIconItem, kCautionAlert);
  ShowDialog(dialog);
  int16_t item = 0;
  // Hits on other items are ignored; only Yes or No ends the loop.
  do ModalDialog(dialog, &item);
  while (item != kYesButton && item != kNoButton);
  DisposeDialog(&dialog);
  // No is passed on as well as Yes, after the dialog has been disposed of.
  SetUseSystemFormats(file, false, item == kYesButton);
}
