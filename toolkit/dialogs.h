// The dialog manager: dialogs opened by number from the resource library's templates,
// items addressed by number, a modal loop that answers the item hit, parameter texts
// "^0".."^3", and alerts. Everything runs on the user-interface thread.
//
// Item routines act on CurrentDialog (the newest open dialog unless SetCurrentDialog
// changed it) and do nothing, answer 0, false or an empty text, when there is none or
// when the item does not exist. Texts are Str255 in the program's character set.
#pragma once

#include <cstdint>

#include "tb_types.h"

// A dialog is its window (an HWND in the Windows build); nil is no dialog.
typedef struct HWND__* DialogPtr;

// GetNewDialog flag bits.
constexpr uint16_t kDialogKeepCursor = 0x0001;
constexpr uint16_t kDialogKeepTop = 0x0008;
constexpr uint16_t kDialogShowAtOnce = 0x0020;  // OpenDialog only
constexpr uint16_t kDialogAboveFileDialog = 0x0100;
constexpr uint16_t kDialogFirstIsDefault = 0x0200;
constexpr uint16_t kDialogIsAlert = 0x0400;
constexpr uint16_t kDialogNilWhenInactive = 0x0800;  // nil when iconic or inactive
constexpr uint16_t kDialogNoHelpId = 0x1000;

// Alert kinds.
constexpr int16_t kStopAlert = 0;
constexpr int16_t kNoteAlert = 1;
constexpr int16_t kCautionAlert = 2;

// Item kinds of the "ItemType" property (plus 128 when disabled).
constexpr int16_t kUserItem = 0;
constexpr int16_t kButtonItem = 4;
constexpr int16_t kCheckBoxItem = 5;
constexpr int16_t kRadioButtonItem = 6;
constexpr int16_t kStaticTextItem = 8;
constexpr int16_t kEditTextItem = 16;
constexpr int16_t kDisabledItem = 128;
constexpr int16_t kNoSuchItem = -1;

// ModalActivity bits.
constexpr uint8_t kActivityFrameClicked = 0x01;
constexpr uint8_t kActivityOtherDialogActive = 0x02;
constexpr uint8_t kActivityOtherDialogInactive = 0x04;
constexpr uint8_t kActivityAppActive = 0x08;
constexpr uint8_t kActivityRestoring = 0x10;

extern DialogPtr CurrentDialog;
extern int16_t ItemHit;
extern int16_t AlertDepth;
extern uint8_t ModalActivity;
extern Boolean EnterPending, EscapePending, ItemHitsEnabled, DialogPainted, PopupDropped;
extern Boolean NoDialogShown;
extern Boolean SystemDialogOpen;
extern void* SystemDialogWindow;

// --- start and end --------------------------------------------------------------------
// Atoms, the dialog classes and fonts; once, after the shell's window classes.
void InitDialogs();
// Deletes the atoms and the fonts.
void TermDialogs();

// --- creating and showing -------------------------------------------------------------
// Creates dialog dialogId hidden and makes it CurrentDialog. The template is the resource
// library's, or, when the library has none of that number, the program's own (the design
// dialogs of Layout mode live there). Nil when the template cannot
// be created, when its record cannot be allocated, or with kDialogNilWhenInactive while
// the application is iconic or inactive; then nothing it did is left behind (port,
// disabled or parked previous dialog, AlertDepth, CurrentDialog).
DialogPtr GetNewDialog(int16_t dialogId, uint16_t flags);
// Shows a dialog made by GetNewDialog, its title and texts substituted; nothing for nil.
void ShowDialog(DialogPtr dialog);
// GetNewDialog, and with kDialogShowAtOnce also DrawDialog.
DialogPtr OpenDialog(int16_t dialogId, uint16_t flags);
void CentreDialog(DialogPtr dialog, uint16_t flags);
int32_t AboveFileDialogTop(DialogPtr dialog);

// --- modal loop -----------------------------------------------------------------------
// Handles at most one queued message, never waits; true when the caller should act on
// itemHit. The event argument is not used.
bool ModalDialogStep(DialogPtr dialog, void* event, int16_t* itemHit);
// Steps until one answers an item, waiting while the queue is empty. A nil dialog answers
// 1; a dialog whose set-up failed answers its cancel item (or 1) at once.
void ModalDialog(DialogPtr dialog, int16_t* itemHit);
// filter(dialog, message, wParam, lParam, itemHit): true ends the step with itemHit.
typedef bool (*DialogFilterProc)(DialogPtr dialog, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam, int16_t* itemHit);
void SetDialogFilter(DialogFilterProc filter);

