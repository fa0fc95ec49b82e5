// The Spelling dialog: the host's questionable words one by one through its next-word
// procedure, with suggestions and the word's context; replacements go back through its
// replace procedure, and a word replaced once is replaced again without stopping.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hv_engine.h"
#include "hv_library.h"
#include "hv_property_lists.h"
#include "sp_break_table.h"
#include "sp_context_line.h"
#include "sp_spell_dialog_record.h"
#include "sp_word_pairs.h"

namespace {

using namespace spell_record;

// Items 12 to 18 must stay consecutive: Command, StartDialog and DrawQuickChoice do arithmetic on
// that range, so item 14 is choice 14 - 12 + 1 = 3.
enum : int {
  kItemSuggestions = 10,
  kItemWord = 11,
  kItemFirstChoice = 12,
  kItemLastChoice = 18,
  kItemContextPane = 19,
  kItemCheck = 20,
  kItemReplace = 21,
  kItemSkip = 22,
  kItemLearn = 23,
  kItemStatus = 25,
  kItemWordCount = 26,
  kItemQuestionable = 27,
  kItemContext = 28,
  kItemPaneEdge = 29,
  kItemInstances = 30,
  kItemCancel = 31,
};
// Posted by the first WM_PAINT and handled in SpellingDlgProc, where it starts the first search.
constexpr UINT kFindFirstWord = WM_USER + 20;
// Window properties of the dialog (list 1), and of the thread (list 2) once it is gone.
constexpr uint32_t kPropCopy = 1, kPropFinished = 2, kPropDelivered = 3, kPropContextShown = 4,
                   kPropUserChanged = 9, kPropFirstPaint = 10;
// EndSpellingDialog writes these and SP_CloseSpellDialog takes them off again, so the last
// position and the pane state outlive the window.
constexpr uint32_t kThreadContextShown = 20, kThreadRect = 21;  // 21-24: left, top, right, bottom

constexpr UINT kStrReplace = 5500, kStrDone = 5501, kStrNext = 5502, kStrContextShow = 5505,
               kStrContextHide = 5506, kStrFinished = 5550, kStrQuestionable = 5600, kStrCorrect = 5601,
               kStrInstance = 5603, kStrInstances = 5604, kStrQuestionableWord = 5605,
               kStrQuestionableWords = 5606, kStrEllipsis = 5607;

using NextWordProc = int16_t(__stdcall*)(char* word, char* context, int32_t* offset, int32_t* instances,
                                         uint8_t* record);
using ReplaceProc = void(__stdcall*)(const char* replacement);

// A string that cannot be loaded comes back empty, so the control concerned goes blank instead of
// showing an unset buffer.
std::string LibraryText(UINT id) {
  char buffer[256];
  return HvLoadString(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

uintptr_t ThreadKey() { return reinterpret_cast<uintptr_t>(GetCurrentThread()); }

// StartDialog stores this pointer and EndSpellingDialog frees it, so helpers that use it without a
// null test must run between those two.
uint8_t* Copy(HWND dialog) { return reinterpret_cast<uint8_t*>(uintptr_t(HGetProp(dialog, kPropCopy))); }

// When set, the replace procedure is not called, nothing is remembered for later words, and the
// Replace button merely moves on.
bool ReadOnlyText(const uint8_t* r) { return GetI32(r, kReadOnly) != 0; }

// Texts set by the dialog itself send change notices too; only the user's count as edits.
bool gSettingWord = false;

// Curly double quotes (147 and 148 in the Windows set) become plain ones in the field only; the
// record keeps the word as the host gave it.
void SetWordField(HWND dialog, const char* word) {
  std::string shown = word;
  for (char& c : shown)
    if (uint8_t(c) == 147 || uint8_t(c) == 148) c = '"';
  // EN_CHANGE is sent before SetDlgItemTextA returns, so Command still sees the flag set and keeps
  // the selection and default button as they are.
  gSettingWord = true;
  SetDlgItemTextA(dialog, kItemWord, shown.c_str());
  gSettingWord = false;
}

void SetCount(HWND dialog, int item, int32_t count, const std::string& label) {
  char text[320];
  std::snprintf(text, sizeof text, "%ld %s", long(count), label.c_str());
  SetDlgItemTextA(dialog, item, text);
}

void ShowCounters(HWND dialog) {
  const uint8_t* r = Copy(dialog);
  // The instance count belongs to a word on display, so it stays blank before the first word is
  // delivered and after the search has finished.
  const bool word = HGetProp(dialog, kPropFinished) == 0 && HGetProp(dialog, kPropDelivered) != 0;
  const int32_t instances = GetI32(r, kInstances);
  if (word)
    SetCount(dialog, kItemInstances, instances, LibraryText(instances == 1 ? kStrInstance : kStrInstances));
  else
    SetDlgItemTextA(dialog, kItemInstances, "");
  SetCount(dialog, kItemWordCount, GetI32(r, kWordCount), Text(r, kCountLabel));
  const int32_t questionable = GetI32(r, kQuestionable);
  SetCount(dialog, kItemQuestionable, questionable,
           LibraryText(questionable == 1 ? kStrQuestionableWord : kStrQuestionableWords));
}

// The list is emptied before anything is tested, so an empty word or a missing session leaves no
// suggestions from the word before.
void FillSuggestions(HWND dialog, const char* word) {
  HWND list = GetDlgItem(dialog, kItemSuggestions);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  void* context = SessionContext();
  if (!context || !word[0]) return;
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  const int32_t language = EngGetDictLanguage(context);
  // The terminator goes to index 125 for languages 1 and 2 and to index 123 for others, which caps
  // the text shown at 125 or 123 characters.
  const size_t limit = language == 1 || language == 2 ? 126 : 124;
  char block[128] = {};
  int32_t result = EngGetFirstAlternate(context, word, block, SessionCheckRecord());
  // The loop goes on only while the engine answers 15; the bound of 1000 ends it if that answer
  // never changes.
  for (int n = 0; result == 15 && n < 1000; ++n) {
    block[limit - 1] = '\0';
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(block));
    result = EngGetNextAlternate(context, word, block, SessionCheckRecord());
  }
  SetCursor(previous);
}

void SetStatus(HWND dialog, const char* text) { SetDlgItemTextA(dialog, kItemStatus, text); }

// The label follows the same order of tests as Replace: finished comes before read-only, because a
// finished dialog closes on this button whatever the text allows.
void SetReplaceButton(HWND dialog) {
  const uint8_t* r = Copy(dialog);
  UINT id = kStrReplace;
  if (HGetProp(dialog, kPropFinished))
    id = kStrDone;
  else if (ReadOnlyText(r))
    id = kStrNext;
  SetDlgItemTextA(dialog, kItemReplace, LibraryText(id).c_str());
}

HLOCAL ListHandle(const uint8_t* r, size_t at) { return static_cast<HLOCAL>(GetPointer(r, at)); }

// The stored replacement of `word`, from the replace-all list.
bool ReplacementFor(const uint8_t* r, const char* word, std::string* replacement) {
  // SP_DoSpellDialog makes this list only when the skip dictionary is in use; without it no word
  // is replaced unasked.
  HLOCAL list = ListHandle(r, kReplaceAllList);
  if (!list) return false;
  auto* bytes = static_cast<const uint8_t*>(LocalLock(list));
  const bool found = bytes && FindReplacement(bytes, LocalSize(list), word, replacement);
  LocalUnlock(list);
  return found;
}

bool Skipped(const uint8_t* r, const char* word) {
  HLOCAL list = ListHandle(r, kSkipAllList);
  if (!list) return false;
  auto* bytes = static_cast<const uint8_t*>(LocalLock(list));
  const bool found = bytes && FindListedWord(bytes, LocalSize(list), word);
  LocalUnlock(list);
  return found;
}

// Adds a pair unless the list's 16-bit total would overflow (the replacement is made anyway).
void RememberReplacement(uint8_t* r, const char* word, const char* replacement) {
  HLOCAL list = ListHandle(r, kReplaceAllList);
  if (!list) return;
  auto* bytes = static_cast<uint8_t*>(LocalLock(list));
  // The new size is worked out under the lock, which is then released, because LocalReAlloc may
  // move the block. The old address is dead after that, so the list is locked again before the
  // pair is written.
  const size_t size = bytes ? SizeWithPair(bytes, word, replacement) : 0;
  LocalUnlock(list);
  if (size == 0) return;
  HLOCAL grown = LocalReAlloc(list, size, LMEM_MOVEABLE);
  // A failed LocalReAlloc leaves the old block valid, so the list goes on without this pair.
  if (!grown) return;
  SetPointer(r, kReplaceAllList, grown);
  bytes = static_cast<uint8_t*>(LocalLock(grown));
  if (bytes) AppendPair(bytes, word, replacement);
  LocalUnlock(grown);
}

// Asks the host for words until one is neither replaced nor skipped by the lists.
int16_t NextWord(uint8_t* r) {
  auto next = reinterpret_cast<NextWordProc>(GetPointer(r, kNextWordProc));
  if (!next) return 0;
  // Words settled by the lists do not return to the dialog, so one call may use up many of the
  // host's words; the bound stops a host that never runs out.
  for (int guard = 0; guard < 1000000; ++guard) {
    // Both values start at 0 on each round, so a host that leaves them alone does not pass on
    // those of the word before.
    int32_t offset = 0, instances = 0;
    r[kWord] = r[kContext] = 0;
    const int16_t result = next(reinterpret_cast<char*>(r + kWord), reinterpret_cast<char*>(r + kContext),
                                &offset, &instances, r);
    // The host is told no buffer size: whatever it wrote ends at byte 255.
    r[kWord + kTextSize - 1] = r[kContext + kTextSize - 1] = 0;
    SetI32(r, kWordOffset, offset);
    SetI32(r, kInstances, instances);
    // Zero and negative results both end the search; FindNextWord treats them alike.
    if (result <= 0) return result;
    std::string replacement;
    const char* word = Text(r, kWord);
    // For example, after "teh" was replaced by "the", the next "teh" sends "the" to the host and
    // the loop asks for another word. Read-only text skips this test, so its words still reach the
    // user.
    if (!ReadOnlyText(r) && ReplacementFor(r, word, &replacement)) {
      if (auto replace = reinterpret_cast<ReplaceProc>(GetPointer(r, kReplaceProc))) replace(replacement.c_str());
      continue;
    }
    if (Skipped(r, word)) {
      SetI32(r, kQuestionable, GetI32(r, kQuestionable) + 1);
      continue;
    }
    return result;
  }
  return 0;
}

// Replace is left out because it reads as Done once the search has finished, and with Cancel
// disabled too it is the remaining button for closing the dialog.
void EnableAllButReplace(HWND dialog, bool enable) {
  for (int item : {int(kItemSuggestions), int(kItemWord), int(kItemCheck), int(kItemSkip), int(kItemLearn),
                   int(kItemContext), int(kItemCancel), IDCANCEL})
    EnableWindow(GetDlgItem(dialog, item), enable);
  for (int item = kItemFirstChoice; item <= kItemLastChoice; ++item) EnableWindow(GetDlgItem(dialog, item), enable);
}

void FindNextWord(HWND dialog) {
  uint8_t* r = Copy(dialog);
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  // Read before the search, since a delivered word sets the property below. It tells a text with
  // no word to show at all from one whose words have run out.
  const bool firstSearch = HGetProp(dialog, kPropDelivered) == 0;
  const int16_t result = NextWord(r);
  SetCursor(previous);
  if (result > 0) {
    // Must be set before ShowCounters runs, or the instance count would stay blank for this word.
    HSetProp(dialog, kPropDelivered, 1);
    SetWordField(dialog, Text(r, kWord));
    if (HGetProp(dialog, kPropContextShown)) InvalidateRect(GetDlgItem(dialog, kItemContextPane), nullptr, TRUE);
    FillSuggestions(dialog, Text(r, kWord));
    HWND list = GetDlgItem(dialog, kItemSuggestions);
    // With an empty list this selects nothing, and ChosenText then falls back to the word field.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    SetStatus(dialog, LibraryText(kStrQuestionable).c_str());
    if (GetI16(r, kCountEveryWord)) SetI32(r, kQuestionable, GetI32(r, kQuestionable) + 1);
  } else {
    // Set before SetReplaceButton and ShowCounters at the end, which both read it to choose the
    // Done label and blank the instance count.
    HSetProp(dialog, kPropFinished, 1);
    // An empty context makes DrawContextPane paint only the white background, so the last word's
    // line disappears on the repaint asked for below.
    r[kWord] = r[kContext] = 0;
    SetWordField(dialog, "");
    SendDlgItemMessageA(dialog, kItemSuggestions, LB_RESETCONTENT, 0, 0);
    InvalidateRect(GetDlgItem(dialog, kItemContextPane), nullptr, TRUE);
    SetStatus(dialog, Text(r, kFinishText));
    // Controls are disabled only when the very first search finds nothing; after at least one word
    // they stay usable.
    if (firstSearch) EnableAllButReplace(dialog, false);
    // Replace becomes the default button, so Enter closes the finished dialog.
    SendMessageA(dialog, DM_SETDEFID, kItemReplace, 0);
    SetFocus(GetDlgItem(dialog, kItemReplace));
  }
  SetReplaceButton(dialog);
  ShowCounters(dialog);
}

void EndSpelling(HWND dialog) { EndDialog(dialog, 0); }

void ClearWord(HWND dialog) {
  SetWordField(dialog, "");
  SendDlgItemMessageA(dialog, kItemSuggestions, LB_RESETCONTENT, 0, 0);
}

// A selected suggestion wins over the word field. Typing clears the selection in Command, so text
// the user has edited is what gets returned after an edit.
std::string ChosenText(HWND dialog) {
  HWND list = GetDlgItem(dialog, kItemSuggestions);
  const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  char text[kTextSize] = {};
  // LB_GETTEXTLEN leaves out the terminating NUL, so the length must be strictly below the buffer
  // size; a longer suggestion falls back to the word field.
  if (at != LB_ERR && SendMessageA(list, LB_GETTEXTLEN, WPARAM(at), 0) < LRESULT(sizeof text))
    SendMessageA(list, LB_GETTEXT, WPARAM(at), LPARAM(text));
  else
    GetDlgItemTextA(dialog, kItemWord, text, sizeof text);
  return text;
}

void Replace(HWND dialog) {
  // In the finished state the same button is Done, and no replacement may go to the host.
  if (HGetProp(dialog, kPropFinished)) {
    EndSpelling(dialog);
    return;
  }
  uint8_t* r = Copy(dialog);
  const std::string replacement = ChosenText(dialog);
  if (!ReadOnlyText(r)) {
    if (auto replace = reinterpret_cast<ReplaceProc>(GetPointer(r, kReplaceProc))) replace(replacement.c_str());
    // Must come before FindNextWord, because NextWord overwrites the record's word, which is the
    // key of the pair.
    RememberReplacement(r, Text(r, kWord), replacement.c_str());
  }
  ClearWord(dialog);
  // A single-word check ends after one decision, without asking the host for another word.
  if (GetI32(r, kSingleWord)) {
    EndSpelling(dialog);
    return;
  }
  FindNextWord(dialog);
}

void Skip(HWND dialog) {
  uint8_t* r = Copy(dialog);
  // The word stored is the one the host delivered, not what the user may have typed into the field
  // since.
  if (void* skipped = SessionSkippedWords()) EngAddUserWord(skipped, Text(r, kWord), 1);
  if (GetI32(r, kSingleWord)) {
    EndSpelling(dialog);
    return;
  }
  FindNextWord(dialog);
}

// Takes the text from the word field, so the user can correct a word before adding it. On an error
// the dialog stays on the same word; on success it moves on without calling the replace procedure.
void Learn(HWND dialog) {
  char text[kTextSize] = {};
  GetDlgItemTextA(dialog, kItemWord, text, sizeof text);
  const int code = AddUserDictionaryWord(text);
  if (code != 0) {
    ShowSpellerError(dialog, code);
    return;
  }
  HSetProp(dialog, kPropUserChanged, 1);
  FindNextWord(dialog);
}

// Checks the typed text without asking the host for anything or changing the record, so the word
// under question remains the one Replace and Skip act on.
void Check(HWND dialog) {
  char text[kTextSize] = {};
  GetDlgItemTextA(dialog, kItemWord, text, sizeof text);
  uint8_t table[kBreakTableSize];
  const bool haveTable = LoadBreakTable(table);
  // The test runs before the spelling check, which takes one word. If the break table cannot be
  // loaded, null is passed in its place.
  if (HoldsSeveralWords(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)), haveTable ? table : nullptr)) {
    ShowSpellerError(dialog, kErrMultipleWords);
    return;
  }
  // Nonzero means questionable, and only then is the list filled again; a correct word changes
  // just the status line.
  if (SpellSessionWord(text) != 0) {
    FillSuggestions(dialog, text);
    SetStatus(dialog, LibraryText(kStrQuestionable).c_str());
  } else {
    SetStatus(dialog, LibraryText(kStrCorrect).c_str());
  }
}

