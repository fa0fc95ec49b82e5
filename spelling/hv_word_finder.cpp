// The thesaurus dialog: words looked up and their meanings drawn in the results pane, a word
// picked there to look up or to replace with, and the last words looked up.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hv_library.h"
#include "sp_synonym_layout.h"
#include "sp_synonym_text.h"

namespace {

enum : int {
  kItemHistory = 101,  // Last Word; in the last-words dialog the first of ten fields
  kItemReplace = 102,
  kItemFind = 103,
  kItemResults = 104,
  kItemStatus = 106,
};
constexpr int kHistoryFields = 10;
// Block offsets of the dialog's state.
constexpr size_t kCurrentWord = 296, kHistoryCount = 300, kHistory = 302, kHistoryEntry = 50, kChosen = 802,
                 kPlacementPoint = 804, kNormalFont = 808, kBoldFont = 812, kUnderlinedFont = 816,
                 kResultsProc = 820, kFieldProc = 824;
// A Find text is at most 50 characters; a history entry keeps 49 and its NUL.
constexpr size_t kLongestLookup = 50, kLongestEntry = kHistoryEntry - 1;
constexpr int32_t kAnswerSize = 8192;
constexpr UINT kStrNotFound = 5021, kStrLooking = 5022;

// Copying bytes lets a value of any plain type be read at any offset, without alignment or
// aliasing trouble.
template <typename T> T Get(const uint8_t* b, size_t at) {
  T v;
  std::memcpy(&v, b + at, sizeof v);
  return v;
}
// The type decides how many bytes are written, so calls with a literal name it. A plain 0 at
// kHistoryCount would write four bytes, 300 to 303, and spoil the first two of the history at 302.
template <typename T> void Put(uint8_t* b, size_t at, T v) { std::memcpy(b + at, &v, sizeof v); }

// Entry i starts at 302 + 50 * i, so the last one, 9, fills 752 to 801 and ends just before
// kChosen at 802.
char* Entry(uint8_t* b, int i) { return reinterpret_cast<char*>(b + kHistory + size_t(i) * kHistoryEntry); }
int16_t HistoryCount(const uint8_t* b) { return Get<int16_t>(b, kHistoryCount); }

// Adds a word unless it is there; with ten, the oldest goes. The entry becomes current.
void Remember(uint8_t* b, const std::string& word) {
  int16_t count = HistoryCount(b);
  if (count < 0 || count > kHistoryFields) count = 0;
  // Cut before comparing, because a stored entry has at most 49 characters; a word of 50 would
  // otherwise never match its own entry.
  const std::string kept = word.substr(0, kLongestEntry);
  for (int i = 0; i < count; ++i)
    if (kept == Entry(b, i)) {
      // A word already there keeps its place in the order. kCurrentWord points into the block
      // itself, not at a copy.
      Put<char*>(b, kCurrentWord, Entry(b, i));
      return;
    }
  if (count == kHistoryFields) {
    // Moves entries 1 to 9 down over entry 0. The count drops to 9, the new word goes to index 9,
    // and the stored count is 10 again.
    std::memmove(Entry(b, 0), Entry(b, 1), size_t(kHistoryFields - 1) * kHistoryEntry);
    --count;
  }
  std::memset(Entry(b, count), 0, kHistoryEntry);
  std::memcpy(Entry(b, count), kept.data(), kept.size());
  Put<char*>(b, kCurrentWord, Entry(b, count));
  Put<int16_t>(b, kHistoryCount, int16_t(count + 1));
}

// What the results pane shows, and the word picked there.
struct Pane {
  std::vector<PaneItem> items;
  // Index into `items`, or -1 when nothing is picked. Each lookup replaces the whole pane, which
  // drops the old pick together with the old items.
  int picked = -1;
  int lineHeight = 13;
} gPane;

uint8_t* BlockOf(HWND dialog) { return reinterpret_cast<uint8_t*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

struct Measure {
  HDC dc;
  HFONT normal, bold;
};

// Leaves the font it used selected in the DC; LookUp puts the original back when the layout is
// done.
int MeasureText(const std::string& text, bool bold, void* context) {
  auto* m = static_cast<Measure*>(context);
  SelectObject(m->dc, bold ? m->bold : m->normal);
  SIZE size = {};
  GetTextExtentPoint32A(m->dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

std::string LibraryText(UINT id) {
  char text[256] = {};
  HvLoadString(id, text, sizeof text);
  return text;
}

// Looks up the text of the Find field, rebuilds gPane from the answer and has the pane repainted.
// An empty field changes nothing.
void LookUp(HWND dialog) {
  uint8_t* b = BlockOf(dialog);
  char find[kLongestLookup + 1] = {};
  GetDlgItemTextA(dialog, kItemFind, find, sizeof find);
  if (!find[0]) return;
  SetDlgItemTextA(dialog, kItemStatus, LibraryText(kStrLooking).c_str());
  // Remembered before the thesaurus is asked, so a word that is not found enters the history as
  // well.
  Remember(b, find);
  // The newest entry is the word being looked up, so there is something to go back to only from
  // two entries on.
  EnableWindow(GetDlgItem(dialog, kItemHistory), HistoryCount(b) >= 2);
  std::vector<char> answer(kAnswerSize);
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  const int result = ThesaurusSynonyms(b, find, int(std::strlen(find)), answer.data(), kAnswerSize);
  SetCursor(previous);

  HWND results = GetDlgItem(dialog, kItemResults);
  RECT r;
  GetClientRect(results, &r);
  HDC dc = GetDC(results);
  Measure measure = {dc, Get<HFONT>(b, kNormalFont), Get<HFONT>(b, kBoldFont)};
  // The normal font must be selected before GetTextMetricsA, which measures whichever font the DC
  // holds.
  HGDIOBJ old = SelectObject(dc, measure.normal);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // The width passed on is the pane's less 4, to go with the 2 pixels ItemRect adds on the left: a
  // pane of 300 gives 296, drawn from 2 to 298.
  const PaneMetrics metrics = {MeasureText, &measure, MeasureText("noun", true, &measure) + 12,
                               MeasureText(" ", false, &measure), r.right - 4};
  gPane = Pane{};
  gPane.lineHeight = tm.tmHeight;
  // Any result but 0 is shown as not found, and the answer is then read as alternatives instead of
  // synonyms.
  if (result != 0) {
    SetDlgItemTextA(dialog, kItemStatus, LibraryText(kStrNotFound).c_str());
    gPane.items = LayOutAlternatives(SplitAlternatives(answer.data()), metrics);
  } else {
    std::string shown = find;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) CharLowerA(shown.data());
    SetDlgItemTextA(dialog, kItemStatus, (shown + ":").c_str());
    std::vector<std::string> labels;
    // Class numbers 0 to 14 serve as indexes into `labels`, so each number must add an entry, even
    // an empty one.
    for (int cls = 0; cls <= 14; ++cls) labels.push_back(LibraryText(ClassLabelId(cls)));
    gPane.items = LayOutSynonyms(ParseSynonyms(answer.data(), answer.size()), labels, metrics);
  }
  SelectObject(dc, old);
  ReleaseDC(results, dc);
  InvalidateRect(results, nullptr, TRUE);
}

void Replace(HWND dialog) {
  char find[kLongestLookup + 1] = {};
  GetDlgItemTextA(dialog, kItemFind, find, sizeof find);
  // Makes the Find text the current word, which WordFinderDialog reads after the dialog has ended
  // with 1.
  Remember(BlockOf(dialog), find);
  EndDialog(dialog, 1);
}

RECT ItemRect(const PaneItem& item) {
  const int top = 2 + item.line * gPane.lineHeight;
  return {2 + item.x, top, 2 + item.x + item.width, top + gPane.lineHeight};
}

void PaintResults(HWND pane) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  RECT all;
  GetClientRect(pane, &all);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The fonts live in the dialog's block, so the pane has to be a direct child of that dialog.
  const uint8_t* b = BlockOf(GetParent(pane));
  HGDIOBJ old = SelectObject(dc, Get<HFONT>(b, kNormalFont));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < gPane.items.size(); ++i) {
    const PaneItem& item = gPane.items[i];
    RECT r = ItemRect(item);
    const bool picked = int(i) == gPane.picked;
    if (picked) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(picked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SelectObject(dc, Get<HFONT>(b, item.bold ? kBoldFont : kNormalFont));
    TextOutA(dc, r.left, r.top, item.text.c_str(), int(item.text.size()));
  }
  // The original font goes back before EndPaint, so none of the dialog's fonts remains selected
  // when WordFinderDialog deletes them.
  SelectObject(dc, old);
  EndPaint(pane, &ps);
}

int ItemAt(POINT p) {
  for (size_t i = 0; i < gPane.items.size(); ++i) {
    const RECT r = ItemRect(gPane.items[i]);
    // Only items marked as words can be hit; a click on other text in the pane gives -1.
    if (gPane.items[i].word && PtInRect(&r, p)) return int(i);
  }
  return -1;
}

}  // namespace

HV_API LRESULT MyEditProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(pane);
  const uint8_t* b = BlockOf(dialog);
  switch (message) {
    case WM_PAINT:
      PaintResults(pane);
      return 0;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign of coordinates, which can be negative when the pointer is
      // left of or above the pane.
      const int at = ItemAt({short(LOWORD(lParam)), short(HIWORD(lParam))});
      if (at >= 0) {
        gPane.picked = at;
        SetDlgItemTextA(dialog, kItemFind, gPane.items[size_t(at)].text.c_str());
        SendDlgItemMessageA(dialog, kItemFind, EM_SETSEL, 0, -1);
        // Enter now looks up the word just picked.
        SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
        InvalidateRect(pane, nullptr, TRUE);
      }
      SetFocus(pane);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // The first click of the pair has already picked the word; the second must land on the same
      // item, or nothing is replaced.
      if (gPane.picked >= 0 && ItemAt({short(LOWORD(lParam)), short(HIWORD(lParam))}) == gPane.picked)
        Replace(dialog);
      return 0;
    case WM_CHAR:
    case WM_SETTEXT:
      return 0;  // the pane shows what the lookup laid out, nothing typed
  }
  return CallWindowProcA(Get<WNDPROC>(b, kResultsProc), pane, message, wParam, lParam);
}