// --- current dialog and state ---------------------------------------------------------
DialogPtr SetCurrentDialog(DialogPtr dialog);  // answers the previous one
DialogPtr GetCurrentDialog();
int32_t GetDialogRefCon(DialogPtr dialog);  // 0 for nil or a window without record
void SetDialogRefCon(DialogPtr dialog, int32_t value);
void SetModelessStatusWindow(void* window);
void* GetModelessStatusWindow();
bool IsDialogUp();
bool IsAppBusy();
// False when the frame is iconic or the application is not active.
bool ApplicationActive();
// The help context of the help key: the current dialog's template id or the help
// layer's context, 0xFFFF in the high word; false when there is none.
bool GetDialogHelpContext(int32_t* context);
// Where the window help context comes from (the help layer's context stack, 0 = none);
// nil: none. The help layer installs it at start-up.
typedef uint16_t (*HelpContextSource)();
void SetWindowHelpContextSource(HelpContextSource source);

// --- disposing ------------------------------------------------------------------------
// Disposes the dialog, brings back the previous dialog, port and focus; *dialog := nil.
// A nil variable still runs the restoring steps.
void DisposeDialog(DialogPtr* dialog);
void CloseDialog(DialogPtr dialog);

// --- alerts ---------------------------------------------------------------------------
// The item chosen, or 0 when the alert cannot be opened.
int16_t RunAlert(int16_t alertId, int16_t kind);
void DoAlert(int16_t alertId, int16_t kind);
void AlertBeep(int16_t kind);

// --- window procedures and filters ----------------------------------------------------
// Called first by the frame (windowKind 0), document (1) and floating (2) window
// procedures; when it sets *message to 0 the caller answers the result and stops.
intptr_t ModalFrameMessageFilter(void* window, void* mdiClient, uint32_t* message, uintptr_t wParam,
                                 intptr_t lParam, int16_t windowKind);

// --- parameter text -------------------------------------------------------------------
void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3);
// ParamText, then the current dialog's copy and texts refreshed; nil arguments are empty.
void ParamTextRedraw(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                     ConstStr255Param p3);
// The four current parameter strings (^0 to ^3).
void GetParamTexts(Str255 p0, Str255 p1, Str255 p2, Str255 p3);
void GetParamTextString(int16_t index, Str255 text);  // index 0..3, else empty
// Replaces ^0..^3 once each (a replacement is not searched again), cut to 255.
void SubstituteParams(DialogPtr dialog, Str255 text);
// The same over four given strings: the portable core of SubstituteParams.
void SubstituteParamStrings(const unsigned char* const params[4], Str255 text);
// The same on a text handle of any length: the placeholders are replaced in a copy, which
// is answered; the handle itself is answered when nothing is replaced.
Handle SubstituteParamStringsInHandle(const unsigned char* const params[4], Handle text);
// With a dialog its own strings (empty for a window without record), else the global ones.
Handle ParamTextInHandle(DialogPtr dialog, Handle text);
void SaveDialogParams(DialogPtr dialog);
void RestoreDialogParams(DialogPtr dialog);
void RefreshDialogTexts(DialogPtr dialog);
void DrawDialog(DialogPtr dialog);
// True once an item's set-up could not allocate its record: the dialog stays with its
// caller, and ModalDialog answers its cancel item (or 1) at once.
bool DialogSetUpFailed(DialogPtr dialog);

// --- items ----------------------------------------------------------------------------
// Moves the kind digit of the control's text into its "ItemType" property (9 -> 16).
void ParseItemKind(void* control, DialogPtr dialog);
int16_t GetDialogItemKind(DialogPtr dialog, int16_t item);  // kNoSuchItem when missing
// The item's kind, control and rectangle in the dialog (kNoSuchItem and nil when the item
// does not exist); SetDItem gives the control the kind and moves it to the rectangle.
void GetDItem(DialogPtr dialog, int16_t item, int16_t* kind, void** control, Rect* rect);
void SetDItem(DialogPtr dialog, int16_t item, int16_t kind, void* control, const Rect* rect);
// The selection of an edit item, a line end of a multi-line item counting as one
// character; answers its length.
int32_t GetITextSelection(int16_t item, int32_t* start, int32_t* end);
void SetITextSelection(DialogPtr dialog, int16_t item, int32_t start, int32_t end);
void GetDialogItemText(DialogPtr dialog, int16_t item, Str255 text);
void SetDialogItemText(DialogPtr dialog, int16_t item, ConstStr255Param text);
void GetIText(int16_t item, Str255 text);
void SetIText(int16_t item, ConstStr255Param text);
int32_t GetItemLong(int16_t item);  // clamped to the item's integer range when it has one
void SetItemLong(int16_t item, int32_t value);
// Surplus decimals beyond the item's are cut off, never rounded.
double GetItemReal(int16_t item);
// The value as text with the item's decimals (2 when they lie outside 0..18; nothing
// without an edit-options record), or with 18 decimals.
void SetItemReal(int16_t item, double value, bool useItemDecimals);
// The first character of the item's text, 0 when empty; a one-character text (empty for 0).
uint8_t GetITextFirstChar(int16_t item);
void SetITextChar(int16_t item, uint8_t ch);
// Window texts of any control or window, in the program's character set; a static text
// set this way is repainted at once.
void GetControlPText(void* control, Str255 text);
void SetControlPText(void* control, ConstStr255Param text);
void SetWindowPText(void* window, ConstStr255Param text);
void SetEditItemLongRange(int16_t item, int32_t value, int32_t minimum, int32_t maximum);
void SetEditItemRealRange(int16_t item, double value, double minimum, double maximum,
                          int16_t decimals);
