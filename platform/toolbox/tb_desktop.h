// Desktop services the toolkit needs from Windows: the pointer, the keyboard queue's
// Escape, the screen resolution, temporary files, WIN.INI, volumes and image lists.
// The native build answers from state that tests set (the *ForHost routines) and
// records pointer changes in the drawing record (tb_port_log.h).
#pragma once

#include "tb_api.h"
#include "tb_types.h"

typedef void* CursorHandle;

TB_BEGIN_C
// Cursor id of the resource library; nil when the library has none of that id.
CursorHandle ML_LoadLibraryCursor(int16_t id);
// A system cursor (IDC_ARROW 32512, IDC_IBEAM 32513, IDC_WAIT 32514, IDC_CROSS 32515).
CursorHandle ML_LoadSystemCursor(uint16_t id);
void M_SetCursor(CursorHandle cursor);
Boolean ML_MousePresent(void);
// ShowCursor: the new display count.
int32_t ML_ShowCursor(Boolean show);

// True when Escape is held now or the next queued key-down is Escape; then the queued
// keyboard messages up to and including the first Escape are removed.
Boolean ML_TakeEscapeKey(void);
// Removes one queued message in [first, last] of the calling thread; false when none.
Boolean ML_TakeQueuedMessage(uint32_t first, uint32_t last, uint32_t* message, uint32_t* wParam,
                             int32_t* lParam);
// A keyboard message waits in the calling thread's queue (it stays there).
Boolean ML_KeyMessageWaiting(void);

int16_t ML_ScreenDpi(void);  // LOGPIXELSY of the screen
// The screen's colours: the palette size on a palette device, else NUMCOLORS (negative
// when there are more than a palette can hold).
int32_t ML_DisplayColorCount(void);
// GetSysColor: a Windows colour value, red in the low byte.
uint32_t ML_GetSysColor(int16_t index);

// A new empty file in the temporary folder named with the prefix (GetTempFileNameA);
// false when none can be made. path receives at most 260 bytes.
Boolean ML_NewTempFile(const char* prefix, char* path);
Boolean ML_WriteWholeFile(const char* path, const void* data, uint32_t size);
Boolean ML_DeleteFile(const char* path);
Boolean ML_FileExists(const char* path);
// Longest file name the volume of the folder allows; 12 (8.3 names) when unknown.
int16_t ML_MaxFileNameLength(const char* folder);
// A WIN.INI value (GetProfileStringA); the length copied.
int32_t ML_GetWinIniString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, int32_t size);

// An image list of the resource library's bitmap cut into cells, magenta transparent;
// nil when the bitmap is missing.
void* ML_LoadImageList(int16_t bitmapId, int16_t cellWidth, int16_t cellHeight);
void ML_DisposeImageList(void* list);

// Native build only.
void SetEscapeKeyForHost(int32_t pressesQueued);
void SetScreenDpiForHost(int16_t dpi);
void SetDisplayColorCountForHost(int32_t colors);
void SetMousePresentForHost(Boolean present);
void SetWinIniStringForHost(const char* section, const char* key, const char* value);
void SetMaxFileNameLengthForHost(int16_t length);
TB_END_C

TB_BEGIN_C
// True when a message waits in the calling thread's queue (nothing is removed).
Boolean ML_MessagePending(void);
TB_END_C

TB_BEGIN_C
// Initialisation-file text of any file (GetPrivateProfileStringA): with a nil key the
// section's key names, each ended by a zero; the length copied.
int32_t ML_GetIniFileString(const char* path, const char* section, const char* key,
                            const char* defaultValue, char* buffer, int32_t size);
TB_END_C