namespace {

int gHotField = -1;  // the last-words field under the mouse or with the focus

}  // namespace

HV_API LRESULT MyStatProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(field);
  const uint8_t* b = BlockOf(dialog);
  // The ten fields have consecutive ids from kItemHistory, so 101 gives 0 and 110 gives 9.
  const int index = GetDlgCtrlID(field) - kItemHistory;
  auto hot = [&](int i) {
    // Mouse moves arrive constantly, and this return keeps them from repainting the dialog while
    // the field stays the same.
    if (gHotField == i) return;
    gHotField = i;
    InvalidateRect(dialog, nullptr, TRUE);
    for (int f = 0; f < kHistoryFields; ++f) InvalidateRect(GetDlgItem(dialog, kItemHistory + f), nullptr, TRUE);
  };
  switch (message) {
    case WM_SETFOCUS: {
      // The field's own procedure runs first because it creates the caret, which can be hidden
      // only afterwards.
      const LRESULT r = CallWindowProcA(Get<WNDPROC>(b, kFieldProc), field, message, wParam, lParam);
      HideCaret(field);
      hot(index);
      return r;
    }
    case WM_MOUSEMOVE:
      hot(index);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(field);
      return 0;
    case WM_LBUTTONDBLCLK:
      hot(index);
      // The double-clicked field was made the hot one just before, and the OK branch of
      // WFLWDlgProc reads its choice from there.
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
      return 0;
  }
  return CallWindowProcA(Get<WNDPROC>(b, kFieldProc), field, message, wParam, lParam);
}

