// The dialog manager: dialogs and items by number from the resource library's templates.
// (Only the routines used so far are declared here.)
#pragma once

#include <cstdint>

#include "tb_types.h"

typedef struct DialogRecord* DialogPtr;

// GetNewDialog flag bits.
constexpr uint16_t kDialogKeepCursor = 0x0001;
constexpr uint16_t kDialogFirstIsDefault = 0x0200;
constexpr uint16_t kDialogIsAlert = 0x0400;
constexpr uint16_t kDialogFrameEnabled = 0x0800;

// Alert kinds.
constexpr int16_t kStopAlert = 0;
constexpr int16_t kNoteAlert = 1;
constexpr int16_t kCautionAlert = 2;

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3);
DialogPtr GetNewDialog(int16_t templateId, uint16_t flags);
void ShowDialog(DialogPtr dialog);
void ModalDialog(DialogPtr dialog, int16_t* itemHit);
void DisposeDialog(DialogPtr* dialog);
void SetAlertIconItem(int16_t item, int16_t kind);
void AlertBeep(int16_t kind);
void SetIText(int16_t item, ConstStr255Param text);

// Item kinds of GetDialogItemKind (plus 128 when disabled).
constexpr int16_t kUserItem = 0;
constexpr int16_t kButtonItem = 4;
constexpr int16_t kStaticTextItem = 8;
constexpr int16_t kNoSuchItem = -1;

// Handles at most one queued message; true when the caller should act on itemHit.
// The event argument is not used.
bool ModalDialogStep(DialogPtr dialog, void* event, int16_t* itemHit);
// Default above 0 becomes the default button; cancel 0 or an existing button becomes
// the cancel item.
void SetDialogDefaultItems(int16_t defaultItem, int16_t cancelItem);
// ParamText, then the current dialog's texts refreshed; nil arguments are empty.
void ParamTextRedraw(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                     ConstStr255Param p3);
// The four current parameter strings (^0 to ^3).
void GetParamTexts(Str255 p0, Str255 p1, Str255 p2, Str255 p3);
// False when the frame is iconic or the application is not active (GetNewDialog with
// 0x800 then opens nothing).
bool ApplicationActive();
int16_t GetDialogItemKind(DialogPtr dialog, int16_t item);  // kNoSuchItem when missing
void GetDialogItemText(DialogPtr dialog, int16_t item, Str255 text);
void SetDialogItemText(DialogPtr dialog, int16_t item, ConstStr255Param text);
// Hides an item for good: hidden, disabled with its enabled state kept in the item's
// "ItemEnable" property, and moved 8000 pixels to the right unless it lies there.
void HideDialogItemAway(DialogPtr dialog, int16_t item);
// Limits an edit item to a number of characters.
void LimitDialogItemText(DialogPtr dialog, int16_t item, int16_t maximum);
// Greys the Close item of the dialog's system menu, so only its buttons end it.
void DisableDialogClose(DialogPtr dialog);
// Redraws the dialog's window at once.
void UpdateDialogNow(DialogPtr dialog);

// Progress bar items.
void InstallProgressItem(DialogPtr dialog, int16_t item, int32_t first, int32_t last);
void SetProgressItemRange(DialogPtr dialog, int16_t item, int32_t first, int32_t last);
// For an indeterminate bar (first equal to last) any value advances it.
void SetProgressItemValue(DialogPtr dialog, int16_t item, int32_t value);
