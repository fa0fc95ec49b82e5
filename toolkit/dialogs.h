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
