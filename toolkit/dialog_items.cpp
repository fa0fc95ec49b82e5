// Dialog items: kinds, item records, values, texts, focus and default buttons, the
// parameter texts and the decision of what counts as an item hit.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "dialog_records.h"
#include "tb_memory.h"
#include "number_utils.h"
#include "tb_text.h"
#include "text_utils.h"

// Keeps the state behind dialog items and decides which control notifications count as item hits.
// An item's kind is a window property taken from the first character of its template text; further
// state sits in DialogItemRecord entries chained to the dialog's DialogRecord. Many routines reach
// their item through CurrentDialog, so some that take a dialog switch it for the call and put it
// back. Texts are length-prefixed strings in the program's set, mapped on the way to and from the
// control. Static texts keep their unsubstituted source in a map, from which they are shown again
// when the parameter texts change.
Str255 GlobalParams[4];

namespace {

constexpr int16_t kMaxEditLength = 32760;

// The template texts of static items, substituted whenever they are shown: a static
// text keeps its placeholders so that new parameter texts reach it.
std::map<HWND, std::string> gStaticSources;

HWND Item(int16_t item) { return CurrentDialog ? GetDlgItem(CurrentDialog, item) : nullptr; }

// Only the low seven bits name the kind, so a higher flag bit does not disturb comparisons. A
// window without the property has kind 0.
int16_t BaseKind(HWND control) { return int16_t(ItemKind(control) & 0x7F); }

bool IsEditKind(HWND control) { return control && BaseKind(control) == kEditTextItem; }

// A pop-up over a combo box whose text can be typed into.
bool IsDropDownPopup(HWND control) {
  // The low two style bits are the combo box type: CBS_DROPDOWN is 2, while a pure list,
  // CBS_DROPDOWNLIST, is 3 and fails the test.
  DialogItemRecord* r = FindItemRecord(GetParent(control), int16_t(GetDlgCtrlID(control)));
  return r && r->kind == kPopupRecord && (GetWindowLongA(control, GWL_STYLE) & 0x3) == CBS_DROPDOWN;
}

bool IsButtonLike(int16_t kind) {
  return kind == kButtonItem || kind == kCheckBoxItem || kind == kRadioButtonItem;
}

// A null source gives an empty string, which lets ParamText accept null for texts that are not
// wanted.
void CopyP(Str255 to, ConstStr255Param from) {
  if (!from) {
    to[0] = 0;
    return;
  }
  std::memcpy(to, from, size_t(from[0]) + 1);
}

// Program-set Str255 -> Windows C string.
void ToWindows(ConstStr255Param s, char* out) {
  // The output needs 256 bytes: up to 255 characters and the closing zero.
  std::memcpy(out, s + 1, s[0]);
  MapText(out, s[0], 0);
  out[s[0]] = 0;
}

// Window text -> program-set Str255, at most max characters.
void ReadText(HWND control, Str255 text, int max) {
  char buf[32768];
  // GetWindowTextA counts the zero in its limit, hence max + 1. The result is held to 255 as well,
  // since the length must fit one byte.
  int n = GetWindowTextA(control, buf, max + 1 < int(sizeof buf) ? max + 1 : int(sizeof buf));
  if (n > max) n = max;
  if (n > 255) n = 255;
  MapText(buf, n, 1);
  text[0] = uint8_t(n);
  std::memcpy(text + 1, buf, n);
}

// True while the dialog manager itself sets a static's window text.
bool gSettingOwnText = false;

void ShowStaticSubstituted(HWND dialog, HWND control) {
  Str255 s;
  if (!StaticShownText(dialog, control, s)) return;
  char out[256];
  // StaticShownText has already mapped the text to the Windows set, so the bytes are copied
  // without another MapText.
  std::memcpy(out, s + 1, s[0]);
  out[s[0]] = 0;
  // While the flag is set, NoteStaticTextSet ignores the change. Otherwise the substituted text
  // would become the source and the placeholders would be lost.
  gSettingOwnText = true;
  SetWindowTextA(control, out);
  gSettingOwnText = false;
  InvalidateRect(control, nullptr, TRUE);
}

bool IsGroupBox(HWND control) {
  char name[16] = "";
  GetClassNameA(control, name, sizeof name);
  // The low four style bits hold the button type. The class is checked first because the same bits
  // mean other things in other window classes.
  return lstrcmpiA(name, "Button") == 0 &&
         (GetWindowLongA(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

// A group box's title keeps its placeholders beside the window, as a static's does.
void ShowGroupBoxSubstituted(HWND dialog, HWND control) {
  // The source of a group box is recorded at the first refresh that finds a '^' in its title;
  // later refreshes start from that source, not from the window text.
  auto it = gStaticSources.find(control);
  if (it == gStaticSources.end()) {
    char now[256];
    int n = GetWindowTextA(control, now, sizeof now);
    if (!std::memchr(now, '^', size_t(n))) return;  // nothing to substitute, now or later
    SetStaticSource(control, now);
  }
  ShowStaticSubstituted(dialog, control);
}

DialogItemRecord* NewItemRecord(HWND dialog, int16_t item, uint8_t kind, uint16_t flags) {
  auto* r = static_cast<DialogItemRecord*>(AllocateDialogMemory(sizeof(DialogItemRecord)));
  if (!r) {
    // The failure is noted on the dialog, where DialogSetUpFailed finds it later, so callers here
    // can simply give up on null.
    MarkDialogSetUpFailed(dialog);
    return nullptr;
  }
  r->item = item;
  r->kind = kind;
  r->flags = flags;
  AddItemRecord(dialog, r);
  return r;
}

// Creates the record on demand. Null means no edit item, no memory, no dialog record, or an item
// that already has a record of another kind.
DialogItemRecord* EditRecord(int16_t item) {
  return IsEditKind(Item(item)) ? GetEditRecord(CurrentDialog, item, true) : nullptr;
}

int16_t DefaultId(HWND dialog) {
  // The answer carries DC_HASDEFID in its high word and the item number in its low word; without
  // the flag the result is 0.
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? int16_t(LOWORD(def)) : 0;
}

// Return and Escape: true when a pending key chose the item now in *command.
bool ReturnAndEscapeStep(HWND dialog, uint32_t* command) {
  // Return picks the focused button if it has the default look, then the dialog's default item,
  // then item 1. The command is overwritten with the bare item number, so its notification code
  // becomes 0.
  if (EnterPending) {
    HWND focus = GetFocus();
    int16_t item = 0;
    if (focus && IsChild(dialog, focus) &&
        (GetWindowLongA(focus, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON &&
        BaseKind(focus) == kButtonItem)
      item = int16_t(GetDlgCtrlID(focus));
    if (!item) item = DefaultId(dialog);
    if (!item) item = 1;
    SetDefaultButton(item);
    if (HWND c = GetDlgItem(dialog, item)) SetFocus(c);
    *command = uint16_t(item);
    EnterPending = 0;
    return true;
  }
  if (EscapePending) {
    // Escape picks the cancel item set by SetDialogDefaultItems, or item 1 when that is 0.
    EscapePending = 0;
    DialogRecord* r = FindDialogRecord(dialog);
    int16_t item = r && r->cancelItem ? r->cancelItem : 1;
    if (HWND c = GetDlgItem(dialog, item)) SetFocus(c);
    *command = uint16_t(item);
    return true;
  }
  return false;
}

}  // namespace

// --- kinds and records ------------------------------------------------------------------

int16_t ItemKind(HWND control) {
  return int16_t(reinterpret_cast<intptr_t>(GetPropA(control, MAKEINTATOM(ItemTypeAtom))));
}

HWND ItemControl(HWND dialog, int16_t item) { return dialog ? GetDlgItem(dialog, item) : nullptr; }

// Splits a template text into kind and visible text: "4Name" gives kind 4 and "Name". The digit 9
// stands for an edit text, and a text that does not start with a digit gives kind 0 but loses its
// first character as well.
void ParseItemKind(void* controlPtr, DialogPtr dialog) {
  HWND control = static_cast<HWND>(controlPtr);
  char text[257];
  int n = GetWindowTextA(control, text, 256);
  int16_t kind = 0;
  if (n > 0 && text[0] >= '0' && text[0] <= '9') kind = int16_t(text[0] - '0');
  if (kind == 9) kind = kEditTextItem;
  SetPropA(control, MAKEINTATOM(ItemTypeAtom), reinterpret_cast<HANDLE>(intptr_t(kind)));
  // Moving n bytes takes the closing zero along: for "4Name" n is 5, which covers the four letters
  // and the zero.
  if (n > 0)
    std::memmove(text, text + 1, size_t(n));  // the first character always goes
  else
    text[0] = 0;
  // Check box and radio button titles are substituted once, here. No source is kept for them, so
  // RefreshDialogTexts does not bring later parameter texts into them.
  if (kind == kCheckBoxItem || kind == kRadioButtonItem) {
    Str255 s;
    s[0] = uint8_t(n > 0 ? n - 1 : 0);
    std::memcpy(s + 1, text, s[0]);
    MapText(s + 1, s[0], 1);
    SubstituteParams(dialog, s);
    ToWindows(s, text);
  }
  // The source is stored with its placeholders. The window gets the same raw text below, and the
  // substituted form appears when the static is next shown.
  if (kind == kStaticTextItem) SetStaticSource(control, text);
  gSettingOwnText = true;
  SetWindowTextA(control, text);
  gSettingOwnText = false;
}

void SetStaticSource(HWND control, const char* windowsText) {
  std::string source(windowsText);
  // Sources are kept in the program's set because the parameter texts put into them are in that
  // set too.
  MapText(source.data(), int32_t(source.size()), kMapWindowsToMac);
  gStaticSources[control] = source;
}

void MoveStaticSource(HWND from, HWND to) {
  auto it = gStaticSources.find(from);
  if (it == gStaticSources.end()) return;
  // The string is moved out before the erase, which destroys the entry it lived in.
  std::string source = std::move(it->second);
  gStaticSources.erase(it);
  gStaticSources[to] = std::move(source);
}

void ForgetStaticSource(HWND control) { gStaticSources.erase(control); }

void NoteStaticTextSet(HWND control, const char* windowsText) {
  // A text set from elsewhere becomes the new source, but only for a control that already has one.
  if (!gSettingOwnText && gStaticSources.count(control)) SetStaticSource(control, windowsText);
}

bool StaticShownText(HWND dialog, HWND control, Str255 text) {
  auto it = gStaticSources.find(control);
  if (it == gStaticSources.end()) return false;
  // A longer source is cut to 255 characters to fit the length byte.
  size_t n = it->second.size() > 255 ? 255 : it->second.size();
  text[0] = uint8_t(n);
  std::memcpy(text + 1, it->second.data(), n);
  SubstituteParams(dialog, text);
  // Mapped only after substitution, so that the source and the inserted parameter texts are
  // converted together, once.
  MapText(text + 1, text[0], kMapMacToWindows);
  return true;
}

int16_t GetDialogItemKind(DialogPtr dialog, int16_t item) {
  HWND c = ItemControl(dialog, item);
  return c ? ItemKind(c) : kNoSuchItem;
}

DialogItemRecord* FindItemRecord(HWND dialog, int16_t item) {
  DialogRecord* d = FindDialogRecord(dialog);
  for (DialogItemRecord* r = d ? d->items : nullptr; r; r = r->next)
    if (r->item == item) return r;
  return nullptr;
}

void AddItemRecord(HWND dialog, DialogItemRecord* record) {
  DialogRecord* d = FindDialogRecord(dialog);
  // The list takes ownership of the record. With no dialog record there is no list to hold it, so
  // it is deleted here and the caller's pointer is no longer valid.
  if (!d) {
    ::operator delete(record);
    return;
  }
  // Added at the head, so FindItemRecord meets the newest record of an item number first.
  record->next = d->items;
  d->items = record;
}

DialogItemRecord* GetEditRecord(HWND dialog, int16_t item, bool create) {
  DialogItemRecord* r = FindItemRecord(dialog, item);
  // An item whose record is of another kind, such as a pop-up or password, gets null even when
  // create is true.
  if (r) return r->kind == kEditOptionsRecord ? r : nullptr;
  // Checked before the record is made, because AddItemRecord would delete one that has no dialog
  // to join.
  if (!create || !FindDialogRecord(dialog)) return nullptr;
  HWND c = GetDlgItem(dialog, item);
  // The whole kind is compared here, not its low seven bits, because the disabled mark lies
  // outside them.
  bool disabled = c && ItemKind(c) >= kDisabledItem;
  r = NewItemRecord(dialog, item, kEditOptionsRecord, disabled ? 0 : kItemEnabled);
  if (r) {
    r->edit.maxLength = kMaxEditLength;
    r->edit.decimals = -1;  // none until a real range sets them
  }
  return r;
}

void DisposeItemRecords(HWND dialog, int16_t aboveId) {
  DialogRecord* d = FindDialogRecord(dialog);
  if (!d) return;
  // Holding the address of the link lets the first record be unhooked in the same way as a later
  // one.
  DialogItemRecord** link = &d->items;
  while (*link) {
    DialogItemRecord* r = *link;
    // With aboveId 10, item 10 stays and item 11 goes. With 0 every record goes, including those
    // with item number 0.
    if (r->item <= aboveId && aboveId != 0) {
      link = &r->next;
      continue;
    }
    *link = r->next;
    // The bar has the same item number as the control it stands in for. Once it is gone, the
    // lookup below can only find the control.
    if (r->kind == kProgressRecord && r->progress.bar) DestroyWindow(r->progress.bar);
    if (r->kind == kUserPortRecord || r->kind == kColourPopupRecord) DisposeUserItemPort(r);
    // Number 0 belongs to records without a control of their own, such as an alert icon drawn by
    // the dialog.
    if (r->item != 0) {
      if (HWND c = GetDlgItem(dialog, r->item)) {
        if (!IsWindowVisible(c)) ShowWindow(c, SW_SHOWNA);
        RemovePropA(c, MAKEINTATOM(ItemTypeAtom));
        // Windows can reuse a window handle, and a stale entry would then give its text to an
        // unrelated control.
        gStaticSources.erase(c);
        DestroyWindow(c);
      }
    }
    ::operator delete(r);
  }
  // Controls without a record can still have a source, so a full disposal drops the sources of all
  // remaining children.
  if (aboveId == 0)
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      gStaticSources.erase(c);
}

void MarkDialogSetUpFailed(HWND dialog) {
  if (DialogRecord* d = FindDialogRecord(dialog)) d->failed = true;
  OutputDebugStringA("dialog item set-up ran out of memory\n");
}

bool DialogSetUpFailed(DialogPtr dialog) {
  DialogRecord* d = FindDialogRecord(dialog);
  return d && d->failed;
}

// --- parameter text ---------------------------------------------------------------------

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3) {
  // Changes only the global texts. A visible dialog goes on using the copies in its record until
  // SaveDialogParams is called for it.
  CopyP(GlobalParams[0], p0);
  CopyP(GlobalParams[1], p1);
  CopyP(GlobalParams[2], p2);
  CopyP(GlobalParams[3], p3);
}

void ParamTextRedraw(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                     ConstStr255Param p3) {
  ParamText(p0, p1, p2, p3);
  if (!CurrentDialog) return;
  // Must come before the refresh, since a visible dialog substitutes from its own saved texts and
  // would otherwise show the old ones.
  SaveDialogParams(CurrentDialog);
  RefreshDialogTexts(CurrentDialog);
}

void GetParamTexts(Str255 p0, Str255 p1, Str255 p2, Str255 p3) {
  CopyP(p0, GlobalParams[0]);
  CopyP(p1, GlobalParams[1]);
  CopyP(p2, GlobalParams[2]);
  CopyP(p3, GlobalParams[3]);
}

void GetParamTextString(int16_t index, Str255 text) {
  if (index < 0 || index > 3) {
    text[0] = 0;
    return;
  }
  CopyP(text, GlobalParams[index]);
}

// The dialog gets copies of its own, so a later ParamText for another dialog does not change what
// this one shows.
void SaveDialogParams(DialogPtr dialog) {
  if (DialogRecord* d = FindDialogRecord(dialog))
    for (int i = 0; i < 4; ++i) CopyP(d->params[i], GlobalParams[i]);
}

void RestoreDialogParams(DialogPtr dialog) {
  if (DialogRecord* d = FindDialogRecord(dialog))
    ParamText(d->params[0], d->params[1], d->params[2], d->params[3]);
}

void SubstituteParams(DialogPtr dialog, Str255 text) {
  // A visible dialog uses its saved texts; one that is still hidden, or has no record, uses the
  // global ones.
  DialogRecord* d = dialog && IsWindowVisible(dialog) ? FindDialogRecord(dialog) : nullptr;
  const unsigned char* params[4];
  for (int i = 0; i < 4; ++i) params[i] = d ? d->params[i] : GlobalParams[i];
  SubstituteParamStrings(params, text);
}

void RefreshDialogTexts(DialogPtr dialog) {
  if (!dialog) return;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Other kinds of children are passed over, among them check boxes, whose titles keep no
    // source.
    if (BaseKind(c) == kStaticTextItem) ShowStaticSubstituted(dialog, c);
    else if (IsGroupBox(c)) ShowGroupBoxSubstituted(dialog, c);
  }
}

void DrawDialog(DialogPtr dialog) {
  if (!dialog) return;
  if (!IsWindowVisible(dialog)) ShowDialog(dialog);
  RefreshDialogTexts(dialog);
  UpdateWindow(dialog);
}

// --- texts ------------------------------------------------------------------------------

void GetIText(int16_t item, Str255 text) {
  text[0] = 0;
  HWND c = Item(item);
  if (!c) return;
  int max = 255;
  // A record's limit can only lower the 255 that fit in the string; a larger one has no effect
  // here.
  if (DialogItemRecord* r = FindItemRecord(CurrentDialog, item)) {
    if (r->kind == kEditOptionsRecord && r->edit.maxLength < max) max = r->edit.maxLength;
    if (r->kind == kPasswordRecord && r->password.maxLength < max) max = r->password.maxLength;
    if (r->kind == kPopupRecord && r->popup.maxLength < max) max = r->popup.maxLength;
  }
  // A negative limit reads as 0 and gives an empty text.
  if (max < 0) max = 0;
  if (GetWindowLongA(c, GWL_STYLE) & ES_MULTILINE && IsEditKind(c)) {
    // Line ends are one CR in the program.
    char buf[32768];
    int n = GetWindowTextA(c, buf, sizeof buf);
    int j = 0;
    for (int i = 0; i < n && j < max; ++i) {
      // For "a", CR, LF, "b" the CR is skipped and the LF is stored as CR, which leaves three
      // characters. The text is compacted in place, as j does not pass i.
      if (buf[i] == '\r' && i + 1 < n && buf[i + 1] == '\n') ++i;
      buf[j++] = buf[i] == '\n' && i > 0 && buf[i - 1] == '\r' ? '\r' : buf[i];
    }
    MapText(buf, j, 1);
    text[0] = uint8_t(j);
    std::memcpy(text + 1, buf, j);
    return;
  }
  ReadText(c, text, max);
  if (IsButtonLike(BaseKind(c))) {
    // Removes the first '&', the access key mark: for "S&ave" i is 2, three bytes move down and
    // the length drops from 5 to 4.
    for (int i = 1; i <= text[0]; ++i)
      if (text[i] == '&') {
        std::memmove(text + i, text + i + 1, size_t(text[0] - i));
        --text[0];
        break;
      }
  }
}

void SetIText(int16_t item, ConstStr255Param text) {
  HWND c = Item(item);
  if (!c) return;
  int16_t kind = BaseKind(c);
  // A user item has no text to set, except a pop-up whose text can be typed into.
  if (kind == kUserItem && !IsDropDownPopup(c)) return;
  if (kind == kStaticTextItem) {
    // The text is stored unmapped, because the sources are in the program's set. Placeholders in
    // it are filled in when it is shown.
    gStaticSources[c] = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    ShowStaticSubstituted(CurrentDialog, c);
    UpdateWindow(c);
  } else {
    // Large enough for 255 carriage returns, each doubled to CR LF, and the closing zero: 511
    // bytes.
    char out[600];
    int n = 0;
    bool multi = (GetWindowLongA(c, GWL_STYLE) & ES_MULTILINE) && kind == kEditTextItem;
    char mapped[256];
    ToWindows(text, mapped);
    for (int i = 0; i < text[0]; ++i) {
      out[n++] = mapped[i];
      if (multi && mapped[i] == '\r') out[n++] = '\n';
    }
    out[n] = 0;
    SetWindowTextA(c, out);
    if (kind == kCheckBoxItem || kind == kRadioButtonItem) RefitButtonItem(c);
  }
  // Done after the window text is set, so that a text written by the program does not count as a
  // change. MarkEditItemChanged ignores items that are not edit texts.
  if (kind != kCheckBoxItem && kind != kRadioButtonItem) MarkEditItemChanged(item, false);
}

void SetEditItemMaxLength(int16_t item, int16_t maximum) {
  HWND c = Item(item);
  if (!c) return;
  DialogItemRecord* r = FindItemRecord(CurrentDialog, item);
  if (r && r->kind == kPopupRecord) {
    // Only a pop-up that can be typed into takes a limit. Either way the routine ends here, as
    // such an item cannot have an edit record.
    if (IsDropDownPopup(c)) r->popup.maxLength = maximum;
    return;
  }
  if (DialogItemRecord* e = EditRecord(item)) {
    e->edit.maxLength = maximum;
    RecreateEditItem(CurrentDialog, e);
  }
}

void SetStaticTextStyle(int16_t item, int16_t font, int16_t size, uint8_t style,
                        const RGBColor* colour, int16_t justification) {
  HWND c = Item(item);
  if (!c || BaseKind(c) != kStaticTextItem) return;
  DialogItemRecord* r = FindItemRecord(CurrentDialog, item);
  // An item that carries a record of another kind is left alone; a styled one is updated, so the
  // call can be repeated.
  if (r && r->kind != kStyledStaticRecord) return;
  if (!r) r = NewItemRecord(CurrentDialog, item, kStyledStaticRecord, kItemEnabled);
  if (!r) return;
  // IsItemEnabled trusts the record before the window, so a new record must take over the disabled
  // state of its control.
  if (!IsWindowEnabled(c)) r->flags = uint16_t(r->flags & ~kItemEnabled);
  r->styled.style.font = font;
  r->styled.style.size = size;
  r->styled.style.face = style;
  r->styled.style.color = colour ? *colour : RGBColor{0, 0, 0};
  r->styled.justification = justification;
  InvalidateRect(c, nullptr, TRUE);
}

void GetDialogItemText(DialogPtr dialog, int16_t item, Str255 text) {
  // GetIText works on CurrentDialog, so it is switched for the call and then restored.
  DialogPtr previous = SetCurrentDialog(dialog);
  GetIText(item, text);
  SetCurrentDialog(previous);
}

void SetDialogItemText(DialogPtr dialog, int16_t item, ConstStr255Param text) {
  DialogPtr previous = SetCurrentDialog(dialog);
  SetIText(item, text);
  SetCurrentDialog(previous);
}

// --- numbers ----------------------------------------------------------------------------

int32_t GetItemLong(int16_t item) {
  Str255 text;
  GetIText(item, text);
  int32_t v = StringToLongDigits(text);
  DialogItemRecord* r = GetEditRecord(CurrentDialog, item, false);
  // The limits apply to the returned number only: with a range of 1 to 10 the text "25" gives 10,
  // while the window still shows 25.
  if (r && (r->flags & kItemIntegerRange)) {
    if (v < r->edit.longMin) v = r->edit.longMin;
    if (v > r->edit.longMax) v = r->edit.longMax;
  }
  return v;
}

void SetItemLong(int16_t item, int32_t value) {
  Str255 text;
  NumToString(value, text);
  SetIText(item, text);
}

double GetItemReal(int16_t item) {
  Str255 text;
  GetIText(item, text);
  DialogItemRecord* r = GetEditRecord(CurrentDialog, item, false);
  if (r && r->edit.decimals >= 0 && r->edit.decimals <= 18) {
    const unsigned char separator = LocaleDecimalSeparator();
    // Only the first decimal separator matters; the loop ends after the digits behind it.
    for (int i = 1; i <= text[0]; ++i) {
      if (text[i] != separator) continue;
      // Surplus digits are cut off, not rounded.
      int digits = 0, j = i + 1;
      while (j <= text[0] && text[j] >= '0' && text[j] <= '9') {
        // With 2 decimals "3.14159" stops at the third decimal; end runs past the 9, and the
        // length falls from 7 to 4, giving "3.14". Text behind the digits is kept, so "3.149%"
        // becomes "3.14%".
        if (digits == r->edit.decimals) {
          int end = j;
          while (end <= text[0] && text[end] >= '0' && text[end] <= '9') ++end;
          std::memmove(text + j, text + end, size_t(text[0] - end + 1));
          text[0] = uint8_t(text[0] - (end - j));
          break;
        }
        ++digits;
        ++j;
      }
      break;
    }
  }
  return double(LocalTextToNumber(text));
}

void SetEditItemLongRange(int16_t item, int32_t value, int32_t minimum, int32_t maximum) {
  DialogItemRecord* r = EditRecord(item);
  if (!r) return;
  // An item has either an integer or a real range, so setting one clears the flag of the other.
  r->flags = uint16_t((r->flags | kItemIntegerRange) & ~kItemRealRange);
  r->edit.longMin = minimum;
  r->edit.longMax = maximum;
  RecreateEditItem(CurrentDialog, r);
  // Written last, so the value lands in the control that carries the item number after
  // RecreateEditItem.
  SetItemLong(item, value);
}

void SetEditItemRealRange(int16_t item, double value, double minimum, double maximum,
                          int16_t decimals) {
  DialogItemRecord* r = EditRecord(item);
  if (!r) return;
  r->flags = uint16_t((r->flags | kItemRealRange) & ~kItemIntegerRange);
  r->edit.realMin = minimum;
  r->edit.realMax = maximum;
  r->edit.decimals = decimals;
  RecreateEditItem(CurrentDialog, r);
  Str255 text;
  // The record keeps the decimals as given; only the text falls back to 2 places when they are
  // outside 0 to 18.
  NumberToFixedText(value, decimals >= 0 && decimals <= 18 ? decimals : 2, text);
  SetIText(item, text);
}

void MarkEditItemChanged(int16_t item, bool changed) {
  if (!IsEditKind(Item(item))) return;
  // A record is created only to set the mark. Clearing needs none, since an item without a record
  // already counts as unchanged.
  DialogItemRecord* r = GetEditRecord(CurrentDialog, item, changed);
  if (!r) return;
  r->flags = changed ? uint16_t(r->flags | kItemChanged) : uint16_t(r->flags & ~kItemChanged);
}

bool IsEditItemChanged(int16_t item) {
  DialogItemRecord* r = GetEditRecord(CurrentDialog, item, false);
  return r && (r->flags & kItemChanged);
}

void LimitDialogItemText(DialogPtr dialog, int16_t item, int16_t maximum) {
  HWND c = ItemControl(dialog, item);
  if (!c) return;
  // EditRecord looks in CurrentDialog, so the dialog must be current before the record is fetched.
  DialogPtr previous = SetCurrentDialog(dialog);
  if (DialogItemRecord* r = EditRecord(item)) {
    r->edit.maxLength = maximum;
    RecreateEditItem(dialog, r);
  }
  SetCurrentDialog(previous);
  // Looked up again instead of reusing c, so the limit reaches the control that has the item
  // number after RecreateEditItem.
  if (HWND now = ItemControl(dialog, item)) SendMessageA(now, EM_LIMITTEXT, WPARAM(maximum), 0);
}

void SetMultiLineEditItem(int16_t item, bool verticalScrollBar) {
  if (DialogItemRecord* r = EditRecord(item)) {
    r->flags |= kItemMultiLine;
    r->edit.vScroll = verticalScrollBar ? 1 : 0;
    RecreateEditItem(CurrentDialog, r);
    // The control counts a line end as two characters: its own limit stays above the
    // item's, whose length filter tells the user.
    if (HWND now = Item(item)) SendMessageA(now, EM_LIMITTEXT, WPARAM(2 * 32768), 0);
  }
}

void SetEditItemOptions(int16_t item, uint16_t options) {
  if (DialogItemRecord* r = EditRecord(item)) {
    // A scroll bar scrolls lines: it makes the item multi-line too.
    if (options & (kEditOptionMultiLine | kEditOptionScrollBar)) r->flags |= kItemMultiLine;
    // The scroll bar is set anew by each call, while the flags are only added: leaving out an
    // option does not undo an earlier call.
    r->edit.vScroll = (options & kEditOptionScrollBar) ? 1 : 0;
    if (options & kEditOptionNoAutoScroll) r->flags |= kItemNoAutoHScroll;
    if (options & kEditOptionReadOnly) r->flags |= kItemReadOnly;
    RecreateEditItem(CurrentDialog, r);
    if (HWND now = Item(item)) SendMessageA(now, EM_LIMITTEXT, WPARAM(2 * 32768), 0);
  }
}

Handle GetItemTextHandle(int16_t item, int32_t limit, bool* cut) {
  if (cut) *cut = false;
  HWND c = Item(item);
  int n = c ? GetWindowTextLengthA(c) : 0;
  std::string buf(size_t(n) + 1, '\0');
  if (c) n = GetWindowTextA(c, buf.data(), n + 1);
  int32_t j = 0;
  for (int i = 0; i < n; ++i) {
    // Line ends are one CR in the program.
    if (buf[i] == '\r' && i + 1 < n && buf[i + 1] == '\n') ++i;
    // Tested before a character is stored, so a text of exactly limit characters is not reported
    // as cut: with a limit of 3, "abc" passes and "abcd" is cut.
    if (j == limit) {
      if (cut) *cut = true;
      break;
    }
    buf[size_t(j++)] = buf[i] == '\n' ? '\r' : buf[i];
  }
  MapText(buf.data(), j, 1);
  // A missing or empty item gives a handle of size 0. Null comes back only when NewHandle yields
  // none, and the caller owns the result.
  Handle h = NewHandle(j);
  if (h && j > 0) std::memcpy(*h, buf.data(), size_t(j));
  return h;
}

void SetItemTextBytes(int16_t item, const void* text, int32_t length) {
  HWND c = Item(item);
  if (!c) return;
  // A negative length is treated as 0 and clears the item.
  std::string mapped(static_cast<const char*>(text), size_t(length > 0 ? length : 0));
  MapText(mapped.data(), int32_t(mapped.size()), 0);
  bool multi = GetWindowLongA(c, GWL_STYLE) & ES_MULTILINE;
  std::string out;
  out.reserve(mapped.size() + 64);
  for (char ch : mapped) {
    out.push_back(ch);
    // Each CR gains an LF in a multi-line control, the reverse of what GetItemTextHandle does.
    if (multi && ch == '\r') out.push_back('\n');
  }
  SetWindowTextA(c, out.c_str());
  MarkEditItemChanged(item, false);
}

void SelectItemText(int16_t item, int32_t start, int32_t end) {
  // The offsets go to the control as given, so a line end in a multi-line item counts as two
  // positions.
  if (HWND c = Item(item)) SendMessageA(c, EM_SETSEL, WPARAM(start), LPARAM(end));
}

void SetPasswordItem(int16_t item, int16_t maximum) {
  HWND c = Item(item);
  // An item that has a record of any kind is refused, so this must come before calls that create
  // an edit record for the item.
  if (!c || !IsEditKind(c) || FindItemRecord(CurrentDialog, item)) return;
  DialogItemRecord* r = NewItemRecord(CurrentDialog, item, kPasswordRecord, kItemEnabled);
  if (!r) return;
  // Held to 255, the most a length-prefixed text can carry.
  r->password.maxLength = maximum > 255 ? 255 : maximum;
  RecreateEditItem(CurrentDialog, r);
  if (HWND now = Item(item)) SendMessageA(now, EM_LIMITTEXT, WPARAM(r->password.maxLength), 0);
}

// --- check boxes and radio buttons -----------------------------------------------------

bool IsItemChecked(int16_t item) {
  return CurrentDialog && IsDlgButtonChecked(CurrentDialog, item) == BST_CHECKED;
}

void SetItemChecked(int16_t item, bool check) {
  if (CurrentDialog) CheckDlgButton(CurrentDialog, item, check ? BST_CHECKED : BST_UNCHECKED);
}

bool ToggleItemCheck(int16_t item) {
  // The new state is returned, not the one before the call.
  bool now = !IsItemChecked(item);
  SetItemChecked(item, now);
  return now;
}

void CheckRadioInGroup(int16_t first, int16_t last, int16_t which, bool relative) {
  // A relative choice counts from 0: first 10 and which 2 check item 12.
  if (CurrentDialog) CheckRadioButton(CurrentDialog, first, last, relative ? first + which : which);
}

void AddRadioGroup(int16_t first, int16_t last, int16_t which, bool relative) {
  DialogRecord* d = FindDialogRecord(CurrentDialog);
  if (!d) return;
  auto* g = static_cast<RadioGroup*>(AllocateDialogMemory(sizeof(RadioGroup)));
  if (!g) {
    MarkDialogSetUpFailed(CurrentDialog);
    return;
  }
  g->first = first;
  g->last = last;
  // Appended at the end, so when groups overlap IsItemHit finds the one added first.
  RadioGroup** end = &d->radioGroups;
  while (*end) end = &(*end)->next;
  *end = g;
  CheckRadioInGroup(first, last, which, relative);
}

int16_t GetCheckedRadio(int16_t first, int16_t last, bool relative) {
  if (!CurrentDialog) return 0;
  // With relative set, 0 stands for the first button as well as for none checked.
  for (int16_t id = first; id <= last; ++id)
    if (IsDlgButtonChecked(CurrentDialog, id) == BST_CHECKED) return relative ? id - first : id;
  return 0;
}

// --- enabling, focus, default buttons --------------------------------------------------

bool IsItemEnabled(int16_t item) {
  // An item with a record answers from its flag; only the others are asked through their window.
  if (DialogItemRecord* r = FindItemRecord(CurrentDialog, item)) return r->flags & kItemEnabled;
  HWND c = Item(item);
  return c && IsWindowEnabled(c);
}

void EnableDItem(int16_t item, bool enable) {
  HWND c = Item(item);
  if (!c) return;
  int16_t kind = BaseKind(c);
  DialogItemRecord* r = FindItemRecord(CurrentDialog, item);
  if (kind == kEditTextItem || IsButtonLike(kind)) {
    EnableWindow(c, enable);
  } else if (kind == kStaticTextItem) {
    EnableWindow(c, enable);
    if (r)
      r->flags = enable ? uint16_t(r->flags | kItemEnabled) : uint16_t(r->flags & ~kItemEnabled);
    // Repainted at once (a bare WM_PAINT would find nothing to paint).
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else if (r) {
    EnableWindow(c, enable);
    // These items are repainted only when the flag really changes. An item of such a kind without
    // a record is not touched at all.
    bool was = r->flags & kItemEnabled;
    r->flags = enable ? uint16_t(r->flags | kItemEnabled) : uint16_t(r->flags & ~kItemEnabled);
    if (was != enable) InvalidateRect(c, nullptr, TRUE);
  }
}

bool IsButtonEnabled(int16_t item) {
  HWND c = item > 0 ? Item(item) : nullptr;
  return c && BaseKind(c) == kButtonItem && IsWindowEnabled(c);
}

void SetDefaultButton(int16_t item) {
  if (!CurrentDialog) return;
  // Read before DM_SETDEFID, after which the dialog would report the new item.
  int16_t previous = DefaultId(CurrentDialog);
  SendMessageA(CurrentDialog, DM_SETDEFID, WPARAM(item), 0);
  // The old button must lose its default look, or two buttons would be drawn as the default.
  if (previous && previous != item)
    if (HWND p = GetDlgItem(CurrentDialog, previous))
      if (BaseKind(p) == kButtonItem) SendMessageA(p, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (HWND c = GetDlgItem(CurrentDialog, item))
    if (BaseKind(c) == kButtonItem) SendMessageA(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void FocusDItem(int16_t item) {
  HWND c = Item(item);
  if (!c || !IsItemEnabled(item)) return;
  if (BaseKind(c) == kButtonItem) {
    HWND focus = GetFocus();
    // SetDefaultButton resets only the button the dialog reports as its default. A focused button
    // can have that look without being it, so it is reset here.
    if (focus && focus != c && IsChild(CurrentDialog, focus) && BaseKind(focus) == kButtonItem)
      SendMessageA(focus, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SetDefaultButton(item);
  }
  SetFocus(c);
}

int16_t GetFocusedItem() {
  if (!CurrentDialog) return 0;
  HWND f = GetFocus();
  return f ? int16_t(GetDlgCtrlID(f)) : 0;
}

void SetDialogDefaultItems(int16_t defaultItem, int16_t cancelItem) {
  if (!CurrentDialog) return;
  // A default item of 0 or less leaves the present default in place.
  if (defaultItem > 0 && defaultItem != DefaultId(CurrentDialog)) SetDefaultButton(defaultItem);
  DialogRecord* d = FindDialogRecord(CurrentDialog);
  if (!d || cancelItem == d->cancelItem) return;
  HWND c = cancelItem ? GetDlgItem(CurrentDialog, cancelItem) : nullptr;
  // A cancel item of 0 clears the setting; another number must belong to a push button, or the old
  // setting stays.
  if (cancelItem == 0 || (c && BaseKind(c) == kButtonItem)) d->cancelItem = cancelItem;
}

// --- hiding and showing -----------------------------------------------------------------

HWND GetDItemRect(HWND dialog, int16_t item, RECT* rect) {
  HWND c = ItemControl(dialog, item);
  if (!c) return nullptr;
  GetWindowRect(c, rect);
  // A rectangle is two points, so both corners go from screen to dialog coordinates in one call.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(rect), 2);
  return c;
}

void HideDItem(DialogPtr dialog, int16_t item) {
  RECT r;
  HWND c = GetDItemRect(dialog, item, &r);
  // An item already parked is left alone; hiding it twice would move it two offsets away, and one
  // ShowDItem would not bring it back.
  if (!c || r.left >= kParkingOffset) return;
  ShowWindow(c, SW_HIDE);
  // The mark is set only on a control that was enabled, so ShowDItem does not enable one that was
  // disabled before it was hidden.
  if (IsWindowEnabled(c)) {
    EnableWindow(c, FALSE);
    SetPropA(c, MAKEINTATOM(ItemEnableAtom), reinterpret_cast<HANDLE>(1));
  }
  // One pixel more on each side, so that a frame drawn around the item is erased as well.
  RECT grown = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  InvalidateRect(dialog, &grown, TRUE);
  SetWindowPos(c, nullptr, r.left + kParkingOffset, r.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void HideDialogItemAway(DialogPtr dialog, int16_t item) { HideDItem(dialog, item); }

void ShowDItem(DialogPtr dialog, int16_t item) {
  RECT r;
  HWND c = GetDItemRect(dialog, item, &r);
  if (!c || r.left < kParkingOffset) return;
  SetWindowPos(c, nullptr, r.left - kParkingOffset, r.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // RemovePropA returns the stored value, which is non-null only if HideDItem left its mark.
  if (RemovePropA(c, MAKEINTATOM(ItemEnableAtom))) EnableWindow(c, TRUE);
  DialogItemRecord* rec = FindItemRecord(dialog, item);
  // Returns before ShowWindow, because the item's own control stays hidden in favour of the bar or
  // the stripes.
  if (rec && rec->kind == kProgressRecord) {
    InvalidateRect(dialog, nullptr, FALSE);
    return;
  }
  // Pictures stand for their hidden control: bitmaps are drawn at once, icons at the next
  // paint.
  if (rec && (rec->kind == kBitmapRecord || rec->kind == kIndexedBitmapRecord ||
              rec->kind == kSystemIconRecord)) {
    // The rectangle was read while the item was parked, so the offset is taken off again.
    RECT now = {r.left - kParkingOffset, r.top, r.right - kParkingOffset, r.bottom};
    InvalidateRect(dialog, &now, TRUE);
    if (rec->kind != kSystemIconRecord) UpdateWindow(dialog);
    return;
  }
  ShowWindow(c, SW_SHOW);
}

void DisableDialogClose(DialogPtr dialog) {
  if (!dialog) return;
  // FALSE gives the dialog's own copy of the system menu, so other windows keep their close
  // command.
  if (HMENU m = GetSystemMenu(dialog, FALSE)) EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void UpdateDialogNow(DialogPtr dialog) {
  if (dialog)
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// --- item hits --------------------------------------------------------------------------

bool IsItemHit(uint32_t* command, HWND control) {
  if (!ItemHitsEnabled || !CurrentDialog) return false;
  HWND dialog = CurrentDialog;
  // The command has the layout of a WM_COMMAND wParam: item number in the low word, notification
  // code in the high word.
  int16_t item = int16_t(LOWORD(*command));
  uint16_t code = HIWORD(*command);
  HWND c = control ? control : GetDlgItem(dialog, item);
  // A control that is not a direct child of the dialog gets -1, which matches none of the kinds
  // tested below.
  int16_t kind = c && GetParent(c) == dialog ? BaseKind(c) : int16_t(-1);
  // With Return or Escape pending the button is not toggled, since the key is meant for the
  // default or cancel item.
  if (!EnterPending && !EscapePending && (kind == kCheckBoxItem || kind == kRadioButtonItem)) {
    DialogRecord* d = FindDialogRecord(dialog);
    RadioGroup* group = nullptr;
    for (RadioGroup* g = d ? d->radioGroups : nullptr; g; g = g->next)
      if (item >= g->first && item <= g->last) {
        group = g;
        break;
      }
    if (kind == kCheckBoxItem) {
      UINT now = IsDlgButtonChecked(dialog, item) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      CheckDlgButton(dialog, item, now);
      // Checking one box clears the others of its group; unchecking it leaves the whole group
      // empty.
      if (group && now == BST_CHECKED)
        for (int16_t id = group->first; id <= group->last; ++id)
          if (id != item) CheckDlgButton(dialog, id, BST_UNCHECKED);
    } else if (group) {
      // Checks the chosen button and clears the rest of its group. A radio button outside every
      // group counts as a hit, but its state is not changed here.
      CheckRadioButton(dialog, group->first, group->last, item);
    }
    return true;
  }
  DialogItemRecord* r = FindItemRecord(dialog, item);
  if (r && r->kind == kEditOptionsRecord && !EnterPending && !EscapePending) {
    // Every notification of an edit item with options is a hit, except the report that the control
    // ran out of memory.
    return code != EN_ERRSPACE;
  }
  if (r && r->kind == kColourPopupRecord) return code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
  if (r && r->kind == kPopupRecord) {
    switch (code) {
      case CBN_SELCHANGE:
        // Only a choice of the user's: a selection the program made is no hit.
        return r->popup.chosenByUser != 0;
      case CBN_EDITCHANGE:
        return true;
      case CBN_DROPDOWN:
        // Opening and closing the list is no hit; the flag only tells other code that a list is
        // down.
        PopupDropped = 1;
        break;
      case CBN_CLOSEUP:
        PopupDropped = 0;
        // The record counts choices from 1 and the combo box from 0: a current of 3 selects index
        // 2, and 0 gives -1, which clears the selection.
        if (c) SendMessageA(c, CB_SETCURSEL, WPARAM(r->popup.current - 1), 0);
        break;
    }
    return false;
  }
  // Items with other records always count as hit. A pending key may first replace the command with
  // its own item.
  if (r) {
    ReturnAndEscapeStep(dialog, command);
    return true;
  }
  if (ReturnAndEscapeStep(dialog, command)) return true;
  if (kind == kButtonItem) {
    HWND focus = GetFocus();
    // The focus is moved to the button before the hit counts, so that the edit item loses it first
    // and its validation can refuse.
    if (focus && focus != c && IsEditKind(focus) && IsChild(dialog, focus)) {
      SetFocus(c);
      // The message is only looked at, not removed, so the edit item still receives its focus
      // afterwards.
      MSG m;
      // A failed validation hands the focus back with a queued WM_SETFOCUS.
      if (PeekMessageA(&m, focus, WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE)) return false;
    }
  }
  return true;
}

// --- icons and progress bars ------------------------------------------------------------

void SetAlertIconItem(int16_t item, int16_t kind) {
  if (!CurrentDialog) return;
  // The icon is drawn by DrawSpecialItems, so a control with that number is destroyed. Item 0
  // means there is none to replace.
  if (item != 0)
    if (HWND c = GetDlgItem(CurrentDialog, item)) DestroyWindow(c);
  DialogItemRecord* r = NewItemRecord(CurrentDialog, item, kAlertIconRecord, 0);
  if (r) r->icon.alertKind = kind;
}

namespace {

int16_t Halvings(int32_t first, int32_t last) {
  uint32_t a = uint32_t(first), b = uint32_t(last);
  int16_t h = 0;
  // PBM_SETRANGE takes 16-bit ends, so both are halved together until they fit: 0 to 100000
  // becomes 0 to 25000 after 2 halvings.
  while (int32_t(a) > 32767 || int32_t(a) < -32767 || int32_t(b) > 32767 || int32_t(b) < -32767) {
    a /= 2;
    b /= 2;
    ++h;
  }
  return h;
}

void SendRange(DialogItemRecord* r) {
  if (!r->progress.bar) return;
  int32_t a = int32_t(uint32_t(r->progress.first) >> r->progress.halvings);
  int32_t b = int32_t(uint32_t(r->progress.last) >> r->progress.halvings);
  // The bar wants the smaller end first. A falling range is turned round here, and
  // DrawProgressItem turns the value to match.
  SendMessageA(r->progress.bar, PBM_SETRANGE, 0, MAKELPARAM(a < b ? a : b, a < b ? b : a));
}

DialogItemRecord* ProgressRecordOf(HWND dialog, int16_t item) {
  DialogItemRecord* r = FindItemRecord(dialog, item);
  return r && r->kind == kProgressRecord ? r : nullptr;
}

void DrawProgressItem(HWND dialog, DialogItemRecord* r, HDC dc) {
  RECT rect;
  if (!GetDItemRect(dialog, r->item, &rect) || rect.left >= kParkingOffset) return;
  // Equal ends mean progress without a known length. The value then serves as a phase from 0 to 7
  // that shifts the stripes by one pixel at each drawing.
  if (r->progress.first == r->progress.last) {
    r->progress.value = (r->progress.value + 1) % 8;
    // A null context means the call comes from outside painting, so one is borrowed from the
    // dialog and given back.
    bool own = dc == nullptr;
    if (own) dc = GetDC(dialog);
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, GetSysColor(COLOR_ACTIVEBORDER));
    POINT old;
    // The old origin is put back below, because the context may be the caller's.
    SetBrushOrgEx(dc, r->progress.value, 0, &old);
    RECT inner = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    FillRect(dc, &inner, hatch);
    SetBrushOrgEx(dc, old.x, old.y, nullptr);
    DeleteObject(hatch);
    if (own) ReleaseDC(dialog, dc);
    return;
  }
  if (!r->progress.bar) return;
  // With first 100, last 0 and value 30, shown is 0 + (100 - 30) = 70.
  int32_t shown = r->progress.first < r->progress.last
                      ? r->progress.value
                      // A falling range fills as the value falls towards last.
                      : r->progress.last + (r->progress.first - r->progress.value);
  SendMessageA(r->progress.bar, PBM_SETPOS, WPARAM(uint32_t(shown) >> r->progress.halvings), 0);
}

}  // namespace

void InstallProgressItem(DialogPtr dialog, int16_t item, int32_t first, int32_t last) {
  HWND c = ItemControl(dialog, item);
  if (!c || !FindDialogRecord(dialog)) return;
  DialogItemRecord* r = NewItemRecord(dialog, item, kProgressRecord, 0);
  if (!r) return;
  r->progress.value = first;
  r->progress.first = first;
  r->progress.last = last;
  r->progress.halvings = Halvings(first, last);
  // Equal ends need no bar window; DrawProgressItem paints the stripes itself.
  if (first != last) {
    RECT rect;
    GetDItemRect(dialog, item, &rect);
    r->progress.bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, rect.left,
                                      rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                      dialog, reinterpret_cast<HMENU>(intptr_t(item)),
                                      GetModuleHandleA(nullptr), nullptr);
    SendRange(r);
    int32_t a = int32_t(uint32_t(first) >> r->progress.halvings);
    int32_t b = int32_t(uint32_t(last) >> r->progress.halvings);
    // Starts at the smaller end, where the bar is empty for rising and falling ranges alike.
    if (r->progress.bar) SendMessageA(r->progress.bar, PBM_SETPOS, WPARAM(a < b ? a : b), 0);
  }
  // The control is hidden, not destroyed: its place is still used for the item.
  ShowWindow(c, SW_HIDE);
}

void SetProgressItem(DialogPtr dialog, int16_t item, int32_t value, int32_t first, int32_t last) {
  DialogItemRecord* r = ProgressRecordOf(dialog, item);
  if (!r) return;
  if (first != r->progress.first || last != r->progress.last) {
    r->progress.first = first;
    r->progress.last = last;
    r->progress.halvings = Halvings(first, last);
    SendRange(r);
  }
  // With equal ends the value is the phase of the stripes and must not be overwritten.
  if (first != last) {
    // The ends are sorted before clamping, so a range from 100 down to 0 holds a value of 130 at
    // 100.
    int32_t lo = first < last ? first : last, hi = first < last ? last : first;
    r->progress.value = value < lo ? lo : value > hi ? hi : value;
  }
  DrawProgressItem(dialog, r, nullptr);
}

void SetProgressItemRange(DialogPtr dialog, int16_t item, int32_t first, int32_t last) {
  DialogItemRecord* r = ProgressRecordOf(dialog, item);
  // The present value is kept but clamped to the new range.
  if (r) SetProgressItem(dialog, item, r->progress.value, first, last);
}

void SetProgressItemValue(DialogPtr dialog, int16_t item, int32_t value) {
  DialogItemRecord* r = ProgressRecordOf(dialog, item);
  if (r) SetProgressItem(dialog, item, value, r->progress.first, r->progress.last);
}

void AdvanceProgressItem(DialogPtr dialog, int16_t item, int32_t delta) {
  DialogItemRecord* r = ProgressRecordOf(dialog, item);
  if (!r) return;
  // Widened first: a value near the end of the 32-bit range does not turn over.
  int64_t value = int64_t(r->progress.value) + delta;
  // First held to 32 bits, then to the item's range by SetProgressItem. With equal ends the delta
  // has no effect, and the call just moves the stripes on.
  value = value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
  SetProgressItem(dialog, item, int32_t(value), r->progress.first, r->progress.last);
}

Handle ParamTextInHandle(DialogPtr dialog, Handle text) {
  static const unsigned char kEmpty[1] = {0};
  const unsigned char* params[4];
  DialogRecord* d = dialog ? FindDialogRecord(dialog) : nullptr;
  // Without a dialog the global texts are used, with one its saved texts, visible or not. A dialog
  // that has no record gives empty texts.
  for (int i = 0; i < 4; ++i) params[i] = dialog ? (d ? d->params[i] : kEmpty) : GlobalParams[i];
  return SubstituteParamStringsInHandle(params, text);
}

void DrawSpecialItems(HWND dialog, HDC dc) {
  DialogRecord* d = FindDialogRecord(dialog);
  for (DialogItemRecord* r = d ? d->items : nullptr; r; r = r->next) {
    if (r->kind == kAlertIconRecord) {
      // Kinds other than 0, 1 and 2 keep their record but draw nothing.
      LPCSTR icon = r->icon.alertKind == 0   ? IDI_HAND
                    : r->icon.alertKind == 1 ? IDI_ASTERISK
                    : r->icon.alertKind == 2 ? IDI_EXCLAMATION
                                             : nullptr;
      if (icon) DrawIcon(dc, 10, 8, LoadIconA(nullptr, icon));
    } else if (r->kind == kProgressRecord) {
      // Passing the context makes the item draw into the paint under way, and a striped item moves
      // on by one pixel here too.
      DrawProgressItem(dialog, r, dc);
    } else if (r->kind == kBitmapRecord || r->kind == kIndexedBitmapRecord ||
               r->kind == kSystemIconRecord) {
      DrawPictureItem(dialog, r, dc);
    }
  }
}
