// Windows made through the toolbox layer and its window list. The caller owns the
// WindowRecord storage; the layer fills it and keeps the record in its list until
// ML_DisposeWindow. The list runs front to back in the system's z-order (document
// windows in the z-order of the MDI client, after the windows in front of the frame).
#pragma once

#include "tb_api.h"
#include "tb_types.h"

struct WindowRecord;

// The behind argument of ML_NewWindow for a window in front of all others.
#define kInFrontOfAll (reinterpret_cast<WindowRecord*>(-1))

constexpr int16_t kDocumentWindowProc = 8;

TB_BEGIN_C
// Where document windows (window definition 8) are made: the MDI client and the class.
void ML_SetDocumentWindowHost(void* mdiClient, const char* windowClass);
// Makes a window into record: kind = procId, the visible flag, the reference value, the
// title converted to the Windows set; behind nil puts it behind all others. False when
// the window could not be made (the record is then left free, kind 0).
Boolean ML_NewWindow(WindowRecord* record, const Rect* bounds, ConstStr255Param title,
                     Boolean visible, int16_t procId, WindowRecord* behind, Boolean goAwayFlag,
                     intptr_t refCon);
// Records a window made elsewhere (a floating palette) in the list.
void ML_AddWindowRecord(WindowRecord* record);
// Takes the record out of the list; the window itself is its owner's to destroy.
void ML_RemoveWindowRecord(WindowRecord* record);
// The list: the front window, the window holding the keyboard focus (the front window
// when none does), the first in the list and the next behind a record; nil at the end.
WindowRecord* ML_FrontWindow(void);
WindowRecord* ML_FrontFocusWindow(void);
WindowRecord* ML_FirstWindow(void);
WindowRecord* GetNextWindowPtr(WindowRecord* record);
TB_END_C
