// Start-up and shutdown of the toolbox layer: the memory zone, the drawing cache, the
// character tables, the window and menu managers, fonts and sound. The program calls
// them once each, in the order its start-up gives; each is harmless when called again.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// Sound capability bits of WinSoundInit.
constexpr int16_t kSoundWaveOut = 1;  // a wave output device exists
constexpr int16_t kSoundWaveIn = 2;   // a wave input device exists
constexpr int16_t kSoundMidiOut = 4;  // a MIDI output device exists

TB_BEGIN_C
// Starts the memory zone; noErr (the zone is the process heap, it cannot fail).
OSErr MemInitZone(void);
// Ends the memory zone at exit; blocks still live are left to the process's end.
void MemFreeZone(void);
Boolean MemZoneStarted(void);
// Kept for the start-up order; master pointers need no preallocation here.
void MoreMasters(void);

// The drawing cache of pens and brushes; QDrawCacheClose releases it.
void QDrawCacheInit(void);
void QDrawCacheClose(void);

// Character tables and tool utilities: the tables are built in, so these only mark the
// layer as started.
void InitCharset(void);
void InitToolUtil(void);

// The window manager. documentClasses lists the window classes of document windows,
// each name after a tab ("\tZTDB3DOC"); noErr, paramErr for nil.
OSErr ML_InitWindows(const char* documentClasses);
// True when className is one of the classes given to ML_InitWindows.
Boolean ML_IsDocumentWindowClass(const char* className);
// The program's frame window, handed to the window manager once it exists (nil clears).
void ML_SetFrameWindow(void* frame);
void* ML_GetFrameWindow(void);

// The menu manager: empties the menu list; noErr.
OSErr ML_InitMenus(void);

// The font list; fonts are looked up by name on demand, so this only resets the list.
void InitFonts(void);

// Which sound devices exist, as the kSound* bits (0 in the native build).
int16_t WinSoundInit(void);
TB_END_C