// The item's maximum text length: for a drop-down pop-up its record's, otherwise the edit
// item's (re-created).
void SetEditItemMaxLength(int16_t item, int16_t maximum);
struct RGBColor;
// A static text of the current dialog drawn in this font, size, style bits (1 bold, 2
// italic, 4 underline), colour and justification (0 left, 1 centre, -1 right).
void SetStaticTextStyle(int16_t item, int16_t font, int16_t size, uint8_t style,
                        const RGBColor* colour, int16_t justification);
bool IsItemChecked(int16_t item);
void SetItemChecked(int16_t item, bool check);
bool ToggleItemCheck(int16_t item);
void AddRadioGroup(int16_t first, int16_t last, int16_t which, bool relative);
void CheckRadioInGroup(int16_t first, int16_t last, int16_t which, bool relative);
int16_t GetCheckedRadio(int16_t first, int16_t last, bool relative);
bool IsItemEnabled(int16_t item);
void EnableDItem(int16_t item, bool enable);
bool IsButtonEnabled(int16_t item);
// Edit text only; enabling also selects all of its text.
void EnableEditItem(int16_t item, bool enable);
void FocusDItem(int16_t item);
// Selects start..end (32767: to the end) and focuses the item.
void SelIText(DialogPtr dialog, int16_t item, int32_t start, int32_t end);
// Paints the item's control now, or only marks it for painting.
void RedrawDItem(DialogPtr dialog, int16_t item, bool now);
int16_t GetFocusedItem();
// The first enabled item in tab order that is edit text, or with any the first that takes
// the focus: not static text, a tab stop, and a user item only when it has a record; 0 none.
int16_t FindFirstFocusItem(bool any);
int16_t FindFirstFocusItemOf(DialogPtr dialog, bool any);
void HideDItem(DialogPtr dialog, int16_t item);
// Makes a list control (ListHandle) an item of the current dialog: clicks, keys and
// drawing reach it. The caller keeps the list and disposes of it.
void InstallListItem(int16_t item, void* list);
// Reads the list's check column (checkColumn) or move-handle column again into the item's
// record after the list changed its columns, or empties it (clear).
void SetListItemColumnRect(int16_t item, void* list, bool checkColumn, bool clear);
void ShowDItem(DialogPtr dialog, int16_t item);
// A pop-up item of the current dialog showing the entries of a menu (isMenu) or the rows of
// a list control; current and the values are 1-based entries, 0 = none.
void InstallPopupMenuItem(int16_t item, int16_t separatorsFlag, int16_t current,
                          void* menuOrList, int32_t reserved, bool plainFont, bool isMenu);
int16_t GetPopupItemValue(int16_t item);
void SetPopupItemValue(int16_t item, int16_t value);
// Default above 0 becomes the default button; cancel 0 or an existing button becomes
// the cancel item.
void SetDialogDefaultItems(int16_t defaultItem, int16_t cancelItem);
void SetDefaultButton(int16_t item);
void MarkEditItemChanged(int16_t item, bool changed);
bool IsEditItemChanged(int16_t item);
// Hides an item for good: hidden, disabled with its enabled state kept in the item's
// "ItemEnable" property, and moved 8000 pixels to the right unless it lies there.
void HideDialogItemAway(DialogPtr dialog, int16_t item);
// Limits an edit item to a number of characters.
void LimitDialogItemText(DialogPtr dialog, int16_t item, int16_t maximum);
// Makes an edit item of the current dialog a multi-line one (Return starts a new line).
void SetMultiLineEditItem(int16_t item, bool verticalScrollBar);
// An edit item's options, any of: multi-line, a vertical scroll bar (multi-line too), no
// horizontal auto-scrolling, read-only. The item is made again.
constexpr uint16_t kEditOptionMultiLine = 1, kEditOptionScrollBar = 2,
                   kEditOptionNoAutoScroll = 4, kEditOptionReadOnly = 8;
