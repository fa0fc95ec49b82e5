// Application globals of the shell: windows, libraries, platform flags and accelerator
// tables that nearly every part of the program reads. They live for the whole run.
// Window, module, cursor and accelerator handles are kept as plain pointers so that
// code built without the Windows headers can name them.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The frame window; nil before it is made and again once the message loop has ended.
extern void* FrameWindow;
extern void* MdiClientWindow;
extern void* StatusBarWindow;
// The resource library; nil while it is not loaded.
extern void* ResourceInstance;
extern void* ProgramInstance;
// The show command given to the process (SW_*); start-up may turn it into maximised.
extern int32_t ShowCommand;
// The command line that names the documents to open; replaced during a hand-over.
extern char* CommandLine;

// Platform, decided once at start-up.
extern Boolean IsWindows95;
extern Boolean IsWindowsNT;
extern Boolean IsWin32s;
extern Boolean HasNewShell;
extern uint16_t WindowsVersion;  // major * 256 + minor
extern uint32_t KeyboardType;    // type in the high word, subtype in the low word
extern Boolean ColorDisplay;     // more than one plane or bit per pixel

// The three sound capabilities of the toolbox layer's sound start-up.
extern Boolean SoundWaveOut;
extern Boolean SoundWaveIn;
extern Boolean SoundMidiOut;

extern uint32_t PostCommandMessage;  // registered "OM_POST_WM_COMMAND"
extern void* HelpCursor;             // the context-help cursor
extern Str31 UserName;               // at most 31 characters, Macintosh set
extern char DocumentExtension[8];    // ".KPL"

extern Boolean NetworkUp;
// Set while the program waits for the guests of a shared file to close.
extern Boolean WaitingForGuests;
extern Boolean OleStarted;
extern Boolean DragStarted;
// Print commands posted by print opens and not yet run; set when the program ends once the
// last of them has run (documents printed from the shell at start-up).
extern int16_t PrintOpensPending;
extern Boolean QuitAfterPrintOpens;

// Stack address at start (pointer-wide) and the nesting depth of the frame and document
// window procedures.
extern uintptr_t StackBase;
extern int32_t WindowProcDepth;

// Accelerator tables: Browse, Layout (none in the runtime library), in-place editing,
// and the one the message loop translates with.
extern void* BrowseAccelerators;
extern void* LayoutAccelerators;
extern void* InPlaceAccelerators;
extern void* CurrentAccelerators;