void QuickChoice(HWND dialog, int k) {
  HWND list = GetDlgItem(dialog, kItemSuggestions);
  const LRESULT index = SendMessageA(list, LB_GETTOPINDEX, 0, 0) + k - 1;
  if (index >= SendMessageA(list, LB_GETCOUNT, 0, 0)) {
    MessageBeep(0);
    return;
  }
  // The selection must be made first, because Replace reads it through ChosenText.
  SendMessageA(list, LB_SETCURSEL, WPARAM(index), 0);
  Replace(dialog);
}

// The dialog's full height, and its height without the context pane (to item 29's bottom).
int gFullHeight = 0, gShortHeight = 0;

// Changes only the window's height, and its top where needed. The property set at the end is what
// Command reads to toggle the pane and what EndSpellingDialog saves.
void ShowContextPane(HWND dialog, bool shown) {
  RECT window;
  GetWindowRect(dialog, &window);
  int top = window.top;
  const int height = shown ? gFullHeight : gShortHeight;
  const int screenBottom = GetSystemMetrics(SM_CYFULLSCREEN) - 10;
  // Growing may push the bottom off the screen, so the window moves up. With a limit of 1030, top
  // 500 and height 600 reach 1100, so the top becomes 430; a height over 1030 gives top 0.
  if (shown && top + height > screenBottom) top = screenBottom - height < 0 ? 0 : screenBottom - height;
  SetWindowPos(dialog, nullptr, window.left, top, window.right - window.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetDlgItemTextA(dialog, kItemContext, LibraryText(shown ? kStrContextHide : kStrContextShow).c_str());
  HSetProp(dialog, kPropContextShown, shown ? 1 : 0);
}

// Acts only for user-defined placement. Just the left and top of the remembered rectangle are
// used, as the size depends on the context pane.
void Place(HWND dialog, const uint8_t* r) {
  if (GetI16(r, kPlacement) != kPlacementUserDefined) return;
  RECT window;
  GetWindowRect(dialog, &window);
  const int left = GetI32(r, kLastRect), top = GetI32(r, kLastRect + 4);
  // SP_OpenSpellDialog stores -1 when it gets no rectangle. The dialog is then centred across the
  // screen near its bottom: at width 400 on 1920 the left is (1920 - 400) / 2 = 760.
  if (left == -1) {
    const int w = window.right - window.left, h = window.bottom - window.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2,
                 GetSystemMetrics(SM_CYFULLSCREEN) - 10 - h, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Typed characters go to the word field, wherever the focus is.
LRESULT CALLBACK ForwardTyping(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_USERDATA));
  // Codes below 32, such as Enter, Tab and Backspace, stay with the control that has the focus.
  if (message == WM_CHAR && wParam >= 32) {
    HWND field = GetDlgItem(GetParent(control), kItemWord);
    // With the focus moved, the next characters reach the field directly; this first one has to be
    // passed on by hand.
    SetFocus(field);
    return SendMessageA(field, WM_CHAR, wParam, lParam);
  }
  return CallWindowProcA(previous, control, message, wParam, lParam);
}

void ForwardTypingFrom(HWND dialog, int item) {
  HWND control = GetDlgItem(dialog, item);
  if (!control) return;
  // The old procedure is saved before the new one goes in, since ForwardTyping needs it for every
  // message it passes on. Call this once per control: a second call would save ForwardTyping
  // itself and make it call itself without end.
  SetWindowLongPtrA(control, GWLP_USERDATA, GetWindowLongPtrA(control, GWLP_WNDPROC));
  SetWindowLongPtrA(control, GWLP_WNDPROC, LONG_PTR(ForwardTyping));
}

void StartDialog(HWND dialog, const uint8_t* record) {
  // The dialog works on its own copy, so the words and counters it changes do not show in the
  // caller's record.
  auto* copy = static_cast<uint8_t*>(GlobalAlloc(GPTR, kSize));
  if (!copy) {
    EndDialog(dialog, 0);
    return;
  }
  std::memcpy(copy, record, kSize);
  HSetProp(dialog, kPropCopy, uint32_t(reinterpret_cast<uintptr_t>(copy)));
  HSetProp(dialog, kPropFinished, 0);
  HSetProp(dialog, kPropDelivered, 0);
  HSetProp(dialog, kPropUserChanged, 0);
  // Makes the first WM_PAINT start the search, and only that one.
  HSetProp(dialog, kPropFirstPaint, 1);
  for (int item : {kItemSuggestions, kItemCheck, kItemReplace, kItemSkip, kItemLearn, kItemContext})
    ForwardTypingFrom(dialog, item);
  for (int item = kItemFirstChoice; item <= kItemLastChoice; ++item) ForwardTypingFrom(dialog, item);

  RECT window, edge;
  GetWindowRect(dialog, &window);
  GetWindowRect(GetDlgItem(dialog, kItemPaneEdge), &edge);
  // Both heights are measured before ShowContextPane changes the window, while it still has its
  // full size.
  gFullHeight = window.bottom - window.top;
  gShortHeight = edge.bottom - window.top;
  // Position comes first, because ShowContextPane starts from the current top when it keeps the
  // bottom edge on the screen.
  Place(dialog, copy);
  ShowContextPane(dialog, GetI16(copy, kContextShown) != 0);
  EnableWindow(GetDlgItem(dialog, kItemLearn), GetI16(copy, kLearnAllowed) != 0);
  SetReplaceButton(dialog);
  ShowCounters(dialog);
}

// Runs on WM_DESTROY, while the window can still be measured and its properties read. Position and
// pane state are saved first, then the copy is freed, then the properties are removed.
void EndSpellingDialog(HWND dialog) {
  RECT window;
  GetWindowRect(dialog, &window);
  const uintptr_t key = ThreadKey();
  SetListProperty(PropertyList::Process, key, kThreadContextShown, HGetProp(dialog, kPropContextShown));
  const LONG sides[4] = {window.left, window.top, window.right, window.bottom};
  // Negative sides survive the unsigned store: -8 is kept as 4294967288, and the cast in
  // SP_CloseSpellDialog turns it back into -8.
  for (uint32_t i = 0; i < 4; ++i) SetListProperty(PropertyList::Process, key, kThreadRect + i, uint32_t(sides[i]));
  if (uint8_t* copy = Copy(dialog)) GlobalFree(copy);
  for (uint32_t p : {kPropCopy, kPropFinished, kPropDelivered, kPropContextShown, kPropUserChanged, kPropFirstPaint})
    HRemoveProp(dialog, p);
}

void DrawQuickChoice(const DRAWITEMSTRUCT* item) {
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(item->hDC, &r, (item->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  HFONT font = CreateFontA(r.bottom - r.top - 2, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(item->hDC, font);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor((item->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  // The digit comes from the item number: item 12 shows 1 and item 18 shows 7.
  char digit[2] = {char('1' + int(item->CtlID) - kItemFirstChoice), 0};
  DrawTextA(item->hDC, digit, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  SelectObject(item->hDC, old);
  DeleteObject(font);
}

// Handed through FitContextLine's untyped argument to LineWidthIn. It owns nothing: both members
// belong to the DrawContextPane call in progress.
struct PaneFont {
  HDC dc;
  const std::string* ellipsis;
};

// Measures with whatever font is selected in the device context. The ellipsis is counted when the
// front is cut, since it takes room on the line too.
int LineWidthIn(const ContextLine& line, void* context) {
  auto* pane = static_cast<PaneFont*>(context);
  const std::string text = (line.cutFront ? *pane->ellipsis : std::string()) + line.text;
  SIZE size = {};
  GetTextExtentPoint32A(pane->dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

void DrawContextPane(HWND dialog, const DRAWITEMSTRUCT* item) {
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const uint8_t* copy = Copy(dialog);
  if (!copy || !copy[kContext]) return;
  LOGFONTA face = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof face, &face);
  std::strcpy(face.lfFaceName, "Arial");
  face.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectA(&face);
  face.lfUnderline = TRUE;
  HFONT underlined = CreateFontIndirectA(&face);
  // Bold must be selected before FitContextLine is called, because LineWidthIn measures with the
  // selected font.
  HGDIOBJ old = SelectObject(item->hDC, bold);
  const std::string ellipsis = LibraryText(kStrEllipsis);
  PaneFont pane = {item->hDC, &ellipsis};
  const std::string context = Text(copy, kContext);
  const int32_t offset = GetI32(copy, kWordOffset);
  // The 8 pixels are a margin of 4 on each side, so a pane 300 wide leaves 292 for text. A
  // negative offset counts as 0.
  const ContextLine line =
      FitContextLine(context, offset < 0 ? 0 : size_t(offset), std::strlen(Text(copy, kWord)), r.right - r.left - 8,
                     LineWidthIn, &pane);
  SetBkMode(item->hDC, TRANSPARENT);
  // wordStart counts within line.text, without the ellipsis, so the ellipsis is joined on only
  // after the text has been split.
  const std::string before = (line.cutFront ? ellipsis : std::string()) + line.text.substr(0, line.wordStart);
  const std::string word = line.text.substr(line.wordStart, line.wordLength);
  const std::string after = line.text.substr(line.wordStart + line.wordLength);
  int x = r.left + 4;
  const int y = r.top + 4;
  // The three pieces are drawn end to end, each starting where the measured width of the one
  // before it ended; only the word is underlined.
  for (const auto& [text, font] : {std::pair{before, bold}, std::pair{word, underlined}, std::pair{after, bold}}) {
    SelectObject(item->hDC, font);
    TextOutA(item->hDC, x, y, text.c_str(), int(text.size()));
    SIZE size = {};
    GetTextExtentPoint32A(item->hDC, text.c_str(), int(text.size()), &size);
    x += size.cx;
  }
  SelectObject(item->hDC, old);
  DeleteObject(bold);
  DeleteObject(underlined);
}

void Command(HWND dialog, int item, int notice) {
  if (item >= kItemFirstChoice && item <= kItemLastChoice) {
    QuickChoice(dialog, item - kItemFirstChoice + 1);
    return;
  }
  switch (item) {
    case kItemReplace:
      Replace(dialog);
      break;
    case kItemSkip:
      Skip(dialog);
      break;
    case kItemLearn:
      Learn(dialog);
      break;
    case kItemCheck:
      Check(dialog);
      break;
    case kItemContext:
      ShowContextPane(dialog, HGetProp(dialog, kPropContextShown) == 0);
      break;
    case kItemCancel:
    case IDCANCEL:
      EndSpelling(dialog);
      break;
    case kItemWord:
      // An edit by the user drops the selected suggestion, so that ChosenText returns the typed
      // text, and makes Replace the default button.
      if (notice == EN_CHANGE && !gSettingWord) {
        SendMessageA(dialog, DM_SETDEFID, kItemReplace, 0);
        SendDlgItemMessageA(dialog, kItemSuggestions, LB_SETCURSEL, WPARAM(-1), 0);
        EnableWindow(GetDlgItem(dialog, kItemCheck), TRUE);
      }
      break;
  }
}

}  // namespace

HV_API INT_PTR SpellingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog, reinterpret_cast<const uint8_t*>(lParam));
      return TRUE;
    case WM_PAINT:
      if (HGetProp(dialog, kPropFirstPaint)) {
        // Cleared before posting, so that later repaints do not start another search.
        HSetProp(dialog, kPropFirstPaint, 0);
        PostMessageA(dialog, kFindFirstWord, 0, 0);  // the dialog shows before the search
      }
      // FALSE leaves the painting itself to the dialog manager.
      return FALSE;
    case kFindFirstWord:
      FindNextWord(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == UINT(kItemContextPane))
        DrawContextPane(dialog, item);
      else
        DrawQuickChoice(item);
      return TRUE;
    }
    case WM_COMMAND:
      Command(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      EndSpellingDialog(dialog);
      return FALSE;
  }
  return FALSE;
}

// Call this first, then SP_DoSpellDialog, then SP_CloseSpellDialog. The zeroed record starts with
// no host procedures; without a next-word procedure the first search finishes at once.
HV_API uint8_t* SP_OpenSpellDialog(uint8_t** record, int learn, int automatic, int contextShown,
                                   const int32_t* lastRect) {
  auto* r = static_cast<uint8_t*>(GlobalAlloc(GPTR, kSize));
  if (record) *record = r;
  if (!r) return nullptr;
  SetI16(r, kContextShown, contextShown ? 1 : 0);
  // Learning needs both the caller's wish and an open user record; otherwise StartDialog disables
  // the Learn button.
  SetI16(r, kLearnAllowed, learn && SessionUserRecord() ? 1 : 0);
  SetI16(r, kPlacement, automatic ? kPlacementAutomatic : kPlacementUserDefined);
  for (size_t i = 0; i < 4; ++i) SetI32(r, kLastRect + 4 * i, lastRect ? lastRect[i] : (i == 0 ? -1 : 0));
  return r;
}

HV_API int SP_DoSpellDialog(uint8_t* record, const char* label, const char* finishText, int32_t wordCount,
                            int32_t questionable, int countEveryWord, int useSkipDictionary, HWND owner) {
  if (!record) return 0;
  SetText(record, kCountLabel, label);
  const std::string finished = finishText && finishText[0] ? std::string(finishText) : LibraryText(kStrFinished);
  SetText(record, kFinishText, finished.c_str());
  SetI32(record, kWordCount, wordCount);
  if (wordCount == 1) SetI32(record, kSingleWord, 1);
  // Without the skip dictionary a nonzero count starts one lower, as FindNextWord may add the word
  // it shows: 3 is stored as 2 and reads 3 again at the first word.
  SetI32(record, kQuestionable, !useSkipDictionary && questionable != 0 ? questionable - 1 : questionable);
  // A zero argument sets the field, and FindNextWord then adds one to the questionable count for
  // each word it shows.
  if (countEveryWord == 0) SetI16(record, kCountEveryWord, 1);
  SetPointer(record, kReplaceAllList, nullptr);
  SetPointer(record, kSkipAllList, nullptr);
  if (useSkipDictionary) {
    OpenSkippedWords();
    // The block is movable because RememberReplacement makes it grow with each pair.
    if (HLOCAL list = LocalAlloc(LMEM_MOVEABLE, kEmptyWordListSize)) {
      if (auto* bytes = static_cast<uint8_t*>(LocalLock(list))) InitWordList(bytes);
      LocalUnlock(list);
      SetPointer(record, kReplaceAllList, list);
    }
  }
  // Returns only when the dialog has closed, so the record need only stay valid until then for
  // StartDialog to copy it.
  DialogBoxParamA(HvState().instance, "SpellingDlg", owner, SpellingDlgProc, reinterpret_cast<LPARAM>(record));
  return 0;
}

HV_API int SP_CloseSpellDialog(uint8_t* record, uint8_t* contextShown, int32_t* rect) {
  const uintptr_t key = ThreadKey();
  // The saved values are removed even when the caller passes null for them, so none are left
  // behind for a later dialog.
  const uint32_t shown = RemoveListProperty(PropertyList::Process, key, kThreadContextShown);
  if (contextShown) *contextShown = uint8_t(shown);
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t side = RemoveListProperty(PropertyList::Process, key, kThreadRect + i);
    if (rect) rect[i] = int32_t(side);
  }
  if (record) {
    for (size_t at : {kReplaceAllList, kSkipAllList}) {
      if (HLOCAL list = ListHandle(record, at)) LocalFree(list);
      // Null replaces each freed handle, so a second call with the same record does not free it
      // again.
      SetPointer(record, at, nullptr);
    }
  }
  return CloseSkippedWords();
}