HV_API INT_PTR WFLWDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      auto* b = reinterpret_cast<uint8_t*>(lParam);
      SPCenterWindow(dialog);
      gHotField = -1;
      const int16_t count = HistoryCount(b);
      for (int i = 0; i < kHistoryFields; ++i) {
        HWND field = GetDlgItem(dialog, kItemHistory + i);
        SetWindowTextA(field, i < count ? Entry(b, i) : "");
        // Unused fields lose their tab stop, so Tab visits only fields that hold a word.
        if (i >= count) SetWindowLongPtrA(field, GWL_STYLE, GetWindowLongPtrA(field, GWL_STYLE) & ~WS_TABSTOP);
        // One slot serves all ten fields, so they must share the same window procedure. It has to
        // be read before the next line replaces it.
        Put<WNDPROC>(b, kFieldProc, reinterpret_cast<WNDPROC>(GetWindowLongPtrA(field, GWLP_WNDPROC)));
        SetWindowLongPtrA(field, GWLP_WNDPROC, LONG_PTR(MyStatProc));
      }
      if (count > 0) {
        SetFocus(GetDlgItem(dialog, kItemHistory));
        // FALSE tells Windows that the focus has been set here; setting it also made the first
        // field hot through MyStatProc.
        return FALSE;
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      const int index = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - kItemHistory;
      HDC dc = reinterpret_cast<HDC>(wParam);
      const bool highlighted = index == gHotField && index >= 0;
      SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      // The brush fills the field behind its text, so it must match the background colour set
      // above.
      return INT_PTR(GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    }
    case WM_COMMAND: {
      auto* b = BlockOf(dialog);
      if (LOWORD(wParam) == IDOK) {
        // A field past the end of the history can be hot too, since the mouse reaches it; it
        // counts as no choice, -1.
        const int16_t chosen = gHotField >= 0 && gHotField < HistoryCount(b) ? int16_t(gHotField) : int16_t(-1);
        Put<int16_t>(b, kChosen, chosen);
        EndDialog(dialog, chosen);
      } else if (LOWORD(wParam) == IDCANCEL) {
        Put<int16_t>(b, kChosen, int16_t(-1));
        EndDialog(dialog, -1);
      }
      return TRUE;
    }
  }
  return FALSE;
}

