// The records behind each dialog and its items, shared by the dialog manager's files.
// Windows build only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "dialog_fonts.h"
#include "dialogs.h"
#include "tb_ports.h"
#include "tb_window_record.h"

struct DialogItemRecord;

struct RadioGroup {
  int16_t first;
  int16_t last;
  RadioGroup* next;
};

struct DialogRecord {
  HWND previousDialog;
  GrafPtr savedPort;
  HWND previousFocus;
  DialogItemRecord* items;  // newest first
  int16_t cancelItem;       // 0 = none
  DialogFilterProc filter;
  int32_t refCon;
  uint16_t flags;
  RadioGroup* radioGroups;
  Str255 params[4];
  int16_t dialogId;  // 0 with kDialogNoHelpId
  // Set when an item's set-up could not allocate: the dialog stays (the caller holds it)
  // but its modal loop answers the cancel item at once.
  bool failed;
};

// Item flags.
constexpr uint16_t kItemEnabled = 0x0001;
constexpr uint16_t kItemMultiLine = 0x0004;
constexpr uint16_t kItemChanged = 0x0020;
constexpr uint16_t kItemIntegerRange = 0x0080;
constexpr uint16_t kItemRealRange = 0x0100;
constexpr uint16_t kItemReadOnly = 0x0200;
constexpr uint16_t kItemNoAutoHScroll = 0x0400;

// Record kinds.
constexpr uint8_t kPopupRecord = 0;
constexpr uint8_t kListItemRecord = 1;
constexpr uint8_t kStyledStaticRecord = 2;
constexpr uint8_t kEditOptionsRecord = 3;
constexpr uint8_t kProgressRecord = 4;
constexpr uint8_t kPasswordRecord = 5;
constexpr uint8_t kIndexedBitmapRecord = 6;
constexpr uint8_t kBitmapRecord = 7;
constexpr uint8_t kSystemIconRecord = 8;
constexpr uint8_t kAlertIconRecord = 9;
constexpr uint8_t kColourPopupRecord = 10;
constexpr uint8_t kUserPortRecord = 11;

struct DialogItemRecord {
  DialogItemRecord* next;
  int16_t item;
  uint16_t flags;
  uint8_t kind;
  union {
    struct {
      int16_t current;     // 1-based, 0 = none
      int16_t itemHeight;  // from WM_MEASUREITEM
      uint8_t isMenu;      // else a list control
      uint8_t plainFont;   // DialogPlainFont, else DialogFont
      void* source;        // MenuHandle or ListHandle
      uint8_t separators;  // "-" and "(-" entries are separator lines
      uint8_t chosenByUser;
      uint8_t ampersands;  // "&" markers are taken out of the entries
      int16_t maxLength;   // of a drop-down's text
    } popup;
    struct {
      int16_t maxLength;
      int32_t longMin, longMax;
      double realMin, realMax;
      int16_t decimals;
      uint8_t vScroll;
    } edit;
    struct {
      int32_t value, first, last;
      int16_t halvings;
      HWND bar;  // nil for an indeterminate bar
    } progress;
    struct {
      int16_t maxLength;
    } password;
    struct {
      int16_t alertKind;
    } icon;
    struct {
      int16_t id;     // the bitmap, or the base of an indexed one
      int16_t index;  // kIndexedBitmapRecord only
    } bitmap;
    struct {
      int16_t which;  // 0 hand, 1 asterisk, 2 exclamation
    } systemIcon;
    struct {
      WindowRecord* port;  // a fixed block over the "ZT3DlogPort" window
      GrafPtr savedPort;
      UserItemProc proc;  // nil until set
    } userPort;
    struct {
      void* list;  // ListHandle
      Rect handleColumn, checkColumn;
    } list;
    struct {
      TextStyle style;
      int16_t justification;  // 0 left, 1 centre, -1 right
    } styled;
    // A colour pop-up is a user-item port first: its port fields lie where userPort's do.
    struct {
      WindowRecord* port;
      GrafPtr savedPort;
      UserItemProc proc;
      int16_t current;  // 1-based, 0 = none
      void* menu;       // MenuHandle of the text-colour menu
    } colour;
  };
};

// The DialogTable: the record of a dialog window, nil when it has none.
DialogRecord* FindDialogRecord(HWND dialog);

// Allocation of dialog and item records; a test can make the n-th next one fail.
void* AllocateDialogMemory(size_t size);
void FailDialogAllocationAfter(int32_t successes);  // -1: never fail

// Item records (dialog_items.cpp).
DialogItemRecord* FindItemRecord(HWND dialog, int16_t item);
DialogItemRecord* GetEditRecord(HWND dialog, int16_t item, bool create);
void AddItemRecord(HWND dialog, DialogItemRecord* record);
void DisposeItemRecords(HWND dialog, int16_t aboveId);
// The outcome of an allocation that failed while setting up the current dialog.
void MarkDialogSetUpFailed(HWND dialog);
// Decides whether a WM_COMMAND of the current dialog is an item hit; may replace the
// item in *command (low word) through the Return and Escape step.
bool IsItemHit(uint32_t* command, HWND control);
void SetRecordDialogCurrent(HWND dialog);
HWND ItemControl(HWND dialog, int16_t item);
// The item's rectangle in the dialog's client coordinates (a hidden item lies 8000
// pixels to the right); answers its control, nil when the item does not exist.
HWND GetDItemRect(HWND dialog, int16_t item, RECT* rect);
int16_t ItemKind(HWND control);  // the "ItemType" property
void DrawSpecialItems(HWND dialog, HDC dc);