void SetEditItemOptions(int16_t item, uint16_t options);
// The whole text of an item of the current dialog in a new handle (the caller's), CR line
// ends, at most limit bytes; *cut (may be nil) tells that text was left off.
Handle GetItemTextHandle(int16_t item, int32_t limit, bool* cut);
// Selects characters start to end of an edit item of the current dialog (-1: to the end).
void SelectItemText(int16_t item, int32_t start, int32_t end);
// Sets an item's text of any length (CR line ends); the changed mark is cleared.
void SetItemTextBytes(int16_t item, const void* text, int32_t length);
// Makes an edit item of the current dialog a password item: its characters are hidden and
// at most maximum (up to 255) are taken.
void SetPasswordItem(int16_t item, int16_t maximum);
// Greys the Close item of the dialog's system menu, so only its buttons end it.
void DisableDialogClose(DialogPtr dialog);
// Redraws the dialog's window at once.
void UpdateDialogNow(DialogPtr dialog);
void SetAlertIconItem(int16_t item, int16_t kind);

// --- pictures and user-item ports -----------------------------------------------------
// The item of the current dialog shows a bitmap of the resource library (magenta is
// transparent) or a system icon (0 hand, 1 asterisk, 2 exclamation) in its place; its
// control is hidden. Nothing changes when no memory is left.
void SetBitmapItem(int16_t item, int16_t bitmapId);
void SetIndexedBitmapItem(int16_t item, int16_t baseId, int16_t index);  // bitmap baseId + index
void SetSystemIconItem(int16_t item, int16_t icon);
// A drawing surface of its own over an item of the current dialog; a click on it is an
// item hit. A port that cannot be made marks the dialog failed (DialogSetUpFailed).
void InstallUserItemPort(int16_t item);
// proc(dialog, item) draws the port whenever its window paints.
typedef void (*UserItemProc)(DialogPtr dialog, int16_t item);
void SetUserItemProc(DialogPtr dialog, int16_t item, UserItemProc proc);
// begin: the item's port becomes current (the current one is kept); end: the port's
// window is validated and the kept port is current again. *rect is the port's client
// rectangle. Nil, changing nothing, for an item without a port.
struct GrafPort;
GrafPort* FocusUserItemPort(DialogPtr dialog, int16_t item, Rect* rect, bool begin);

// --- tab panels -----------------------------------------------------------------------
// procedure(dialog, item, message, context): message 4 is an item hit (item 1 before the
// panel is left: non-zero keeps it), message 3 says the panel has just been shown.
typedef int32_t (*TabPanelProc)(DialogPtr dialog, int16_t item, int16_t message, int32_t context);
constexpr int16_t kPanelShown = 3;
constexpr int16_t kPanelItemHit = 4;
struct TabPanelSet;
// Replaces the item by a tab control with the panels of PANL resourceId; no panel is
// shown until the current one gets its procedure. False (and *panelSet nil) when the
// item or the resource is missing.
bool InstallTabPanels(int16_t item, TabPanelSet** panelSet, int16_t resourceId,
                      int16_t initialPanel);
// Setting the current panel's procedure shows that panel.
void SetTabPanelProc(TabPanelSet* panelSet, int16_t index, int32_t context, TabPanelProc proc);
int16_t GetCurrentTab(int16_t item);  // 0-based
// The page template of panel index (0-based); 0 past the last panel.
int16_t TabPanelDialogId(const TabPanelSet* panelSet, int16_t index);
// False, changing nothing, for a bad index or when the panel left answers message 4
// non-zero.
bool SelectTabPanel(TabPanelSet* panelSet, int16_t index, int32_t context);
void DisposeTabPanels(TabPanelSet** panelSet);

// --- progress bar items ---------------------------------------------------------------
void InstallProgressItem(DialogPtr dialog, int16_t item, int32_t first, int32_t last);
// value clamped into the range; first and last may change the range.
void SetProgressItem(DialogPtr dialog, int16_t item, int32_t value, int32_t first, int32_t last);
void SetProgressItemRange(DialogPtr dialog, int16_t item, int32_t first, int32_t last);
// For an indeterminate bar (first equal to last) any value advances it.
void SetProgressItemValue(DialogPtr dialog, int16_t item, int32_t value);
// The value moved by delta, clamped as SetProgressItem clamps it.
void AdvanceProgressItem(DialogPtr dialog, int16_t item, int32_t delta);