namespace {

// The dialog's creation parameter carries the block, so the placement reaches WFDlgProc through
// this variable.
uint32_t gPlacement = 0;  // of the dialog being opened

void PlaceThesaurusDialog(HWND dialog, uint32_t placement, const int32_t* point) {
  RECT window;
  GetWindowRect(dialog, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  HWND over = GetWindow(dialog, GW_OWNER);
  RECT area;
  // Without an owner window to centre over, the desktop's work area is used.
  if (!over || !GetWindowRect(over, &area)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
  // The mode is in bits 16 to 22, so 0x00020000 gives 2. Other modes, or a missing point, leave
  // the dialog centred.
  const uint32_t where = (placement >> 16) & 0x7F;
  if (point && where == 2) {
    x = point[0];
    y = point[1];
  } else if (point && where == 4) {
    x = point[0];
    // Keeps 10 pixels between dialog and point. With h 200, a point at y 300 gives 90; one at 150
    // gives -60, so the dialog goes below it at 160.
    y = point[1] - 10 - h;
    if (y < 0) y = point[1] + 10;  // above would leave the screen
  }
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HV_API INT_PTR WFDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Must come first: BlockOf reads this slot, and both the pane's procedure and LookUp depend
      // on it.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      auto* b = reinterpret_cast<uint8_t*>(lParam);
      PlaceThesaurusDialog(dialog, gPlacement, Get<const int32_t*>(b, kPlacementPoint));
      HWND results = GetDlgItem(dialog, kItemResults);
      Put<WNDPROC>(b, kResultsProc, reinterpret_cast<WNDPROC>(GetWindowLongPtrA(results, GWLP_WNDPROC)));
      SetWindowLongPtrA(results, GWLP_WNDPROC, LONG_PTR(MyEditProc));
      SendMessageA(results, WM_SETFONT, WPARAM(Get<HFONT>(b, kNormalFont)), FALSE);
      SetWindowLongPtrA(results, GWL_STYLE, GetWindowLongPtrA(results, GWL_STYLE) | WS_TABSTOP);
      SendDlgItemMessageA(dialog, kItemFind, EM_LIMITTEXT, 40, 0);
      gPane = Pane{};
      EnableWindow(GetDlgItem(dialog, kItemHistory), HistoryCount(b) >= 2);
      // A word given by the caller is looked up at once; without one, OK stays disabled until
      // something is typed in Find.
      const char* current = Get<const char*>(b, kCurrentWord);
      if (current && current[0]) {
        SetDlgItemTextA(dialog, kItemFind, current);
        LookUp(dialog);
      } else {
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      auto* b = BlockOf(dialog);
      switch (LOWORD(wParam)) {
        case IDOK:
          LookUp(dialog);
          break;
        case kItemHistory: {
          const INT_PTR chosen = DialogBoxParamA(HvState().instance, MAKEINTRESOURCEA(2001), dialog, WFLWDlgProc,
                                                 reinterpret_cast<LPARAM>(b));
          if (chosen >= 0 && chosen < HistoryCount(b)) {
            // The entry is copied to the Find field first; LookUp then remembers it again, which
            // finds it in the history and only makes it current.
            SetDlgItemTextA(dialog, kItemFind, Entry(b, int(chosen)));
            LookUp(dialog);
          }
          break;
        }
        case kItemReplace:
          Replace(dialog);
          break;
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        case kItemFind:
          if (HIWORD(wParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthA(GetDlgItem(dialog, kItemFind)) > 0);
          break;
      }
      return TRUE;
    }
  }
  return FALSE;
}

// Returns 1 only when the user chose a replacement. On every other way out it returns 0 and leaves
// the result arguments untouched.
HV_API int WordFinderDialog(const char* word, int length, char* resultWord, int32_t* resultLength, uint32_t placement,
                            const int32_t* point, int, int, int) {
  uint8_t* b = ThesaurusBlock(true);
  if (!b) return 0;
  if (word && length > 0) {
    // A word from the caller starts a new history with itself as the first entry. Without one, the
    // earlier history stays but no word is current.
    Put<int16_t>(b, kHistoryCount, 0);
    Remember(b, std::string(word, size_t(length)));
  } else {
    Put<char*>(b, kCurrentWord, nullptr);
  }
  Put<const int32_t*>(b, kPlacementPoint, point);
  gPlacement = placement;
  HDC screen = GetDC(nullptr);
  LOGFONTA face = {};
  // Eight points turned into pixels; the negative sign asks for character height without internal
  // leading. At 96 dots per inch, 8 * 96 / 72 rounds to 11, so the height is -11.
  face.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  std::strcpy(face.lfFaceName, "MS Sans Serif");
  face.lfWeight = FW_NORMAL;
  HFONT normal = CreateFontIndirectA(&face);
  face.lfWeight = FW_BOLD;
  HFONT bold = CreateFontIndirectA(&face);
  face.lfWeight = FW_NORMAL;
  face.lfUnderline = TRUE;
  HFONT underlined = CreateFontIndirectA(&face);
  Put(b, kNormalFont, normal);
  Put(b, kBoldFont, bold);
  Put(b, kUnderlinedFont, underlined);
  const INT_PTR result =
      DialogBoxParamA(HvState().instance, MAKEINTRESOURCEA(2000), GetFocus(), WFDlgProc, reinterpret_cast<LPARAM>(b));
  // The dialog is modal, so its windows are gone by now and no longer use the fonts. The slots are
  // cleared because the block outlives this call.
  for (HFONT f : {normal, bold, underlined}) DeleteObject(f);
  Put<HFONT>(b, kNormalFont, nullptr);
  Put<HFONT>(b, kBoldFont, nullptr);
  Put<HFONT>(b, kUnderlinedFont, nullptr);
  if (result != 1) return 0;
  const char* current = Get<const char*>(b, kCurrentWord);
  // At most 49 characters, so the caller's buffer needs up to 50 bytes with the NUL. The reported
  // length does not count the NUL.
  const size_t n = current ? strnlen(current, kLongestEntry) : 0;
  if (resultWord) {
    std::memcpy(resultWord, current ? current : "", n);
    resultWord[n] = '\0';
  }
  if (resultLength) *resultLength = int32_t(n);
  return 1;
}