// Pop-up menu items (popup_items.cpp): the owner-drawn entries and the combo's procedure.
LRESULT CALLBACK PopupComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam);
extern WNDPROC SystemComboProc;
bool MeasurePopupEntry(HWND dialog, MEASUREITEMSTRUCT* measure);  // false: no pop-up
bool DrawPopupEntry(HWND dialog, const DRAWITEMSTRUCT* draw);
// The entry's text (Windows set, "&" removed when the record says so); true when the
// entry cannot be chosen (a separator line, a disabled menu item or a header row).
bool IsPopupEntryDisabled(const DialogItemRecord* record, int16_t entry, Str255 text);
// From the 0-based *index, the nearest entry before (backwards) or after it that can be
// chosen, 0-based in *index; false when there is none.
bool FindEnabledPopupEntry(HWND combo, int32_t* index, bool backwards);

// Pictures and user-item ports (item_pictures.cpp).
void RegisterUserItemPortClass();
void DrawPictureItem(HWND dialog, const DialogItemRecord* record, HDC dc);
// Closes a port record's port and destroys its window (the record itself stays).
void DisposeUserItemPort(DialogItemRecord* record);

// Colour pop-ups (colour_popup_items.cpp): a user-item port showing the text-colour menu's
// current entry; a click or the Down arrow pops the menu up under it.
constexpr int16_t kTextColourMenuId = 18;
bool IsColourPopupMenu(const void* menu);
// Makes (or re-uses) the item's colour pop-up record; false when it cannot be made.
bool InstallColourPopup(HWND dialog, int16_t item, int16_t current, void* menu);
// The port procedure's share of a colour pop-up's messages; false: not handled.
bool ColourPopupMessage(HWND port, DialogItemRecord* record, UINT message, LRESULT* result);
void DrawColourPopupFocus(HWND port);

// Static texts keep their template text beside the window (dialog_items.cpp): it is what
// they show, with their dialog's parameter texts, whenever they are drawn.
void SetStaticSource(HWND control, const char* windowsText);
void MoveStaticSource(HWND from, HWND to);
void ForgetStaticSource(HWND control);
// Text set on a static from outside the dialog manager becomes its template text.
void NoteStaticTextSet(HWND control, const char* windowsText);
// The template text with the dialog's parameter texts, in the Windows set; false when
// the control keeps none.
bool StaticShownText(HWND dialog, HWND control, Str255 text);

// The control classes (edit_items.cpp).
void RegisterDialogClasses();
// A new control of the class in the old one's place, Z order and id; the old control is
// destroyed. Answers the old control when the new one cannot be made. Every kind but static
// text gets the 3-D look in the mode (control_3d_look.h).
HWND RecreateControl(HWND old, int16_t kind, const char* className, DWORD style, DWORD exStyle,
                     uint16_t look3D);
// Static texts in "ZT3DlogStat" and buttons in "ZT3DlogButton" with DialogFont.
HWND RecreateAsStaticText(HWND control);
HWND RecreateAsButton(HWND control);

// Check boxes, radio buttons and frames (check_and_group_items.cpp).
// how: 1 check box, 2 radio button (DialogFont, WS_GROUP); 9 and 10 the same in
// DialogPlainFont. Only items of kind 0, 5, 6 or 8; the new button is fitted to its title.
HWND MakeCheckBoxOrRadioItem(int16_t item, int16_t how);
// Width: the check-box allowance and the title without its first "&"; left, top and
// height from rect.
void FitButtonToText(HWND control, const RECT* rect);
// Without the new shell, etched and sunken statics become the plain frames it can draw.
HWND ReplaceNewShellStatic(HWND control);
// A group box gets DialogFont (then ReplaceNewShellStatic).
HWND PrepareGroupBox(HWND control);
// The title of a button item sized to its text again (after its text changed).
void RefitButtonItem(HWND control);
// The edit item re-created in the filtering class with the record's options; false
// (and the dialog marked failed) when the item has no control at all.
bool RecreateEditItem(HWND dialog, DialogItemRecord* record);

// Bits per pixel of the display that grey text is drawn for; 0 asks the screen. Below 5
// grey text is made with GrayString.
extern int DrawingDisplayBits;
// The system's grey-text colour that grey text is drawn in before the new shell; -1 asks
// the system (0 is a system without one).
extern int32_t DrawingGrayTextColour;

// Drawing of items (item_drawing.cpp). DrawItemText draws a Windows-set text; with the new
// shell grayed text is embossed (a highlight one pixel right and down under the shadow)
// unless noEmboss, before it in the system's grey-text colour.
void DrawItemText(ConstStr255Param text, UINT format, bool noEmboss, bool grayed, const RECT* rect,
                  HDC dc);
// A static text of a shown dialog in the dialog style, embossed grey when disabled.
void DrawStaticItem(HWND control, HDC dc);

// Removes characters from the middle of text until it fits the rectangle with "..." in
// their place; ends at "..." alone when even one character is too wide.
void TruncateMiddleToWidth(const RECT* rect, Str255 text, HDC dc);

// The window-property atoms.
extern ATOM ItemTypeAtom, DlogVisibleAtom, ItemEnableAtom;
// The global parameter strings.
extern Str255 GlobalParams[4];

// Parking off the screen for hidden items and dialogs.
constexpr int kParkingOffset = 8000;
